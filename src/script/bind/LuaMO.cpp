// The Lua class "MO": a checked handle of a movable object.
#include <cmath>
#include <string>

#include "assembly/Assembly.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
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
    const MO* mo = Get(h);
    return mo ? mo->mName : std::string();
}
void MOSetName(const MOWrap& h, const std::string& name)
{
    if (MO* mo = Get(h))
        mo->mName = name;
}
int32_t MOID(const MOWrap& h)
{
    const MO* mo = Get(h);
    return mo ? mo->mID : -1;
}
VectorF MOPosition(const MOWrap& h)
{
    const MO* mo = Get(h);
    return mo ? mo->mPosition : VectorF();
}
float MOOrientation(const MOWrap& h)
{
    const MO* mo = Get(h);
    return mo ? mo->mOrientation : 0.0f;
}
object MOAssembly(const MOWrap& h, lua_State* state)
{
    const MO* mo = Get(h);
    return mo ? Wrap(state, mo->mAssemblyLinked != nullptr, HandleOfAssembly(mo->mAssemblyLinked)) : object();
}
std::string MOAssemblyName(const MOWrap& h)
{
    const MO* mo = Get(h);
    return mo && mo->mAssemblyLinked ? mo->mAssemblyLinked->GetName() : std::string();
}
object MOCollidedMO(const MOWrap& h, lua_State* state)
{
    const MO* mo = Get(h);
    if (!mo || !mo->mCollidedWithMO || !mo->mScene)
        return object();
    const MO* collided = mo->mScene->mMOs.GetMOByID(mo->mCollidedMOID);
    return Wrap(state, collided != nullptr, HandleOfMO(collided));
}
bool MOJointedToWorld(const MOWrap& h)
{
    const MO* mo = Get(h);
    return mo && mo->GetJointedToWorld();
}
bool MODirectlyJointed(const MOWrap& h, const MOWrap& other, bool skipGears, bool skipMounted)
{
    const MO* mo = Get(h);
    return mo && mo->IsDirectlyJointedToMO(Get(other), skipGears, skipMounted);
}
bool MOSomeHowJointed(const MOWrap& h, const MOWrap& other, bool skipGears, bool skipMounted, bool skipDead)
{
    MO* mo = Get(h);
    return mo && mo->IsSomeHowJointedToMO(Get(other), skipGears, skipMounted, skipDead);
}

// which: 0 every joint, 1 mount joints, 2 mounted ones, 3 free ones.
template <int Which>
object MOJoints(const MOWrap& h, lua_State* state)
{
    const MO* mo = Get(h);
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
    const MO* mo = Get(h);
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
    const MO* mo = Get(h);
    if (!mo || !mo->mScene)
        return object();
    object table = luabind::newtable(state);
    int32_t n = 0;
    for (int32_t i = 0; i < mo->mCollidedMOIDs.count; ++i)
    {
        const int32_t id = mo->mCollidedMOIDs.data[i];
        if (const MO* collided = mo->mScene->mMOs.GetMOByID(id))
            table[++n] = HandleOfMO(collided);
    }
    return table;
}
object MOCollidedAssemblies(const MOWrap& h, lua_State* state)
{
    MO* mo = Get(h);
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
    const MO* mo = Get(h);
    return mo && mo->mScene ? PSTableByIds(state, *mo->mScene, mo->mCollidedPSIDs) : object();
}

// Plain reads and stores of the MO's flags and measured values.
template <typename T, T MOProperties::*M>
T Read(const MOWrap& h)
{
    const MO* mo = Get(h);
    return mo ? mo->*M : T();
}
template <typename T, T MOProperties::*M>
void Write(const MOWrap& h, T value)
{
    if (MO* mo = Get(h))
        mo->*M = value;
}
template <typename T, T MO::*M>
T ReadOwn(const MOWrap& h)
{
    const MO* mo = Get(h);
    return mo ? mo->*M : T();
}
template <typename T, T MO::*M>
void WriteOwn(const MOWrap& h, T value)
{
    if (MO* mo = Get(h))
        mo->*M = value;
}
template <auto Method>
void Do(const MOWrap& h)
{
    if (MO* mo = Get(h))
        (mo->*Method)();
}

