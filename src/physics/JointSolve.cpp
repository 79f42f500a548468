// What a joint does in one scene step. Before the physics step: PreStep
// (timers, motor command, fades, slide forcing) and ApplyForces (motor,
// angular spring, friction, brake into the bodies' added accelerations).
// Inside the island iterations: UpdateArmsPredicted, Solve (velocity pin or
// slide, with the break limit), SolvePosition (drift correction at the
// engine's joint rate) and SolveGear. The solving calls run on pool threads
// and touch only this joint and its two MOs.
#include <cmath>

#include "foundation/Pi.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "geometry/Polygon.h"
#include "physics/AssemblyLinks.h"
#include "physics/Joint.h"
#include "physics/MO.h"

namespace SLV {

namespace {

// The z part of the 3D product: twice the signed area of the triangle, and the torque when a is an
// arm and b a force.
float Cross(VectorF a, VectorF b)
{
    return a.mX * b.mY - a.mY * b.mX;
}

// omega x r
VectorF Cross(float w, VectorF r)
{
    return {-w * r.mY, w * r.mX};
}

float Dot(VectorF a, VectorF b)
{
    return a.mX * b.mX + a.mY * b.mY;
}

// Rotates by an angle in radians; (1, 0) turned by half of Pi becomes (0, 1).
VectorF Turned(VectorF p, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * p.mX - s * p.mY, s * p.mX + c * p.mY};
}

// Unit length, (1, 0) for a zero vector.
VectorF UnitOr10(VectorF v)
{
    const float len = v.GetLength();
    return len > 0.0f ? v * (1.0f / len) : VectorF(1.0f, 0.0f);
}

float ReduceTo2Pi(float a)
{
    a = std::fmod(a, TwoPi);
    if (a < 0.0f)
        a += TwoPi;
    return a;
}

// A mirrored shape counts as turned by half a turn, which reverses a direction such as the slide
// normal.
float OrientationOf(const MO& mo)
{
    return mo.mShape.mMirrored ? mo.mOrientation + Pi : mo.mOrientation;
}

bool HasNaN(const MO& mo)
{
    return mo.mNewVelocity.IsNaN() || std::isnan(mo.mNewAngularVelocity) || std::isinf(mo.mNewAngularVelocity);
}

// Zero inertia gives zero inverse inertia, so such a body takes no share of a torque instead of
// causing a division by zero.
float InverseOrZero(float x)
{
    return x != 0.0f ? 1.0f / x : 0.0f;
}

// Engine settings read here; tools without settings run on the defaults.
bool VectorAngleMorph()
{
    return gSLVOptions && gSLVOptions->mVectorAngleMorph;
}

bool NormalizeNormals2()
{
    return gSLVOptions && gSLVOptions->mNormalizeResponseNormals2;
}

float JointRate()
{
    return gSLVOptions ? gSLVOptions->mJoints_SSP : 0.04f;
}

float SoftRate()
{
    return gSLVOptions ? gSLVOptions->mJointSoftSpring : 0.0025f;
}

// Without settings the step is 0, which leaves geared bodies without angle correction.
float GearDriftStep()
{
    return gSLVOptions ? gSLVOptions->mJointGearCorrection : 0.0f;
}

}  // namespace

