// The Lua class "Joint": a checked handle of a joint; its drives are in
// LuaJointDrives.cpp.
#include <cmath>
#include <string>

#include "script/bind/LuaClasses.h"
#include "assembly/Assembly.h"
#include "physics/Joint.h"
#include "physics/JointSettings.h"
#include "physics/MO.h"
#include "script/bind/LuaHandles.h"
#include "script/bind/SceneWrap.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSoundCalls.h"
#include "script/bind/detail/LuaJointParts.h"
#include "script/bind/detail/LuaOperators.h"
#include "script/handles/CheckedRef.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

namespace {

using luabind::object;

// The handle argument is built before this call, even for a null pointer, so the flag and not the
// handle decides whether the script gets nil.
template <typename H>
object HandleIfExists(lua_State* state, bool exists, const H& handle)
{
    return exists ? object(state, handle) : object();
}

// The setters of motor, spring, brake and friction values mark the joint changed.
template <typename T, T Joint::*M>
void WriteMarked(const JointWrap& h, T value)
{
    // Writing an equal value leaves mChanged alone, so a script that sets the same point at every
    // update does not keep raising it. The test uses == so that the value type needs no other
    // comparison. The value must be stored only after the test, or the two would always match.
    Joint* j = Get(h);
    if (j && !(j->*M == value))
    {
        j->*M = value;
        j->mChanged = true;
    }
}
// Writes a value fixed at compile time, for Lua calls that take no argument: Hide, UnHide and
// BreakJoint. It leaves mChanged as it is, unlike WriteMarked.
template <bool Joint::*M, bool Value>
void MarkJointChanged(const JointWrap& h)
{
    if (Joint* j = Get(h))
        j->*M = Value;
}

std::string JointType(const JointWrap&) { return "Joint"; }
// compare looks at no more than the first prefix.size() characters of the name. A prefix longer
// than the name is therefore unequal, and an empty prefix matches every live joint.
bool NameFirstCharsEqual(const JointWrap& h, const std::string& prefix)
{
    const Joint* j = Get(h);
    return j && j->mName.compare(0, prefix.size(), prefix) == 0;
}
// A nil or dead argument names no MO, which matches an absent one.
const MO* ArgumentMO(const MOWrap* mo)
{
    return mo ? Find(*mo) : nullptr;
}
// A dead joint handle answers false even for a nil argument; nil is true just for a live joint
// that has no body A.
bool IsMOA(const JointWrap& h, const MOWrap* mo)
{
    const Joint* j = Get(h);
    return j && j->mMOA == ArgumentMO(mo);
}
bool IsMOB(const JointWrap& h, const MOWrap* mo)
{
    const Joint* j = Get(h);
    return j && j->mMOB == ArgumentMO(mo);
}
// Nil can mean two things to the script: the joint is gone, or it is there without a body A.
object MOA(const JointWrap& h, lua_State* state)
{
    const Joint* j = Get(h);
    return j ? HandleIfExists(state, j->mMOA != nullptr, HandleOfMO(j->mMOA)) : object();
}
object MOB(const JointWrap& h, lua_State* state)
{
    const Joint* j = Get(h);
    return j ? HandleIfExists(state, j->mMOB != nullptr, HandleOfMO(j->mMOB)) : object();
}
// The body at the other end from the given one; nil when it is neither end.
object OtherMO(const JointWrap& h, const MOWrap* given, lua_State* state)
{
    const Joint* j = Get(h);
    if (!j)
        return object();
    const MO* mo = ArgumentMO(given);
    // End A is tested first, and a null argument takes part in the comparison. On a joint with
    // body A only, passing A gives nil, while passing nil matches the empty end B and gives A.
    // With both ends filled, nil matches neither and gives nil.
    const MO* other = mo == j->mMOA ? j->mMOB : mo == j->mMOB ? j->mMOA : nullptr;
    return HandleIfExists(state, other != nullptr, HandleOfMO(other));
}
std::string NameA(const JointWrap& h)
{
    const Joint* j = Get(h);
    return j ? j->GetNameA() : std::string();
}
std::string NameB(const JointWrap& h)
{
    const Joint* j = Get(h);
    return j ? j->GetNameB() : std::string();
}
// The orientation of MO B relative to MO A, the angle the spring aims at.
float AngleBetween(const JointWrap& h)
{
    const Joint* j = Get(h);
    // The 0.0 for a dead joint or an absent body looks the same to a script as two bodies that are
    // aligned.
    if (!j || !j->mMOA || !j->mMOB)
        return 0.0f;
    // The order B minus A sets the sign. With A at 3.0 and B at -3.0 the plain difference is -6.0
    // although the bodies are less than 0.3 apart, hence the wrap.
    return WrapAngleToPi(j->mMOB->mOrientation - j->mMOA->mOrientation);
}
// These are the conditions of IsMountJointFree except for the flag itself, so a joint that passes
// becomes a free mount joint as soon as mIsMountJoint is set.
bool CanChangeToMountJoint(const Joint& j)
{
    return !j.mIsMountJoint && !j.mWorldJoint && j.mMOA && !j.mMOB;
}
bool CanChangeToMount(const JointWrap& h)
{
    const Joint* j = Get(h);
    return j && CanChangeToMountJoint(*j);
}
// True means that this call made the change. A second call on the same joint returns false, since
// it is a mount joint by then. SetIsMountJoint in the table below writes the same flag without
// these conditions.
bool ChangeToMountJoint(const JointWrap& h)
{
    Joint* j = Get(h);
    if (!j || !CanChangeToMountJoint(*j))
        return false;
    j->mIsMountJoint = true;
    return true;
}
// False covers both a disabled joint and one that is gone.
bool JointEnabled(const JointWrap& h)
{
    const Joint* j = Get(h);
    return j && !j->mDisabled;
}
object JointAssembly(const JointWrap& h, lua_State* state)
{
    const Joint* j = Get(h);
    return j ? HandleIfExists(state, j->mAssemblyLinked != nullptr, HandleOfAssembly(j->mAssemblyLinked)) : object();
}
// The member to call is a template argument, so each use yields a plain function of its own that
// luabind can register. A dead joint gives a default VectorF.
template <VectorF (Joint::*F)() const>
VectorF Point(const JointWrap& h)
{
    const Joint* j = Get(h);
    return j ? (j->*F)() : VectorF();
}
bool Mounted(const JointWrap& h)
{
    const Joint* j = Get(h);
    return j && IsMountJointMounted(*j);
}
// This and JointOnWorld split the mounted state in two without overlap: together they are true
// exactly when IsMountJointMounted is. A world joint that also has a body B counts as on the
// world, not on an MO.
bool JointOnMO(const JointWrap& h)
{
    const Joint* j = Get(h);
    return j && j->mIsMountJoint && !j->mWorldJoint && j->mMOA && j->mMOB;
}
bool JointOnWorld(const JointWrap& h)
{
    const Joint* j = Get(h);
    return j && j->mIsMountJoint && j->mWorldJoint && j->mMOA;
}
bool Mountable(const JointWrap& h)
{
    const Joint* j = Get(h);
    return j && IsMountJointFree(*j);
}
// A dead joint answers false here, so the result is not simply the opposite of a voluntary flag
// read as false.
bool Involuntary(const JointWrap& h)
{
    const Joint* j = Get(h);
    return j && !j->mVoluntary;
}
// Voluntary and involuntary are one stored flag, written inverted here, so the later of the two
// setters wins.
void SetJointInvoluntary(const JointWrap& h, bool on)
{
    SetJointField<bool, &Joint::mVoluntary>(h, !on);
}
float ConstraintSqrL(const JointWrap& h)
{
    return JointField<float, &Joint::mConstraintSqrL>(h);
}
// Clears the recorded maximum only; the current constraint and its squared length keep their
// values.
void NullMeasured(const JointWrap& h)
{
    SetJointField<float, &Joint::mMaxConstraintReachedSqrL>(h, 0.0f);
}
float ConsumeJointAurium(const JointWrap& h, float amount)
{
    Joint* j = Get(h);
    return j ? j->ConsumeAurium(amount) : 0.0f;
}
// The list lives and dies inside the joint.
object JointSoundSets(const JointWrap& h, lua_State* state)
{
    // The address of the list alone would dangle once the joint is destroyed, so the joint's
    // serial and the scene go into the reference with it.
    Joint* j = Get(h);
    return j ? object(state, RefInside(&j->mSoundSets, j->mSerial.Get(), SceneWrap::GetScene())) : object();
}
}  // namespace

