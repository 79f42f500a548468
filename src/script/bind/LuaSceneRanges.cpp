// The scene's Lua methods on objects near a point (nearest first), whole
// object lists, constructs and fly-out links. Tables are built in the
// calling state with keys 1..n and no gaps; without a current scene the
// results are nil. A centre or range that is not finite looks nothing up:
// the table is empty and the error ring names the call.
#include <cmath>
#include <string>

#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "foundation/SLVLogger.h"
#include "gameplay/Controller.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneGrouping.h"
#include "gameplay/SceneQueries.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/bind/ConstructWrap.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/LightRef.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "script/handles/Handles.h"
#include "world/Light.h"

namespace SLV {

namespace {

// These overloads let RangeTable work on lists of different types: the static type of the pointer
// picks the handle at compile time. A list of another element type needs its own overload here
// first. Callers in this file pass no null, as RangeTable and ConstructByID test before they call.
luabind::object AssemblyHandleOf(lua_State* state, const Assembly* a) { return luabind::object(state, HandleOfAssembly(a)); }
luabind::object AssemblyHandleOf(lua_State* state, const MO* mo) { return luabind::object(state, HandleOfMO(mo)); }
luabind::object AssemblyHandleOf(lua_State* state, const Joint* j) { return luabind::object(state, HandleOfJoint(j)); }
luabind::object AssemblyHandleOf(lua_State* state, const PS* ps) { return luabind::object(state, HandleOfPS(ps)); }
luabind::object AssemblyHandleOf(lua_State* state, const Controller* c) { return luabind::object(state, HandleOfController(c)); }
luabind::object AssemblyHandleOf(lua_State* state, const Construct* c) { return luabind::object(state, HandleOfConstruct(c)); }
// Lights go out as a LightRef and not through a HandleOf function, and this overload takes a
// pointer to non-const.
luabind::object AssemblyHandleOf(lua_State* state, Light* l) { return luabind::object(state, LightRef(l)); }

// For lists that a range-based for can walk and whose elements are pointers. Null entries are
// skipped without using up a key.
template <typename List>
luabind::object RangeTable(lua_State* state, const List& list)
{
    luabind::object table = luabind::newtable(state);
    int32_t n = 0;
    for (auto* item : list)
        if (item)
            table[++n] = AssemblyHandleOf(state, item);
    return table;
}
// The more specialised overload, chosen for a BasicArray, which is walked here by its count and
// data.
template <typename T>
luabind::object RangeTable(lua_State* state, const BasicArray<T*>& list)
{
    luabind::object table = luabind::newtable(state);
    // The key is counted apart from the index so that nulls leave no gap: for A, null, B the index
    // runs from 0 to 2, while A gets key 1 and B key 2.
    int32_t n = 0;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i])
            table[++n] = AssemblyHandleOf(state, list.data[i]);
    return table;
}

// Whether the query may run; a centre or range that is not finite is refused.
bool QueryIsFinite(const VectorF& centre, float range, const char* method)
{
    // NaN and infinity both fail, so an infinite range can't be used to mean the whole scene.
    if (std::isfinite(centre.mX) && std::isfinite(centre.mY) && std::isfinite(range))
        return true;
    // The method argument must be the name the script called, as it goes into the text:
    // "scene:GetMOsInRange: a centre or range ...".
    SLVLogger::Error(std::string("scene:") + method + ": a centre or range that is not finite; nothing was looked up");
    return false;
}

luabind::object TaggedAssembliesInRange(const VectorF& centre, float range, const std::string& tag, const char* method,
                                lua_State* state)
{
    SceneQueries* queries = CurrentOwner<SceneQueries>();
    // The scene is tested before the numbers, so a call without one returns nil and logs nothing,
    // even with a bad centre.
    if (!queries)
        return luabind::object();
    BasicArray<Assembly*> found;
    // A refused query leaves found empty and still falls through to RangeTable. The script can so
    // tell a refusal (empty table) from no scene (nil).
    if (QueryIsFinite(centre, range, method))
        queries->GetAssembliesInRange(centre, range, tag, found);
    return RangeTable(state, found);
}
luabind::object AssembliesInRange(W, const VectorF& centre, float range, lua_State* state)
{
    // Each caller of the shared helper passes its own Lua name, so that the error entry points to
    // the right call.
    return TaggedAssembliesInRange(centre, range, std::string(), "GetAssembliesInRange", state);
}
luabind::object AssembliesInRangeByTag(W, const VectorF& centre, float range, const std::string& tag,
                                       lua_State* state)
{
    return TaggedAssembliesInRange(centre, range, tag, "GetAssembliesInRangeByTag", state);
}
template <bool Explosive>
luabind::object MOsInRange(W, const VectorF& centre, float range, lua_State* state)
{
    SceneQueries* queries = CurrentOwner<SceneQueries>();
    if (!queries)
        return luabind::object();
    BasicArray<MO*> found;
    // The flag that picks the query also picks the name for the error text, so the two can't drift
    // apart.
    if (QueryIsFinite(centre, range, Explosive ? "GetExplosiveMOsInRange" : "GetMOsInRange"))
    {
        if (Explosive)
            queries->GetExplosiveMOsInRange(centre, range, found);
        else
            queries->GetMOsInRange(centre, range, found);
    }
    return RangeTable(state, found);
}
luabind::object JointsInRange(W, const VectorF& centre, float range, lua_State* state)
{
    SceneQueries* queries = CurrentOwner<SceneQueries>();
    if (!queries)
        return luabind::object();
    BasicArray<Joint*> found;
    if (QueryIsFinite(centre, range, "GetJointsInRange"))
        queries->GetJointsInRange(centre, range, found);
    // The order of the table is the order in which the query filled found; nothing is sorted here.
    return RangeTable(state, found);
}
luabind::object ConstructsInRange(W, const VectorF& centre, float range, lua_State* state)
{
    SceneConstructs* constructs = CurrentOwner<SceneConstructs>();
    if (!constructs)
        return luabind::object();
    BasicArray<Construct*> found;
    if (QueryIsFinite(centre, range, "GetConstructsInRange"))
    {
        BasicArray<Construct*> objects;
        BasicArray<float> distances;
        // This query gives the constructs and their distances in two separate arrays.
        // HandOutSorted uses both to fill found, and RangeTable keeps that order, so the sort must
        // come before the table is built.
        constructs->GetConstructsInRange(centre, range, objects, distances);
        SceneQueries::HandOutSorted(objects, distances, found);
    }
    return RangeTable(state, found);
}

