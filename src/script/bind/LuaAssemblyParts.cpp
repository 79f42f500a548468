// The "Assembly" methods that take or hand out MO, Joint and Controller
// handles, and the blueprint editor's joint helpers.
#include "script/bind/LuaAssemblyParts.h"

#include <string>

#include "assembly/Assembly.h"
#include "foundation/SLVLogger.h"
#include "gameplay/ScenePlayers.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/bind/LuaHandles.h"
#include "world/scene/Scene.h"

#include <luabind/operator.hpp>

namespace SLV {

namespace {

using luabind::object;

// A null MO gives a default luabind object, which reaches Lua as nil, so callers can pass a failed
// lookup straight in. Otherwise the script gets the handle from HandleOfMO, not the pointer, and
// later calls have to resolve that handle again through Get.
object WrapMO(lua_State* state, const MO* mo)
{
    return mo ? object(state, HandleOfMO(mo)) : object();
}
// Same null rule as WrapMO. The joint getters below rely on it to turn a missing joint into nil
// instead of testing the result themselves.
object WrapJoint(lua_State* state, const Joint* joint)
{
    return joint ? object(state, HandleOfJoint(joint)) : object();
}
object JointTable(lua_State* state, const BasicArray<Joint*>& list)
{
    // PushJointTable leaves the new table on top of the stack. The luabind object takes its own
    // reference to it, so the pop has to come after that: popped first, index -1 would name some
    // other value. One push and one pop leave the stack as it was found.
    PushJointTable(state, list);
    object table(luabind::from_stack(state, -1));
    lua_pop(state, 1);
    return table;
}

// Linear search by ==, which means the same address for Joint pointers and the same number for
// builder ids. An empty list gives false.
template <typename T>
bool Holds(const BasicArray<T>& list, const T& value)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == value)
            return true;
    return false;
}
// Null is refused before the search. The const_cast is there to match the list's element type;
// nothing is written through the pointer.
bool Owns(const Assembly& a, const Joint* joint)
{
    return joint && Holds(a.mJoints, const_cast<Joint*>(joint));
}
// Mount joint states, as the mounting operations define them.
bool MountedToMO(const Joint& j)
{
    // Both ends must be set because callers go on to read mMOB without another null test. A joint
    // flagged mWorldJoint is excluded even when it has two MOs, so this and MountedToWorld can't
    // both be true.
    return j.mIsMountJoint && !j.mWorldJoint && j.mMOA && j.mMOB;
}
bool MountedToWorld(const Joint& j)
{
    // A world mount needs the flag and the MO on the A side; mMOB plays no part in the answer.
    return j.mIsMountJoint && j.mWorldJoint && j.mMOA;
}

// MOs.
object MOByName(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    const Assembly* a = Get(h);
    // A handle that doesn't resolve and a null from GetMOByName both end as nil, so a script can't
    // tell the two apart. The other getters here follow the same pattern.
    return a ? WrapMO(state, a->GetMOByName(name)) : object();
}
object MOAt(const AssemblyWrap& h, int32_t index, lua_State* state)
{
    const Assembly* a = Get(h);
    // The index goes to GetMO as given, without a shift for Lua's habit of counting from 1.
    return a ? WrapMO(state, a->GetMO(index)) : object();
}
object SelectedMO(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    // The selection is kept as an index, not a pointer, so it is checked against the present list
    // before use. An index outside the list means nil.
    return a && a->mMOs.IsValidIndex(a->mSelectedMO) ? WrapMO(state, a->mMOs.data[a->mSelectedMO]) : object();
}
object MasterMO(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? WrapMO(state, a->mMasterMO) : object();
}

