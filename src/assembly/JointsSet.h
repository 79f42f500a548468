// The joint set every assembly holds: its joints, or those whose name
// begins with the filter. Scripts get the assembly's own set, so it lives
// exactly as long as the assembly. Each operation applies the one rule the
// joint's own setter applies (physics/JointSettings.h) to every joint that
// passes, walking the assembly's list from the last joint to the first.
#pragma once

#include <string>

#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class Joint;

struct JointsSet
{
    // Whether the joint's name begins with the filter, byte for byte.
    bool Passes(const Joint& joint) const;

    void SetBreakJointMinForce(float force);
    void SetAngularFriction(float friction);
    void SetAngularSpring(float power, float angle);
    void SetAngularSpringAngle(float angle);
    void SetAngularSpringPower(float power);
    void FadeAngularSpringByPose(const std::string& pose, float time);
    void SetAngularSpringAngleByPose(const std::string& pose);
    void SetAngularSpringAngleFadePaused(bool paused);
    void SetAngularSpringBreakJointAtAngleRight(float angle);
    void SetAngularSpringBreakJointAtAngleLeft(float angle);
    void SetSlideJoint(bool on);
    void SetSlidePoint1(VectorF point);
    void SetSlidePoint2(VectorF point);
    void SetSlideFriction(float friction);
    void SetSlideCramp(bool cramp);
    void ForceOnSlide(float force);
    void SlideForceToPosition(float target, float force, bool crampAtTarget);
    void SetSlideForcing(bool on);
    void SetSlideForcingForce(float force);
    void SetSlideForcingTargetPos(float target);
    void SetSlideForcingCrampAtTarget(bool cramp);
    void SetSlideForcingTargetFallOff(float distance);
    void SetMotorEnabled(bool on);
    void SetMotorPower(float power);
    void SetMotorMaxSpeed(float speed);
    void SetMotor(bool on, float power, float maxSpeed);
    void DoMotorForce(float force, bool keep);
    void DoBrakeMotor(float brake);
    void SetBrakePower(float power);
    void NullMeasuredStuff();
    void SetGearJoint(bool on);
    void SetGear(bool on, float ratio);
    void SetGearRatio(float ratio);
    void SetGearPinObjects(bool on);
    void SetIsMountJoint(bool mount);
    void SetMountedShowBehind(bool behind);
    void SetVoluntary(bool voluntary);
    void SetInvoluntary(bool involuntary);
    void BreakJoint();
    void DontBreakFor(float time);
    void SolveSoftlyNow();
    void EnableJoint();
    void DisableJoint();

    Assembly* mAssembly = nullptr;  // the holder; not owned
    std::string mNameFilter;        // empty: every joint
};

}  // namespace SLV
