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
#include "script/handles/Handles.h"
#include "script/handles/MOCalls.h"
#include "script/handles/MOsSetRef.h"

namespace SLV {

namespace {

using luabind::object;

// Rule(mo, args...) for every MO of the set: a rule of MORules or a method of MO.
template <auto Rule, typename... A>
void All(const MOsSetRef& ref, A... args)
{
    if (const MOsSet* set = Get(ref))
        set->ForEach([&](MO& mo) { std::invoke(Rule, mo, args...); });
}

template <auto Member>
struct Store;
template <typename T, typename C, T C::*Member>
struct Store<Member>
{
    static void Call(const MOsSetRef& ref, T value)
    {
        static_assert(!std::is_same_v<T, float> && !std::is_same_v<T, VectorF>,
                      "numbers go through StoreNumber, which refuses what is not finite");
        if (const MOsSet* set = Get(ref))
            set->ForEach([&](MO& mo) { mo.*Member = value; });
    }
};

// A number setting: a value that is not finite is reported once and 0 stored.
template <auto Member, SettingName Name>
struct StoreNumber;
template <typename T, typename C, T C::*Member, SettingName Name>
struct StoreNumber<Member, Name>
{
    static void Call(const MOsSetRef& ref, T value)
    {
        if (const MOsSet* set = Get(ref))
        {
            const T checked = MORules::CheckedNumber(value, Name.text);
            set->ForEach([&](MO& mo) { mo.*Member = checked; });
        }
    }
};

void Hide(MO& mo) { mo.Hide(); }
void UnHide(MO& mo) { mo.UnHide(); }
void Indestructible(MO& mo) { MORules::SetDestruction(mo, false); }
void DestructionDefaults(MO& mo) { MORules::SetDestruction(mo, true); }
void AddAngularVelocity(MO& mo, float w) { mo.AddAngularVelocity(w); }
void SetColorNow(MO& mo, const ColorRGBA& c) { MORules::SetColor(mo, c, 0.0f); }
void SetLightnessNow(MO& mo, float l) { MORules::SetLightness(mo, l, 0.0f); }
void SetRenderScaleNow(MO& mo, VectorF s) { mo.SetRenderScale(s, 0.0f); }
void BouncesOffMO(MO& mo, int32_t number, bool value) { MORules::SetBouncesOffMO(mo, number, value); }

void AddAccelerationAll(const MOsSetRef& ref, VectorF a)
{
    if (const MOsSet* set = Get(ref))
        set->AddAcceleration(a);
}

// The assembly's own set with the filter given (or cleared); nil for a dead assembly.
object MOSetNamed(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    Assembly* assembly = Get(h);
    if (!assembly)
        return object();
    assembly->mMOsSet.SetFilter(name);
    return object(state, MOsSetRef{h});
}
object MOSetAll(const AssemblyWrap& h, lua_State* state)
{
    return MOSetNamed(h, std::string(), state);
}

}  // namespace

void AddAssemblyMOSetMethods(AssemblyClass& assembly)
{
    assembly.def("MOSet", &MOSetNamed).def("MOSet", &MOSetAll);
}

luabind::scope RegisterMOsSetClass()
{
    using namespace MORules;
    using M = MO;
    return luabind::class_<MOsSetRef>("MOsSet")
        .def("SetInvisible", &Store<&M::mInvisible>::Call)
        .def("SetAllCollisionsOFF", &All<&SetAllCollisionsOFF, bool>)
        .def("SetVelocity", &All<&SetVelocity, VectorF>)
        .def("AddVelocity", &All<&M::AddVelocity, VectorF>)
        .def("SetAngularVelocity", &All<&M::SetAngularVelocity, float>)
        .def("AddAngularVelocity", &All<&AddAngularVelocity, float>)
        .def("AddAcceleration", &AddAccelerationAll)
        .def("AddAccelerationRotatedByGravity", &All<&M::AddAccelerationRotatedByGravity, VectorF>)
        .def("AddAngularAcceleration", &All<&MORules::AddAngularAcceleration, float>)
        .def("SetAirFriction", &StoreNumber<&M::mAirFriction, "AirFriction">::Call)
        .def("SetAirAngularFriction", &StoreNumber<&M::mAirAngularFriction, "AirAngularFriction">::Call)
        .def("SetAllowSleep", &Store<&M::mAllowSleep>::Call)
        .def("SetDenySleepIfJointed", &Store<&M::mDenySleepIfJointed>::Call)
        .def("SetApplyGravity", &Store<&M::mApplyGravity>::Call)
        .def("SetAtomizable", &Store<&M::mAtomizable>::Call)
        .def("SetColor", &All<&SetColorNow, ColorRGBA>)
        .def("SetColor", &All<&SetColor, ColorRGBA, float>)
        .def("SetLightness", &All<&SetLightnessNow, float>)
        .def("SetLightness", &All<&SetLightness, float, float>)
        .def("SetBalancer", &Store<&M::mBalancer>::Call)
        .def("SetBalanceToAngle", &StoreNumber<&M::mBalanceToAngle, "BalanceToAngle">::Call)
        .def("SetBalancerPower", &StoreNumber<&M::mBalancerPower, "BalancerPower">::Call)
        .def("SetBalancerStyle2", &Store<&M::mBalancerStyle2>::Call)
        .def("SetBouncesOffMO", &All<&BouncesOffMO, int32_t, bool>)
        .def("SetBulletDeform", &StoreNumber<&M::mBulletDeform, "BulletDeform">::Call)
        .def("SetRestitution", &StoreNumber<&M::mRestitution, "Restitution">::Call)
        .def("SetRestitutionWithTerrain", &StoreNumber<&M::mRestitutionWithTerrain, "RestitutionWithTerrain">::Call)
        .def("SetSlippery", &All<&SetSlippery, float>)
        .def("SetFriction", &All<&SetFriction, float>)
        .def("SetDeformPower", &StoreNumber<&M::mDeformPower, "DeformPower">::Call)
        .def("SetMinimalImpulseToDeform", &StoreNumber<&M::mMinimalImpulseToDeform, "MinimalImpulseToDeform">::Call)
        .def("SetAllowBreaking", &Store<&M::mAllowBreaking>::Call)
        .def("SetAllowWounds", &Store<&M::mAllowWounds>::Call)
        .def("SetAllowHoles", &Store<&M::mAllowWounds>::Call)
        .def("SetAllowBurning", &Store<&M::mAllowBurning>::Call)
        .def("SetAllowMelting", &Store<&M::mAllowMelting>::Call)
        .def("SetIndestructible", &All<&Indestructible>)
        .def("SetDestructionDefaults", &All<&DestructionDefaults>)
        .def("SetAllowPlasticDeform", &Store<&M::mAllowPlasticDeform>::Call)
        .def("SetMinimalImpulseToBreakHull", &StoreNumber<&M::mMinimalImpulseToBreakHull, "MinimalImpulseToBreakHull">::Call)
        .def("SetMinimalImpulseToBreakCore", &StoreNumber<&M::mMinimalImpulseToBreakCore, "MinimalImpulseToBreakCore">::Call)
        .def("SetAllowBreakCore", &Store<&M::mAllowBreakCore>::Call)
        .def("SetBreakLineDirectionShifter", &StoreNumber<&M::mBreakLineDirectionShifter, "BreakLineDirectionShifter">::Call)
        .def("SetBreakLineRandomizer", &StoreNumber<&M::mBreakLineRandomizer, "BreakLineRandomizer">::Call)
        .def("SetBreakMOToMoreParts", &All<&SetBreakMOToMoreParts, float>)
        .def("SetAfterBreakMulBreakForce", &StoreNumber<&M::mAfterBreakMulBreakForce, "AfterBreakMulBreakForce">::Call)
        .def("SetAfterBreakMulBreakParts", &StoreNumber<&M::mAfterBreakMulBreakParts, "AfterBreakMulBreakParts">::Call)
        .def("SetDontBounceOffMOs", &Store<&M::mDontBounceOffMOs>::Call)
        .def("SetDontBounceOffTerrain", &Store<&M::mDontBounceOffTerrain>::Call)
        .def("SetDontBounceOffAssemblyLinked", &Store<&M::mDontBounceOffAssemblyLinked>::Call)
        .def("SetMotionBlurIntensity", &StoreNumber<&M::mMotionBlurIntensity, "MotionBlurIntensity">::Call)
        .def("SetReportCollidedMOs", &All<&SetReportCollidedMOs, bool>)
        .def("SetReportCollidedPSs", &All<&SetReportCollidedPSs, bool>)
        .def("SetRenderScale", &All<&SetRenderScaleNow, VectorF>)
        .def("SetRenderScale", &All<&MORules::SetRenderScale, VectorF, float>)
        .def("SetRenderShiftPos", &StoreNumber<&M::mRenderShiftPos, "RenderShiftPos">::Call)
        .def("SetHidden", &All<&SetHidden, bool>)
        .def("Hide", &All<&Hide>)
        .def("UnHide", &All<&UnHide>)
        .def("SetInertiaMultiplier", &All<&M::SetInertiaMultiplier, float>)
        .def("SetPositionAndOrientation", &All<&SetPositionAndOrientation, VectorF, float>)
        .def("SetWannaChangeToShard", &Store<&M::mWannaChangeToShard>::Call)
        .def("SetFoot", &All<&SetFoot, bool>)
        .def("SetWheel", &All<&SetWheel, bool>)
        .def("SetZOrderBack", &All<&SetZOrderBack, bool>)
        .def("SetZOrderFront", &All<&SetZOrderFront, bool>)
        .def("SetStopsRayLight", &Store<&M::mStopsRayLight>::Call);
}

}  // namespace SLV