// Joints.
object JointByName(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? WrapJoint(state, a->GetJointByName(name)) : object();
}
object AnyJointByName(const AssemblyWrap& h, const std::string& text, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? WrapJoint(state, a->GetAnyJointByName(text)) : object();
}
object JointAt(const AssemblyWrap& h, int32_t index, lua_State* state)
{
    const Assembly* a = Get(h);
    // The index counts from 0, unlike the tables handed to Lua. With three joints, 0 is the first,
    // 2 the last, and 3 or -1 gives nil.
    return a && a->mJoints.IsValidIndex(index) ? WrapJoint(state, a->mJoints.data[index]) : object();
}
object SelectedJoint(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    // Guarded like SelectedMO: the stored index has to fit the joint list as it is now.
    return a && a->mJoints.IsValidIndex(a->mSelectedJoint) ? WrapJoint(state, a->mJoints.data[a->mSelectedJoint])
                                                             : object();
}
object NearestFreeMountJoint(const AssemblyWrap& h, const VectorF& point, lua_State* state)
{
    const Assembly* a = Get(h);
    // Fixes the voluntaryOnly argument to true, so it answers as NearestMountableJoint does when a
    // script passes true for the same point.
    return a ? WrapJoint(state, a->GetNearestFreeMountJoint(point, true)) : object();
}
object NearestMountableJoint(const AssemblyWrap& h, const VectorF& point, bool voluntaryOnly, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? WrapJoint(state, a->GetNearestFreeMountJoint(point, voluntaryOnly)) : object();
}
object FirstFreeMountJoint(const AssemblyWrap& h, bool voluntaryOnly, lua_State* state)
{
    const Assembly* a = Get(h);
    // One function serves two Lua names, GetFirstFreeMountJoint and GetFirstMountableJoint, so a
    // change here shows under both.
    return a ? WrapJoint(state, a->GetFirstFreeMountJoint(voluntaryOnly)) : object();
}
object MountedToJoint(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? WrapJoint(state, a->GetMountedToJoint()) : object();
}
// which: 0 every mount joint, 1 those in use, 2 the free ones; nil without a scene.
template <int Which>
object MountJoints(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    if (!a || !a->mScene)
        return object();
    // Which is fixed at compile time, giving one instance per Lua name: 0 is GetMountJoints, 1
    // GetMountJointsMounted and 2 GetMountableJoints. The local list is needed until JointTable
    // has built the Lua table from it.
    BasicArray<Joint*> list;
    a->CollectMountJoints(Which, list);
    return JointTable(state, list);
}
object Joints(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    // No filter is needed, so mJoints goes to JointTable directly. As in MountJoints, a missing
    // scene gives nil rather than a table.
    return a && a->mScene ? JointTable(state, a->mJoints) : object();
}
object PSs(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    if (!a || !a->mScene)
        return object();
    // Stack handling as in JointTable: the pushed table is wrapped first and popped after.
    PushPSTable(state, a->mPSs);
    object table(luabind::from_stack(state, -1));
    lua_pop(state, 1);
    return table;
}
// The union of the MOs' collided PSs, stale ids left out; nil without a scene.
object CollidedPSs(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    if (!a || !a->mScene)
        return object();
    // Works in two steps: the assembly gathers PS ids, then the scene's table, which is indexed by
    // id, turns them into pointers.
    BasicArray<int32_t> ids;
    a->CollectCollidedPSs(ids);
    const BasicArray<PS*>& byId = a->mScene->mPSs.mPSTable;
    BasicArray<PS*> list;
    // An id outside the table is skipped and the others keep their order. With 40 slots, ids 3, 57
    // and 12 leave the entries for 3 and 12.
    for (int32_t i = 0; i < ids.count; ++i)
        if (byId.IsValidIndex(ids.data[i]))
            list.Add(byId.data[ids.data[i]]);
    PushPSTable(state, list);
    object table(luabind::from_stack(state, -1));
    lua_pop(state, 1);
    return table;
}
object FrozenJoints(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    if (!a || !a->mScene)
        return object();
    // When no joint is frozen the list stays empty and still goes to JointTable, so that case
    // differs from the nil given without a scene.
    BasicArray<Joint*> list;
    for (int32_t i = 0; i < a->mJoints.count; ++i)
        if (a->mJoints.data[i]->mFrozen)
            list.Add(a->mJoints.data[i]);
    return JointTable(state, list);
}

