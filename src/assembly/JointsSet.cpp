/*
 * Applies one change to the joints of an assembly that pass the name filter. Each setter wraps its
 * change in a small function and hands it to ForEach, which does the walking and filtering. The
 * change is a plain field write, a call of the joint's own method or a rule from JointRules.
 * Nothing is returned, so a set without an assembly and a filter that matches no joint both pass
 * silently.
 */
#include "assembly/JointsSet.h"

#include "assembly/Assembly.h"
#include "foundation/Strings.h"
#include "physics/Joint.h"
#include "physics/JointSettings.h"

namespace SLV {

namespace {

// Last to first: the rules that move the MOs (the slide force, the brake)
// see the joints in that order.
template <typename F>
void ForEach(const JointsSet& set, F&& change)
{
    // A set not yet tied to an assembly changes nothing.
    if (!set.mAssembly)
        return;
    // The list is walked in place and its count is read once, at the start. A change that took
    // several joints off the list from within could leave i past the new end.
    const BasicArray<Joint*>& joints = set.mAssembly->mJoints;
    for (int32_t i = joints.count - 1; i >= 0; --i)
        if (Joint* joint = joints.data[i]; joint && set.Passes(*joint))
            change(*joint);
}

}  // namespace

bool JointsSet::Passes(const Joint& joint) const
{
    // The filter "arm" lets "arm" and "armLeft" through, but not "leftArm".
    return mNameFilter.empty() || FirstCharsEqual(mNameFilter, joint.mName);
}

using namespace JointRules;

void JointsSet::SetBreakJointMinForce(float force)
{
    // Arguments are captured by reference here and below; that holds because ForEach runs the
    // change before it returns.
    ForEach(*this, [&](Joint& j) { j.mBreakJointMinForce = force; });
}
void JointsSet::SetAngularFriction(float friction)
{
    // SetMarked gets the joint besides the field, so the rule can act on both; a plain write would
    // bypass it.
    ForEach(*this, [&](Joint& j) { SetMarked(j, j.mAngularFriction, friction); });
}
void JointsSet::SetAngularSpring(float power, float angle)
{
    // The JointRules prefix is needed wherever a rule shares its name with a method of this class.
    // Inside the class the plain name finds the method first, in spite of the using directive
    // above. SetMarked has no such namesake and goes without.
    ForEach(*this, [&](Joint& j) { JointRules::SetAngularSpring(j, power, angle); });
}
void JointsSet::SetAngularSpringAngle(float angle)
{
    ForEach(*this, [&](Joint& j) { j.SetAngularSpringAngle(angle); });
}
void JointsSet::SetAngularSpringPower(float power)
{
    ForEach(*this, [&](Joint& j) { SetMarked(j, j.mAngularSpringPower, power); });
}
void JointsSet::FadeAngularSpringByPose(const std::string& pose, float time)
{
    // The time goes to each joint's own fade, so joints that start at different angles are still
    // given the same duration.
    ForEach(*this, [&](Joint& j) { FadeAngularSpringToPose(j, pose, time); });
}
void JointsSet::SetAngularSpringAngleByPose(const std::string& pose)
{
    ForEach(*this, [&](Joint& j) { j.SetAngularSpringAngleByPose(pose); });
}
void JointsSet::SetAngularSpringAngleFadePaused(bool paused)
{
    // Only the flag changes; the spring's angle and power are not touched here.
    ForEach(*this, [&](Joint& j) { j.mFadePaused = paused; });
}
void JointsSet::SetAngularSpringBreakJointAtAngleRight(float angle)
{
    // The right and left limits are separate fields, so setting one leaves the other as it was.
    ForEach(*this, [&](Joint& j) { j.mAngularSpringBreakJointAtAngleRight = angle; });
}
void JointsSet::SetAngularSpringBreakJointAtAngleLeft(float angle)
{
    ForEach(*this, [&](Joint& j) { j.mAngularSpringBreakJointAtAngleLeft = angle; });
}
void JointsSet::SetSlideJoint(bool on)
{
    ForEach(*this, [&](Joint& j) { j.SetSlideJoint(on); });
}
void JointsSet::SetSlidePoint1(VectorF point)
{
    ForEach(*this, [&](Joint& j) { j.SetSlidePoint1(point); });
}
void JointsSet::SetSlidePoint2(VectorF point)
{
    ForEach(*this, [&](Joint& j) { j.SetSlidePoint2(point); });
}
void JointsSet::SetSlideFriction(float friction)
{
    ForEach(*this, [&](Joint& j) { JointRules::SetSlideFriction(j, friction); });
}
void JointsSet::SetSlideCramp(bool cramp)
{
    ForEach(*this, [&](Joint& j) { JointRules::SetSlideCramp(j, cramp); });
}
void JointsSet::ForceOnSlide(float force)
{
    ForEach(*this, [&](Joint& j) { j.ForceOnSlide(force); });
}
void JointsSet::SlideForceToPosition(float target, float force, bool crampAtTarget)
{
    // Takes target, force and cramp in one call, where the SetSlideForcing setters below store
    // theirs one at a time.
    ForEach(*this, [&](Joint& j) { JointRules::SlideForceToPosition(j, target, force, crampAtTarget); });
}
void JointsSet::SetSlideForcing(bool on)
{
    // Only the switch is written. Force, target, cramp and fall-off keep their last values, so
    // they should be set before it is turned on.
    ForEach(*this, [&](Joint& j) { j.mSlideForcing = on; });
}
void JointsSet::SetSlideForcingForce(float force)
{
    ForEach(*this, [&](Joint& j) { j.mSlideForcingForce = force; });
}
void JointsSet::SetSlideForcingTargetPos(float target)
{
    ForEach(*this, [&](Joint& j) { j.mSlideForcingTargetPos = target; });
}
void JointsSet::SetSlideForcingCrampAtTarget(bool cramp)
{
    ForEach(*this, [&](Joint& j) { j.mSlideForcingCrampAtTarget = cramp; });
}
void JointsSet::SetSlideForcingTargetFallOff(float distance)
{
    ForEach(*this, [&](Joint& j) { j.mSlideForcingTargetFallOff = distance; });
}
void JointsSet::SetMotorEnabled(bool on)
{
    // Power and maximum speed stay as they are; SetMotor passes all three together.
    ForEach(*this, [&](Joint& j) { SetMarked(j, j.mMotorEnabled, on); });
}
void JointsSet::SetMotorPower(float power)
{
    ForEach(*this, [&](Joint& j) { SetMarked(j, j.mMotorPower, power); });
}
void JointsSet::SetMotorMaxSpeed(float speed)
{
    ForEach(*this, [&](Joint& j) { SetMarked(j, j.mMotorMaxSpeed, speed); });
}
void JointsSet::SetMotor(bool on, float power, float maxSpeed)
{
    ForEach(*this, [&](Joint& j) { JointRules::SetMotor(j, on, power, maxSpeed); });
}
void JointsSet::DoMotorForce(float force, bool keep)
{
    ForEach(*this, [&](Joint& j) { JointRules::DoMotorForce(j, force, keep); });
}
void JointsSet::DoBrakeMotor(float brake)
{
    ForEach(*this, [&](Joint& j) { JointRules::DoBrakeMotor(j, brake); });
}
void JointsSet::SetBrakePower(float power)
{
    ForEach(*this, [&](Joint& j) { SetMarked(j, j.mBrakePower, power); });
}
void JointsSet::NullMeasuredStuff()
{
    // A squared length cannot be below 0, so a new maximum can build up from here.
    ForEach(*this, [](Joint& j) { j.mMaxConstraintReachedSqrL = 0.0f; });
}
void JointsSet::SetGearJoint(bool on)
{
    ForEach(*this, [&](Joint& j) { JointRules::SetGearJoint(j, on); });
}
void JointsSet::SetGear(bool on, float ratio)
{
    ForEach(*this, [&](Joint& j) { JointRules::SetGear(j, on, ratio); });
}
void JointsSet::SetGearRatio(float ratio)
{
    ForEach(*this, [&](Joint& j) { JointRules::SetGearRatio(j, ratio); });
}
void JointsSet::SetGearPinObjects(bool on)
{
    ForEach(*this, [&](Joint& j) { j.mGearPinObjects = on; });
}
void JointsSet::SetIsMountJoint(bool mount)
{
    ForEach(*this, [&](Joint& j) { j.mIsMountJoint = mount; });
}
void JointsSet::SetMountedShowBehind(bool behind)
{
    ForEach(*this, [&](Joint& j) { j.mMountedShowBehind = behind; });
}
void JointsSet::SetVoluntary(bool voluntary)
{
    // Shares one field with SetInvoluntary, so the later of the two calls wins.
    ForEach(*this, [&](Joint& j) { j.mVoluntary = voluntary; });
}
void JointsSet::SetInvoluntary(bool involuntary)
{
    // Stored inverted: true here writes false to mVoluntary.
    ForEach(*this, [&](Joint& j) { j.mVoluntary = !involuntary; });
}
void JointsSet::BreakJoint()
{
    // Only a request is left on the joint. Nothing is taken off the list during the walk, and the
    // joint is still there when this returns.
    ForEach(*this, [](Joint& j) { j.mBreakRequested = true; });
}
void JointsSet::DontBreakFor(float time)
{
    // The time replaces what was left and does not add to it: 2 followed by 0.5 leaves 0.5.
    ForEach(*this, [&](Joint& j) { j.mDontBreakTime = time; });
}
void JointsSet::SolveSoftlyNow()
{
    ForEach(*this, [](Joint& j) { JointRules::SolveSoftlyNow(j); });
}
void JointsSet::EnableJoint()
{
    ForEach(*this, [](Joint& j) { JointRules::EnableJoint(j); });
}
void JointsSet::DisableJoint()
{
    ForEach(*this, [](Joint& j) { JointRules::DisableJoint(j); });
}

}  // namespace SLV
