// The class "Joint": its drives (angular friction, the angular spring with
// its fades and poses, the slide with its forcing, the motor and the brake),
// which the joint solver reads at every step.
#include "physics/Joint.h"
#include "physics/JointSettings.h"
#include "script/bind/LuaHandles.h"
#include "script/bind/detail/LuaJointParts.h"

namespace SLV {

namespace {

// Stored, with the settings-changed flag raised when the value differs.
template <typename T, T Joint::*M>
void Marked(const JointWrap& h, T value)
{
    // Hands over the joint together with the field that M selects, so one template serves
    // friction, spring, motor and brake values. A dead handle ends the call before any field is
    // touched.
    if (Joint* j = Get(h))
        JointRules::SetMarked(*j, j->*M, value);
}

// These small functions give members of Joint the shape that ApplyJointRule is used with here: a
// free function whose first parameter is the joint. They take a live joint by reference and leave
// the handle to that template.
void SpringAngle(Joint& j, float angle) { j.SetAngularSpringAngle(angle); }
// The member called here takes an angle, despite the pose in its name, and serves the Lua method
// FadeAngularSpring. The Lua method FadeAngularSpringByPose, which takes a pose name, is bound to
// FadeAngularSpringToPose instead.
void Fade(Joint& j, float angle, float time) { j.FadeAngularSpringByPose(angle, time); }
void SpringAngleByPose(Joint& j, const std::string& pose) { j.SetAngularSpringAngleByPose(pose); }
void SlideJoint(Joint& j, bool on) { j.SetSlideJoint(on); }
void SlidePoint1(Joint& j, VectorF p) { j.SetSlidePoint1(p); }
void SlidePoint2(Joint& j, VectorF p) { j.SetSlidePoint2(p); }
void PushOnSlide(Joint& j, float force) { j.ForceOnSlide(force); }
// A function pointer cannot leave out an argument, so the call without the keep flag needs a
// wrapper of its own. What happens to the force in that case is left to DoMotorForce.
void MotorForce(Joint& j, float target) { JointRules::DoMotorForce(j, target); }
void MotorForceKept(Joint& j, float target, bool keep) { JointRules::DoMotorForce(j, target, keep); }

// A fade runs while steps remain: step 3 of 10 is true, 10 of 10 is false, and 0 of 0, with no
// fade set, is false. mFadePaused is not looked at, so a paused fade with steps left still counts
// as fading.
bool FadingNow(const JointWrap& h)
{
    const Joint* j = Get(h);
    return j && j->mFadeStep < j->mFadeSteps;
}
// A dead joint gives 0.0, which can also be a real pose angle, so a script cannot tell the two
// apart by the result.
float PoseAngle(const JointWrap& h, const std::string& pose)
{
    const Joint* j = Get(h);
    return j ? j->GetPoseAngle(pose) : 0.0f;
}

}  // namespace

// Extends the class object that RegisterJointClass passes in and registers nothing by itself.
// Through the using directive, names such as SetMotor and SetSlideCramp below mean the functions
// of JointRules. A wrapper above must not take the name of one of these rules, because the
// unqualified name would then be ambiguous.
void AddJointDriveMethods(luabind::class_<JointWrap>& joint)
{
    using J = Joint;
    using namespace JointRules;
    // Setters come in three kinds. Marked goes through SetMarked, for single values such as
    // friction, spring power, motor speed and brake power. ApplyJointRule runs a function, for
    // changes that are more than one plain store, such as SetMotor with its three values.
    // SetJointField stores without SetMarked, as for the break angles, the slide forcing values
    // and the pause of a fade. Moving a setter from one kind to another changes what else happens
    // on a write. The two DoMotorForce entries differ in argument count, by which luabind chooses.
    joint.def("GetAngularFriction", &JointField<float, &J::mAngularFriction>)
        .def("SetAngularFriction", &Marked<float, &J::mAngularFriction>)
        .def("GetAngularSpringPower", &JointField<float, &J::mAngularSpringPower>)
        .def("SetAngularSpringPower", &Marked<float, &J::mAngularSpringPower>)
        .def("GetAngularSpringAngle", &JointField<float, &J::mAngularSpringAngle>)
        .def("SetAngularSpringAngle", &ApplyJointRule<&SpringAngle, float>)
        .def("SetAngularSpring", &ApplyJointRule<&SetAngularSpring, float, float>)
        .def("FadeAngularSpring", &ApplyJointRule<&Fade, float, float>)
        .def("FadeAngularSpringByPose", &ApplyJointRule<&FadeAngularSpringToPose, const std::string&, float>)
        .def("SetAngularSpringAngleByPose", &ApplyJointRule<&SpringAngleByPose, const std::string&>)
        .def("GetAngularSpringAngleByPose", &PoseAngle)
        .def("GetAngularSpringAngleFadingNow", &FadingNow)
        .def("GetAngularSpringAngleFadeFinishedNow", &JointField<bool, &J::mFadeFinishedNow>)
        .def("GetAngularSpringAngleFadePaused", &JointField<bool, &J::mFadePaused>)
        .def("SetAngularSpringAngleFadePaused", &SetJointField<bool, &J::mFadePaused>)
        .def("GetAngularSpringBreakJointAtAngleRight", &JointField<float, &J::mAngularSpringBreakJointAtAngleRight>)
        .def("SetAngularSpringBreakJointAtAngleRight", &SetJointField<float, &J::mAngularSpringBreakJointAtAngleRight>)
        .def("GetAngularSpringBreakJointAtAngleLeft", &JointField<float, &J::mAngularSpringBreakJointAtAngleLeft>)
        .def("SetAngularSpringBreakJointAtAngleLeft", &SetJointField<float, &J::mAngularSpringBreakJointAtAngleLeft>)
        .def("GetSlideJoint", &JointField<bool, &J::mSlideJoint>)
        .def("SetSlideJoint", &ApplyJointRule<&SlideJoint, bool>)
        .def("GetSlidePoint1", &JointField<VectorF, &J::mSlidePoint1>)
        .def("SetSlidePoint1", &ApplyJointRule<&SlidePoint1, VectorF>)
        .def("GetSlidePoint2", &JointField<VectorF, &J::mSlidePoint2>)
        .def("SetSlidePoint2", &ApplyJointRule<&SlidePoint2, VectorF>)
        .def("GetSlidePosition", &JointField<float, &J::mSlidePosition>)
        .def("GetSlideFriction", &JointField<float, &J::mSlideFriction>)
        .def("SetSlideFriction", &ApplyJointRule<&SetSlideFriction, float>)
        .def("GetSlideCramp", &JointField<bool, &J::mSlideCramp>)
        .def("SetSlideCramp", &ApplyJointRule<&SetSlideCramp, bool>)
        .def("ForceOnSlide", &ApplyJointRule<&PushOnSlide, float>)
        .def("SlideForceToPosition", &ApplyJointRule<&SlideForceToPosition, float, float, bool>)
        .def("GetSlideForcing", &JointField<bool, &J::mSlideForcing>)
        .def("SetSlideForcing", &SetJointField<bool, &J::mSlideForcing>)
        .def("GetSlideForcingForce", &JointField<float, &J::mSlideForcingForce>)
        .def("SetSlideForcingForce", &SetJointField<float, &J::mSlideForcingForce>)
        .def("GetSlideForcingTargetPos", &JointField<float, &J::mSlideForcingTargetPos>)
        .def("SetSlideForcingTargetPos", &SetJointField<float, &J::mSlideForcingTargetPos>)
        .def("GetSlideForcingTargetFallOff", &JointField<float, &J::mSlideForcingTargetFallOff>)
        .def("SetSlideForcingTargetFallOff", &SetJointField<float, &J::mSlideForcingTargetFallOff>)
        .def("GetSlideForcingCrampAtTarget", &JointField<bool, &J::mSlideForcingCrampAtTarget>)
        .def("SetSlideForcingCrampAtTarget", &SetJointField<bool, &J::mSlideForcingCrampAtTarget>)
        .def("GetMotorEnabled", &JointField<bool, &J::mMotorEnabled>)
        .def("SetMotorEnabled", &Marked<bool, &J::mMotorEnabled>)
        .def("GetMotorPower", &JointField<float, &J::mMotorPower>)
        .def("SetMotorPower", &Marked<float, &J::mMotorPower>)
        .def("GetMotorMaxSpeed", &JointField<float, &J::mMotorMaxSpeed>)
        .def("SetMotorMaxSpeed", &Marked<float, &J::mMotorMaxSpeed>)
        .def("SetMotor", &ApplyJointRule<&SetMotor, bool, float, float>)
        .def("GetMotorWheeling", &JointField<float, &J::mMotorWheeling>)
        .def("SetMotorWheeling", &SetJointField<float, &J::mMotorWheeling>)
        .def("GetMotorStartRunning", &JointField<float, &J::mMotorStartRunning>)
        .def("SetMotorStartRunning", &SetJointField<float, &J::mMotorStartRunning>)
        .def("DoMotorForce", &ApplyJointRule<&MotorForce, float>)
        .def("DoMotorForce", &ApplyJointRule<&MotorForceKept, float, bool>)
        .def("GetBrakePower", &JointField<float, &J::mBrakePower>)
        .def("SetBrakePower", &Marked<float, &J::mBrakePower>)
        .def("DoBrakeMotor", &ApplyJointRule<&DoBrakeMotor, float>);
}

}  // namespace SLV
