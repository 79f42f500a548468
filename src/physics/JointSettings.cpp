/*
 * Writes the spring, slide, motor, brake and gear fields of a joint for scripts; the effect comes
 * later, when PreStep, ApplyForces and the solving calls read them. Spring, motor and brake values
 * are stored through SetMarked, which raises mChanged on a difference. Slide setters also record
 * where the slide stands, and gear setters decide when the reference angle between the MOs is
 * taken anew.
 */
#include "physics/JointSettings.h"

#include <algorithm>
#include <cmath>

#include "foundation/settings/SLVConfig.h"
#include "physics/Joint.h"
#include "physics/MO.h"

namespace SLV::JointRules {

void SetMarked(Joint& joint, float& field, float value)
{
    if (value < field || value > field)
        joint.mChanged = true;
    field = value;
}

void SetMarked(Joint& joint, bool& field, bool value)
{
    if (value != field)
        joint.mChanged = true;
    field = value;
}

// PreStep rewrites the angle while a fade is running, so until the fade ends only the power given
// here lasts.
void SetAngularSpring(Joint& joint, float power, float angle)
{
    SetMarked(joint, joint.mAngularSpringPower, power);
    SetMarked(joint, joint.mAngularSpringAngle, angle);
}

const JointPose* FindPose(const Joint& joint, const std::string& name)
{
    if (name.empty())
        return nullptr;
    for (int32_t i = 0; i < joint.mPoses.count; ++i)
        if (joint.mPoses.data[i]->mName == name)
            return joint.mPoses.data[i];
    return nullptr;
}

void FadeAngularSpringToPose(Joint& joint, const std::string& pose, float time)
{
    if (const JointPose* found = FindPose(joint, pose))
        joint.FadeAngularSpringByPose(found->mAngle, time);
}

void SetSlideFriction(Joint& joint, float friction)
{
    joint.mSlideFriction = friction;
    // SolvePosition holds the slide at mSlideCrampPosition from a friction of 1 on. mSlideCramp is
    // untouched, so lowering the friction frees it again.
    if (friction >= 1.0f)
        joint.mSlideCrampPosition = joint.mSlidePosition;
}

void SetSlideCramp(Joint& joint, bool cramp)
{
    joint.mSlideCrampPosition = joint.mSlidePosition;
    joint.mSlideCramp = cramp;
}

void SlideForceToPosition(Joint& joint, float target, float force, bool crampAtTarget)
{
    // A cramp left on would hold the slide against the force.
    joint.mSlideCramp = false;
    joint.mSlideCrampPosition = joint.mSlidePosition;
    joint.mSlideForcing = true;
    joint.mSlideForcingTargetPos = !(target >= 0.0f) ? 0.0f : target > 1.0f ? 1.0f : target;
    // PreStep uses only the size of the force and takes its direction from the target.
    joint.mSlideForcingForce = force;
    joint.mSlideForcingCrampAtTarget = crampAtTarget;
}

void SetMotor(Joint& joint, bool enabled, float power, float maxSpeed)
{
    SetMarked(joint, joint.mMotorEnabled, enabled);
    SetMarked(joint, joint.mMotorPower, power);
    SetMarked(joint, joint.mMotorMaxSpeed, maxSpeed);
}

// Lasts for one PreStep, which then clears the target, unless the hold flag is already up.
void DoMotorForce(Joint& joint, float target)
{
    SetMarked(joint, joint.mMotorForceTarget, target);
}

void DoMotorForce(Joint& joint, float target, bool keep)
{
    SetMarked(joint, joint.mMotorForceTarget, target);
    SetMarked(joint, joint.mMotorForceHold, keep);
}

// ApplyForces uses the brake up and zeroes it, so braking has to be asked for each step.
void DoBrakeMotor(Joint& joint, float value)
{
    if (!joint.mMOA || !joint.mMOB)
        return;
    SetMarked(joint, joint.mBrake, value);
    MO& a = *joint.mMOA;
    const MO& b = *joint.mMOB;
    if (std::fabs(a.mNewAngularVelocity - b.mNewAngularVelocity) < 0.02f)
        a.mNewAngularVelocity = b.mNewAngularVelocity;
}

void SetGearJoint(Joint& joint, bool on)
{
    joint.mGearJoint = on;
    if (on)
        joint.ResetGearAngle();
}

void SetGear(Joint& joint, bool on, float ratio)
{
    // Tested before mGearJoint is overwritten below; afterwards the change could no longer be
    // seen.
    if (on && !joint.mGearJoint)
        joint.ResetGearAngle();
    joint.mGearRatio = ratio;
    joint.mGearJoint = on;
}

void SetGearRatio(Joint& joint, float ratio)
{
    // Ordered: a not-a-number ratio differs from nothing and changes nothing.
    if (!(ratio < joint.mGearRatio || ratio > joint.mGearRatio))
        return;
    joint.mGearRatio = ratio;
    // SolvePosition reads the reference angle only at a ratio of exactly 1.
    if (ratio == 1.0f)
        joint.ResetGearAngle();
}

void DisableJoint(Joint& joint)
{
    joint.mDisabled = true;
    joint.mMotorEnabled = false;
    joint.mMotorPower = 0.0f;
    joint.mMotorForce = 0.0f;
    joint.mMotorForceTarget = 0.0f;
    joint.mMotorForceHold = false;
    joint.mBrakePower = 0.0f;
    joint.mBrake = 0.0f;
    // A cap, not a set value: 50 becomes 10, while 5 stays. ApplyForces repeats all this each step
    // while mDisabled is up.
    joint.mAngularFriction = std::min(joint.mAngularFriction, 10.0f);
    joint.mAngularSpringPower = std::min(joint.mAngularSpringPower, 10.0f);
}

void EnableJoint(Joint& joint)
{
    joint.mDisabled = false;
}

void SolveSoftlyNow(Joint& joint)
{
    // While this time is positive, the impulse limit is off and SolvePosition corrects at the soft
    // rate.
    joint.mSolveSoftlyTime = gSLVOptions ? gSLVOptions->mJointSoftSpringTime : 0.4f;
}

}  // namespace SLV::JointRules