void Joint::PreStep()
{
    // Cleared ahead of the early return, so a hidden or dead joint does not carry an old impulse
    // into the break test. Solve adds to it over all iterations of the step.
    mConstraint = VectorF();
    if (mDontBreakTime > 0.0f)
        mDontBreakTime -= mDeltaTime;
    // The hold on breaking has already counted down above; motor, fade and slide forcing stand
    // still while the joint or one of its MOs is hidden.
    if (mHidden || mDead || (mMOA && mMOA->mHidden) || (mMOB && mMOB->mHidden))
        return;
    // Closes the given share of the gap each step: a rate of 1 reaches the target at once, while a
    // rate of 0.25 goes from 0 towards 1 by 0.25 and then 0.4375.
    mMotorForce -= (mMotorForce - mMotorForceTarget) * mMotorForceRate;
    // The target is dropped only after it has been used, so a command without hold acts for one
    // step.
    if (!mMotorForceHold)
        mMotorForceTarget = 0.0f;
    // Stays up for just the step in which the fade arrives.
    mFadeFinishedNow = false;
    if (mFadeStep < mFadeSteps)
    {
        mChanged = true;
        // The step advances before the angle is worked out, so the first call already moves. With
        // 4 steps, a start of 0.2 and a delta of 0.8, the angles are 0.4, 0.6, 0.8 and 1.0. A
        // paused fade keeps its step but still writes its angle again.
        if (!mFadePaused)
            mFadeStep = mFadeStep + 1 < mFadeSteps ? mFadeStep + 1 : mFadeSteps;
        const float t = mFadeSteps > 0 ? float(mFadeStep) / float(mFadeSteps) : 0.0f;
        mAngularSpringAngle = mFadeStartAngle + t * mFadeDelta;
        if (mFadeStep == mFadeSteps)
            mFadeFinishedNow = true;
    }
    if (mSlideForcing)
    {
        // Measured in slide positions, where 0 is the first point and 1 the second, so the
        // thresholds below are shares of the slide's length.
        const float d = mSlidePosition - mSlideForcingTargetPos;
        const float ad = std::fabs(d);
        if (ad >= 0.001f)
        {
            mChanged = true;
            float f = std::fabs(mSlideForcingForce);
            if (d > 0.0f)
                f = -f;
            // Inside the fall-off the force shrinks with the distance, to arrive gently: at 0.05
            // from the target with a fall-off of 0.1, half of it is left.
            if (mSlideForcingTargetFallOff > 0.0f && ad < mSlideForcingTargetFallOff)
                f *= ad / mSlideForcingTargetFallOff;
            ForceOnSlide(f);
        }
        else
        {
            // Forcing ends once within 0.001 of the target. With the cramp option the slide is
            // then held exactly where it stands, not at the target itself.
            mSlideForcing = false;
            if (mSlideForcingCrampAtTarget)
            {
                mSlideCramp = true;
                mSlideCrampPosition = mSlidePosition;
            }
        }
    }
}

// Pushes B along the slide axis and A the opposite way, half the force each, both at anchor A's
// world position, so the pair adds no net force. Without B the whole reaction goes to A.
void Joint::ForceOnSlide(float force)
{
    if (!mMOA)
        return;
    const VectorF d = Turned(mSlideAxis, mMOA->mOrientation) * force;
    if (mMOB)
    {
        const VectorF anchor = GetWorldPositionA();
        mMOA->ForceAtWorldPoint(anchor, d * -0.5f);
        mMOB->ForceAtWorldPoint(anchor, d * 0.5f);
    }
    else
        mMOA->ForceAtWorldPoint(GetWorldPositionA(), -d);
}

