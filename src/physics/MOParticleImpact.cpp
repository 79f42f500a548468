// Pushes on an MO from outside bodies and particles.
#include <cmath>

#include "foundation/SLVLogger.h"
#include "physics/MO.h"

namespace SLV {

namespace {

// Positive when b points counter-clockwise from a with y up: (1, 0) and (0, 1) give 1.
float Cross(VectorF a, VectorF b)
{
    return a.mX * b.mY - a.mY * b.mX;
}

// One bad component clears the whole linear velocity; the angular one is tested and cleared on its
// own.
void ValidateVelocities(MO& mo)
{
    if (!std::isfinite(mo.mNewVelocity.mX) || !std::isfinite(mo.mNewVelocity.mY))
    {
        SLVLogger::Warning("MO New Velocity - invalid number!");
        mo.mNewVelocity = VectorF();
    }
    if (!std::isfinite(mo.mNewAngularVelocity))
    {
        SLVLogger::Warning("MO New Angular Velocity - invalid number!");
        mo.mNewAngularVelocity = 0.0f;
    }
}

}  // namespace

// Acts as a hit by mass m moving at v, with a factor of 2 on the speed. With m = 1, mInvMass = 1,
// v = (3, 0) and p at mPosition, k is 2 and j is -3, so subtracting n * j adds (3, 0). A zero m or
// v returns false before any division and leaves the MO asleep if it was.
bool MO::PushAtWorldPoint(VectorF p, VectorF v, float m)
{
    if (m == 0.0f || (v.mX == 0.0f && v.mY == 0.0f))
        return false;
    const VectorF r = p - mPosition;
    VectorF n = v;
    n.NormalizeAndReturnLength();
    const float k = 1.0f / m + mInvMass;
    const float rn = Cross(r, n);
    const float j = (n.mX * -2.0f * v.mX + n.mY * -2.0f * v.mY) /
                    (n.GetLengthSquared() * k + rn * rn * mInvMomentOfInertia);
    mNewVelocity -= n * (j * mInvMass);
    mNewAngularVelocity -= Cross(r, n * j) * mInvMomentOfInertia;
    ValidateVelocities(*this);
    mSleeping = false;
    mSleepCounter = 0;
    return true;
}

bool MO::ApplyParticleImpact(VectorF& vP, float mP, float e, float turn, float c, int i)
{
    // Edge i runs from point i to i + 1, so the last point starts no edge.
    const int n = mOutline.count - 1;
    if (n < 2 || i < 0 || i >= n)
        return false;
    const VectorF arm = mOutline.data[i] - mPosition;
    const VectorF w = GetVelocityOfOutlinePoint(i);
    const VectorF u = vP - w;
    const VectorF edge = mOutline.data[i + 1] - mOutline.data[i];
    const VectorF nE(edge.mY, -edge.mX);
    VectorF d;
    // c picks the push direction: 1 gives the edge normal, 0 or less straight back along the path,
    // values between turn part of the way. Above 1 it turns past the normal, reaching a quarter
    // turn from -vP at c = 3.
    if (c == 1.0f)
        d = nE;
    else if (c <= 0.0f)
        d = -vP;
    else
    {
        const float delta = std::atan2(-vP.mY, -vP.mX) - std::atan2(nE.mY, nE.mX);
        float turned;
        if (c < 1.0f)
            turned = c * delta;
        else
        {
            const float l = (c - 1.0f) * 0.5f;
            const float halfPi = 1.57079632679f;
            turned = delta > 0.0f ? delta + (halfPi - delta) * l : delta - (delta + halfPi) * l;
        }
        d = (-vP).GetRotatedLeft(-turned);
    }
    if (d.GetLengthSquared() == 0.0f)
        d = VectorF(1.0f, 0.0f);
    else
        d.NormalizeAndReturnLength();
    const float ud = u.mX * d.mX + u.mY * d.mY;
    // The particle is not closing in along d, so neither side changes.
    if (ud >= 0.0f)
        return false;
    const float q = -(e + 1.0f) * ud;
    const float a = d.mX * -arm.mY + d.mY * arm.mX;
    // A particle without positive mass leaves the MO unpushed and bounces as if its mass were
    // 0.00001.
    float t;
    if (mP > 0.0f)
    {
        const float j = q / (d.GetLengthSquared() * (mInvMass + 1.0f / mP) + a * a * mInvMomentOfInertia);
        // Tested before the first write, so a failed impulse leaves both velocities as they were.
        if (!std::isfinite(j))
        {
            SLVLogger::Warning("CollisionResponseNew - impulse is NaN");
            return false;
        }
        mPSImpulse -= d * (j * mInvMass);
        mPSAngularImpulse -= Cross(arm, d * j) * mInvMomentOfInertia;
        mNewVelocity -= d * (j * mInvMass);
        mNewAngularVelocity -= Cross(arm, d * j) * mInvMomentOfInertia;
        ValidateVelocities(*this);
        t = j / mP;
    }
    else
        t = 100000.0f * q / (d.GetLengthSquared() * (mInvMass + 100000.0f) + a * a * mInvMomentOfInertia);
    vP += d * t;
    if (turn != 0.0f)
        vP.RotateLeft(turn);
    // e already scaled the bounce in q; here it scales the whole outgoing velocity, so e = 0 stops
    // the particle.
    vP *= e;
    return true;
}

}  // namespace SLV
