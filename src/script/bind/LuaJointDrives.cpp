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
    if (Joint* j = Get(h))
        JointRules::SetMarked(*j, j->*M, value);
}

void SpringAngle(Joint& j, float angle) { j.SetAngularSpringAngle(angle); }
void Fade(Joint& j, float angle, float time) { j.FadeAngularSpringByPose(angle, time); }
void SpringAngleByPose(Joint& j, const std::string& pose) { j.SetAngularSpringAngleByPose(pose); }
void SlideJoint(Joint& j, bool on) { j.SetSlideJoint(on); }
void SlidePoint1(Joint& j, VectorF p) { j.SetSlidePoint1(p); }
void SlidePoint2(Joint& j, VectorF p) { j.SetSlidePoint2(p); }
void ForceOnSlide(Joint& j, float force) { j.ForceOnSlide(force); }
void MotorForce(Joint& j, float target) { JointRules::DoMotorForce(j, target); }
void MotorForceKept(Joint& j, float target, bool keep) { JointRules::DoMotorForce(j, target, keep); }

bool FadingNow(const JointWrap& h)
{
    const Joint* j = Get(h);
    return j && j->mFadeStep < j->mFadeSteps;
}
float PoseAngle(const JointWrap& h, const std::string& pose)
{
    const Joint* j = Get(h);
    return j ? j->GetPoseAngle(pose) : 0.0f;
}

}  // namespace

void AddJointDriveMethods(luabind::class_<JointWrap>& joint)
{
    using J = Joint;
    using namespace JointRules;
    joint.def("GetAngularFriction", &Read<float, &J::mAngularFriction>)
        .def("SetAngularFriction", &Marked<float, &J::mAngularFriction>)
        .def("GetAngularSpringPower", &Read<float, &J::mAngularSpringPower>)
        .def("SetAngularSpringPower", &Marked<float, &J::mAngularSpringPower>)
        .def("GetAngularSpringAngle", &Read<float, &J::mAngularSpringAngle>)
        .def("SetAngularSpringAngle", &Do<&SpringAngle, float>)
        .def("SetAngularSpring", &Do<&SetAngularSpring, float, float>)
        .def("FadeAngularSpring", &Do<&Fade, float, float>)
        .def("FadeAngularSpringByPose", &Do<&FadeAngularSpringToPose, const std::string&, float>)
        .def("SetAngularSpringAngleByPose", &Do<&SpringAngleByPose, const std::string&>)
        .def("GetAngularSpringAngleByPose", &PoseAngle)
        .def("GetAngularSpringAngleFadingNow", &FadingNow)
        .def("GetAngularSpringAngleFadeFinishedNow", &Read<bool, &J::mFadeFinishedNow>)
        .def("GetAngularSpringAngleFadePaused", &Read<bool, &J::mFadePaused>)
        .def("SetAngularSpringAngleFadePaused", &Write<bool, &J::mFadePaused>)
        .def("GetAngularSpringBreakJointAtAngleRight", &Read<float, &J::mAngularSpringBreakJointAtAngleRight>)
        .def("SetAngularSpringBreakJointAtAngleRight", &Write<float, &J::mAngularSpringBreakJointAtAngleRight>)
        .def("GetAngularSpringBreakJointAtAngleLeft", &Read<float, &J::mAngularSpringBreakJointAtAngleLeft>)
        .def("SetAngularSpringBreakJointAtAngleLeft", &Write<float, &J::mAngularSpringBreakJointAtAngleLeft>)
        .def("GetSlideJoint", &Read<bool, &J::mSlideJoint>)
        .def("SetSlideJoint", &Do<&SlideJoint, bool>)
        .def("GetSlidePoint1", &Read<VectorF, &J::mSlidePoint1>)
        .def("SetSlidePoint1", &Do<&SlidePoint1, VectorF>)
        .def("GetSlidePoint2", &Read<VectorF, &J::mSlidePoint2>)
        .def("SetSlidePoint2", &Do<&SlidePoint2, VectorF>)
        .def("GetSlidePosition", &Read<float, &J::mSlidePosition>)
        .def("GetSlideFriction", &Read<float, &J::mSlideFriction>)
        .def("SetSlideFriction", &Do<&SetSlideFriction, float>)
        .def("GetSlideCramp", &Read<bool, &J::mSlideCramp>)
        .def("SetSlideCramp", &Do<&SetSlideCramp, bool>)
        .def("ForceOnSlide", &Do<&ForceOnSlide, float>)
        .def("SlideForceToPosition", &Do<&SlideForceToPosition, float, float, bool>)
        .def("GetSlideForcing", &Read<bool, &J::mSlideForcing>)
        .def("SetSlideForcing", &Write<bool, &J::mSlideForcing>)
        .def("GetSlideForcingForce", &Read<float, &J::mSlideForcingForce>)
        .def("SetSlideForcingForce", &Write<float, &J::mSlideForcingForce>)
        .def("GetSlideForcingTargetPos", &Read<float, &J::mSlideForcingTargetPos>)
        .def("SetSlideForcingTargetPos", &Write<float, &J::mSlideForcingTargetPos>)
        .def("GetSlideForcingTargetFallOff", &Read<float, &J::mSlideForcingTargetFallOff>)
        .def("SetSlideForcingTargetFallOff", &Write<float, &J::mSlideForcingTargetFallOff>)
        .def("GetSlideForcingCrampAtTarget", &Read<bool, &J::mSlideForcingCrampAtTarget>)
        .def("SetSlideForcingCrampAtTarget", &Write<bool, &J::mSlideForcingCrampAtTarget>)
        .def("GetMotorEnabled", &Read<bool, &J::mMotorEnabled>)
        .def("SetMotorEnabled", &Marked<bool, &J::mMotorEnabled>)
        .def("GetMotorPower", &Read<float, &J::mMotorPower>)
        .def("SetMotorPower", &Marked<float, &J::mMotorPower>)
        .def("GetMotorMaxSpeed", &Read<float, &J::mMotorMaxSpeed>)
        .def("SetMotorMaxSpeed", &Marked<float, &J::mMotorMaxSpeed>)
        .def("SetMotor", &Do<&SetMotor, bool, float, float>)
        .def("GetMotorWheeling", &Read<float, &J::mMotorWheeling>)
        .def("SetMotorWheeling", &Write<float, &J::mMotorWheeling>)
        .def("GetMotorStartRunning", &Read<float, &J::mMotorStartRunning>)
        .def("SetMotorStartRunning", &Write<float, &J::mMotorStartRunning>)
        .def("DoMotorForce", &Do<&MotorForce, float>)
        .def("DoMotorForce", &Do<&MotorForceKept, float, bool>)
        .def("GetBrakePower", &Read<float, &J::mBrakePower>)
        .def("SetBrakePower", &Marked<float, &J::mBrakePower>)
        .def("DoBrakeMotor", &Do<&DoBrakeMotor, float>);
}

}  // namespace SLV