// Turns the drives into added angular accelerations, apart from two-body friction, which changes
// the spins directly. Each block below sees the spins left by the ones before it.
void Joint::ApplyForces()
{
    // Geared and frozen joints get no drives, as SolveGear dictates their spins.
    if (mHidden || mGearJoint || mFrozen || mDead || !mMOA || mMOA->mHidden)
        return;
    const bool world = mWorldJoint;
    if (!world && (!mMOB || mMOB->mHidden))
        return;
    MO& a = *mMOA;
    MO* b = world ? nullptr : mMOB;

    // Done once per joint, here or in UpdateEffectiveMass, whichever comes first; a second pass
    // would multiply the powers again. Inertias of 1 and 3 give a factor of 4 * (1 + 1/3), about
    // 5.33. A world joint only drops the flag.
    if (mRescalePending)
    {
        if (b)
        {
            const float c = (mInertiaA + mInertiaB) * mInvInertiaSum;
            mAngularSpringPower *= c;
            mMotorPower *= c;
        }
        mRescalePending = false;
    }
    // Repeated every step, so a motor or spring power set after disabling does not bring the drive
    // back.
    if (mDisabled)
    {
        mMotorEnabled = false;
        mMotorPower = 0.0f;
        mMotorForce = mMotorForceTarget = 0.0f;
        mMotorForceHold = false;
        mBrakePower = mBrake = 0.0f;
        if (mAngularFriction > 10.0f)
            mAngularFriction = 10.0f;
        if (mAngularSpringPower > 10.0f)
            mAngularSpringPower = 10.0f;
    }
    if (mMotorEnabled)
    {
        const float tau = mMotorForce * mMotorPower;
        const float s = mMotorMaxSpeed;
        if (!b)
        {
            const float w = a.mAngularVelocity;
            if (tau > 0.0f && w < s)
            {
                // The acceleration that would just reach top speed within this step. At a speed of
                // 39.9 with a limit of 40 and 60 steps a second it is 6, and a stronger motor is
                // cut to that.
                const float limit = (s - w) * mInvDeltaTime;
                a.mAddedAngularAcceleration += limit < tau ? limit : tau;
            }
            else if (tau < 0.0f && w > -s)
            {
                const float limit = (-s - w) * mInvDeltaTime;
                a.mAddedAngularAcceleration += limit > tau ? limit : tau;
            }
        }
        else if (tau != 0.0f && mInvInertiaSum != 0.0f)
        {
            // Dividing by the summed inverse inertia turns the power into a torque, so the
            // relative acceleration of the two MOs comes out as tau for any pair of inertias. The
            // speed test uses the spin of B as seen from A.
            const float t = tau / mInvInertiaSum;
            const float dw = b->mAngularVelocity - a.mAngularVelocity;
            if ((t > 0.0f && dw < s) || (t < 0.0f && dw > -s))
            {
                const float w = mMotorWheeling;
                // Equal and opposite torques on both MOs, so the motor leaves their total angular
                // momentum alone.
                if (w == 0.0f)
                {
                    a.mAddedAngularAcceleration += -t * mInvInertiaA;
                    b->mAddedAngularAcceleration += t * mInvInertiaB;
                }
                else if (w > 0.0f)
                {
                    // Wheeling moves the drive towards B: at 1, A gets nothing and B gets it all.
                    // The relative acceleration stays t times the summed inverse inertia, as
                    // without wheeling.
                    a.mAddedAngularAcceleration += -(1.0f - w) * t * mInvInertiaA;
                    b->mAddedAngularAcceleration += t * (w * mInvInertiaA + mInvInertiaB);
                }
                else
                {
                    // The same shift towards A: at -1, B gets nothing and A takes the whole
                    // relative acceleration.
                    a.mAddedAngularAcceleration += -(t * mInvInertiaA - w * t * mInvInertiaB);
                    b->mAddedAngularAcceleration += t * mInvInertiaB * (w + 1.0f);
                }
            }
        }
    }
    if (mAngularSpringPower != 0.0f)
    {
        // The spring works on the angle one step ahead, from the present new spin, so a body
        // already swinging towards its target is pushed less.
        const float thetaA = a.mOrientation + mDeltaTime * a.mNewAngularVelocity;
        float e;
        if (!b)
            e = WrapAngleToPi(thetaA - mAngularSpringAngle);
        else
        {
            const float thetaB = b->mOrientation + mDeltaTime * b->mNewAngularVelocity;
            // Rest is where B's angle equals A's plus the spring angle. With A at 0.2, a spring
            // angle of 0.5 and B at 0.4 the error is 0.3, and B is driven forward. Wrapping makes
            // the spring take the short way round.
            e = WrapAngleToPi(ReduceTo2Pi(thetaA + mAngularSpringAngle) - ReduceTo2Pi(thetaB));
        }
        // Both limits are positive sizes, the left one compared with the negated error; 0 switches
        // a limit off. Only a mark is set here, and ShouldBreak acts on it later.
        if ((e > 0.0f && mAngularSpringBreakJointAtAngleRight > 0.0f && e > mAngularSpringBreakJointAtAngleRight) ||
            (e < 0.0f && mAngularSpringBreakJointAtAngleLeft > 0.0f && -e > mAngularSpringBreakJointAtAngleLeft))
            mBrokenByAngle = true;
        if (!b)
            a.mAddedAngularAcceleration += -mAngularSpringPower * e;
        else if (mInvInertiaSum != 0.0f)
        {
            // Shared by inverse inertia, so the relative acceleration is the power times the
            // error.
            const float q = mAngularSpringPower * e / mInvInertiaSum;
            a.mAddedAngularAcceleration += -q * mInvInertiaA;
            b->mAddedAngularAcceleration += q * mInvInertiaB;
        }
    }
    if (mAngularFriction != 0.0f)
    {
        // The product of inertia and its inverse is 1, or 0 for a body without inertia, which then
        // feels no friction.
        if (!b)
            a.mAddedAngularAcceleration += -mAngularFriction * a.mNewAngularVelocity * mInertiaA * mInvInertiaA;
        else
        {
            const float wa = a.mNewAngularVelocity, wb = b->mNewAngularVelocity;
            // Friction as a torque on the difference of spins, tried out on copies first, because
            // a large step could carry it too far.
            const float c = mAngularFriction * (wb - wa) * (mInertiaA + mInertiaB);
            const float na = wa + c * mInvInertiaA * mDeltaTime;
            const float nb = wb - c * mInvInertiaB * mDeltaTime;
            // Friction may stop the relative spin but not reverse it. With inertias of 1, friction
            // 5, spins 0 and 1 and a step of 0.1, the trial gives 1 and 0, so both get the mean
            // 0.5. The mean is weighted by inertia, which keeps the angular momentum.
            if ((wb - wa) * (nb - na) < 0.0f && mInertiaA + mInertiaB != 0.0f)
            {
                const float mean = (mInertiaA * wa + mInertiaB * wb) / (mInertiaA + mInertiaB);
                a.mNewAngularVelocity = b->mNewAngularVelocity = mean;
            }
            else
            {
                a.mNewAngularVelocity = na;
                b->mNewAngularVelocity = nb;
            }
        }
    }
    // Waits until the fade is over, then locks the spins once B stands at the spring angle to
    // within the tolerance. The request is cleared, so it fires once; SolveGear does the holding.
    if (mGearCrampOnReach && mFadeStep >= mFadeSteps && b)
        if (std::fabs(WrapAngleToPi(b->mOrientation - a.mOrientation - mAngularSpringAngle)) < mGearCrampTolerance)
        {
            mGearCramp = true;
            mGearCrampOnReach = false;
        }
    if (mBrake != 0.0f && b)
    {
        // Works like friction between the two spins, with a strength that is the command times the
        // brake's power.
        const float k = (b->mNewAngularVelocity - a.mNewAngularVelocity) * mBrake * mBrakePower * (mInertiaA + mInertiaB);
        a.mAddedAngularAcceleration += k * mInvInertiaA;
        b->mAddedAngularAcceleration += -k * mInvInertiaB;
        // Used up here: the brake acts only in steps for which it was set again.
        mBrake = 0.0f;
    }
    a.ValidateAngularAcceleration();
    if (b)
        b->ValidateAngularAcceleration();
}

