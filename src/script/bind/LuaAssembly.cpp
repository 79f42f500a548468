#include "script/bind/LuaClasses.h"

#include <ostream>

#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "script/bind/LuaBlueprint.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/MO.h"
#include "script/RadarSignal.h"
#include "script/bind/detail/LuaAssemblyParts.h"
#include "world/scene/Scene.h"

#include <luabind/operator.hpp>

namespace SLV {

// The text of __tostring.
std::ostream& operator<<(std::ostream& out, const AssemblyWrap& handle)
{
    const Assembly* assembly = Find(handle);
    return out << (assembly ? assembly->ToString() : std::string());
}

namespace {

using namespace assemblybind;
using A = Assembly;

object SignalMO(const RadarSignal& signal, lua_State* state)
{
    const MO* mo = signal.mMOID >= 0 && signal.mScene ? signal.mScene->mMOs.GetMOByID(signal.mMOID) : nullptr;
    return WrapMO(state, mo);
}
bool SignalTO(const RadarSignal& signal)
{
    return signal.mTerrain >= 0;
}
VectorF SignalPoint(const RadarSignal& signal)
{
    return signal.mPoint;
}

std::string AssemblyType(const AssemblyWrap&)
{
    return "Assembly";
}
int32_t GetID(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a ? a->mID : 0;
}
std::string GetName(const AssemblyWrap& h)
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
    return a && a->mController ? object(state, HandleOfController(a->mController)) : object();
}
// The scene's physics step; without a scene the engine's.
float DeltaTime(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    if (!a)
        return 0.0f;
    if (a->mScene)
        return a->mScene->mDt;
    return gSLVOptions && gSLVOptions->mPhysicsFrequency > 0 ? 1.0f / float(gSLVOptions->mPhysicsFrequency) : 0.0f;
}
float InvDeltaTime(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    if (!a)
        return 0.0f;
    if (a->mScene)
        return a->mScene->mPhysicsFrequency;
    return gSLVOptions ? float(gSLVOptions->mPhysicsFrequency) : 0.0f;
}

}  // namespace

luabind::scope RegisterAssemblyClass()
{
    using namespace luabind;
    AssemblyClass assembly("Assembly");
    assembly.def(tostring(const_self))
        .def(const_self == const_self)
        .def("type", &AssemblyType)
        .def("GetID", &GetID)
        .def("GetName", &GetName)
        .def("GetBlueprint", &BlueprintOf)
        .def("GetController", &ControllerOf)
        .def("GetLuaObjID", &Call<&A::GetLuaObjID, std::string>)
        .def("GetDeltaTime", &DeltaTime)
        .def("GetInvDeltaTime", &InvDeltaTime);
    AddAssemblyLifeMethods(assembly);
    AddAssemblyTargetMethods(assembly);
    AddAssemblyMemberMethods(assembly);
    AddAssemblyMotionMethods(assembly);
    AddAssemblyMountingMethods(assembly);
    AddAssemblySenseMethods(assembly);
    AddAssemblyFileMethods(assembly);
    AddAssemblyMOSetMethods(assembly);
    return assembly;
}

luabind::scope RegisterRadarSignalClass()
{
    using namespace luabind;
    return class_<RadarSignal>("RadarSignal")
        .def("GetPoint", &SignalPoint)
        .def("GetMO", &SignalMO)
        .def("GetTO", &SignalTO);
}

}  // namespace SLV