// Linking and mounting with handles; a nil or stale handle arrives as null.
bool LinkMO(const AssemblyWrap& h, const MOWrap& mo, const VectorF& pointB, const JointWrap& joint, bool stamp)
{
    Assembly* a = Get(h);
    MO* body = Get(mo);
    Joint* j = Get(joint);
    // The chain tests all three pointers before the call that changes the assembly, so LinkMO is
    // reached with none of them null. False covers both a handle that didn't resolve and a refusal
    // by LinkMO itself.
    return a && body && j && a->LinkMO(body, pointB, j, stamp);
}
bool MountMO(const AssemblyWrap& h, const MOWrap& mo, const VectorF& pointB, const JointWrap& joint, bool stamp)
{
    Assembly* a = Get(h);
    MO* body = Get(mo);
    Joint* j = Get(joint);
    // Same gate as in LinkMO; the two bindings differ just in the Assembly method they end in.
    return a && body && j && a->MountMO(body, pointB, j, stamp);
}
bool LinkMOByJointNames(const AssemblyWrap& h, const MOWrap& mo, const std::string& moJoint,
                        const std::string& joint, bool stamp)
{
    Assembly* a = Get(h);
    MO* body = Get(mo);
    // Two joint names stand in for the joint handle and the point, so there are only two handles
    // to resolve. The MO's joint name comes first, then the assembly's.
    return a && body && a->LinkMOByJointNames(body, moJoint, joint, stamp);
}
bool MountMOByJointNames(const AssemblyWrap& h, const MOWrap& mo, const std::string& moJoint,
                         const std::string& joint, bool stamp)
{
    Assembly* a = Get(h);
    MO* body = Get(mo);
    return a && body && a->MountMOByJointNames(body, moJoint, joint, stamp);
}
bool MountMOByJointName(const AssemblyWrap& h, const MOWrap& mo, const std::string& joint, bool stamp)
{
    Assembly* a = Get(h);
    MO* body = Get(mo);
    // Takes a single joint name but is registered as a second MountMOByJointNames. Lua passes
    // three arguments here and four to the other form, which is how luabind picks between them.
    return a && body && a->MountMOByJointName(body, joint, stamp);
}
bool UnlinkMOsAtJoint(const AssemblyWrap& h, const JointWrap& joint)
{
    Assembly* a = Get(h);
    Joint* j = Get(joint);
    return a && j && a->UnlinkMOsAtJoint(j);
}
bool UnmountAtJoint(const AssemblyWrap& h, const JointWrap& joint)
{
    Assembly* a = Get(h);
    Joint* j = Get(joint);
    return a && j && a->UnmountAtJoint(j);
}
bool MountToWorld(const AssemblyWrap& h, const JointWrap& joint, const VectorF& point, bool stamp)
{
    Assembly* a = Get(h);
    Joint* j = Get(joint);
    return a && j && a->MountToWorld(j, point, stamp);
}
bool MountToJoint(const AssemblyWrap& h, const JointWrap& joint, const MOWrap& mo, const VectorF& pointB, bool stamp)
{
    Assembly* a = Get(h);
    Joint* j = Get(joint);
    MO* body = Get(mo);
    // The script gives the joint first and the MO second, the reverse of MountMO. Keep the orders
    // apart when changing either signature.
    return a && j && body && a->MountToJoint(j, body, pointB, stamp);
}
bool HasAssemblyMounted(const AssemblyWrap& h, const AssemblyWrap& other)
{
    const Assembly* a = Get(h);
    // The scene pointer inside the other handle is tested before Get, so a handle without a scene
    // counts as no assembly and isn't resolved at all.
    const Assembly* b = other.mScene ? Get(other) : nullptr;
    return a && b && a->HasAssemblyMounted(b);
}