// Turns the local anchors into world arms from each body's centre and sums the inverse masses.
// Solve reads these stored values, so they have to be refreshed after a body has turned. A world
// joint uses only arm A.
void Joint::UpdateArms()
{
    if (!mMOA)
        return;
    mArmA = Turned(mPointA, mMOA->mOrientation);
    if (mWorldJoint)
        mInvMassSum = mMOA->mInvMass;
    else if (mMOB)
    {
        mArmB = Turned(mPointB, mMOB->mOrientation);
        mInvMassSum = mMOA->mInvMass + mMOB->mInvMass;
    }
}

// Same as UpdateArms, but at the new orientation the step is heading for, which is the one that
// the island iterations work with.
void Joint::UpdateArmsPredicted()
{
    if (!mMOA)
        return;
    mArmA = Turned(mPointA, mMOA->mNewOrientation);
    if (mWorldJoint)
        mInvMassSum = mMOA->mInvMass;
    else if (mMOB)
    {
        mArmB = Turned(mPointB, mMOB->mNewOrientation);
        mInvMassSum = mMOA->mInvMass + mMOB->mInvMass;
    }
}

// Takes the inertias about the anchors, not about the centres. Motor, spring, friction and gearing
// share torque by these values, while Solve uses each body's own inverse inertia together with the
// arms.
void Joint::UpdateEffectiveMass()
{
    if (!mMOA)
        return;
    mInertiaA = mMOA->GetMomentOfInertiaAbout(mPointA);
    mInvInertiaA = InverseOrZero(mInertiaA);
    if (mWorldJoint || !mMOB)
    {
        mInertiaB = mInvInertiaB = 0.0f;
        mInvInertiaSum = mInvInertiaA;
    }
    else
    {
        mInertiaB = mMOB->GetMomentOfInertiaAbout(mPointB);
        mInvInertiaB = InverseOrZero(mInertiaB);
        mInvInertiaSum = mInvInertiaA + mInvInertiaB;
    }
    if (mRescalePending)
    {
        if (!mWorldJoint && mMOB)
        {
            // Same one-time factor as in ApplyForces. It needs the inertias worked out just above.
            const float c = (mInertiaA + mInertiaB) * mInvInertiaSum;
            mAngularSpringPower *= c;
            mMotorPower *= c;
        }
        mRescalePending = false;
    }
}