// The returned scope describes the class; luabind enters it into a Lua state when the caller
// places it in a module.
luabind::scope RegisterJointClass()
{
    using namespace luabind;
    using J = Joint;
    // The class wraps the handle and not Joint itself, so each method gets a JointWrap and has to
    // resolve it anew. It is a named variable because the helpers add their methods to the same
    // object.
    class_<JointWrap> joint("Joint");
    AddTextForm(joint);
    AddIdentity(joint);
    // The template chosen for an entry decides what a write does: SetJointField stores a field,
    // WriteMarked also raises mChanged, and ApplyJointRule runs a function from JointRules. Check
    // which one a setter uses before changing it. IsWorldJoint and GetWorldJoint, like IsGearJoint
    // and GetGearJoint, read the same field. PlaySound is registered twice, and luabind picks the
    // form by the arguments.
    joint.def("type", &JointType)
        .def("GetName", &JointField<std::string, &J::mName>)
        .def("SetName", &SetJointField<std::string, &J::mName>)
        .def("GetNameFirstCharsEqual", &NameFirstCharsEqual)
        .def("GetID", &JointField<int32_t, &J::mID>)
        .def("GetDeltaTime", &JointField<float, &J::mDeltaTime>)
        .def("GetInvDeltaTime", &JointField<float, &J::mInvDeltaTime>)
        .def("SetDead", &SetJointField<bool, &J::mDead>)
        .def("IsDead", &JointField<bool, &J::mDead>)
        .def("SetHidden", &SetJointField<bool, &J::mHidden>)
        .def("GetHidden", &JointField<bool, &J::mHidden>)
        .def("Hide", &MarkJointChanged<&J::mHidden, true>)
        .def("UnHide", &MarkJointChanged<&J::mHidden, false>)
        .def("IsWorldJoint", &JointField<bool, &J::mWorldJoint>)
        .def("GetWorldJoint", &JointField<bool, &J::mWorldJoint>)
        .def("IsGearJoint", &JointField<bool, &J::mGearJoint>)
        .def("GetGearJoint", &JointField<bool, &J::mGearJoint>)
        .def("SetGearJoint", &ApplyJointRule<&JointRules::SetGearJoint, bool>)
        .def("SetGear", &ApplyJointRule<&JointRules::SetGear, bool, float>)
        .def("GetGearRatio", &JointField<float, &J::mGearRatio>)
        .def("SetGearRatio", &ApplyJointRule<&JointRules::SetGearRatio, float>)
        .def("GetGearPinObjects", &JointField<bool, &J::mGearPinObjects>)
        .def("SetGearPinObjects", &SetJointField<bool, &J::mGearPinObjects>)
        .def("IsMOA", &IsMOA)
        .def("IsMOB", &IsMOB)
        .def("GetMOA", &MOA)
        .def("GetMOB", &MOB)
        .def("GetNameA", &NameA)
        .def("GetNameB", &NameB)
        .def("GetOtherMO", &OtherMO)
        .def("GetAngleBetweenObjects", &AngleBetween)
        .def("EnableJoint", &ApplyJointRule<&JointRules::EnableJoint>)
        .def("DisableJoint", &ApplyJointRule<&JointRules::DisableJoint>)
        .def("CanChangeToMountJoint", &CanChangeToMount)
        .def("ChangeToMountJoint", &ChangeToMountJoint)
        .def("GetJointEnabled", &JointEnabled)
        .def("BreakJoint", &MarkJointChanged<&J::mBreakRequested, true>)
        .def("GetAssemblyLinked", &JointAssembly)
        .def("GetPointA", &JointField<VectorF, &J::mPointA>)
        .def("SetPointA", &WriteMarked<VectorF, &J::mPointA>)
        .def("GetPointB", &JointField<VectorF, &J::mPointB>)
        .def("SetPointB", &WriteMarked<VectorF, &J::mPointB>)
        .def("GetWorldPoint", &JointField<VectorF, &J::mWorldPoint>)
        .def("GetWorldPositionA", &Point<&J::GetWorldPositionA>)
        .def("GetWorldPositionB", &Point<&J::GetWorldPositionB>)
        .def("GetWorldPosition", &Point<&J::GetWorldPosition>)
        .def("GetVelocity", &Point<&J::GetVelocity>)
        .def("GetIsMountJoint", &JointField<bool, &J::mIsMountJoint>)
        .def("SetIsMountJoint", &SetJointField<bool, &J::mIsMountJoint>)
        .def("GetAutoMountToObjects", &JointField<bool, &J::mAutoMountToObjects>)
        .def("SetAutoMountToObjects", &SetJointField<bool, &J::mAutoMountToObjects>)
        .def("GetAutoMountToTerrain", &JointField<bool, &J::mAutoMountToTerrain>)
        .def("SetAutoMountToTerrain", &SetJointField<bool, &J::mAutoMountToTerrain>)
        .def("GetIsMountable", &Mountable)
        .def("GetMountJointMounted", &Mounted)
        .def("GetMountJointMountedToMO", &JointOnMO)
        .def("GetMountJointMountedToWorld", &JointOnWorld)
        .def("GetVoluntary", &JointField<bool, &J::mVoluntary>)
        .def("GetInvoluntary", &Involuntary)
        .def("SetVoluntary", &SetJointField<bool, &J::mVoluntary>)
        .def("SetInvoluntary", &SetJointInvoluntary)
        .def("GetConstraint", &JointField<VectorF, &J::mConstraint>)
        .def("GetConstraintSqrL", &ConstraintSqrL)
        .def("GetMaxConstraintReachedSqrL", &JointField<float, &J::mMaxConstraintReachedSqrL>)
        .def("NullMeasuredStuff", &NullMeasured)
        .def("GetBreakJointMinForce", &JointField<float, &J::mBreakJointMinForce>)
        .def("SetBreakJointMinForce", &SetJointField<float, &J::mBreakJointMinForce>)
        .def("DontBreakFor", &SetJointField<float, &J::mDontBreakTime>)
        .def("ConsumeAurium", &ConsumeJointAurium)
        .def("GetFrozen", &JointField<bool, &J::mFrozen>)
        .def("SolveSoftlyNow", &ApplyJointRule<&JointRules::SolveSoftlyNow>)
        .def("GetSoundSets", &JointSoundSets)
        .def("PlaySound", &PlayOwnSound<JointWrap>)
        .def("PlaySound", &PlayOwnSoundPitched<JointWrap>)
        .def("PlaySoundLoop", &PlayOwnSoundLoop<JointWrap>)
        .def("StopSoundLoop", &StopOwnSoundLoop<JointWrap>)
        .def("PlaySoundPreview", &PlayOwnSoundPreview<JointWrap>);
    // The drives join the same Lua class, so this has to run before the class is handed back as a
    // scope.
    AddJointDriveMethods(joint);
    return joint;
}

}  // namespace SLV
