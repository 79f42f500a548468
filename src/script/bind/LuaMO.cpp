// The Lua class "MO": a checked handle of a movable object. This file holds
// its identity, measured maxima and state flags and registers the class with
// the families of the other LuaMO*.cpp files.
#include <cmath>
#include <string>

#include "script/bind/LuaClasses.h"
#include "physics/MO.h"
#include "physics/MOSettings.h"
#include "script/bind/LuaHandles.h"
#include "script/bind/detail/LuaOperators.h"
#include "script/bind/detail/LuaMOParts.h"
#include "script/handles/MOCalls.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

// This and the five functions after it sit outside the unnamed namespace because the tables of the
// material, looks and motion families bind them too. Here the signature is cut down to what a
// script passes: the MO and one number.
void AddMOAngularVelocity(MO& mo, float w) { mo.AddAngularVelocity(w); }
// Shares MORules::SetDestruction with RestoreMODestruction and differs only in the flag, so the
// rules of both directions stay in one place.
void MakeMOIndestructible(MO& mo) { MORules::SetDestruction(mo, false); }
void RestoreMODestruction(MO& mo) { MORules::SetDestruction(mo, true); }
// The short script form of SetColor: it fills the last argument with 0, while the longer form,
// registered under the same name, lets the script choose it. SetMOLightnessNow and
// SetMORenderScaleNow do the same for their values.
void SetMOColorNow(MO& mo, const ColorRGBA& c) { MORules::SetColor(mo, c, 0.0f); }
void SetMOLightnessNow(MO& mo, float l) { MORules::SetLightness(mo, l, 0.0f); }
void SetMORenderScaleNow(MO& mo, VectorF s) { mo.SetRenderScale(s, 0.0f); }

namespace {

// The MO, as far as scripts reach it.
std::string MOType(const MOWrap&) { return "MO"; }
std::string NameOfMO(const MOWrap& h)
{
    const MO* mo = Get(h);
    // Gives a copy, so the script's text does not depend on the MO staying alive. A lost MO and
    // one with an empty name look the same to the caller.
    return mo ? mo->mName : std::string();
}
// Stores the name as given; no check for an empty name or for one already in use is made here.
void SetNameOfMO(const MOWrap& h, const std::string& name)
{
    if (MO* mo = Get(h))
        mo->mName = name;
}
int32_t MOID(const MOWrap& h)
{
    const MO* mo = Get(h);
    // The result for a lost MO is -1 and not 0, unlike the numeric field reads below, which fall
    // back to T().
    return mo ? mo->mID : -1;
}
// Plain reads and stores of the MO's flags and measured values.
template <typename T, T MOProperties::*M>
T MOField(const MOWrap& h)
{
    const MO* mo = Get(h);
    // T() is the value for a lost MO: false for a bool, 0 for a float. A script cannot tell this
    // from a living MO that holds the same value.
    return mo ? mo->*M : T();
}
// Writes the field and nothing else. A property whose change has to touch other state needs a
// function bound through MOCall instead, as SetFoot and SetWheel have.
template <typename T, T MOProperties::*M>
void SetMOField(const MOWrap& h, T value)
{
    if (MO* mo = Get(h))
        mo->*M = value;
}
// A twin of MOField for fields declared in MO itself. Two templates are needed because a pointer
// to a member of a base class is not converted to one of the derived class when it is a template
// argument.
template <typename T, T MO::*M>
T ReadOwn(const MOWrap& h)
{
    const MO* mo = Get(h);
    return mo ? mo->*M : T();
}
// The counterpart of ReadOwn, with the same limit as SetMOField: a bare store without side
// effects.
template <typename T, T MO::*M>
void WriteOwn(const MOWrap& h, T value)
{
    if (MO* mo = Get(h))
        mo->*M = value;
}
// Binds a method that takes no arguments; its result, if it has one, is dropped. For a lost MO the
// call does nothing, so the script gets no sign that it had no effect.
template <auto Method>
void DoOnMO(const MOWrap& h)
{
    if (MO* mo = Get(h))
        (mo->*Method)();
}

bool Mirrored(const MOWrap& h)
{
    const MO* mo = Get(h);
    // The flag lies one level down, in mShape, which a single member pointer as used by ReadOwn
    // cannot reach. A lost MO counts as not mirrored.
    return mo && mo->mShape.mMirrored;
}

float MaxVelocity(const MOWrap& h)
{
    const MO* mo = Get(h);
    // The MO keeps the square of the speed, so the root is taken only when a script asks: a stored
    // 25 is returned as 5.
    return mo ? std::sqrt(mo->mMaxVelocityReachedSqr) : 0.0f;
}
VectorF MaxVelocityPlus(const MOWrap& h)
{
    const MO* mo = Get(h);
    return mo ? mo->GetMaxVelocityReachedPlusXY() : VectorF();
}
VectorF MaxVelocityMinus(const MOWrap& h)
{
    const MO* mo = Get(h);
    return mo ? mo->GetMaxVelocityReachedMinusXY() : VectorF();
}

}  // namespace