// Refreshes one side only, for when a single body or its anchor has changed. SolvePosition calls
// it for A each time a slide moves that anchor.
void Joint::UpdateEffectiveMassOf(MO* mo)
{
    if (!mo)
        return;
    if (mo == mMOA)
    {
        mInertiaA = mo->GetMomentOfInertiaAbout(mPointA);
        if (mInertiaA != 0.0f)
            mInvInertiaA = 1.0f / mInertiaA;
    }
    else if (mo == mMOB && !mWorldJoint)
    {
        mInertiaB = mo->GetMomentOfInertiaAbout(mPointB);
        if (mInertiaB != 0.0f)
            mInvInertiaB = 1.0f / mInertiaB;
    }
    mInvInertiaSum = mInvInertiaA + (mWorldJoint ? 0.0f : mInvInertiaB);
}

// One velocity iteration of the pin: finds how fast the anchors drift apart, and applies opposite
// impulses to both MOs against it. Repeated iterations share the load among the joints of an
// island. False means that no correction was made in this call.
bool Joint::Solve()
{
    if (mDead || mHidden || !mMOA)
        return false;
    MO& a = *mMOA;
    MO* b = mWorldJoint ? nullptr : mMOB;
    if (!mWorldJoint && !b)
        return false;
    // A frozen joint skips the pin here; SolveGear binds its spins and SolvePosition holds its
    // anchors.
    if (!mFrozen)
    {
        VectorF n;
        VectorF v;
        bool impulse = false;
        // A slide with two equal points has no direction and is treated as an ordinary pin.
        if (mSlideJoint && !(mSlidePoint1 == mSlidePoint2) && b && !a.mHidden && !b->mHidden)
        {
            v = (a.mNewVelocity + Cross(a.mNewAngularVelocity, mArmA)) -
                (b->mNewVelocity + Cross(b->mNewAngularVelocity, mArmB));
            if (v.IsZero())
                return false;
            n = Turned(mSlideNormal, OrientationOf(a));
            const float p = mSlidePosition;
            const float g = Cross(n, v);
            // Taking v itself as the direction works against the whole relative motion, so a
            // crammed slide or one with a friction of 1 behaves like a pin.
            if ((p <= 0.0f && g >= 0.0f) || (p >= 1.0f && g <= 0.0f) || mSlideCramp || mSlideFriction >= 1.0f)
                n = v;
            else
            {
                // The normal is turned to the side of v before it is mixed with v; otherwise the
                // two could cancel out.
                if (Dot(n, v) <= 0.0f)
                    n = -n;
                if (VectorAngleMorph())
                {
                    // Turns the normal towards v by the friction's share of the angle between
                    // them: at 0.5 and 60 degrees apart, by 30.
                    const float turn = WrapAngleToPi(std::atan2(v.mY, v.mX) - std::atan2(n.mY, n.mX));
                    n = Turned(n, turn * mSlideFriction);
                }
                else
                    n += (v - n) * mSlideFriction;
                if (NormalizeNormals2())
                    n = UnitOr10(n);
            }
            impulse = true;
        }
        else if (!mGearJoint || mGearPinObjects)
        {
            // Once the limit has been passed, an ordinary pin gives no more impulses as long as
            // the mark is up.
            if (mBrokenInSolver)
                return false;
            // A world joint has no second body, so the anchor's whole velocity has to go.
            if (!b)
            {
                if (HasNaN(a))
                    SLVLogger::Warning("MO velocity is NaN");
                v = a.mNewVelocity + Cross(a.mNewAngularVelocity, mArmA);
            }
            else
                v = (a.mNewVelocity + Cross(a.mNewAngularVelocity, mArmA)) -
                    (b->mNewVelocity + Cross(b->mNewAngularVelocity, mArmB));
            if (v.IsZero())
                return false;
            n = v;
            impulse = true;
        }
        if (impulse)
        {
            const float nn = n.GetLengthSquared();
            const float ra = Cross(mArmA, n);
            // How strongly an impulse along n moves the anchors apart, counting both the shift and
            // the turn of the bodies. The arms and the mass sum come from UpdateArmsPredicted.
            float k = ra * ra * a.mInvMomentOfInertia + nn * mInvMassSum;
            float rb = 0.0f;
            if (b)
            {
                rb = Cross(mArmB, n);
                k += rb * rb * b->mInvMomentOfInertia;
            }
            // Neither body can be moved along n, so there is nothing to divide by.
            if (k == 0.0f)
                return false;
            // For the pin n is the relative velocity itself: with v = (2, 0), an inverse mass of 1
            // and no arms, nn and k are both 4, g is -1 and the impulse (-2, 0) stops the anchor.
            // With arms, some sideways motion can be left for the next iteration.
            float g = -nn / k;
            VectorF impulseP = n * g;
            const float c0 = mConstraint.GetLength();
            mConstraint += impulseP;
            const float limit = mBreakJointMinForce;
            // The limit holds for the impulse summed over the step, not for a single iteration,
            // and is off while the joint solves softly.
            if (mSolveSoftlyTime <= 0.0f && mConstraint.GetLengthSquared() > limit * limit && !mBrokenInSolver)
            {
                const float c1 = mConstraint.GetLength();
                // Applies only the part of the impulse that fits under the limit: with a limit of
                // 100 and a sum going from 90 to 110, half. mConstraint keeps the uncut sum.
                float t = c1 != c0 ? (limit - c0) / (c1 - c0) : 0.0f;
                t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
                impulseP *= t;
                g *= t;
                mBrokenInSolver = true;
            }
            a.mNewVelocity += impulseP * a.mInvMass;
            a.mNewAngularVelocity += g * ra * a.mInvMomentOfInertia;
            if (b)
            {
                // Opposite to A's share, so the pair keeps its momentum.
                b->mNewVelocity -= impulseP * b->mInvMass;
                b->mNewAngularVelocity -= g * rb * b->mInvMomentOfInertia;
            }
            if (HasNaN(a) || (b && HasNaN(*b)))
                SLVLogger::Warning("MO velocity is NaN");
            ClampNewVelocity(a.mNewVelocity, a.mNewAngularVelocity);
            if (b)
                ClampNewVelocity(b->mNewVelocity, b->mNewAngularVelocity);
        }
    }
    // Runs after the pin, whose impulse has just changed the spins that gearing has to match.
    SolveGear();
    return true;
}