// List is a pointer to a getter of SceneQueries, given as a template argument so that each getter
// gets its own plain function to register. The type of the getter's result then picks the
// RangeTable and handle overloads.
template <auto List>
luabind::object WholeList(W, lua_State* state)
{
    SceneQueries* queries = CurrentOwner<SceneQueries>();
    return queries ? RangeTable(state, (queries->*List)()) : luabind::object();
}
luabind::object Constructs(W, lua_State* state)
{
    SceneConstructs* constructs = CurrentOwner<SceneConstructs>();
    if (!constructs)
        return luabind::object();
    const ConstructList& list = constructs->List();
    BasicArray<Construct*> all;
    // Only the pointers are copied, into an array type that RangeTable accepts. The constructs
    // themselves stay where they are.
    for (int32_t i = 0; i < list.count; ++i)
        all.Add(list.data[i]);
    return RangeTable(state, all);
}

luabind::object ConstructByID(W, int32_t id, lua_State* state)
{
    SceneConstructs* constructs = CurrentOwner<SceneConstructs>();
    if (!constructs)
        return luabind::object();
    const BasicArray<Construct*>& ids = constructs->mConstructIds;
    // The ID is an index into mConstructIds and is checked before the read. With a count of 4, IDs
    // 0 to 3 are read, and -1 or 4 gives nil, as does an empty slot. It is not the key of the
    // GetConstructs table, which starts at 1 and skips nulls.
    Construct* c = id >= 0 && id < ids.count ? ids.data[id] : nullptr;
    return c ? AssemblyHandleOf(state, c) : luabind::object();
}
void Interrupt(W, const ConstructWrap* construct, bool withOtherPSs)
{
    Construct* c = Arg(construct);
    SceneConstructs* constructs = CurrentOwner<SceneConstructs>();
    // InterruptConstruct works on an index, so the construct is first looked up in the same
    // SceneConstructs. A nil construct or a missing scene makes the call do nothing.
    if (constructs && c)
        constructs->InterruptConstruct(constructs->GetConstructIndex(c), withOtherPSs);
}
// The form without the flag, which counts as false.
void Interrupt1(W w, const ConstructWrap* construct) { Interrupt(w, construct, false); }

void FlyOutAll(W, const AssemblyWrap* assembly, bool withMounted)
{
    Assembly* a = Arg(assembly);
    SceneGrouping* grouping = CurrentOwner<SceneGrouping>();
    // Needs both the scene part and a live assembly; otherwise nothing happens and the script is
    // not told.
    if (grouping && a)
        grouping->SetFlyOutAllNotJointedToWorld(a, withMounted);
}

}  // namespace

void RegisterSceneRanges(SceneClass& c)
{
    // The range functions repeat these names for their error text, so a renamed method must be
    // changed in both places. InterruptConstruct is registered twice and told apart by its
    // optional flag.
    c.def("GetAssembliesInRange", &AssembliesInRange)
        .def("GetAssembliesInRangeByTag", &AssembliesInRangeByTag)
        .def("GetMOsInRange", &MOsInRange<false>)
        .def("GetExplosiveMOsInRange", &MOsInRange<true>)
        .def("GetJointsInRange", &JointsInRange)
        .def("GetConstructsInRange", &ConstructsInRange)
        .def("GetAssemblies", &WholeList<&SceneQueries::GetAssemblies>)
        .def("GetMOs", &WholeList<&SceneQueries::GetMOs>)
        .def("GetPSs", &WholeList<&SceneQueries::GetPSs>)
        .def("GetJoints", &WholeList<&SceneQueries::GetJoints>)
        .def("GetLights", &WholeList<&SceneQueries::GetLights>)
        .def("GetConstructs", &Constructs)
        .def("GetControllers", &WholeList<&SceneQueries::GetControllers>)
        .def("GetConstructByID", &ConstructByID)
        .def("InterruptConstruct", &Interrupt1)
        .def("InterruptConstruct", &Interrupt)
        .def("SetFlyOutAllAssembliesNotJointedToWorld", &FlyOutAll);
}

}  // namespace SLV