float MaxVelocity(const MOWrap& h)
{
    const MO* mo = Get(h);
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

// Foot and wheel exclude each other; clearing one leaves the other.
void SetFoot(const MOWrap& h, bool on)
{
    if (MO* mo = Get(h))
    {
        mo->mFoot = on;
        if (on)
            mo->mWheel = false;
    }
}
void SetWheel(const MOWrap& h, bool on)
{
    if (MO* mo = Get(h))
    {
        mo->mWheel = on;
        if (on)
            mo->mFoot = false;
    }
}
void SetHidden(const MOWrap& h, bool hidden)
{
    MO* mo = Get(h);
    if (!mo || mo->mHidden == hidden)
        return;
    hidden ? mo->Hide() : mo->UnHide();
}
void SetAllCollisionsOff(const MOWrap& h, bool off)
{
    if (MO* mo = Get(h))
    {
        mo->mAllCollisionsOFF = off;
        mo->UpdateGridRegistration();
    }
}
void SetZOrderFront(const MOWrap& h, bool front)
{
    MO* mo = Get(h);
    if (!mo || mo->mZOrderFront == front)
        return;
    mo->mZOrderFront = front;
    mo->mZOrderBack = false;
    if (!mo->mScene)
        return;
    front ? mo->mScene->SetMOZOrderFront(mo) : mo->mScene->ReleaseMOZOrderFront(mo);
}
void SetZOrderBack(const MOWrap& h, bool back)
{
    MO* mo = Get(h);
    if (mo && mo->mZOrderBack != back)
        mo->SetZOrderBack(back);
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
                      .def("GetCollidedPSs", &MOCollidedPSs)
                      .def("GetMaxVelocityReached", &MaxVelocity)
                      .def("GetMaxVelocityReachedPlusXY", &MaxVelocityPlus)
                      .def("GetMaxVelocityReachedMinusXY", &MaxVelocityMinus)
                      .def("GetMaxAngularVelocityReachedPlus", &ReadOwn<float, &MO::mMaxAngularVelocityReachedPlus>)
                      .def("GetMaxAngularVelocityReachedMinus", &ReadOwn<float, &MO::mMaxAngularVelocityReachedMinus>)
                      .def("GetMaxConstraintReached", &ReadOwn<float, &MO::mMaxConstraintReached>)
                      .def("GetMaxGrindImpulseReached", &ReadOwn<float, &MO::mMaxGrindImpulseReached>)
                      .def("GetMaxHitImpulseReached", &ReadOwn<float, &MO::mMaxHitImpulseReached>)
                      .def("NullMeasuredStuff", &Do<&MO::NullMeasuredStuff>)
                      .def("Mirror", &Do<&MO::Mirror>)
                      .def("GetHidden", &ReadOwn<bool, &MO::mHidden>)
                      .def("Hide", &Do<&MO::Hide>)
                      .def("UnHide", &Do<&MO::UnHide>)
                      .def("SetHidden", &SetHidden)
                      .def("GetInvisible", &Read<bool, &MOProperties::mInvisible>)
                      .def("SetInvisible", &Write<bool, &MOProperties::mInvisible>)
                      .def("GetAllCollisionsOFF", &Read<bool, &MOProperties::mAllCollisionsOFF>)
                      .def("SetAllCollisionsOFF", &SetAllCollisionsOff)
                      .def("GetZOrderFront", &Read<bool, &MOProperties::mZOrderFront>)
                      .def("GetZOrderBack", &Read<bool, &MOProperties::mZOrderBack>)
                      .def("SetZOrderFront", &SetZOrderFront)
                      .def("SetZOrderBack", &SetZOrderBack)
                      .def("IsFoot", &Read<bool, &MOProperties::mFoot>)
                      .def("SetFoot", &SetFoot)
                      .def("IsWheel", &Read<bool, &MOProperties::mWheel>)
                      .def("SetWheel", &SetWheel)
                      .def("GetAllowSleep", &Read<bool, &MOProperties::mAllowSleep>)
                      .def("SetAllowSleep", &Write<bool, &MOProperties::mAllowSleep>)
                      .def("GetDenySleepIfJointed", &Read<bool, &MOProperties::mDenySleepIfJointed>)
                      .def("SetDenySleepIfJointed", &Write<bool, &MOProperties::mDenySleepIfJointed>)
                      .def("GetSleeping", &ReadOwn<bool, &MO::mSleeping>)
                      .def("GetWannaChangeToShard", &ReadOwn<bool, &MO::mWannaChangeToShard>)
                      .def("SetWannaChangeToShard", &WriteOwn<bool, &MO::mWannaChangeToShard>)
                      .def("GetApplyGravity", &Read<bool, &MOProperties::mApplyGravity>)
                      .def("SetApplyGravity", &Write<bool, &MOProperties::mApplyGravity>)
                      .def("GetAtomizable", &Read<bool, &MOProperties::mAtomizable>)
                      .def("SetAtomizable", &Write<bool, &MOProperties::mAtomizable>)
                      .def("GetExploded", &ReadOwn<bool, &MO::mExploded>)
                      .def("SetExploded", &WriteOwn<bool, &MO::mExploded>)
                      .def("GetFrozen", &ReadOwn<bool, &MO::mFrozen>)
                      .def("GetStopsRayLight", &Read<bool, &MOProperties::mStopsRayLight>)
                      .def("SetStopsRayLight", &Write<bool, &MOProperties::mStopsRayLight>)];
}

}  // namespace SLV