void Joint::SolveGear()
{
    if (mGearJoint || mFrozen)
    {
        // Gearing or freezing to the world means that A stands still, so its velocity is wiped in
        // every iteration.
        if (mWorldJoint)
        {
            if (mMOA)
            {
                mMOA->mNewVelocity = VectorF();
                mMOA->mNewAngularVelocity = 0.0f;
            }
            return;
        }
        if (mMOA && mMOB && !mHidden)
        {
            const float r = mGearRatio;
            if (r == 0.0f)
                return;
            const float den = mInertiaB * r + mInertiaA;
            if (den != 0.0f)
            {
                // Gives A the spin w and B the spin r * w while keeping the sum of inertia times
                // spin. With inertias of 1, a ratio of 2 and spins 3 and 0, w is 1 and B gets 2,
                // so the sum stays 3. A frozen joint goes through this with its stored ratio too.
                const float w = (mInertiaB * mMOB->mNewAngularVelocity + mInertiaA * mMOA->mNewAngularVelocity) / den;
                mMOA->mNewAngularVelocity = w;
                mMOB->mNewAngularVelocity = r * w;
            }
        }
    }
    // A cramp makes both spins equal whatever the ratio, and works on joints that are not geared
    // as well.
    if (mGearCramp && mMOA && mMOB && mInertiaA + mInertiaB != 0.0f)
    {
        const float w = (mInertiaA * mMOA->mNewAngularVelocity + mInertiaB * mMOB->mNewAngularVelocity) /
                        (mInertiaA + mInertiaB);
        mMOA->mNewAngularVelocity = mMOB->mNewAngularVelocity = w;
    }
}

