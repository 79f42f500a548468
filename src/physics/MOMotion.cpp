// The per-step life of an MO: forces and the first prediction, the balancer,
// integration with the sleep decision, the commit, the velocity clamps and a
// few velocity queries.
#include <cmath>
#include <numbers>

#include "foundation/Pi.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/AssemblyLinks.h"
#include "physics/MO.h"
#include "physics/PhysicsStats.h"
#include "physics/SceneLinks.h"
#include "physics/grid/WorldGrid.h"

namespace SLV {

namespace {

// std::fmod keeps the sign of its first argument, so a negative remainder is lifted by one turn:
// -1 becomes about 5.283. A tiny negative remainder can round up to TwoPi itself.
float WrapAngleTo2Pi(float a)
{
    float r = std::fmod(a, TwoPi);
    if (r < 0.0f)
        r += TwoPi;
    return r;
}

float LengthSq(VectorF v)
{
    return v.mX * v.mX + v.mY * v.mY;
}

}  // namespace

// Compares squares (15625 is 125 squared), so the root is taken only for a velocity over the
// limit. Both components are scaled alike and the direction stays: (300, 400) has speed 500 and
// becomes (75, 100).
void ClampVelocity(VectorF& velocity)
{
    const float speedSq = LengthSq(velocity);
    if (speedSq > 15625.0f)
    {
        velocity = velocity * (125.0f / std::sqrt(speedSq));
        RaisePhysicsStat(StatVelocityClamps);
    }
}

// Speed and spin are limited separately, each with its own counter; the spin is cut to 50 with its
// sign kept.
void ClampNewVelocity(VectorF& velocity, float& angularVelocity)
{
    ClampVelocity(velocity);
    if (angularVelocity < -50.0f)
    {
        angularVelocity = -50.0f;
        RaisePhysicsStat(StatAngularVelocityClamps);
    }
    else if (angularVelocity > 50.0f)
    {
        angularVelocity = 50.0f;
        RaisePhysicsStat(StatAngularVelocityClamps);
    }
}

// The sound delays and the aurium timers run for inactive MOs too; fades, balancer and forces need
// mActive. The balancer goes before ApplyForces, which takes over and clears the added
// acceleration it writes to; the other way round its torque would act a step late.
void MO::PreStep(VectorF gravity)
{
    mGravityVector = gravity;
    mSoundSets.UpdateDelays(mDeltaTime);
    mSoundDelays.Update(mDeltaTime);
    mSoundDelays2.Update(mDeltaTime);
    if (mActive)
    {
        UpdateColorFades();
        UpdateRenderScaleFade();
        if (!mHidden && !mRemoved)
            ApplyBalancer();
        ApplyForces();
    }
    // The lock holds while the timer is still positive after the subtraction: with 0.015 left and
    // steps of 0.01, one call keeps it and the next releases it. A held lock also zeroes the
    // second timer, so mAuriumConsumed can't be set during the lock or left over from before it.
    if (mAuriumBlinkA > 0.0f)
    {
        mAuriumBlinkA -= mDeltaTime;
        mAuriumLocked = mAuriumBlinkA > 0.0f;
    }
    else
        mAuriumLocked = false;
    if (mAuriumLocked)
    {
        mAuriumBlinkB = 0.0f;
        mAuriumConsumed = false;
    }
    else if (mAuriumBlinkB > 0.0f)
    {
        mAuriumBlinkB -= mDeltaTime;
        mAuriumConsumed = mAuriumBlinkB > 0.0f;
    }
    else
        mAuriumConsumed = false;
}

void MO::ApplyForces()
{
    if (mHidden || mRemoved)
    {
        // The added accelerations are cleared along with the velocities, so pushes collected while
        // hidden or removed don't act once the MO is back.
        mPreviousVelocity = mVelocity = mNewVelocity = mCommittedVelocity = VectorF();
        mPreviousAngularVelocity = mAngularVelocity = mNewAngularVelocity = mCommittedAngularVelocity = 0.0f;
        mAcceleration = mAddedAcceleration = VectorF();
        mAngularAcceleration = mAddedAngularAcceleration = 0.0f;
        mDisplacement = VectorF();
        mAngularDisplacement = 0.0f;
        StartNewPose();
        return;
    }
    const float dt = mDeltaTime;
    ValidateVelocities();
    // The velocities move down one place: current to previous, new to current. Whatever changed
    // mNewVelocity since the last step therefore enters here as the starting speed.
    mPreviousVelocity = mVelocity;
    mPreviousAngularVelocity = mAngularVelocity;
    ValidateNewVelocity();
    mVelocity = mNewVelocity;
    mAngularVelocity = mNewAngularVelocity;
    // The added accelerations are a collector that other code fills between steps. They are taken
    // over once and zeroed, so each push acts for a single step.
    mAcceleration = mAddedAcceleration;
    mAngularAcceleration = mAddedAngularAcceleration;
    ValidateStepAcceleration();
    ValidateStepAngularAcceleration();
    mAddedAcceleration = VectorF();
    mAddedAngularAcceleration = 0.0f;
    if (mApplyGravity && !mSleeping)
        mAcceleration += mGravityVector;
    // Air friction is taken from the speed at the start of the step and works on sleepers too;
    // only gravity is withheld from them.
    mAcceleration -= mVelocity * mAirFriction;
    mAngularAcceleration -= mAirAngularFriction * mAngularVelocity;
    // The impulse sums receive the same speed change as the new velocities, before the clamp.
    mColImpulse += mAcceleration * dt;
    mColAngularImpulse += dt * mAngularAcceleration;
    mNewVelocity += mAcceleration * dt;
    mNewAngularVelocity += mAngularAcceleration * dt;
    ValidateNewVelocity();
    ClampNewVelocity(mNewVelocity, mNewAngularVelocity);
    // The first prediction uses the starting velocity plus the acceleration term, so the clamp on
    // mNewVelocity above doesn't shorten it.
    mDisplacement = mVelocity * dt + mAcceleration * mHalfDeltaTimeSquared;
    mAngularDisplacement = mAngularAcceleration * mHalfDeltaTimeSquared + mAngularVelocity * dt;
    ValidatePose();
    StartNewPose();
    AdvanceNewPose(mDisplacement, mAngularDisplacement);
    ValidateNewPose();
    // The two angles are wrapped separately and can end up almost a full turn apart, such as 6.28
    // and 0.02; CommitStep allows for that when it works out the turn.
    mNewOrientation = WrapAngleTo2Pi(mNewOrientation);
    mOrientation = WrapAngleTo2Pi(mOrientation);
}

// A spring towards the orientation -mBalanceToAngle, turning the shorter way: b = 6.0 gives about
// +0.283 times the power, b = 1.0 gives -1.0 times it. Without mBalancerStyle2 the torque drops
// out while the MO already turns towards the balance faster than 0.01, so it brakes a swing away
// but doesn't speed up the return.
void MO::ApplyBalancer()
{
    // This clears the setting itself, so joining an assembly later doesn't bring the balancer back
    // by itself.
    if (mBalancerOnlyInAssembly && !mAssemblyLinked)
        mBalancer = false;
    if (!mBalancer)
        return;
    mNewOrientation = WrapAngleTo2Pi(mNewOrientation);
    const float b = WrapAngleTo2Pi(mNewOrientation + mBalanceToAngle);
    float torque = 0.0f;
    if (b >= Pi)
    {
        torque = (TwoPi - b) * mBalancerPower;
        if (!mBalancerStyle2 && mAngularVelocity > 0.01f)
            torque = 0.0f;
    }
    else
    {
        torque = -b * mBalancerPower;
        if (!mBalancerStyle2 && mAngularVelocity < -0.01f)
            torque = 0.0f;
    }
    // Added as an angular acceleration, with no division by an inertia, so the power acts alike on
    // light and heavy MOs.
    mAddedAngularAcceleration += torque;
}

void MO::Integrate()
{
    if (mHidden || mRemoved)
        return;
    ClampNewVelocity(mNewVelocity, mNewAngularVelocity);
    ReportCollisions();
    const float dt = mDeltaTime;
    if (gSLVOptions && gSLVOptions->mTestSwitch)
    {
        // With the switch on, the new pose stands and the displacement is read from it. Otherwise
        // the pose is worked out afresh from the new velocity, replacing the prediction of
        // ApplyForces.
        mDisplacement = mNewPosition - mPosition;
        mAngularDisplacement = mNewOrientation - mOrientation;
    }
    else
    {
        mDisplacement = mNewVelocity * dt;
        mAngularDisplacement = dt * mNewAngularVelocity;
        mNewPosition = mPosition + mDisplacement;
        mNewOrientation = mOrientation + mAngularDisplacement;
        // Copying the carries makes their differences in CommitStep zero.
        mNewPositionCarry = mPositionCarry;
        mNewOrientationCarry = mOrientationCarry;
    }
    // A sleeper here is in an island that stayed asleep: it had no contacts
    // made this step, so only its speed can tell whether it was set moving.
    if (mSleeping && gSLVOptions && gSLVOptions->mTestSwitch && gSLVOptions->mSleepingEnabled)
    {
        const float speedSq = mNewVelocity.mX * mNewVelocity.mX + mNewVelocity.mY * mNewVelocity.mY;
        // The speed limit is 0.19 squared: (0.1, 0.1) gives 0.02 and sleeps on, (0.2, 0) gives
        // 0.04 and wakes. The negated comparisons make a NaN wake the MO as well.
        if (!(speedSq < 0.0361f) || !(std::fabs(mNewAngularVelocity) < 0.15f))
        {
            mSleeping = false;
            mSleepCounter = 0;
        }
        return;
    }
    if (!gSLVOptions || gSLVOptions->mSleepingEnabled)
        UpdateSleep();
    else
        mSleeping = false;
}

void MO::CommitStep()
{
    if (mHidden || mRemoved)
        return;
    // A sleeper drops the small speeds that were too low to wake it, so they can't add up over the
    // steps.
    if (mSleeping && gSLVOptions && gSLVOptions->mTestSwitch)
    {
        mVelocity = mNewVelocity = mCommittedVelocity = VectorF();
        mAngularVelocity = mNewAngularVelocity = mCommittedAngularVelocity = 0.0f;
        StartNewPose();
        return;
    }
    CommitOutline();
    // The committed velocity is the distance really covered over the step, which may differ from
    // mNewVelocity. It has to be taken before the old pose is overwritten below.
    mCommittedVelocity = ((mNewPosition - mPosition) + (mNewPositionCarry - mPositionCarry)) * mInvDeltaTime;
    // Brings the turn to the short way round. From 6.2 to 0.1 the difference is -6.1; std::fmod
    // leaves -2.96, less Pi is -6.1 again, and the added turn gives 0.18.
    float turn = std::fmod(mNewOrientation - mOrientation + Pi, TwoPi) - Pi + (mNewOrientationCarry - mOrientationCarry);
    if (turn < -Pi)
        turn += TwoPi;
    mCommittedAngularVelocity = turn * mInvDeltaTime;
    mVelocity = mNewVelocity;
    mAngularVelocity = mNewAngularVelocity;
    mPosition = mNewPosition;
    mOrientation = mNewOrientation;
    mPositionCarry = mNewPositionCarry;
    mOrientationCarry = mNewOrientationCarry;
}

// Sets the marks on both MOs but the hit point only on this one. As it writes to the other MO,
// calls for touching MOs must not run at the same time. One id is kept, so the last write wins:
// line contacts over point contacts, regions over both.
void MO::ReportCollisions()
{
    auto report = [this](const MOContact& c) {
        if (c.mTerrainLine)
            mCollidedWithTO = true;
        else if (c.mMOLine && c.mMOLine->mMO)
        {
            MO* other = c.mMOLine->mMO;
            mCollidedWithMO = true;
            mCollidedMOID = other->mID;
            mCollidedWithMOPoint = c.mHitPoint;
            other->mCollidedWithMO = true;
            other->mCollidedMOID = mID;
        }
    };
    for (int i = mPointContacts.count - 1; i >= 0; --i)
        report(mPointContacts.data[i]);
    for (int i = mLineContacts.count - 1; i >= 0; --i)
        report(mLineContacts.data[i]);
    for (int i = 0; i < mPenetrationRegions.count; ++i)
    {
        const PenetrationRegion& r = mPenetrationRegions.data[i];
        if (!r.mOtherMO)
        {
            mCollidedWithTO = true;
            continue;
        }
        mCollidedWithMO = true;
        mCollidedMOID = r.mOtherMO->mID;
        mCollidedWithMOPoint = (r.mEntryPoint + r.mExitPoint) * 0.5f;
        r.mOtherMO->mCollidedWithMO = true;
        r.mOtherMO->mCollidedMOID = mID;
    }
}

// The pull is 80 whatever the distance, or 1600 when strong, and points along +x when p is the
// MO's own position. It waits in mAddedAcceleration for the next ApplyForces; sleep is ended at
// once so that the sleep count starts over.
void MO::PullTest(VectorF p, bool strong)
{
    const VectorF d = p - mPosition;
    const float length = std::sqrt(LengthSq(d));
    VectorF a = length > 0.0f ? d * (80.0f / length) : VectorF(80.0f, 0.0f);
    if (strong)
        a = a * 20.0f;
    mAddedAcceleration += a;
    ClampVelocity(mVelocity);
    mSleeping = false;
    mSleepCounter = 0;
}

namespace {

// The MO below along the gravity, 10 units deep; its own assembly or itself ignored.
MO* GroundMO(MO& mo)
{
    const float length = std::sqrt(LengthSq(mo.mGravityVector));
    const VectorF down = length > 0.0f ? mo.mGravityVector * (10.0f / length) : VectorF(10.0f, 0.0f);
    const VectorF from = mo.mPosition;
    const VectorF to = from + down;
    if (mo.mAssemblyLinked)
        return mo.AssemblyRayCastMO(mo.mAssemblyLinked, from, to);
    return mo.SceneRayCastMO(mo.mScene, from, to, nullptr, &mo, nullptr);
}

}  // namespace

// The ground's velocity is subtracted only when the ground is heavier than this MO or its whole
// assembly, so a load standing on something lighter reports its own velocity.
VectorF MO::GetRelativeGroundSpeed()
{
    MO* ground = GroundMO(*this);
    const float ownMass = mAssemblyLinked ? GetAssemblyMass(mAssemblyLinked) : mMass;
    if (ground && ownMass < ground->mMass)
        return mVelocity - ground->mVelocity;
    return mVelocity;
}

// Keeps only the part of the relative velocity across the gravity, whatever the masses. With
// gravity (0, -10), t is (-1, 0) and (3, -2) becomes (3, 0); the sign of t cancels out.
VectorF MO::GetRelativeGroundSpeedX()
{
    MO* ground = GroundMO(*this);
    VectorF v = mVelocity;
    if (ground)
        v -= ground->mVelocity;
    const float length = std::sqrt(LengthSq(mGravityVector));
    const VectorF n = length > 0.0f ? mGravityVector * (-1.0f / length) : VectorF(0.0f, 1.0f);
    const VectorF t{-n.mY, n.mX};
    return t * (v.mX * t.mX + v.mY * t.mY);
}

}  // namespace SLV
