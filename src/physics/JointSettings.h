// The rules by which scripts set a joint's drives. A setter that changes a
// value the solver reads raises the joint's settings-changed flag; the
// comparison is an ordered one, so a not-a-number value is stored but never
// raises the flag.
#pragma once

#include <string>

namespace SLV {

class Joint;
struct JointPose;

namespace JointRules {

// The value is stored; the flag goes up when it differs from the old one.
void SetMarked(Joint& joint, float& field, float value);
void SetMarked(Joint& joint, bool& field, bool value);

// Power and angle together; a running fade goes on.
void SetAngularSpring(Joint& joint, float power, float angle);
// The first pose of exactly that name; an empty name finds none.
const JointPose* FindPose(const Joint& joint, const std::string& name);
// A fade to the named pose's angle; nothing for an unknown pose.
void FadeAngularSpringToPose(Joint& joint, const std::string& pose, float time);

// A friction of 1 or more crams the slide where it stands.
void SetSlideFriction(Joint& joint, float friction);
void SetSlideCramp(Joint& joint, bool cramp);
// Forcing towards target (clamped to 0..1, not-a-number 0), released from any cramp.
void SlideForceToPosition(Joint& joint, float target, float force, bool crampAtTarget);

void SetMotor(Joint& joint, bool enabled, float power, float maxSpeed);
void DoMotorForce(Joint& joint, float target);
void DoMotorForce(Joint& joint, float target, bool keep);
// Nothing without both MOs; nearly equal spins become equal at once.
void DoBrakeMotor(Joint& joint, float value);

// Switching gearing on takes the present angle between the MOs as its reference.
void SetGearJoint(Joint& joint, bool on);
// The reference is taken only when the joint becomes a gear joint.
void SetGear(Joint& joint, bool on, float ratio);
// Nothing for the stored ratio; a ratio of exactly 1 takes a new reference.
void SetGearRatio(Joint& joint, float ratio);

// The drives go quiet and stay so: enabling again restores none of them.
void DisableJoint(Joint& joint);
void EnableJoint(Joint& joint);
// Soft for the configured time (JointSoftSpringTime).
void SolveSoftlyNow(Joint& joint);

}  // namespace JointRules
}  // namespace SLV