// Removes anchor drift through velocities, not by moving bodies: it drives the predicted anchor
// velocity plus a share of the gap, k times the joint rate, to zero. A slide's position and its
// anchor on A are also updated here.
void Joint::SolvePosition(float k)
{
    if (mDead || mHidden)
        return;
    // Only these geared or frozen joints hold their anchors together; plain gearing couples the
    // spins alone.
    const bool pinned = (mGearJoint && mGearPinObjects) || mFrozen;
    if (mWorldJoint)
    {
        if (!mMOA || !mActive || mSlideJoint || (mGearJoint && !pinned))
            return;
        MO& a = *mMOA;
        const VectorF pA = a.mNewPosition + Turned(mPointA, a.mNewOrientation);
        const VectorF e = pA - mWorldPoint;
        // Half the usual rate against a fixed point. With the default 0.04, a k of 60 and a gap of
        // 0.1, this asks for a closing speed of 0.12.
        const VectorF d = a.GetPredictedVelocityOfWorldPoint(pA) + e * (k * (JointRate() * 0.5f));
        // Points against the error, so g is never negative. With no error the fallback direction
        // does no harm, because g is then 0.
        const VectorF n = UnitOr10(-d);
        const VectorF rA = pA - a.mNewPosition;
        const float ra = Cross(rA, n);
        const float den = a.mInvMass + ra * ra * a.mInvMomentOfInertia;
        if (den == 0.0f)
            return;
        const float g = Dot(n, -d) / den;
        a.mNewVelocity += n * (g * a.mInvMass);
        a.mNewAngularVelocity += g * ra * a.mInvMomentOfInertia;
        return;
    }
    if (!mMOA || !mMOB || !mActive)
        return;
    MO& a = *mMOA;
    MO& b = *mMOB;
    VectorF pA, pB;
    bool slideNormal = false;
    bool correct = false;
    if (mSlideJoint && !(mSlidePoint1 == mSlidePoint2))
    {
        pB = b.mNewPosition + Turned(mPointB, b.mNewOrientation);
        const VectorF s1 = a.GetWorldPointFromLocalPoint(mSlidePoint1);
        const VectorF s2 = a.GetWorldPointFromLocalPoint(mSlidePoint2);
        const VectorF axis = s2 - s1;
        const float len2 = axis.GetLengthSquared();
        VectorF target = pB;
        // Drops B's anchor at a right angle onto the line of the slide. The result is not clamped
        // and may lie beyond either end.
        if (len2 > 0.0f)
            target = s1 + axis * (Dot(pB - s1, axis) / len2);
        if (!mSlideCramp && mSlideFriction < 1.0f)
        {
            const VectorF local1 = mSlidePoint1, local2 = mSlidePoint2;
            const VectorF t = a.GetLocalPointFromWorldPoint(target);
            // Uses the coordinate in which the slide is longer, to keep the divisor away from
            // zero. From x = 0 to x = 2, a target at 0.5 gives the position 0.25.
            if (std::fabs(local2.mX - local1.mX) >= std::fabs(local2.mY - local1.mY))
                mSlidePosition = (t.mX - local1.mX) / (local2.mX - local1.mX);
            else
                mSlidePosition = (t.mY - local1.mY) / (local2.mY - local1.mY);
            slideNormal = true;
        }
        else
        {
            // A crammed slide ignores where B has drifted to and aims for the stored position.
            mSlidePosition = mSlideCrampPosition;
            target = s1 + axis * mSlidePosition;
        }
        // Anchor A follows the target, kept in A's predicted frame.
        const VectorF rel = target - a.mNewPosition;
        // For a slide mPointA is a result, overwritten in every call, so a value set from outside
        // does not last.
        mPointA = Turned(rel, -a.mNewOrientation);
        // The inertia about A's anchor changes as that anchor moves along, and the gear step below
        // uses it.
        UpdateEffectiveMassOf(&a);
        pA = target;
        correct = true;
    }
    else if (!mGearJoint || pinned)
    {
        pA = a.mNewPosition + Turned(mPointA, a.mNewOrientation);
        pB = b.mNewPosition + Turned(mPointB, b.mNewOrientation);
        correct = true;
    }
    if (correct)
    {
        const VectorF e = pA - pB;
        const VectorF c = a.GetPredictedVelocityOfWorldPoint(pA) - b.GetPredictedVelocityOfWorldPoint(pB);
        // The default soft rate of 0.0025 is a sixteenth of the normal 0.04, so a soft joint
        // closes its gap slowly instead of jerking.
        const float rate = mSolveSoftlyTime > 0.0f ? SoftRate() : JointRate();
        const VectorF d = c + e * (k * rate);
        VectorF n;
        if (slideNormal)
        {
            // A free slide is corrected across its axis only, which leaves B able to move along
            // it. The sign chosen for n does not alter the impulse, since g changes sign with it.
            n = Turned(mSlideNormal, OrientationOf(a));
            if (!(Dot(n, d) > 0.0f))
                n = -n;
        }
        else
            n = UnitOr10(-d);
        const VectorF rA = pA - a.mNewPosition;
        const VectorF rB = pB - b.mNewPosition;
        const float ra = Cross(rA, n), rb = Cross(rB, n);
        // Contains the squared length of n, so the result is right for a normal that is not of
        // unit length too.
        const float den = n.GetLengthSquared() * (a.mInvMass + b.mInvMass) + ra * ra * a.mInvMomentOfInertia +
                          rb * rb * b.mInvMomentOfInertia;
        if (den != 0.0f)
        {
            const float g = Dot(n, -d) / den;
            a.mNewVelocity += n * (g * a.mInvMass);
            a.mNewAngularVelocity += g * ra * a.mInvMomentOfInertia;
            b.mNewVelocity -= n * (g * b.mInvMass);
            b.mNewAngularVelocity -= g * rb * b.mInvMomentOfInertia;
        }
    }
    // The correction above has changed the spins, so they are matched again by the formula of
    // SolveGear.
    if (mGearJoint || mFrozen)
    {
        const float r = mGearRatio;
        if (r != 0.0f)
        {
            const float den = mInertiaB * r + mInertiaA;
            if (den != 0.0f)
            {
                const float w = (mInertiaB * b.mNewAngularVelocity + mInertiaA * a.mNewAngularVelocity) / den;
                a.mNewAngularVelocity = w;
                b.mNewAngularVelocity = r * w;
            }
            // Only at equal spins is there a fixed angle between the MOs to return to.
            if (r == 1.0f)
            {
                // Taken on first use. A joint neither geared nor frozen drops its reference in the
                // branch below, so later gearing starts from the angle it finds then.
                if (!mGearAngleValid)
                    ResetGearAngle();
                // Positive when A has turned ahead of B since the reference was taken. The nudge
                // that follows has a fixed size, however large the angle is.
                const float s = WrapAngleToPi(a.mNewOrientation - b.mNewOrientation - mGearReferenceAngle);
                const float sigma = GearDriftStep();
                if (s > 0.0f)
                {
                    a.mNewAngularVelocity += -sigma;
                    b.mNewAngularVelocity += sigma;
                }
                else if (s < 0.0f)
                {
                    a.mNewAngularVelocity += sigma;
                    b.mNewAngularVelocity += -sigma;
                }
            }
        }
    }
    else
        mGearAngleValid = false;
}