// Collects the whole class before handing it over. The local variable is needed, in place of one
// long chain, because the Add functions take the class by reference and append their own methods
// to it.
luabind::scope RegisterMOClass()
{
    using namespace luabind;
    class_<MOWrap> mo("MO");
    AddTextForm(mo);
    AddIdentity(mo);
    // Three kinds of binding meet here. MOField and SetMOField reach the fields of MOProperties,
    // ReadOwn and WriteOwn those of MO, and MOCall runs a function of MORules. Where the getter
    // reads a field but the setter goes through MORules, as with SetHidden or SetZOrderFront, keep
    // the call: a plain store would skip whatever that function does besides.
    mo.def("type", &MOType)
        .def("GetName", &NameOfMO)
        .def("SetName", &SetNameOfMO)
        .def("GetID", &MOID)
        .def("GetDeltaTime", &ReadOwn<float, &MO::mDeltaTime>)
        .def("GetInvDeltaTime", &ReadOwn<float, &MO::mInvDeltaTime>)
        .def("GetMaxVelocityReached", &MaxVelocity)
        .def("GetMaxVelocityReachedPlusXY", &MaxVelocityPlus)
        .def("GetMaxVelocityReachedMinusXY", &MaxVelocityMinus)
        .def("GetMaxAngularVelocityReachedPlus", &ReadOwn<float, &MO::mMaxAngularVelocityReachedPlus>)
        .def("GetMaxAngularVelocityReachedMinus", &ReadOwn<float, &MO::mMaxAngularVelocityReachedMinus>)
        .def("GetMaxConstraintReached", &ReadOwn<float, &MO::mMaxConstraintReached>)
        .def("GetMaxGrindImpulseReached", &ReadOwn<float, &MO::mMaxGrindImpulseReached>)
        .def("GetMaxHitImpulseReached", &ReadOwn<float, &MO::mMaxHitImpulseReached>)
        .def("NullMeasuredStuff", &DoOnMO<&MO::NullMeasuredStuff>)
        .def("Mirror", &DoOnMO<&MO::Mirror>)
        .def("GetMirrored", &Mirrored)
        .def("GetHidden", &ReadOwn<bool, &MO::mHidden>)
        .def("Hide", &DoOnMO<&MO::Hide>)
        .def("UnHide", &DoOnMO<&MO::UnHide>)
        .def("SetHidden", MOCall<&MORules::SetHidden>)
        .def("GetInvisible", &MOField<bool, &MOProperties::mInvisible>)
        .def("SetInvisible", &SetMOField<bool, &MOProperties::mInvisible>)
        .def("GetAllCollisionsOFF", &MOField<bool, &MOProperties::mAllCollisionsOFF>)
        .def("SetAllCollisionsOFF", MOCall<&MORules::SetAllCollisionsOFF>)
        .def("GetZOrderFront", &MOField<bool, &MOProperties::mZOrderFront>)
        .def("GetZOrderBack", &MOField<bool, &MOProperties::mZOrderBack>)
        .def("SetZOrderFront", MOCall<&MORules::SetZOrderFront>)
        .def("SetZOrderBack", MOCall<&MORules::SetZOrderBack>)
        .def("IsFoot", &MOField<bool, &MOProperties::mFoot>)
        .def("SetFoot", MOCall<&MORules::SetFoot>)
        .def("IsWheel", &MOField<bool, &MOProperties::mWheel>)
        .def("SetWheel", MOCall<&MORules::SetWheel>)
        .def("GetAllowSleep", &MOField<bool, &MOProperties::mAllowSleep>)
        .def("SetAllowSleep", &SetMOField<bool, &MOProperties::mAllowSleep>)
        .def("GetDenySleepIfJointed", &MOField<bool, &MOProperties::mDenySleepIfJointed>)
        .def("SetDenySleepIfJointed", &SetMOField<bool, &MOProperties::mDenySleepIfJointed>)
        .def("GetSleeping", &ReadOwn<bool, &MO::mSleeping>)
        .def("GetWannaChangeToShard", &ReadOwn<bool, &MO::mWannaChangeToShard>)
        .def("SetWannaChangeToShard", &WriteOwn<bool, &MO::mWannaChangeToShard>)
        .def("GetApplyGravity", &MOField<bool, &MOProperties::mApplyGravity>)
        .def("SetApplyGravity", &SetMOField<bool, &MOProperties::mApplyGravity>)
        .def("GetAtomizable", &MOField<bool, &MOProperties::mAtomizable>)
        .def("SetAtomizable", &SetMOField<bool, &MOProperties::mAtomizable>)
        .def("GetExploded", &ReadOwn<bool, &MO::mExploded>)
        .def("SetExploded", &WriteOwn<bool, &MO::mExploded>)
        .def("GetFrozen", &ReadOwn<bool, &MO::mFrozen>)
        .def("GetStopsRayLight", &MOField<bool, &MOProperties::mStopsRayLight>)
        .def("SetStopsRayLight", &SetMOField<bool, &MOProperties::mStopsRayLight>)
        .def("BreakMOAtRandomPoint", &DoOnMO<&MO::PrepareRandomBreak>);
    // From here on the families add to the same class object. A script name used in two of them
    // becomes an overload of one method and does not replace the earlier one.
    AddMOShapeMethods(mo);
    AddMOMaterialMethods(mo);
    AddMOMotionMethods(mo);
    AddMOLooksMethods(mo);
    AddMOContactMethods(mo);
    // The class turns into a scope on return, so every method has to be added before this point.
    return mo;
}

}  // namespace SLV
