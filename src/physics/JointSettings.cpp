#include "physics/JointSettings.h"

#include <cmath>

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

void SetAngularSpring(Joint& joint, float power, float angle)
{
    SetMarked(joint, joint.mAngularSpringPower, power);
    SetMarked(joint, joint.mAngularSpringAngle, angle);
}

void FadeAngularSpringToPose(Joint& joint, const std::string& pose, float time)
{
    for (int32_t i = 0; i < joint.mPoses.count; ++i)
        if (joint.mPoses.data[i]->mName == pose)
        {
            joint.FadeAngularSpringByPose(joint.mPoses.data[i]->mAngle, time);
            return;
        }
}

void SetSlideFriction(Joint& joint, float friction)
{
    joint.mSlideFriction = friction;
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
    joint.mSlideCramp = false;
    joint.mSlideCrampPosition = joint.mSlidePosition;
    joint.mSlideForcing = true;
    joint.mSlideForcingTargetPos = !(target >= 0.0f) ? 0.0f : target > 1.0f ? 1.0f : target;
    joint.mSlideForcingForce = force;
    joint.mSlideForcingCrampAtTarget = crampAtTarget;
}

void SetMotor(Joint& joint, bool enabled, float power, float maxSpeed)
{
    SetMarked(joint, joint.mMotorEnabled, enabled);
    SetMarked(joint, joint.mMotorPower, power);
    SetMarked(joint, joint.mMotorMaxSpeed, maxSpeed);
}

void DoMotorForce(Joint& joint, float target)
{
    SetMarked(joint, joint.mMotorForceTarget, target);
}

void DoMotorForce(Joint& joint, float target, bool keep)
{
    SetMarked(joint, joint.mMotorForceTarget, target);
    SetMarked(joint, joint.mMotorForceHold, keep);
}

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

}  // namespace SLV::JointRules
