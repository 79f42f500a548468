// The Lua class "JointsSet": a checked reference to an assembly's joint set.
// Each method changes every joint the set's filter lets through; a set kept
// past its assembly takes the dead path and changes nothing.
#include "script/bind/LuaClasses.h"
#include "assembly/JointsSet.h"
#include "script/bind/LuaHandles.h"
#include "script/handles/CheckedRef.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

namespace {

using JointsSetRef = CheckedRef<JointsSet>;

// Makes one plain function for each registered member: M is the member to call and A its parameter
// types. Both are spelled out at registration, because luabind reads the Lua argument types from
// the finished signature. SetMotor(true, 5, 2) from a script arrives as Each<&S::SetMotor, bool,
// float, float> and becomes set->SetMotor(true, 5, 2). A member that gains an overload can no
// longer be named by &S:: alone, since M is deduced from it.
template <auto M, typename... A>
void Each(const JointsSetRef& ref, A... args)
{
    // The reference is resolved on every call and the pointer is not kept, so nothing outlasts the
    // check. The function returns void, so a script gets no sign that the set was gone. There is
    // no loop over joints here; that is the work of the JointsSet member.
    if (JointsSet* set = Get(ref))
        (set->*M)(args...);
}

}  // namespace

// The alias Name keeps the pose names as const references. With plain std::string in the list,
// Each would take its argument by value and copy the text once more.
luabind::scope RegisterJointsSetClass()
{
    using S = JointsSet;
    using Name = const std::string&;
    // The types after each member must follow its parameters. A wrong count does not compile, but
    // a bool listed for a float parameter would convert silently and change what scripts may pass.
    // Just changes are registered, no getters, and Each would drop a returned value anyway. The
    // names largely follow the class "Joint", with differences: DoMotorForce needs both arguments
    // here, so a call with the force alone finds no match and raises a Lua error, and a fade is
    // offered by pose name only. No constructor is registered, so scripts cannot create a set
    // through this class.
    return luabind::class_<JointsSetRef>("JointsSet")
                               .def("SetBreakJointMinForce", &Each<&S::SetBreakJointMinForce, float>)
                               .def("SetAngularFriction", &Each<&S::SetAngularFriction, float>)
                               .def("SetAngularSpring", &Each<&S::SetAngularSpring, float, float>)
                               .def("SetAngularSpringAngle", &Each<&S::SetAngularSpringAngle, float>)
                               .def("SetAngularSpringPower", &Each<&S::SetAngularSpringPower, float>)
                               .def("FadeAngularSpringByPose", &Each<&S::FadeAngularSpringByPose, Name, float>)
                               .def("SetAngularSpringAngleByPose", &Each<&S::SetAngularSpringAngleByPose, Name>)
                               .def("SetAngularSpringAngleFadePaused", &Each<&S::SetAngularSpringAngleFadePaused, bool>)
                               .def("SetAngularSpringBreakJointAtAngleRight",
                                    &Each<&S::SetAngularSpringBreakJointAtAngleRight, float>)
                               .def("SetAngularSpringBreakJointAtAngleLeft",
                                    &Each<&S::SetAngularSpringBreakJointAtAngleLeft, float>)
                               .def("SetSlideJoint", &Each<&S::SetSlideJoint, bool>)
                               .def("SetSlidePoint1", &Each<&S::SetSlidePoint1, VectorF>)
                               .def("SetSlidePoint2", &Each<&S::SetSlidePoint2, VectorF>)
                               .def("SetSlideFriction", &Each<&S::SetSlideFriction, float>)
                               .def("SetSlideCramp", &Each<&S::SetSlideCramp, bool>)
                               .def("ForceOnSlide", &Each<&S::ForceOnSlide, float>)
                               .def("SlideForceToPosition", &Each<&S::SlideForceToPosition, float, float, bool>)
                               .def("SetSlideForcing", &Each<&S::SetSlideForcing, bool>)
                               .def("SetSlideForcingForce", &Each<&S::SetSlideForcingForce, float>)
                               .def("SetSlideForcingTargetPos", &Each<&S::SetSlideForcingTargetPos, float>)
                               .def("SetSlideForcingCrampAtTarget", &Each<&S::SetSlideForcingCrampAtTarget, bool>)
                               .def("SetSlideForcingTargetFallOff", &Each<&S::SetSlideForcingTargetFallOff, float>)
                               .def("SetMotorEnabled", &Each<&S::SetMotorEnabled, bool>)
                               .def("SetMotorPower", &Each<&S::SetMotorPower, float>)
                               .def("SetMotorMaxSpeed", &Each<&S::SetMotorMaxSpeed, float>)
                               .def("SetMotor", &Each<&S::SetMotor, bool, float, float>)
                               // Only the form that says whether to keep the force.
                               .def("DoMotorForce", &Each<&S::DoMotorForce, float, bool>)
                               .def("DoBrakeMotor", &Each<&S::DoBrakeMotor, float>)
                               .def("SetBrakePower", &Each<&S::SetBrakePower, float>)
                               .def("NullMeasuredStuff", &Each<&S::NullMeasuredStuff>)
                               .def("SetGearJoint", &Each<&S::SetGearJoint, bool>)
                               .def("SetGear", &Each<&S::SetGear, bool, float>)
                               .def("SetGearRatio", &Each<&S::SetGearRatio, float>)
                               .def("SetGearPinObjects", &Each<&S::SetGearPinObjects, bool>)
                               .def("SetIsMountJoint", &Each<&S::SetIsMountJoint, bool>)
                               .def("SetMountedShowBehind", &Each<&S::SetMountedShowBehind, bool>)
                               .def("SetVoluntary", &Each<&S::SetVoluntary, bool>)
                               .def("SetInvoluntary", &Each<&S::SetInvoluntary, bool>)
                               .def("BreakJoint", &Each<&S::BreakJoint>)
                               .def("DontBreakFor", &Each<&S::DontBreakFor, float>)
                               .def("SolveSoftlyNow", &Each<&S::SolveSoftlyNow>)
                               .def("EnableJoint", &Each<&S::EnableJoint>)
                               .def("DisableJoint", &Each<&S::DisableJoint>);
}

}  // namespace SLV
