// The Lua class "MO": a checked handle of a movable object.
#include <string>

#include "assembly/Assembly.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/PSWrap.h"
#include "script/bind/LuaHandles.h"
#include "world/Light.h"
#include "world/scene/Scene.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

namespace {

using luabind::object;

template <typename H>
object Wrap(lua_State* state, bool exists, const H& handle)
{
    return exists ? object(state, handle) : object();
}

// The MO, as far as scripts reach it.
std::string MOType(const MOWrap&) { return "MO"; }
std::string MOName(const MOWrap& h)
{
    const MO* mo = h.Get();
    return mo ? mo->mName : std::string();
}
void MOSetName(const MOWrap& h, const std::string& name)
{
    if (MO* mo = h.Get())
        mo->mName = name;
}
int32_t MOID(const MOWrap& h)
{
    const MO* mo = h.Get();
    return mo ? mo->mID : -1;
}
VectorF MOPosition(const MOWrap& h)
{
    const MO* mo = h.Get();
    return mo ? mo->mPosition : VectorF();
}
float MOOrientation(const MOWrap& h)
{
    const MO* mo = h.Get();
    return mo ? mo->mOrientation : 0.0f;
}
object MOAssembly(const MOWrap& h, lua_State* state)
{
    const MO* mo = h.Get();
    return mo ? Wrap(state, mo->mAssemblyLinked != nullptr, HandleOfAssembly(mo->mAssemblyLinked)) : object();
}
std::string MOAssemblyName(const MOWrap& h)
{
    const MO* mo = h.Get();
    return mo && mo->mAssemblyLinked ? mo->mAssemblyLinked->GetName() : std::string();
}
object MOCollidedMO(const MOWrap& h, lua_State* state)
{
    const MO* mo = h.Get();
    if (!mo || !mo->mCollidedWithMO || !mo->mScene)
        return object();
    return Wrap(state, mo->mScene->mMOs.GetMOByID(mo->mCollidedMOID) != nullptr,
                MOWrap{mo->mCollidedMOID, mo->mScene, false});
}
bool MOJointedToWorld(const MOWrap& h)
{
    const MO* mo = h.Get();
    return mo && mo->GetJointedToWorld();
}
bool MODirectlyJointed(const MOWrap& h, const MOWrap& other, bool skipGears, bool skipMounted)
{
    const MO* mo = h.Get();
    return mo && mo->IsDirectlyJointedToMO(other.Get(), skipGears, skipMounted);
}
bool MOSomeHowJointed(const MOWrap& h, const MOWrap& other, bool skipGears, bool skipMounted, bool skipDead)
{
    MO* mo = h.Get();
    return mo && mo->IsSomeHowJointedToMO(other.Get(), skipGears, skipMounted, skipDead);
}

// which: 0 every joint, 1 mount joints, 2 mounted ones, 3 free ones.
template <int Which>
object MOJoints(const MOWrap& h, lua_State* state)
{
    const MO* mo = h.Get();
    if (!mo)
        return object();
    object table = luabind::newtable(state);
    int32_t n = 0;
    for (int32_t i = 0; i < mo->mJoints.count; ++i)
    {
        const Joint* j = mo->mJoints.data[i];
        if (!j)
            continue;
        const bool take = Which == 0   ? true
                          : Which == 1 ? j->mIsMountJoint
                          : Which == 2 ? IsMountJointMounted(*j)
                                       : IsMountJointFree(*j);
        if (take)
            table[++n] = HandleOfJoint(j);
    }
    return table;
}
object MOLights(const MOWrap& h, lua_State* state)
{
    const MO* mo = h.Get();
    if (!mo)
        return object();
    object table = luabind::newtable(state);
    int32_t n = 0;
    for (int32_t i = 0; i < mo->mLinkedLights.count; ++i)
        if (mo->mLinkedLights.data[i])
            table[++n] = mo->mLinkedLights.data[i];
    return table;
}
object MOCollidedMOs(const MOWrap& h, lua_State* state)
{
    const MO* mo = h.Get();
    if (!mo || !mo->mScene)
        return object();
    object table = luabind::newtable(state);
    int32_t n = 0;
    for (int32_t i = 0; i < mo->mCollidedMOIDs.count; ++i)
    {
        const int32_t id = mo->mCollidedMOIDs.data[i];
        if (mo->mScene->mMOs.GetMOByID(id))
            table[++n] = MOWrap{id, mo->mScene, false};
    }
    return table;
}
object MOCollidedAssemblies(const MOWrap& h, lua_State* state)
{
    MO* mo = h.Get();
    if (!mo || !mo->mScene)
        return object();
    mo->UpdateCollidedAssemblies();
    object table = luabind::newtable(state);
    int32_t n = 0;
    for (int32_t i = 0; i < mo->mCollidedAssemblyIDs.count; ++i)
        if (const Assembly* a = mo->mScene->mAssemblies.GetByID(mo->mCollidedAssemblyIDs.data[i]))
            table[++n] = HandleOfAssembly(a);
    return table;
}

object PSTableByIds(lua_State* state, Scene& scene, const BasicArray<int32_t>& ids)
{
    object table = luabind::newtable(state);
    const BasicArray<PS*>& byId = scene.mPSs.mPSTable;
    int32_t n = 0;
    for (int32_t i = 0; i < ids.count; ++i)
        if (byId.IsValidIndex(ids.data[i]) && byId.data[ids.data[i]])
            table[++n] = HandleOfPS(byId.data[ids.data[i]]);
    return table;
}
object MOCollidedPSs(const MOWrap& h, lua_State* state)
{
    const MO* mo = h.Get();
    return mo && mo->mScene ? PSTableByIds(state, *mo->mScene, mo->mCollidedPSIDs) : object();
}

}  // namespace

void RegisterMOClass(lua_State* state)
{
    using namespace luabind;
    module(state)[class_<MOWrap>("MO")
                      .def(tostring(const_self))
                      .def(const_self == const_self)
                      .def("type", &MOType)
                      .def("GetName", &MOName)
                      .def("SetName", &MOSetName)
                      .def("GetID", &MOID)
                      .def("GetPosition", &MOPosition)
                      .def("GetOrientation", &MOOrientation)
                      .def("GetCollidedMO", &MOCollidedMO)
                      .def("GetAssemblyLinked", &MOAssembly)
                      .def("GetAssemblyLinkedName", &MOAssemblyName)
                      .def("GetLinkedLights", &MOLights)
                      .def("GetLinkedJoints", &MOJoints<0>)
                      .def("GetLinkedMountJoints", &MOJoints<1>)
                      .def("GetLinkedMountJointsMounted", &MOJoints<2>)
                      .def("GetLinkedMountJointsNotMounted", &MOJoints<3>)
                      .def("IsDirectlyJointedToMO", &MODirectlyJointed)
                      .def("IsSomeHowJointedToMO", &MOSomeHowJointed)
                      .def("GetJointedToWorld", &MOJointedToWorld)
                      .def("GetCollidedMOs", &MOCollidedMOs)
                      .def("GetCollidedAssemblies", &MOCollidedAssemblies)
                      .def("GetCollidedPSs", &MOCollidedPSs)];
}

}  // namespace SLV
