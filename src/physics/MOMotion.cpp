#include "physics/MOMotion.h"

#include <atomic>

#include "foundation/SLVLogger.h"
#include "physics/MO.h"

namespace SLV {

namespace {

constexpr float MaxSpeed = 125.0f;
constexpr float MaxSpeedSquared = MaxSpeed * MaxSpeed;
constexpr float MaxSpin = 50.0f;
constexpr int StatLimitedVelocity = 146;
constexpr int StatLimitedAngularVelocity = 147;

void Count(int slot)
{
    if (gSLVLogger)
        std::atomic_ref<int32_t>(gSLVLogger->items[slot].Int()).fetch_add(1, std::memory_order_relaxed);
}

float Cross(VectorF a, VectorF b)
{
    return a.mX * b.mY - a.mY * b.mX;
}

}  // namespace

void ClampVelocity(VectorF& velocity)
{
    if (velocity.GetLengthSquared() > MaxSpeedSquared)
    {
        velocity = velocity.GetScaledToLength(MaxSpeed);
        Count(StatLimitedVelocity);
    }
}

void ClampNewVelocity(VectorF& velocity, float& angularVelocity)
{
    ClampVelocity(velocity);
    if (angularVelocity < -MaxSpin)
    {
        angularVelocity = -MaxSpin;
        Count(StatLimitedAngularVelocity);
    }
    else if (angularVelocity > MaxSpin)
    {
        angularVelocity = MaxSpin;
        Count(StatLimitedAngularVelocity);
    }
}

void MO::ForceAtWorldPoint(VectorF p, VectorF v)
{
    if (v.IsZero())
        return;
    const VectorF r = p - mPosition;
    const VectorF n = v.GetNormalized();
    const float k = mInvMass + 1.0f;
    const float rn = Cross(r, n);
    const float den = n.GetLengthSquared() * k + rn * rn * mInvMomentOfInertia;
    if (den == 0.0f)
        return;
    const float j = (n.mX * -2.0f * v.mX + n.mY * -2.0f * v.mY) / den;
    mAddedAcceleration -= n * (j * mInvMass * mInvDeltaTime);
    mAddedAngularAcceleration -= Cross(r, n * j) * mInvMomentOfInertia * mInvDeltaTime;
    mSleeping = false;
    mSleepCounter = 0;
    ValidateAcceleration();
    ValidateAngularAcceleration();
}

}  // namespace SLV
