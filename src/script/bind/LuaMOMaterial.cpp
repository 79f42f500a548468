// The class "MO": bounce and friction, deformation and breaking, collision
// filters, the physics material, resources and Aurium.
#include "physics/MO.h"
#include "physics/MOSettings.h"
#include "script/bind/detail/LuaMOParts.h"
#include "script/handles/MOCalls.h"

namespace SLV {

namespace {

// Moves the resource kind from an argument into the type, so that each kind becomes a function of
// the MO alone, the form in which MOCall binds it here. ResourcePerc<2>, for example, is what
// scripts call as GetResWaterPerc.
template <int Kind>
float ResourcePerc(const MO& mo)
{
    return MORules::GetResourcePerc(mo, Kind);
}
// Follows the same numbering as ResourcePerc: the table below uses 0 for metals, 1 for carbon, 2
// for water and 3 for silicon in both. If the numbers behind MORules change, both sets of four
// lines have to change with them.
template <int Kind>
float ResourceMass(const MO& mo)
{
    return MORules::GetResourceMass(mo, Kind);
}

// Two forms, so that nil (which fits both) is ambiguous and any other value
// fits neither; a dead source charges from nothing.
float ChargeFromController(const MOWrap& h, float amount, const ControllerWrap* source)
{
    // Only the MO being charged decides whether anything happens. If it is lost, the result is 0
    // and the source is not even looked up.
    MO* mo = Get(h);
    // The typed null keeps the second argument a Controller pointer even when there is no source.
    // ChargeAurium is still called then, with null, and its return value goes to the script
    // unchanged.
    return mo ? mo->ChargeAurium(amount, source ? Find(*source) : static_cast<Controller*>(nullptr)) : 0.0f;
}
// The same steps as ChargeFromController for a source that is itself an MO. The two stay separate
// functions because luabind chooses between them by the type of the handle the script passes.
float ChargeFromMO(const MOWrap& h, float amount, const MOWrap* source)
{
    MO* mo = Get(h);
    // Find is used for the source and Get for the target, as in the controller form; keep the two
    // forms alike when changing either.
    return mo ? mo->ChargeAurium(amount, source ? Find(*source) : static_cast<MO*>(nullptr)) : 0.0f;
}

}  // namespace

// Adds to the class object that RegisterMOClass created, so it has to run before that function
// returns the class. The using directive lets the bare names in the table, such as SetFriction,
// refer to functions of MORules, while names that start with MO:: are members of the MO.
void AddMOMaterialMethods(luabind::class_<MOWrap>& mo)
{
    using namespace MORules;
    // The wrapper on each line tells how a value travels. MORead and the two MOWrite forms are
    // given a field, while MOCall is given a function, which may do more than store. The text
    // passed to MOWriteNumber repeats the script name without its "Set", so a copied line needs
    // three changes: name, field and text. The Wounds and Holes names share mAllowWounds, so
    // setting one changes what the other reads. The casts on SetBouncesOffMO and
    // SetPhysicsMaterialName pick one signature, since an overloaded name alone cannot serve as a
    // template argument.
    mo.def("GetRestitution", MORead<&MO::mRestitution>)
        .def("SetRestitution", MOWriteNumber<&MO::mRestitution, "Restitution">)
        .def("GetRestitutionWithTerrain", MORead<&MO::mRestitutionWithTerrain>)
        .def("SetRestitutionWithTerrain", MOWriteNumber<&MO::mRestitutionWithTerrain, "RestitutionWithTerrain">)
        .def("GetSlippery", MORead<&MO::mSlippery>)
        .def("SetSlippery", MOCall<&SetSlippery>)
        .def("GetFriction", MOCall<&GetFriction>)
        .def("SetFriction", MOCall<&SetFriction>)
        .def("GetDeformPower", MORead<&MO::mDeformPower>)
        .def("SetDeformPower", MOWriteNumber<&MO::mDeformPower, "DeformPower">)
        .def("GetMinimalImpulseToDeform", MORead<&MO::mMinimalImpulseToDeform>)
        .def("SetMinimalImpulseToDeform", MOWriteNumber<&MO::mMinimalImpulseToDeform, "MinimalImpulseToDeform">)
        .def("GetAllowPlasticDeform", MORead<&MO::mAllowPlasticDeform>)
        .def("SetAllowPlasticDeform", MOWrite<&MO::mAllowPlasticDeform>)
        .def("GetAllowBreaking", MORead<&MO::mAllowBreaking>)
        .def("SetAllowBreaking", MOWrite<&MO::mAllowBreaking>)
        .def("GetMinimalImpulseToBreakHull", MORead<&MO::mMinimalImpulseToBreakHull>)
        .def("SetMinimalImpulseToBreakHull", MOWriteNumber<&MO::mMinimalImpulseToBreakHull, "MinimalImpulseToBreakHull">)
        .def("GetMinimalImpulseToBreakCore", MORead<&MO::mMinimalImpulseToBreakCore>)
        .def("SetMinimalImpulseToBreakCore", MOWriteNumber<&MO::mMinimalImpulseToBreakCore, "MinimalImpulseToBreakCore">)
        .def("GetAllowBreakCore", MORead<&MO::mAllowBreakCore>)
        .def("SetAllowBreakCore", MOWrite<&MO::mAllowBreakCore>)
        .def("GetBreakLineDirectionShifter", MORead<&MO::mBreakLineDirectionShifter>)
        .def("SetBreakLineDirectionShifter", MOWriteNumber<&MO::mBreakLineDirectionShifter, "BreakLineDirectionShifter">)
        .def("GetBreakLineRandomizer", MORead<&MO::mBreakLineRandomizer>)
        .def("SetBreakLineRandomizer", MOWriteNumber<&MO::mBreakLineRandomizer, "BreakLineRandomizer">)
        .def("GetBreakMOToMoreParts", MOCall<&GetBreakMOToMoreParts>)
        .def("SetBreakMOToMoreParts", MOCall<&SetBreakMOToMoreParts>)
        .def("GetAfterBreakMulBreakForce", MORead<&MO::mAfterBreakMulBreakForce>)
        .def("SetAfterBreakMulBreakForce", MOWriteNumber<&MO::mAfterBreakMulBreakForce, "AfterBreakMulBreakForce">)
        .def("GetAfterBreakMulBreakParts", MORead<&MO::mAfterBreakMulBreakParts>)
        .def("SetAfterBreakMulBreakParts", MOWriteNumber<&MO::mAfterBreakMulBreakParts, "AfterBreakMulBreakParts">)
        .def("GetAllowWounds", MORead<&MO::mAllowWounds>)
        .def("SetAllowWounds", MOWrite<&MO::mAllowWounds>)
        .def("GetAllowHoles", MORead<&MO::mAllowWounds>)
        .def("SetAllowHoles", MOWrite<&MO::mAllowWounds>)
        .def("GetAllowBurning", MORead<&MO::mAllowBurning>)
        .def("SetAllowBurning", MOWrite<&MO::mAllowBurning>)
        .def("GetAllowMelting", MORead<&MO::mAllowMelting>)
        .def("SetAllowMelting", MOWrite<&MO::mAllowMelting>)
        .def("SetIndestructible", MOCall<&MakeMOIndestructible>)
        .def("SetDestructionDefaults", MOCall<&RestoreMODestruction>)
        .def("GetBulletDeform", MORead<&MO::mBulletDeform>)
        .def("SetBulletDeform", MOWriteNumber<&MO::mBulletDeform, "BulletDeform">)
        .def("GetTemperature", MOCall<&GetTemperature>)
        .def("GetTemperatureFrozen", MOCall<&GetTemperatureFrozen>)
        .def("GetTemperatureBurning", MOCall<&GetTemperatureBurning>)
        .def("GetDontCollideParticlesPercFlag", MORead<&MO::mDontCollideParticlesPercFlag>)
        .def("SetDontCollideParticlesPercFlag", MOWrite<&MO::mDontCollideParticlesPercFlag>)
        .def("GetDontCollideParticlesPerc", MORead<&MO::mDontCollideParticlesPerc>)
        .def("SetDontCollideParticlesPerc", MOWriteNumber<&MO::mDontCollideParticlesPerc, "DontCollideParticlesPerc">)
        .def("GetDontCollideParticlesSpeedFlag", MORead<&MO::mDontCollideParticlesSpeedFlag>)
        .def("SetDontCollideParticlesSpeedFlag", MOWrite<&MO::mDontCollideParticlesSpeedFlag>)
        .def("GetDontCollideParticlesSpeed", MOCall<&GetDontCollideParticlesSpeed>)
        .def("SetDontCollideParticlesSpeed", MOCall<&SetDontCollideParticlesSpeed>)
        .def("GetDontBounceOffMOs", MORead<&MO::mDontBounceOffMOs>)
        .def("SetDontBounceOffMOs", MOWrite<&MO::mDontBounceOffMOs>)
        .def("GetDontBounceOffTerrain", MORead<&MO::mDontBounceOffTerrain>)
        .def("SetDontBounceOffTerrain", MOWrite<&MO::mDontBounceOffTerrain>)
        .def("GetDontBounceOffAssemblyLinked", MORead<&MO::mDontBounceOffAssemblyLinked>)
        .def("SetDontBounceOffAssemblyLinked", MOWrite<&MO::mDontBounceOffAssemblyLinked>)
        .def("GetBouncesOffMO", MOCall<&GetBouncesOffMO>)
        .def("SetBouncesOffMO", MOCall<static_cast<void (*)(MO&, int32_t, bool)>(&SetBouncesOffMO)>)
        .def("GetUsePhysicsMaterial", MORead<&MO::mUsePhysicsMaterial>)
        .def("SetUsePhysicsMaterial", MOCall<&MO::SetUsePhysicsMaterial>)
        .def("GetPhysicsMaterialName", MORead<&MO::mPhysicsMaterialName>)
        .def("SetPhysicsMaterialName", MOCall<static_cast<void (*)(MO&, const std::string&)>(&SetPhysicsMaterialName)>)
        .def("GetResMetalsPerc", MOCall<&ResourcePerc<0>>)
        .def("GetResCarbonPerc", MOCall<&ResourcePerc<1>>)
        .def("GetResWaterPerc", MOCall<&ResourcePerc<2>>)
        .def("GetResSiliconPerc", MOCall<&ResourcePerc<3>>)
        .def("GetResMetalsMass", MOCall<&ResourceMass<0>>)
        .def("GetResCarbonMass", MOCall<&ResourceMass<1>>)
        .def("GetResWaterMass", MOCall<&ResourceMass<2>>)
        .def("GetResSiliconMass", MOCall<&ResourceMass<3>>)
        .def("GetAurium", MORead<&MO::mAurium>)
        .def("SetAurium", MOCall<&SetAurium>)
        .def("ConsumeAurium", MOCall<&MO::ConsumeAurium>)
        .def("ChargeAurium", &ChargeFromController)
        .def("ChargeAurium", &ChargeFromMO);
}

}  // namespace SLV
