// The Lua class "MOsSet" and the Assembly method that hands it out. Every
// setter applies the rule of the MO method of the same name to each MO the
// set reaches; a set kept past its assembly takes the dead path.
#include <functional>
#include <type_traits>

#include "script/bind/LuaClasses.h"
#include "assembly/Assembly.h"
#include "assembly/MOsSet.h"
#include "physics/MO.h"
#include "physics/MOSettings.h"
#include "script/bind/detail/LuaAssemblyParts.h"
#include "script/bind/detail/LuaMOParts.h"
#include "script/handles/Handles.h"
#include "script/handles/MOCalls.h"
#include "script/handles/MOsSetRef.h"

namespace SLV {

namespace {

using luabind::object;

// Rule(mo, args...) for every MO of the set: a rule of MORules or a method of MO.
template <auto Rule, typename... A>
void ForEachMO(const MOsSetRef& ref, A... args)
{
    // When Get finds no set the call does nothing and raises no error in Lua. The arguments are
    // passed on as named values and never moved, so the last MO receives the same ones as the
    // first. std::invoke lets one template serve both kinds of rule: SetVelocity becomes
    // SetVelocity(mo, v), AddVelocity becomes mo.AddVelocity(v).
    if (const MOsSet* set = Get(ref))
        set->ForEach([&](MO& mo) { std::invoke(Rule, mo, args...); });
}

// Declared without a body, so that only the specialization below can be used: an argument that is
// not a pointer to a data member fails to compile.
template <auto Member>
struct StoreInEachMO;
// The partial specialization takes the member pointer apart into field type and class. A binding
// therefore names only the field, and the argument type expected from Lua follows the field if its
// type changes.
template <typename T, typename C, T C::*Member>
struct StoreInEachMO<Member>
{
    // Static, so its address is an ordinary function pointer that luabind can bind, with the set's
    // handle as the first parameter.
    static void Call(const MOsSetRef& ref, T value)
    {
        // The check runs at compile time, when a binding uses Call. It stops exactly float and
        // VectorF fields; a field of another type that can hold a non-finite number would have to
        // be added here.
        static_assert(!std::is_same_v<T, float> && !std::is_same_v<T, VectorF>,
                      "numbers go through StoreNumber, which refuses what is not finite");
        // This is a bare assignment to each MO, with no rule run before or after it. A setting
        // whose change has to touch other state belongs in ForEachMO with the matching rule.
        if (const MOsSet* set = Get(ref))
            set->ForEach([&](MO& mo) { mo.*Member = value; });
    }
};

// A number setting: a value that is not finite is reported once and 0 stored.
template <auto Member, SettingName Name>
struct StoreNumber;
// The name is a template argument built from the string literal at the binding. Each field and
// name pair thus becomes a function of its own, and Call keeps the plain signature of handle and
// value that Lua uses.
template <typename T, typename C, T C::*Member, SettingName Name>
struct StoreNumber<Member, Name>
{
    static void Call(const MOsSetRef& ref, T value)
    {
        // The set is looked up before the value is checked, so a bad number sent to a dead set is
        // neither reported nor stored.
        if (const MOsSet* set = Get(ref))
        {
            // Checked once, ahead of the loop: inside the lambda a bad value sent to a set of five
            // MOs would be reported five times. It also means the report comes even when the
            // filter matches no MO.
            const T checked = MORules::CheckedNumber(value, Name.text);
            set->ForEach([&](MO& mo) { mo.*Member = checked; });
        }
    }
};

// A function with a single signature, so its address can be a template argument of ForEachMO
// without naming a member overload. UnHideMO and BouncesOffMO serve the same way.
void HideMO(MO& mo) { mo.Hide(); }
void UnHideMO(MO& mo) { mo.UnHide(); }
void BouncesOffMO(MO& mo, int32_t number, bool value) { MORules::SetBouncesOffMO(mo, number, value); }

// The vector goes to the set's own AddAcceleration instead of being applied MO by MO through
// ForEachMO, so how it is shared among the MOs is decided in MOsSet.
void AddAccelerationAll(const MOsSetRef& ref, VectorF a)
{
    if (const MOsSet* set = Get(ref))
        set->AddAcceleration(a);
}

// The assembly's own set with the filter given (or cleared); nil for a dead assembly.
object MOSetNamed(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    Assembly* assembly = Get(h);
    // The return must come before SetFilter, because mMOsSet is a member of the assembly and
    // cannot be reached without one.
    if (!assembly)
        return object();
    // The filter is written into the one set the assembly owns, while the handle returned below is
    // built from the assembly handle alone. A later MOSet call on the same assembly therefore
    // changes the filter for set handles that a script already holds.
    assembly->mMOsSet.SetFilter(name);
    return object(state, MOsSetRef{h});
}
object MOSetAll(const AssemblyWrap& h, lua_State* state)
{
    // Goes through SetFilter as well, so a filter left by an earlier MOSet call does not carry
    // over.
    return MOSetNamed(h, std::string(), state);
}

}  // namespace

void AddAssemblyMOSetMethods(AssemblyClass& assembly)
{
    // luabind fills in the lua_State parameter itself, so scripts see one overload with a name and
    // one without arguments.
    assembly.def("MOSet", &MOSetNamed).def("MOSet", &MOSetAll);
}

luabind::scope RegisterMOsSetClass()
{
    using namespace MORules;
    using M = MO;
    // The types listed after a rule in ForEachMO are the arguments Lua must pass. They have to be
    // kept in step with the rule by hand, since std::invoke would accept a silent conversion.
    // Overloads under one name differ in argument count: SetColor with a colour runs
    // SetMOColorNow, with a colour and a float it runs SetColor. SetAllowWounds and SetAllowHoles
    // write the same field, so the later call wins.
    return luabind::class_<MOsSetRef>("MOsSet")
        .def("SetInvisible", &StoreInEachMO<&M::mInvisible>::Call)
        .def("SetAllCollisionsOFF", &ForEachMO<&SetAllCollisionsOFF, bool>)
        .def("SetVelocity", &ForEachMO<&SetVelocity, VectorF>)
        .def("AddVelocity", &ForEachMO<&M::AddVelocity, VectorF>)
        .def("SetAngularVelocity", &ForEachMO<&M::SetAngularVelocity, float>)
        .def("AddAngularVelocity", &ForEachMO<&AddMOAngularVelocity, float>)
        .def("AddAcceleration", &AddAccelerationAll)
        .def("AddAccelerationRotatedByGravity", &ForEachMO<&M::AddAccelerationRotatedByGravity, VectorF>)
        .def("AddAngularAcceleration", &ForEachMO<&MORules::AddAngularAcceleration, float>)
        .def("SetAirFriction", &StoreNumber<&M::mAirFriction, "AirFriction">::Call)
        .def("SetAirAngularFriction", &StoreNumber<&M::mAirAngularFriction, "AirAngularFriction">::Call)
        .def("SetAllowSleep", &StoreInEachMO<&M::mAllowSleep>::Call)
        .def("SetDenySleepIfJointed", &StoreInEachMO<&M::mDenySleepIfJointed>::Call)
        .def("SetApplyGravity", &StoreInEachMO<&M::mApplyGravity>::Call)
        .def("SetAtomizable", &StoreInEachMO<&M::mAtomizable>::Call)
        .def("SetColor", &ForEachMO<&SetMOColorNow, ColorRGBA>)
        .def("SetColor", &ForEachMO<&SetColor, ColorRGBA, float>)
        .def("SetLightness", &ForEachMO<&SetMOLightnessNow, float>)
        .def("SetLightness", &ForEachMO<&SetLightness, float, float>)
        .def("SetBalancer", &StoreInEachMO<&M::mBalancer>::Call)
        .def("SetBalanceToAngle", &StoreNumber<&M::mBalanceToAngle, "BalanceToAngle">::Call)
        .def("SetBalancerPower", &StoreNumber<&M::mBalancerPower, "BalancerPower">::Call)
        .def("SetBalancerStyle2", &StoreInEachMO<&M::mBalancerStyle2>::Call)
        .def("SetBouncesOffMO", &ForEachMO<&BouncesOffMO, int32_t, bool>)
        .def("SetBulletDeform", &StoreNumber<&M::mBulletDeform, "BulletDeform">::Call)
        .def("SetRestitution", &StoreNumber<&M::mRestitution, "Restitution">::Call)
        .def("SetRestitutionWithTerrain", &StoreNumber<&M::mRestitutionWithTerrain, "RestitutionWithTerrain">::Call)
        .def("SetSlippery", &ForEachMO<&SetSlippery, float>)
        .def("SetFriction", &ForEachMO<&SetFriction, float>)
        .def("SetDeformPower", &StoreNumber<&M::mDeformPower, "DeformPower">::Call)
        .def("SetMinimalImpulseToDeform", &StoreNumber<&M::mMinimalImpulseToDeform, "MinimalImpulseToDeform">::Call)
        .def("SetAllowBreaking", &StoreInEachMO<&M::mAllowBreaking>::Call)
        .def("SetAllowWounds", &StoreInEachMO<&M::mAllowWounds>::Call)
        .def("SetAllowHoles", &StoreInEachMO<&M::mAllowWounds>::Call)
        .def("SetAllowBurning", &StoreInEachMO<&M::mAllowBurning>::Call)
        .def("SetAllowMelting", &StoreInEachMO<&M::mAllowMelting>::Call)
        .def("SetIndestructible", &ForEachMO<&MakeMOIndestructible>)
        .def("SetDestructionDefaults", &ForEachMO<&RestoreMODestruction>)
        .def("SetAllowPlasticDeform", &StoreInEachMO<&M::mAllowPlasticDeform>::Call)
        .def("SetMinimalImpulseToBreakHull", &StoreNumber<&M::mMinimalImpulseToBreakHull, "MinimalImpulseToBreakHull">::Call)
        .def("SetMinimalImpulseToBreakCore", &StoreNumber<&M::mMinimalImpulseToBreakCore, "MinimalImpulseToBreakCore">::Call)
        .def("SetAllowBreakCore", &StoreInEachMO<&M::mAllowBreakCore>::Call)
        .def("SetBreakLineDirectionShifter", &StoreNumber<&M::mBreakLineDirectionShifter, "BreakLineDirectionShifter">::Call)
        .def("SetBreakLineRandomizer", &StoreNumber<&M::mBreakLineRandomizer, "BreakLineRandomizer">::Call)
        .def("SetBreakMOToMoreParts", &ForEachMO<&SetBreakMOToMoreParts, float>)
        .def("SetAfterBreakMulBreakForce", &StoreNumber<&M::mAfterBreakMulBreakForce, "AfterBreakMulBreakForce">::Call)
        .def("SetAfterBreakMulBreakParts", &StoreNumber<&M::mAfterBreakMulBreakParts, "AfterBreakMulBreakParts">::Call)
        .def("SetDontBounceOffMOs", &StoreInEachMO<&M::mDontBounceOffMOs>::Call)
        .def("SetDontBounceOffTerrain", &StoreInEachMO<&M::mDontBounceOffTerrain>::Call)
        .def("SetDontBounceOffAssemblyLinked", &StoreInEachMO<&M::mDontBounceOffAssemblyLinked>::Call)
        .def("SetMotionBlurIntensity", &StoreNumber<&M::mMotionBlurIntensity, "MotionBlurIntensity">::Call)
        .def("SetReportCollidedMOs", &ForEachMO<&SetReportCollidedMOs, bool>)
        .def("SetReportCollidedPSs", &ForEachMO<&SetReportCollidedPSs, bool>)
        .def("SetRenderScale", &ForEachMO<&SetMORenderScaleNow, VectorF>)
        .def("SetRenderScale", &ForEachMO<&MORules::SetRenderScale, VectorF, float>)
        .def("SetRenderShiftPos", &StoreNumber<&M::mRenderShiftPos, "RenderShiftPos">::Call)
        .def("SetHidden", &ForEachMO<&SetHidden, bool>)
        .def("Hide", &ForEachMO<&HideMO>)
        .def("UnHide", &ForEachMO<&UnHideMO>)
        .def("SetInertiaMultiplier", &ForEachMO<&M::SetInertiaMultiplier, float>)
        .def("SetPositionAndOrientation", &ForEachMO<&SetPositionAndOrientation, VectorF, float>)
        .def("SetWannaChangeToShard", &StoreInEachMO<&M::mWannaChangeToShard>::Call)
        .def("SetFoot", &ForEachMO<&SetFoot, bool>)
        .def("SetWheel", &ForEachMO<&SetWheel, bool>)
        .def("SetZOrderBack", &ForEachMO<&SetZOrderBack, bool>)
        .def("SetZOrderFront", &ForEachMO<&SetZOrderFront, bool>)
        .def("SetStopsRayLight", &StoreInEachMO<&M::mStopsRayLight>::Call);
}

}  // namespace SLV
