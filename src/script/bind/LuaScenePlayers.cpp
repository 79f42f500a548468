// The scene's Lua methods on its players: the controllers, the game
// controllers attached to them and the blueprints given to them. A nil or
// dead handle argument counts as no object (a dead one after its message).
#include <string>

#include "assembly/Assembly.h"
#include "game/GameInput.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/SceneServices.h"
#include "script/bind/ConstructWrap.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "script/handles/Handles.h"
#include "world/SceneRuntime.h"

namespace SLV {

namespace {

using luabind::object;

// Lets callers pass a lookup's result straight on without testing it: a null controller becomes a
// default-constructed object, which the script sees as nil, and a found one goes out as a handle
// and not as a raw pointer.
object ControllerObject(lua_State* state, const Controller* controller)
{
    return controller ? object(state, HandleOfController(controller)) : object();
}
// Controllers.
void PutKelvanInsideVehicle(W)
{
    // CurrentOwner gives null when there is no current scene, so each method here tests it before
    // use. A method with nothing to return then does nothing.
    if (SceneServices* services = CurrentOwner<SceneServices>())
        services->PutKelvanInsideVehicle();
}
object SelectedController(W, lua_State* state)
{
    SceneCore* core = CurrentCore();
    if (!core)
        return object();
    const ControllerList& list = *RuntimeOf(core)->mControllers;
    const int32_t i = list.mControllers.selected;
    // The selected index is checked against both ends before At reads the list. With two
    // controllers, 0 and 1 give a handle, while -1 or 2 gives nil.
    return i >= 0 && i < list.Count() ? ControllerObject(state, list.At(i)) : object();
}
object SelectedControllerAssembly(W, lua_State* state)
{
    ScenePlayers* p = CurrentOwner<ScenePlayers>();
    return p ? AssemblyObject(state, p->GetSelectedControllerAssembly()) : object();
}
object HumanControllerOnThisComputer(W, lua_State* state)
{
    ScenePlayers* p = CurrentOwner<ScenePlayers>();
    return p ? ControllerObject(state, p->GetFirstLocalHumanController()) : object();
}
bool DeleteController(W, const ControllerWrap* controller)
{
    // Arg comes before the scene lookup, so a dead handle gets its message even when there is no
    // scene. The result is false without a scene or a controller, else whatever ScenePlayers
    // answers.
    Controller* c = Arg(controller);
    ScenePlayers* p = CurrentOwner<ScenePlayers>();
    return p && c && p->DeleteController(c);
}
// The fourth argument is taken and not used.
object AddController(W, const AssemblyWrap* assembly, bool human, bool thisComputer, int, lua_State* state)
{
    // The assembly is not tested here: a nil one goes on to ScenePlayers::AddController as a null
    // pointer. Only a missing scene stops the call early.
    Assembly* a = Arg(assembly);
    ScenePlayers* p = CurrentOwner<ScenePlayers>();
    return p ? ControllerObject(state, p->AddController(a, human, thisComputer)) : object();
}
int32_t ControllersCount(W)
{
    SceneCore* core = CurrentCore();
    // Zero without a scene, so a script that loops over the indices of GetController does no
    // steps.
    return core ? RuntimeOf(core)->mControllers->Count() : 0;
}
object ControllerAt(W, int32_t index, lua_State* state)
{
    SceneCore* core = CurrentCore();
    // The index counts from 0, unlike the keys of the tables returned below, which start at 1.
    // With three controllers 0 to 2 are valid and 3 gives nil. The core must be tested first,
    // because the count is read through it.
    if (!core || index < 0 || index >= RuntimeOf(core)->mControllers->Count())
        return object();
    return ControllerObject(state, RuntimeOf(core)->mControllers->At(index));
}
object ControllerByID(W, int32_t id, lua_State* state)
{
    ScenePlayers* p = CurrentOwner<ScenePlayers>();
    // Looks up by the controller's ID and not by its place in the list, so an argument for
    // GetController can't be swapped for one here.
    return p ? ControllerObject(state, p->GetControllerByID(id)) : object();
}
bool AnyControllersWereAdded(W)
{
    ScenePlayers* p = CurrentOwner<ScenePlayers>();
    // Tests the same array that AddedControllers copies, so true here means that table will have
    // at least one entry.
    return p && p->GetAddedControllers().count > 0;
}
object AddedControllers(W, lua_State* state)
{
    // The table is made before the scene is looked up, so the script gets an empty table and not
    // nil when there is no scene, and can loop over the result without a test.
    object table = luabind::newtable(state);
    if (ScenePlayers* p = CurrentOwner<ScenePlayers>())
    {
        // A reference to the array held by ScenePlayers. Its numbers are copied into the table, so
        // a script that changes the table leaves the array alone.
        const BasicArray<int32_t>& ids = p->GetAddedControllers();
        for (int32_t i = 0; i < ids.count; ++i)
            table[i + 1] = ids.data[i];
    }
    return table;
}
bool AllHumanControllersAreDead(W)
{
    ScenePlayers* p = CurrentOwner<ScenePlayers>();
    // Only the count of living ones is looked at, so a count of 0 gives true whatever the reason
    // for it. Without a scene the answer is false.
    return p && p->GetAliveHumanControllersCount() < 1;
}
object HumanControllers(W, lua_State* state)
{
    object table = luabind::newtable(state);
    if (ScenePlayers* p = CurrentOwner<ScenePlayers>())
    {
        BasicArray<Controller*> found;
        p->GetHumanControllers(found);
        // The array counts from 0 and Lua tables from 1, so found.data[0] goes to key 1. Each
        // pointer is turned into a handle on the way.
        for (int32_t i = 0; i < found.count; ++i)
            table[i + 1] = HandleOfController(found.data[i]);
    }
    return table;
}
object AssemblyToRespawn(W, const ControllerWrap* controller, lua_State* state)
{
    Controller* c = Arg(controller);
    ScenePlayers* p = CurrentOwner<ScenePlayers>();
    // Both the scene and the controller are needed before the lookup; if either is missing the
    // script gets nil.
    return p && c ? AssemblyObject(state, p->GetAssemblyToRespawn(c)) : object();
}
bool RespawnController(W, const ControllerWrap* controller)
{
    Controller* c = Arg(controller);
    ScenePlayers* p = CurrentOwner<ScenePlayers>();
    return p && c && p->RespawnController(c);
}
// The assembly is taken and not used: the respawn picks its own.
bool RespawnControllerAt(W w, const ControllerWrap* controller, const AssemblyWrap*)
{
    // Forwards to the one-argument form, so both Lua overloads give the same result, false for a
    // nil controller included.
    return RespawnController(w, controller);
}
// Shared by both GetAssembliesByTag overloads. The alive argument has three values, -1, 0 and 1,
// and goes to the query unchanged.
object TaggedAssemblies(const std::string& tag, int32_t alive, lua_State* state)
{
    object table = luabind::newtable(state);
    if (ScenePlayers* p = CurrentOwner<ScenePlayers>())
    {
        BasicArray<Assembly*> found;
        p->GetAssembliesByTag(tag, alive, found);
        for (int32_t i = 0; i < found.count; ++i)
            table[i + 1] = HandleOfAssembly(found.data[i]);
    }
    return table;
}
object AllAssembliesByTag(W, const std::string& tag, lua_State* state)
{
    // -1 differs from both values AssembliesByTagAlive can pass, so the query can tell a call made
    // without an alive argument.
    return TaggedAssemblies(tag, -1, state);
}
object AssembliesByTagAlive(W, const std::string& tag, bool alive, lua_State* state)
{
    return TaggedAssemblies(tag, alive ? 1 : 0, state);
}

// Game controllers.
object GameControllers(W, lua_State* state)
{
    object table = luabind::newtable(state);
    BasicArray<int32_t> ids;
    if (ScenePlayers* p = CurrentOwner<ScenePlayers>())
        p->GetGameControllers(gGameInput, ids);
    // With no scene ids stays empty, this loop adds nothing and the script gets an empty table.
    for (int32_t i = 0; i < ids.count; ++i)
        table[i + 1] = ids.data[i];
    return table;
}
bool NoGameControllerAttachedYet(W)
{
    SceneCore* core = CurrentCore();
    if (!core)
        return false;
    const ControllerList& list = *RuntimeOf(core)->mControllers;
    // One controller with the keyboard and mouse flag or a game controller ID above 0 settles the
    // answer as false. An ID of 0 alone does not count. An empty list gives true, but a missing
    // scene gives false.
    for (int32_t i = 0; i < list.Count(); ++i)
        if (list.At(i)->mHasKeyboardMouse || list.At(i)->mGameControllerID > 0)
            return false;
    return true;
}
int32_t FreeGameControllerWithActiveInput(W)
{
    ScenePlayers* p = CurrentOwner<ScenePlayers>();
    // -1 stands for no scene, since 0 is a device number that GameControllerType accepts.
    return p ? p->GetFreeGameControllerWithActiveInput(gGameInput) : -1;
}
object ControllerWithGameControllerAttached(W, int32_t device, lua_State* state)
{
    ScenePlayers* p = CurrentOwner<ScenePlayers>();
    return p ? ControllerObject(state, p->GetControllerWithGameControllerAttached(device)) : object();
}
int32_t GameControllerType(W, int32_t device)
{
    // The type does not come from the scene, yet without one the answer is 0 for every device,
    // device 0 included.
    if (!Current())
        return 0;
    // Device 0 is answered before gGameInput is touched, so it gives 3 even while gGameInput is
    // null. Other devices then give 0.
    if (device == 0)
        return 3;
    return gGameInput ? gGameInput->GetControllerType(device) : 0;
}
bool AttachGameController(W, int32_t device, const ControllerWrap* controller)
{
    Controller* c = Arg(controller);
    ScenePlayers* p = CurrentOwner<ScenePlayers>();
    // The controller is not tested here: a nil one reaches ScenePlayers as a null pointer, and its
    // answer is returned.
    return p && p->AttachGameController(device, c, gGameInput);
}
void DetachGameController(W, const ControllerWrap* controller)
{
    Controller* c = Arg(controller);
    if (ScenePlayers* p = CurrentOwner<ScenePlayers>())
        p->DetachGameController(c);
}
bool GetAutoAttach(W)
{
    ScenePlayers* p = CurrentOwner<ScenePlayers>();
    return p && p->mAutoAttachGameControllers;
}
void SetAutoAttach(W, bool on)
{
    // Without a scene the value is dropped and not kept for a later one.
    if (ScenePlayers* p = CurrentOwner<ScenePlayers>())
        p->mAutoAttachGameControllers = on;
}

// Blueprints given to controllers: 0 added, 1 being scanned, 2 fully scanned.
template <int32_t Which>
object BPRecords(W, lua_State* state)
{
    Scene* s = Current();
    // Hands out a small wrapper of the scene and the list's number, not a table. Which is a
    // template argument so that each list has its own function to register.
    return s ? object(state, BPListWrap{s, Which}) : object();
}
void LoadAllBlueprintsToAllControllers(W)
{
    if (ScenePlayers* p = CurrentOwner<ScenePlayers>())
        p->LoadAllBlueprintsToAllControllers();
}
void LoadAllBlueprintsToController(W, const ControllerWrap* controller)
{
    Controller* c = Arg(controller);
    if (ScenePlayers* p = CurrentOwner<ScenePlayers>())
        p->LoadAllBlueprintsToController(c);
}

}  // namespace

void RegisterScenePlayers(SceneClass& c)
{
    // Where a name is registered twice, luabind picks the overload by the script's arguments:
    // RespawnController by its optional assembly, GetAssembliesByTag by its optional bool. The
    // lua_State parameter is filled in by luabind and takes no script argument.
    c.def("PutKelvanInsideVehicle", &PutKelvanInsideVehicle)
        .def("GetSelectedController", &SelectedController)
        .def("GetSelectedControllerAssembly", &SelectedControllerAssembly)
        .def("GetHumanControllerOnThisComputer", &HumanControllerOnThisComputer)
        .def("DeleteController", &DeleteController)
        .def("AddController", &AddController)
        .def("GetControllersCount", &ControllersCount)
        .def("GetController", &ControllerAt)
        .def("GetControllerByID", &ControllerByID)
        .def("GetAnyControllersWereAdded", &AnyControllersWereAdded)
        .def("GetAddedControllers", &AddedControllers)
        .def("GetAllHumanControllersAreDead", &AllHumanControllersAreDead)
        .def("GetHumanControllers", &HumanControllers)
        .def("GetAssemblyToRespawn", &AssemblyToRespawn)
        .def("RespawnController", &RespawnController)
        .def("RespawnController", &RespawnControllerAt)
        .def("GetAssembliesByTag", &AllAssembliesByTag)
        .def("GetAssembliesByTag", &AssembliesByTagAlive)
        .def("GetGameControllers", &GameControllers)
        .def("IsNoGameControllerAttachedYet", &NoGameControllerAttachedYet)
        .def("GetFreeGameControllerWithActiveInput", &FreeGameControllerWithActiveInput)
        .def("GetControllerWithGameControllerAttached", &ControllerWithGameControllerAttached)
        .def("GetGameControllerType", &GameControllerType)
        .def("AttachGameController", &AttachGameController)
        .def("DetachGameController", &DetachGameController)
        .def("GetAutoAttachGameControllers", &GetAutoAttach)
        .def("SetAutoAttachGameControllers", &SetAutoAttach)
        .def("GetBPsAddedToControllers", &BPRecords<0>)
        .def("GetBPsBeingScannedByControllers", &BPRecords<1>)
        .def("GetBPsFullyScannedByControllers", &BPRecords<2>)
        .def("LoadAllBlueprintsToAllControllers", &LoadAllBlueprintsToAllControllers)
        .def("LoadAllBlueprintsToController", &LoadAllBlueprintsToController);
}

}  // namespace SLV
