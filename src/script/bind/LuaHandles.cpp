#include "script/bind/LuaHandles.h"

#include <cmath>
#include <ostream>
#include <string>

#include "assembly/Assembly.h"
#include "audio/Sound.h"
#include "audio/SoundMan.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/PSWrap.h"
#include "script/bind/SoundWrap.h"
#include "world/Light.h"
#include "world/scene/Scene.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

MO* MOWrap::Get() const
{
    if (!mScene)
        return nullptr;
    const MOList& list = mSecondList ? mScene->mBlueprintEditMOs : mScene->mMOs;
    MO* mo = list.GetMOByID(mId);
    if (!mo)
        SLVLogger::Error("attempt to dereference a nil MO object");
    return mo;
}

Joint* JointWrap::Get() const
{
    if (!mScene)
        return nullptr;
    const JointList& list = mSecondList ? mScene->mBlueprintEditJoints : mScene->mJoints;
    Joint* joint = list.GetByID(mId);
    if (!joint)
        SLVLogger::Error("attempt to dereference a nil Joint object");
    return joint;
}

bool MOWrap::operator==(const MOWrap& other) const
{
    return Get() && other.Get() && mId == other.mId && mSecondList == other.mSecondList;
}

bool JointWrap::operator==(const JointWrap& other) const
{
    return Get() && other.Get() && mId == other.mId && mSecondList == other.mSecondList;
}

MOWrap HandleOfMO(const MO* mo)
{
    return mo ? MOWrap{mo->mID, mo->mScene, mo->mInBlueprintEditorList} : MOWrap{};
}

JointWrap HandleOfJoint(const Joint* joint)
{
    if (!joint)
        return JointWrap{};
    // A joint knows its scene through its bodies or its assembly.
    Scene* scene = joint->mMOA ? joint->mMOA->mScene : joint->mMOB ? joint->mMOB->mScene : nullptr;
    if (!scene && joint->mAssemblyLinked)
        scene = joint->mAssemblyLinked->mScene;
    return JointWrap{joint->mID, scene, joint->mInBlueprintEditorList};
}

AssemblyWrap HandleOfAssembly(const Assembly* assembly)
{
    return assembly ? AssemblyWrap{assembly->mID, assembly->mScene, assembly->mSecondaryList} : AssemblyWrap{};
}

PSWrap HandleOfPS(const PS* ps)
{
    PSWrap handle;
    if (ps)
    {
        handle.mId = ps->mID;
        handle.mOwner = ps->mScene;
    }
    return handle;
}

PS* GetPS(const PSWrap& handle)
{
    if (!handle.mOwner)
        return nullptr;
    const BasicArray<PS*>& table = handle.mOwner->mPSs.mPSTable;
    PS* ps = table.IsValidIndex(handle.mId) ? table.data[handle.mId] : nullptr;
    if (!ps)
        SLVLogger::Error("Attempt to dereference a nil PS object.");
    return ps;
}

namespace {

template <typename T, typename H>
void PushTable(lua_State* state, const BasicArray<T*>& list, H (*handleOf)(const T*))
{
    luabind::object table = luabind::newtable(state);
    int32_t n = 0;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i])
            table[++n] = handleOf(list.data[i]);
    table.push(state);
}

}  // namespace

void PushMOTable(lua_State* state, const BasicArray<MO*>& list)
{
    PushTable(state, list, &HandleOfMO);
}
void PushJointTable(lua_State* state, const BasicArray<Joint*>& list)
{
    PushTable(state, list, &HandleOfJoint);
}
void PushAssemblyTable(lua_State* state, const BasicArray<Assembly*>& list)
{
    PushTable(state, list, &HandleOfAssembly);
}
void PushPSTable(lua_State* state, const BasicArray<PS*>& list)
{
    PushTable(state, list, &HandleOfPS);
}

bool IsMountJointMounted(const Joint& j)
{
    return j.mIsMountJoint && j.mMOA && (j.mWorldJoint || j.mMOB);
}
bool IsMountJointFree(const Joint& j)
{
    return j.mIsMountJoint && !j.mWorldJoint && j.mMOA && !j.mMOB;
}

bool operator==(const PSWrap& a, const PSWrap& b)
{
    return GetPS(a) && GetPS(b) && a.mId == b.mId;
}

std::ostream& operator<<(std::ostream& out, const MOWrap& handle)
{
    const MO* mo = handle.mScene ? (handle.mSecondList ? handle.mScene->mBlueprintEditMOs : handle.mScene->mMOs)
                                       .GetMOByID(handle.mId)
                                 : nullptr;
    if (mo)
        return out << *mo;
    return out << "MO, nil";
}

std::ostream& operator<<(std::ostream& out, const JointWrap& handle)
{
    const Joint* joint =
        handle.mScene
            ? (handle.mSecondList ? handle.mScene->mBlueprintEditJoints : handle.mScene->mJoints).GetByID(handle.mId)
            : nullptr;
    if (joint)
        return out << *joint;
    return out << "Joint, nil";
}

}  // namespace SLV
