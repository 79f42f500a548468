/*
 * Puts together the Lua class "Assembly", whose methods take an AssemblyWrap and look the assembly
 * up anew in each call that needs it. The few methods defined here cover identity, text,
 * blueprint, controller and time step; the families add the others to the same class object. When
 * the lookup gives null, these methods answer with zero, empty text or nil.
 */
#include "script/bind/LuaClasses.h"

#include <ostream>

#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/MO.h"
#include "script/bind/LuaBlueprint.h"
#include "script/bind/detail/LuaAssemblyParts.h"
#include "script/bind/detail/LuaOperators.h"
#include "world/SceneStep.h"
#include "world/scene/SceneOwners.h"

namespace SLV {

// The text of __tostring.
std::ostream& operator<<(std::ostream& out, const AssemblyWrap& handle)
{
    // A handle without a live assembly prints as empty text.
    const Assembly* assembly = Find(handle);
    return out << (assembly ? assembly->ToString() : std::string());
}

namespace {

using namespace assemblybind;
std::string AssemblyType(const AssemblyWrap&)
{
    // Answers without looking the assembly up, so it works on a dead handle too.
    return "Assembly";
}
int32_t AssemblyId(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    // Zero stands for a dead handle here, not the -1 that an unset handle carries.
    return a ? a->mID : 0;
}
std::string AssemblyName(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a ? a->GetName() : std::string();
}
// The assembly's own blueprint; nil for a dead handle.
object BlueprintOf(const AssemblyWrap& h, lua_State* state)
{
    Assembly* a = Get(h);
    return a ? object(state, RefOfBlueprint(a)) : object();
}
object ControllerOf(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    // Nil has two meanings for the script: the assembly is gone, or it has no controller.
    return a && a->mController ? object(state, HandleOfController(a->mController)) : object();
}
// The scene's physics step; without a scene the engine's.
float DeltaTime(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    if (!a)
        return 0.0f;
    if (a->mScene)
        return StepOf(CoreOf(a->mScene))->mDt;
    // A frequency of 50 gives a step of 0.02 seconds; the test for more than zero keeps the
    // division from running on zero.
    return gSLVOptions && gSLVOptions->mPhysicsFrequency > 0 ? 1.0f / float(gSLVOptions->mPhysicsFrequency) : 0.0f;
}
float AssemblyInvDeltaTime(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    if (!a)
        return 0.0f;
    if (a->mScene)
        return StepOf(CoreOf(a->mScene))->mPhysicsFrequency;
    return gSLVOptions ? float(gSLVOptions->mPhysicsFrequency) : 0.0f;
}

}  // namespace

luabind::scope RegisterAssemblyClass()
{
    using namespace luabind;
    // The families take this one object by reference, so their methods all end up in a single Lua
    // class.
    AssemblyClass assembly("Assembly");
    AddTextForm(assembly);
    AddIdentity(assembly);
    assembly.def("type", &AssemblyType);
    AddAssemblyLifeStateMethods(assembly);
    assembly.def("GetBlueprint", &BlueprintOf);
    AddAssemblyBrokenOffMethods(assembly);
    assembly.def("GetID", &AssemblyId).def("GetName", &AssemblyName);
    AddAssemblyTargetMethods(assembly);
    assembly.def("GetDeltaTime", &DeltaTime).def("GetInvDeltaTime", &AssemblyInvDeltaTime);
    AddAssemblyConstructionMethods(assembly);
    AddAssemblyMOSetMethods(assembly);
    AddAssemblyMOMethods(assembly);
    AddAssemblyMassMethods(assembly);
    AddAssemblyMemberMethods(assembly);
    AddAssemblySenseMethods(assembly);
    AddAssemblyPoseMethods(assembly);
    AddAssemblyZoneMethods(assembly);
    AddAssemblyStartMethods(assembly);
    AddAssemblyDestroyMethods(assembly);
    assembly.def("GetController", &ControllerOf);
    AddAssemblyAtomizingMethods(assembly);
    AddAssemblyMountingMethods(assembly);
    AddAssemblyFlyOutMethods(assembly);
    assembly.def("GetLuaObjID", &Call<&A::GetLuaObjID, std::string>);
    AddAssemblyMotionMethods(assembly);
    AddAssemblyRadarMethods(assembly);
    AddAssemblyCollectionMethods(assembly);
    AddAssemblyFileMethods(assembly);
    return assembly;
}

}  // namespace SLV
