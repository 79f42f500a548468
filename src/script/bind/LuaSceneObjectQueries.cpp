// The scene's Lua methods on objects by id and index, assemblies near each
// other and mounted on each other, and explosion waves. Handle arguments go
// through their checked lookups (nil and a dead handle count as no object);
// new handles come back as nil for no object.
#include <cmath>
#include <string>

#include "assembly/Assembly.h"
#include "foundation/SLVLogger.h"
#include "gameplay/SceneGrouping.h"
#include "gameplay/SceneQueries.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/LightRef.h"
#include "script/bind/LuaHandles.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "script/handles/Handles.h"
#include "world/Camera.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/ScenePhysics.h"

namespace SLV {

namespace {

// Turns a plain pointer into the handle type scripts hold, chosen at compile time from T. The last
// branch takes every type not named above it as a light, so a new object type needs its own branch
// before it. Null ends early as an empty object, which saves the callers their own null test.
template <typename T>
luabind::object ObjectHandleOrNil(lua_State* state, T* object)
{
    if (!object)
        return luabind::object();
    if constexpr (std::is_same_v<T, MO>)
        return luabind::object(state, HandleOfMO(object));
    else if constexpr (std::is_same_v<T, Joint>)
        return luabind::object(state, HandleOfJoint(object));
    else if constexpr (std::is_same_v<T, PS>)
        return luabind::object(state, HandleOfPS(object));
    else if constexpr (std::is_same_v<T, Assembly>)
        return luabind::object(state, HandleOfAssembly(object));
    else
        return luabind::object(state, LightRef(object));
}

// The slot of an id table; null outside it.
template <typename T>
T* AtID(const BasicArray<T*>& table, int32_t id)
{
    // The sign is tested before the slot is read: with a count of 3, ids 0 to 2 reach the table,
    // while -1 and 3 give null. A slot inside the range may itself hold null, and the caller then
    // answers nil in the same way.
    return id >= 0 && id < table.count ? table.data[id] : nullptr;
}

luabind::object MOByID(W, int32_t id, lua_State* state)
{
    SceneCore* core = CurrentCore();
    // The null arm takes its type from AtID's result, so T is still deduced as MO when there is no
    // scene. The three lookups below rely on the same deduction.
    return ObjectHandleOrNil(state, core ? AtID(ListsOf(core)->mMOs.mIDTable, id) : nullptr);
}
luabind::object PSByID(W, int32_t id, lua_State* state)
{
    SceneCore* core = CurrentCore();
    return ObjectHandleOrNil(state, core ? AtID(ListsOf(core)->mPSs.mPSTable, id) : nullptr);
}
luabind::object JointByID(W, int32_t id, lua_State* state)
{
    SceneCore* core = CurrentCore();
    return ObjectHandleOrNil(state, core ? AtID(ListsOf(core)->mJoints.mIDTable, id) : nullptr);
}
luabind::object LightByID(W, int32_t id, lua_State* state)
{
    SceneCore* core = CurrentCore();
    return ObjectHandleOrNil(state, core ? AtID(ListsOf(core)->mLights.mIds, id) : nullptr);
}
luabind::object AssemblyAt(W, int32_t index, lua_State* state)
{
    SceneCore* core = CurrentCore();
    const AssemblyList* list = core ? &ListsOf(core)->mAssemblies : nullptr;
    // This is a position in the assembly list, not an id: valid values run from 0 to
    // AssembliesCount() - 1, and anything else gives nil.
    return ObjectHandleOrNil(state, list && index >= 0 && index < list->count ? list->data[index] : nullptr);
}
int32_t AssembliesCount(W)
{
    SceneCore* core = CurrentCore();
    return core ? ListsOf(core)->mAssemblies.count : 0;
}

// Selecting from the scene's list also leaves the blueprint's own MO editing. A refused index
// changes neither the selection nor that mode, so -1 can't be used to deselect.
bool SelectMOByIndex(W, int32_t index)
{
    SceneCore* core = CurrentCore();
    if (!core || index < 0 || index >= ListsOf(core)->mMOs.count)
        return false;
    ListsOf(core)->mMOs.selected = index;
    EditModeOf(core)->mBlueprintEditMOsOn = false;
    return true;
}
int32_t SelectedMOIndex(W)
{
    SceneCore* core = CurrentCore();
    // Without a scene the answer is 0, which is also the index of the first object.
    return core ? ListsOf(core)->mMOs.selected : 0;
}
void FocusMO(W)
{
    SceneCore* core = CurrentCore();
    // The selected index is not sure to name an entry: it may be negative, or at or past the
    // count, so both ends are tested before the list is read.
    if (!core || ListsOf(core)->mMOs.selected < 0 || ListsOf(core)->mMOs.selected >= ListsOf(core)->mMOs.count)
        return;
    // Only the edit camera's target is written, with the position the object has now; later
    // movement of the object does not update it. The cameras are used without a test of their own
    // and rest on the core found above.
    if (MO* mo = ListsOf(core)->mMOs.data[ListsOf(core)->mMOs.selected])
        CurrentOwner<SceneCameras>()->mEditCamera.mPositionTarget = mo->mPosition;
}

luabind::object MOAtWorldPoint(W, const VectorF& point, const AssemblyWrap* assembly, bool skipJoined,
                               bool skipNonColliding, lua_State* state)
{
    // The assembly is optional here: a null one is passed on to the search, unlike in the two
    // nearest-assembly queries below, which answer nil without it.
    Assembly* a = Arg(assembly);
    SceneGrouping* grouping = CurrentOwner<SceneGrouping>();
    // A NaN or infinite coordinate is refused before the search and answers nil, the same as a
    // point with no object.
    if (!grouping || !std::isfinite(point.mX) || !std::isfinite(point.mY))
        return luabind::object();
    return ObjectHandleOrNil(state, grouping->GetMOAtWorldPoint(point, a, skipJoined, skipNonColliding));
}
luabind::object NearestByAT(W, const AssemblyWrap* from, const std::string& tag, float range, lua_State* state)
{
    Assembly* a = Arg(from);
    SceneGrouping* grouping = CurrentOwner<SceneGrouping>();
    return ObjectHandleOrNil(state, grouping && a ? grouping->GetNearestAssemblyByAT(a, tag, range) : nullptr);
}
luabind::object NearestWithFreeMountByAT(W, const AssemblyWrap* from, const std::string& tag, float range,
                                         lua_State* state)
{
    Assembly* a = Arg(from);
    SceneGrouping* grouping = CurrentOwner<SceneGrouping>();
    return ObjectHandleOrNil(
        state, grouping && a ? grouping->GetNearestAssemblyWithFreeMountJointByAT(a, tag, range) : nullptr);
}
bool MountedInvoluntary(W, const AssemblyWrap* a, const AssemblyWrap* b)
{
    Assembly* first = Arg(a);
    Assembly* second = Arg(b);
    SceneGrouping* grouping = CurrentOwner<SceneGrouping>();
    // Both handles must resolve before the question is asked, so false also covers a nil or dead
    // handle and a missing scene.
    return grouping && first && second && grouping->GetAssembliesMountedInvoluntary(first, second);
}
bool MountedVoluntary(W, const AssemblyWrap* a, const AssemblyWrap* b)
{
    Assembly* first = Arg(a);
    Assembly* second = Arg(b);
    SceneGrouping* grouping = CurrentOwner<SceneGrouping>();
    return grouping && first && second && grouping->GetAssembliesMountedVoluntary(first, second);
}
luabind::object AddMountJoint(W, const std::string& name, const MOWrap* carrier, const VectorF& anchor,
                              const MOWrap* mounted, const VectorF& mountPoint, bool stampFrame, lua_State* state)
{
    MO* first = Arg(carrier);
    MO* second = Arg(mounted);
    SceneGrouping* grouping = CurrentOwner<SceneGrouping>();
    // Either object may be null here and is passed on as it is. If no joint comes back, the script
    // gets nil.
    return ObjectHandleOrNil(
        state, grouping ? grouping->AddMountJoint(name, first, anchor, second, mountPoint, stampFrame) : nullptr);
}

luabind::object ToolsForArrowTip(W, float range, lua_State* state)
{
    SceneGrouping* grouping = CurrentOwner<SceneGrouping>();
    if (!grouping)
        return luabind::object();
    // The search returns nothing here; its result is read from the work list held by SceneQueries.
    // The table must therefore be built straight after it, before another query can reuse that
    // list. Without a scene the script gets nil, not an empty table.
    grouping->GetAllToolsForArrowTip(range);
    PushAssemblyTable(state, CurrentOwner<SceneQueries>()->mQueryWork.mAssemblies);
    return TakeTable(state);
}
luabind::object JointsForArrowTip(W, float range, lua_State* state)
{
    SceneGrouping* grouping = CurrentOwner<SceneGrouping>();
    if (!grouping)
        return luabind::object();
    // Same order as for the tools: search first, then copy the shared joint list into a Lua table
    // at once.
    grouping->GetAllJointsForArrowTip(range);
    PushJointTable(state, CurrentOwner<SceneQueries>()->mQueryWork.mJoints);
    return TakeTable(state);
}

// A wave of numbers that are not finite would spread NaN into every body it
// reaches: it is refused with one entry in the error ring.
void Wave(const VectorF& p, float radius, float power, float breakRadius, float breakPower, float delay)
{
    // The scene is looked up before the numbers are checked, so a call without one writes no error
    // entry.
    ScenePhysics* physics = CurrentOwner<ScenePhysics>();
    if (!physics)
        return;
    // All seven numbers are checked, including those the shorter forms fill in. The return at the
    // first bad one is what keeps it to a single log entry however many are bad. Negative values
    // pass this test.
    for (float v : {p.mX, p.mY, radius, power, breakRadius, breakPower, delay})
        if (!std::isfinite(v))
        {
            SLVLogger::Error("scene:MakeExplosionWave: a number that is not finite; no wave was added");
            return;
        }
    physics->MakeExplosionWave(p, radius, power, breakRadius, breakPower, delay);
}
// The digit counts the script's arguments, with the point as one. This form fills in a tiny break
// radius of 1e-5, no break power and no delay.
void Wave3(W, const VectorF& p, float radius, float power) { Wave(p, radius, power, 1e-5f, 0.0f, 0.0f); }
void Wave5(W, const VectorF& p, float radius, float power, float breakRadius, float breakPower)
{
    Wave(p, radius, power, breakRadius, breakPower, 0.0f);
}
void Wave6(W, const VectorF& p, float radius, float power, float breakRadius, float breakPower, float delay)
{
    Wave(p, radius, power, breakRadius, breakPower, delay);
}

}  // namespace

// The three waves share one Lua name and luabind picks by the arguments: MakeExplosionWave(p, 5,
// 10) reaches Wave3, two more numbers reach Wave5, and a delay after those reaches Wave6. No form
// takes four arguments. A lua_State* parameter is filled in by luabind and is not an argument the
// script passes.
void RegisterSceneObjectQueries(SceneClass& c)
{
    c.def("GetMOByID", &MOByID)
        .def("GetPSByID", &PSByID)
        .def("GetJointByID", &JointByID)
        .def("GetLightByID", &LightByID)
        .def("SelectMOByIndex", &SelectMOByIndex)
        .def("GetSelectedMOIndex", &SelectedMOIndex)
        .def("EditCamFocusMO", &FocusMO)
        .def("GetMOAtWorldPoint", &MOAtWorldPoint)
        .def("GetAssembly", &AssemblyAt)
        .def("GetAssembliesCount", &AssembliesCount)
        .def("GetNearestAssemblyByAT", &NearestByAT)
        .def("GetNearestAssemblyWithFreeMountJointByAT", &NearestWithFreeMountByAT)
        .def("GetAssembliesMountedInvoluntary", &MountedInvoluntary)
        .def("GetAssembliesMountedVoluntary", &MountedVoluntary)
        .def("AddMountJoint", &AddMountJoint)
        .def("GetAllToolsForArrowTip", &ToolsForArrowTip)
        .def("GetAllJointsForArrowTip", &JointsForArrowTip)
        .def("MakeExplosionWave", &Wave3)
        .def("MakeExplosionWave", &Wave5)
        .def("MakeExplosionWave", &Wave6);
}

}  // namespace SLV