// The tests run in order of rank: an assembly being atomized or a hold on breaking stops every
// break, then come marks and lost bodies, and last the impulse, which soft solving excuses.
bool Joint::ShouldBreak()
{
    if (IsAssemblyAtomizing(mAssemblyLinked))
        return false;
    if (mDontBreakTime > 0.0f)
    {
        // Marks set during the hold are wiped, so the joint does not break from them once the time
        // has run out.
        mBrokenInSolver = mBreakRequested = mBrokenByAngle = false;
        return false;
    }
    if (mBrokenInSolver || mBreakRequested || mBrokenByAngle)
        return true;
    // A body whose shape has exactly three points breaks the joint; GetBrokenMessage reports it as
    // a null MO.
    if ((mMOA && mMOA->mShape.mPoints.count == 3) || (mMOB && mMOB->mShape.mPoints.count == 3))
        return true;
    if (mGearJoint && !mMOA && !mMOB)
        return true;
    if (mSolveSoftlyTime > 0.0f)
        return false;
    // Compares squares to save the root. It catches a sum over the limit even when Solve has set
    // no mark.
    return mConstraint.GetLengthSquared() > mBreakJointMinForce * mBreakJointMinForce;
}

// Goes through the reasons of ShouldBreak again and reports the first that holds, so a new reason
// there needs its text here. It reads the marks, both MOs and mConstraint as they stand, so it has
// to be called before any of them is cleared.
void Joint::GetBrokenMessage() const
{
    if (!mAssemblyLinked || IsAssemblyAtomizing(mAssemblyLinked))
        return;
    const char* reason = nullptr;
    const bool gearWithoutMOs = mGearJoint && !mMOA && !mMOB;
    if (mBrokenInSolver)
        reason = " was broken: in solver.";
    else if (mBreakRequested)
        reason = " was broken: gen flag.";
    else if (mBrokenByAngle)
        reason = " was broken: angular spring.";
    else if (mMOA && mMOA->mShape.mPoints.count == 3)
        reason = " was broken: MO A null.";
    else if (mMOB && mMOB->mShape.mPoints.count == 3)
        reason = " was broken: MO B null.";
    else if (!gearWithoutMOs && mConstraint.GetLengthSquared() > mBreakJointMinForce * mBreakJointMinForce)
        reason = " was broken: constraint.";
    else if (gearWithoutMOs)
        reason = " was broken: Gear break.";
    // Nothing is reported when no reason holds.
    if (reason)
        AddAssemblyReport(mAssemblyLinked, "Joint " + mName + reason);
}

}  // namespace SLV