// Questions about one of this assembly's mount joints, named or by handle.
const Joint* OwnJoint(const Assembly& a, const std::string& name)
{
    // The two OwnJoint overloads let the templates below take either a name or a handle as K;
    // overload resolution picks the right one. Both report a joint they can't accept as null.
    return a.GetJointByName(name);
}
const Joint* OwnJoint(const Assembly& a, const JointWrap& joint)
{
    const Joint* j = Get(joint);
    // A handle may resolve to a joint of some other assembly. Owns turns that into null, so the
    // questions below answer nil or false for it.
    return Owns(a, j) ? j : nullptr;
}
template <typename K>
object AssemblyMountedToJoint(const AssemblyWrap& h, const K& key, lua_State* state)
{
    const Assembly* a = Get(h);
    const Joint* j = a ? OwnJoint(*a, key) : nullptr;
    // MountedToMO has to come first, as it guarantees that mMOB can be read. The mounted assembly
    // is the one mMOB is linked to; a world mount, or an MO linked to no assembly, gives nil.
    const Assembly* mounted = j && MountedToMO(*j) ? j->mMOB->mAssemblyLinked : nullptr;
    return mounted ? object(state, HandleOfAssembly(mounted)) : object();
}
template <typename K>
object MOMountedToJoint(const AssemblyWrap& h, const K& key, lua_State* state)
{
    const Assembly* a = Get(h);
    const Joint* j = a ? OwnJoint(*a, key) : nullptr;
    // Stops at the MO itself, so it gives a handle even where AssemblyMountedToJoint gives nil
    // because the MO has no linked assembly.
    return j && MountedToMO(*j) ? WrapMO(state, j->mMOB) : object();
}
template <typename K>
bool MountJointIsMounted(const AssemblyWrap& h, const K& key)
{
    const Assembly* a = Get(h);
    const Joint* j = a ? OwnJoint(*a, key) : nullptr;
    // The assembly decides here, while the two questions that follow use the local predicates on
    // the joint's fields.
    return j && a->GetMountJointIsMounted(j);
}
template <typename K>
bool MountJointIsMountedToMO(const AssemblyWrap& h, const K& key)
{
    const Assembly* a = Get(h);
    const Joint* j = a ? OwnJoint(*a, key) : nullptr;
    return j && MountedToMO(*j);
}
template <typename K>
bool MountJointIsMountedToWorld(const AssemblyWrap& h, const K& key)
{
    const Assembly* a = Get(h);
    const Joint* j = a ? OwnJoint(*a, key) : nullptr;
    return j && MountedToWorld(*j);
}

// Controllers that assembled it: handles, or their ids; deleted ones are left out.
object AssembledBy(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    if (!a || !a->mScene)
        return object();
    object table = luabind::newtable(state);
    int32_t n = 0;
    // The counter moves when a controller is found, not with i, so the Lua array has no holes.
    // Builders 4, 7 and 9 with 7 no longer found give entry 1 for 4 and entry 2 for 9.
    for (int32_t i = 0; i < a->mBuilders.count; ++i)
        if (const Controller* builder = a->mScene->Players().GetControllerByID(a->mBuilders.data[i]))
            table[++n] = HandleOfController(builder);
    return table;
}
object AssembledByIds(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    if (!a || !a->mScene)
        return object();
    object table = luabind::newtable(state);
    // Copies each stored id without looking up its controller, so ids of controllers that are gone
    // stay in and this table can be longer than that of AssembledBy. The + 1 puts the first id at
    // Lua index 1.
    for (int32_t i = 0; i < a->mBuilders.count; ++i)
        table[i + 1] = a->mBuilders.data[i];
    return table;
}
bool WasAssembledBy(const AssemblyWrap& h, int32_t controllerId)
{
    const Assembly* a = Get(h);
    // Compares ids alone, so it needs neither a scene nor a living controller.
    return a && Holds(a->mBuilders, controllerId);
}

// Tags and mirroring.
std::string AT(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a ? a->mBlueprint.GetAT() : std::string();
}
bool HasTags(const AssemblyWrap& h, const std::string& first, const std::string& second)
{
    const Assembly* a = Get(h);
    return a && a->mBlueprint.HasTags(first, second);
}
void InstantMirror(const AssemblyWrap& h, const VectorF& axisPoint, float value)
{
    // With nothing to return, a handle that doesn't resolve makes the call do nothing and gives
    // the script no sign of it. The two helpers below behave the same.
    if (Assembly* a = Get(h))
        a->InstantMirror(axisPoint, value);
}
void RecomputeJointDef(const AssemblyWrap& h)
{
    if (Assembly* a = Get(h))
        a->RecomputeSelectedJointDefToRelative();
}
void AdjustJointPosB(const AssemblyWrap& h)
{
    if (Assembly* a = Get(h))
        a->AutoAdjustJointPosB();
}

}  // namespace


void AddAssemblyPartMethods(luabind::class_<AssemblyWrap>& assembly)
{
    // The first entry makes == in Lua use the comparison of AssemblyWrap. A repeated name is an
    // overload that luabind resolves by argument count and type, such as a string or a JointWrap
    // for GetMountJointIsMounted. The lua_State parameter of the bound functions is filled in by
    // luabind and isn't an argument of the script. Note that the MO lookup splits its name and
    // handle forms into GetMOMountedToJointByName and GetMOMountedToJoint instead of overloading
    // one name.
    assembly.def(luabind::const_self == luabind::const_self)
        .def("GetAT", &AT)
        .def("HasTags", &HasTags)
        .def("GetWasAssembledByController", &WasAssembledBy)
        .def("GetControllersThatAssembledThis", &AssembledBy)
        .def("GetControllerIDsThatAssembledThis", &AssembledByIds)
        .def("GetMOByName", &MOByName)
        .def("GetMO", &MOAt)
        .def("GetMOSelected", &SelectedMO)
        .def("GetMasterMO", &MasterMO)
        .def("GetJointByName", &JointByName)
        .def("GetAnyJointByName", &AnyJointByName)
        .def("GetJoint", &JointAt)
        .def("GetJointSelected", &SelectedJoint)
        .def("InstantMirror", &InstantMirror)
        .def("LinkMO", &LinkMO)
        .def("LinkMOByJointNames", &LinkMOByJointNames)
        .def("UnlinkMOsAtJoint", &UnlinkMOsAtJoint)
        .def("MountMO", &MountMO)
        .def("MountMOByJointNames", &MountMOByJointNames)
        .def("MountMOByJointNames", &MountMOByJointName)
        .def("MountToWorld", &MountToWorld)
        .def("MountToJoint", &MountToJoint)
        .def("UnmountAtJoint", &UnmountAtJoint)
        .def("HasAssemblyMounted", &HasAssemblyMounted)
        .def("GetNearestAndFreeMountJoint", &NearestFreeMountJoint)
        .def("GetNearestMountableJoint", &NearestMountableJoint)
        .def("GetFirstFreeMountJoint", &FirstFreeMountJoint)
        .def("GetFirstMountableJoint", &FirstFreeMountJoint)
        .def("GetMountedToJoint", &MountedToJoint)
        .def("GetAssemblyMountedToJoint", &AssemblyMountedToJoint<std::string>)
        .def("GetAssemblyMountedToJoint", &AssemblyMountedToJoint<JointWrap>)
        .def("GetMOMountedToJointByName", &MOMountedToJoint<std::string>)
        .def("GetMOMountedToJoint", &MOMountedToJoint<JointWrap>)
        .def("GetMountJointIsMounted", &MountJointIsMounted<std::string>)
        .def("GetMountJointIsMounted", &MountJointIsMounted<JointWrap>)
        .def("GetMountJointIsMountedToMO", &MountJointIsMountedToMO<std::string>)
        .def("GetMountJointIsMountedToMO", &MountJointIsMountedToMO<JointWrap>)
        .def("GetMountJointIsMountedToWorld", &MountJointIsMountedToWorld<std::string>)
        .def("GetMountJointIsMountedToWorld", &MountJointIsMountedToWorld<JointWrap>)
        .def("GetMountJoints", &MountJoints<0>)
        .def("GetMountJointsMounted", &MountJoints<1>)
        .def("GetMountableJoints", &MountJoints<2>)
        .def("GetJoints", &Joints)
        .def("GetPSs", &PSs)
        .def("GetCollidedPSs", &CollidedPSs)
        .def("GetFrozenJoints", &FrozenJoints)
        .def("RecomputeSelectedJointDefToRelative", &RecomputeJointDef)
        .def("AutoAdjustJointPosB", &AdjustJointPosB);
}

}  // namespace SLV
