/*
 * Keeps the scene's controllers: creates and deletes them, finds them by kind or device, gives
 * them devices and assemblies, and records the blueprints they take in or scan. Nearly all of it
 * walks the one controller list held by the scene runtime, and the searches for a single
 * controller return the first match in list order. Looking for a free device and attaching one
 * share the same device id lookup, so they agree on what is taken. Respawning runs from the
 * candidate test through the search and the storing of the chosen id to the linking.
 */
#include "gameplay/ScenePlayers.h"

#include <cmath>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "gameplay/BlueprintLibraryLinks.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/PlayerInput.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {

// Starts null. The methods below take their input as a parameter and do not read this pointer.
PlayerInput* gPlayerInput = nullptr;

namespace {

bool IsLocalPlayer(const Controller& c) { return c.mIsPlayer && c.mIsOnThisComputer; }

// Finds the file path by name through the library links, then appends. The three Note methods
// share it.
void AppendRecord(const BlueprintLibraryLinks* links, DefaultMan<BPAddedToControllerInfo>& list,
                  const std::string& name, const VectorF& position, int32_t assemblyId, float progress)
{
    AppendBPRecord(list, name, GetLibraryBlueprintPath(links, name), position, assemblyId, progress);
}

}  // namespace

void AppendBPRecord(DefaultMan<BPAddedToControllerInfo>& list, const std::string& name, std::u16string filePath,
                    const VectorF& position, int32_t assemblyId, float progress)
{
    BPAddedToControllerInfo* record = list.AddNew();
    if (!record)
        return;
    record->mName = name;
    // The path came in by value, so it can be moved into the record instead of copied.
    record->mFilePath = std::move(filePath);
    record->mPosition = position;
    record->mAssemblyID = assemblyId;
    record->mProgress = progress;
}

// Holds references, so the fields and the editor state must outlive this object.
ScenePlayers::ScenePlayers(SceneCore& core, SceneFields& fields, const SceneEditorState& editorState)
    : mStep(StepOf(core)), mRuntime(RuntimeOf(core)), mLists(ListsOf(core)), mFields(fields), mEditorState(editorState)
{
}

// The keyboard flag is tested first, so a controller with both keyboard and pad answers 0. A
// stored pad id of 0 means no pad and becomes -1 here, which keeps it apart from the keyboard's 0.
int32_t ScenePlayers::DeviceIdOf(const Controller& c)
{
    if (c.mHasKeyboardMouse)
        return 0;
    return c.mGameControllerID > 0 ? c.mGameControllerID : -1;
}

// Returns null when the list gives no controller. The cheat flags are read just here, so switching
// one on later does not change controllers that already exist; each flag also marks the new
// controller as having cheated.
Controller* ScenePlayers::AddController(Assembly* assembly, bool isPlayer, bool isOnThisComputer)
{
    Controller* c = mRuntime.mControllers->AddController();
    if (!c)
        return nullptr;
    if (mCheatFullResources)
    {
        c->mResMetals = c->mResCarbon = c->mResWater = c->mResSilicon = 1000.0f;
        c->mAurium = 1000.0f;
        c->mHasCheatedResources = true;
    }
    // The viewport size goes in before the view rectangle is computed.
    c->mCamera.mViewportSize = VectorF(float(mStep.mViewport.mX), float(mStep.mViewport.mY));
    c->mCamera.ComputeViewRect();
    c->LinkAssembly(assembly);
    c->mIsPlayer = isPlayer;
    c->mIsOnThisComputer = isOnThisComputer;
    if (mCheatAllBlueprints)
    {
        c->mBlueprintMenu.AddAllLibraryBlueprints();
        c->mHasCheatedBPs = true;
    }
    return c;
}

// The list deletes by index, so the pointer is looked up first. Null gives false.
bool ScenePlayers::DeleteController(Controller* controller)
{
    if (!controller)
        return false;
    ControllerList& list = *mRuntime.mControllers;
    return list.DeleteController(list.IndexOf(controller));
}

Assembly* ScenePlayers::GetSelectedControllerAssembly() const
{
    const ControllerList& list = *mRuntime.mControllers;
    const int32_t i = list.mControllers.selected;
    // The selection is a stored index that may be negative or past the end, so it is checked
    // before use.
    if (i < 0 || i >= list.Count() || !list.At(i))
        return nullptr;
    return list.At(i)->mAssemblyLinked;
}

// Appends to out without clearing it. Players on other computers are included.
void ScenePlayers::GetHumanControllers(BasicArray<Controller*>& out) const
{
    const ControllerList& list = *mRuntime.mControllers;
    for (int32_t i = 0; i < list.Count(); ++i)
        if (list.At(i)->mIsPlayer)
            out.Add(list.At(i));
}

Controller* ScenePlayers::GetFirstLocalHumanController() const
{
    const ControllerList& list = *mRuntime.mControllers;
    for (int32_t i = 0; i < list.Count(); ++i)
        if (IsLocalPlayer(*list.At(i)))
            return list.At(i);
    return nullptr;
}

Controller* ScenePlayers::GetKeyboardMouseController() const
{
    const ControllerList& list = *mRuntime.mControllers;
    for (int32_t i = 0; i < list.Count(); ++i)
        if (IsLocalPlayer(*list.At(i)) && list.At(i)->mHasKeyboardMouse)
            return list.At(i);
    return nullptr;
}

// Counts players on this computer, not every human: each needs a linked assembly that is alive and
// no longer under construction.
int32_t ScenePlayers::GetAliveHumanControllersCount() const
{
    const ControllerList& list = *mRuntime.mControllers;
    int32_t alive = 0;
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        const Controller& c = *list.At(i);
        const Assembly* a = c.mAssemblyLinked;
        if (IsLocalPlayer(c) && a && !a->mDead && !a->mBeingConstructed)
            ++alive;
    }
    return alive;
}

// Asking for -1 gives the first controller that has no device, so callers looking for a real
// device pass 0 or more.
Controller* ScenePlayers::GetControllerWithGameControllerAttached(int32_t deviceId) const
{
    const ControllerList& list = *mRuntime.mControllers;
    for (int32_t i = 0; i < list.Count(); ++i)
        if (DeviceIdOf(*list.At(i)) == deviceId)
            return list.At(i);
    return nullptr;
}

// Appends the keyboard's 0 first, even with null input, then the pads from last to first.
void ScenePlayers::GetGameControllers(const PlayerInput* input, BasicArray<int32_t>& out) const
{
    out.Add(0);
    if (input)
        for (int p = input->GetPadCount() - 1; p >= 0; --p)
            out.Add(input->GetPadId(p));
}

// Finds an unattached device that is being used now: Steam pads first, then other pads, then the
// keyboard. Returns -1 without input or while the game does not hold it.
int32_t ScenePlayers::GetFreeGameControllerWithActiveInput(const PlayerInput* input) const
{
    if (!mGameHasInput || !input)
        return -1;
    for (int pass = 0; pass < 2; ++pass)
        for (int p = input->GetPadCount() - 1; p >= 0; --p)
        {
            const int32_t id = input->GetPadId(p);
            // Pass 0 skips pads that are not Steam pads and pass 1 skips those that are. With an
            // ordinary pad 1 and a Steam pad 2 both free and active, the result is 2.
            if (input->IsSteamPad(id) != (pass == 0) || GetControllerWithGameControllerAttached(id))
                continue;
            if (input->IsJoystickActive(id))
                return id;
        }
    // The keyboard is tried after all pads, and a key press counts for nothing while some
    // controller already holds it.
    if (GetControllerWithGameControllerAttached(0))
        return -1;
    return input->IsAnyGameKeyDown() ? 0 : -1;
}

bool ScenePlayers::IsAnyPlayerZoomingOut(const PlayerInput* input) const
{
    if (!input)
        return false;
    const ControllerList& list = *mRuntime.mControllers;
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        const Controller& c = *list.At(i);
        if (!c.mIsPlayer || !c.mAssemblyLinked || c.mAssemblyLinked->mDead)
            continue;
        // A pad id decides which device is asked: button 23, which the pad mapping ties to
        // ZoomOut, or else the wheel turned down for a keyboard player. A player with both is
        // asked about the pad.
        if (c.mGameControllerID > 0 ? input->IsJoyButtonDown(c.mGameControllerID, 23)
                                    : c.mHasKeyboardMouse && input->GetMouseWheel(0) < 0)
            return true;
    }
    return false;
}

// Refuses a negative id, a null controller and a device that is already taken. The keyboard needs
// no input object, while a pad must be in the input's current pad list.
bool ScenePlayers::AttachGameController(int32_t id, Controller* controller, const PlayerInput* input)
{
    if (id < 0 || !controller || GetControllerWithGameControllerAttached(id))
        return false;
    if (id == 0)
    {
        if (!controller->mHasKeyboardMouse)
        {
            // A type that is already set, for instance by a pad, is kept; 0 becomes 3.
            if (controller->mGameControllerType == 0)
                controller->mGameControllerType = 3;
            // Both aim points start at the mouse, so the first frame does not aim at an old
            // position.
            controller->mAimPoint = controller->mDeviceAimPoint = mEditorState.mMouseWorldPoint;
            controller->mAimMode = 2;
        }
        controller->mHasKeyboardMouse = true;
        return true;
    }
    bool listed = false;
    // Null input leaves listed false, so the function returns before input is used below.
    for (int p = 0; input && p < input->GetPadCount() && !listed; ++p)
        listed = input->GetPadId(p) == id;
    if (!listed)
        return false;
    controller->SetGameController(id, input->GetControllerType(id));
    return true;
}

// Accepts a living, finished assembly that no controller holds. An empty tag matches everything,
// and an empty team on either side matches any team: a controller of team A may take an assembly
// of team A or of none, but not one of team B.
bool ScenePlayers::IsRespawnCandidate(const Controller* controller, const Assembly* assembly,
                                      const std::string& tag) const
{
    if (!controller || !assembly || assembly->mDead || assembly->mBeingConstructed || assembly->mController)
        return false;
    if (!tag.empty() && !assembly->HasTag(tag))
        return false;
    return controller->mTeamTag.empty() || controller->mTeamTag == assembly->mTeamTag || assembly->mTeamTag.empty();
}

// Prefers the candidate built last during play, and falls back to the one nearest to the
// controller's stored assembly position. With creation frames 0, 40 and 90 the result is the one
// from 90, however near the others are.
Assembly* ScenePlayers::FindAssemblyToRespawn(int32_t controllerId, const std::string& tag) const
{
    const Controller* c = mRuntime.mControllers->GetByID(controllerId);
    if (!c)
        return nullptr;
    const AssemblyList& assemblies = mLists.mAssemblies;
    Assembly* built = nullptr;
    Assembly* nearest = nullptr;
    float nearestSq = 0.0f;
    for (int32_t i = assemblies.count - 1; i >= 0; --i)
    {
        Assembly* a = assemblies.data[i];
        if (!IsRespawnCandidate(c, a, tag))
            continue;
        // Frame 0 is the scene's start and -1 unknown: neither was built in play.
        if (a->mCreationFrame > 0 && (!built || a->mCreationFrame > built->mCreationFrame))
            built = a;
        // The nearest is tracked alongside, because only the end of the loop tells whether a built
        // one exists. Squared distances give the same order without a root. On a tie the later
        // list entry stays, as the walk starts at the end.
        const VectorF d = a->GetApproxPos() - c->mAssemblyPosition;
        const float sq = d.mX * d.mX + d.mY * d.mY;
        if (!nearest || sq < nearestSq)
        {
            nearest = a;
            nearestSq = sq;
        }
    }
    return built ? built : nearest;
}

// Also stores the chosen id in the controller. When nothing fits, the id stored before stays.
Assembly* ScenePlayers::GetAssemblyToRespawn(Controller* controller) const
{
    if (!controller)
        return nullptr;
    Assembly* a = FindAssemblyToRespawn(controller->mID, "Kelvan");
    if (a)
        controller->mRespawnAssemblyID = a->mID;
    return a;
}

// A null controller ends here too, since the search returns null for it. The old assembly is
// unlinked before the new one is linked.
bool ScenePlayers::RespawnController(Controller* controller)
{
    Assembly* found = GetAssemblyToRespawn(controller);
    if (!found)
        return false;
    controller->UnlinkAssembly();
    controller->LinkAssembly(found);
    // An assembly without a team joins the controller's; one with a team already matched or was
    // taken by a controller without one.
    if (found->mTeamTag.empty())
        found->SetTeamTag(controller->mTeamTag);
    return true;
}

// Appends matches in list order without clearing out.
void ScenePlayers::GetAssembliesByTag(const std::string& tag, int32_t alive, BasicArray<Assembly*>& out) const
{
    const AssemblyList& assemblies = mLists.mAssemblies;
    for (int32_t i = 0; i < assemblies.count; ++i)
    {
        Assembly* a = assemblies.data[i];
        if (!a->HasTag(tag) || (alive == 1 && a->mDead) || (alive == 0 && !a->mDead))
            continue;
        out.Add(a);
    }
}

// Remote-controlled assemblies take precedence over the linked one. With neither, the focus point
// stays where it was.
void ScenePlayers::UpdateControllerFocusPoints()
{
    const ControllerList& list = *mRuntime.mControllers;
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        Controller& c = *list.At(i);
        if (c.mRemoteControlling.count > 0)
            c.mFocusPoint = c.GetRemoteTreeFocusPoint();
        else if (c.mAssemblyLinked)
            c.mFocusPoint = c.mAssemblyLinked->GetApproxPos();
    }
}

void ScenePlayers::LoadAllBlueprintsToAllControllers()
{
    const ControllerList& list = *mRuntime.mControllers;
    // There is no filter by kind, so controllers that are not players get the blueprints too.
    for (int32_t i = 0; i < list.Count(); ++i)
        LoadAllBlueprintsToController(list.At(i));
}

void ScenePlayers::LoadAllBlueprintsToController(Controller* controller)
{
    if (!controller)
        return;
    controller->mBlueprintMenu.AddAllLibraryBlueprints();
    controller->mHasCheatedBPs = true;
}

void ScenePlayers::DetachGameController(Controller* controller)
{
    if (!controller)
        return;
    controller->mGameControllerID = 0;
    controller->mHasKeyboardMouse = false;
    controller->mGameControllerType = 0;
    // Whatever the device held is let go, as when a pad is unplugged.
    controller->mForceReleaseActions |= controller->mActions;
    // The held actions were turned into releases above; the down bits must go as well, since no
    // device will clear them later.
    controller->mDeviceActions = 0;
}

void ScenePlayers::ClampPlayerMenuSelections()
{
    const ControllerList& list = *mRuntime.mControllers;
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        BlueprintMenu& menu = list.At(i)->mBlueprintMenu;
        // With a count of 3, index 3 becomes -1 and index 2 stays. A negative index passes
        // unchanged.
        if (menu.mCategoryNames.selected >= menu.mCategoryNames.count)
            menu.mCategoryNames.selected = -1;
        // The category list follows the names, so nothing indexes past it.
        if (menu.mCategories.selected >= menu.mCategories.count)
            menu.mCategories.selected = -1;
        for (int32_t c = 0; c < menu.mCategories.count; ++c)
        {
            DefaultMan<BlueprintMenuEntry>& entries = menu.mCategories.data[c]->mEntries;
            if (entries.selected >= entries.count)
                entries.selected = -1;
        }
    }
}

// Has no check for duplicates: each call appends a record.
void ScenePlayers::NoteBPAddedToController(const std::string& name, const VectorF& position, int32_t assemblyId,
                                           float progress)
{
    AppendRecord(mLibraryLinks, mBPsAddedToControllers, name, position, assemblyId, progress);
}

// Keeps one record per name. Until the list is emptied, further calls for that name change
// nothing, so the progress of the first call stays.
void ScenePlayers::NoteBPBeingScanned(const std::string& name, const VectorF& position, int32_t assemblyId,
                                      float progress)
{
    const DefaultMan<BPAddedToControllerInfo>& list = mBPsBeingScannedByControllers;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i]->mName == name)
            return;
    // Progress is limited to 0 to 1: 1.3 is recorded as 1 and -0.2 as 0.
    const float p = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
    AppendRecord(mLibraryLinks, mBPsBeingScannedByControllers, name, position, assemblyId, p);
}

void ScenePlayers::NoteBPFullyScanned(const std::string& name, const VectorF& position, int32_t assemblyId)
{
    AppendRecord(mLibraryLinks, mBPsFullyScannedByControllers, name, position, assemblyId, 1.0f);
}

Controller* ScenePlayers::GetControllerByID(int32_t id) const
{
    return mRuntime.mControllers->GetByID(id);
}

const BasicArray<int32_t>& ScenePlayers::GetAddedControllers() const
{
    return mRuntime.mControllers->mIDs;
}

void ScenePlayers::RefreshBlueprintReferences()
{
    // Menus are clamped before the activity test, so this happens in a scene without an activity
    // too.
    ClampPlayerMenuSelections();
    Activity* activity = mRuntime.mActivity;
    if (!activity)
        return;
    for (int32_t i = 0; i < activity->GetCount(); ++i)
    {
        ActivityBlueprint& entry = *activity->GetAt(i);
        // The flag is cleared first, so the entry counts as not loaded when its information is
        // requested.
        entry.mBlueprintInfoLoaded = false;
        entry.LoadBlueprintInfo();
    }
}

void ScenePlayers::ClearBlueprintRecords()
{
    mBPsAddedToControllers.DeleteAll();
    mBPsBeingScannedByControllers.DeleteAll();
    mBPsFullyScannedByControllers.DeleteAll();
}

// The stored mouse values are left alone. Until mGameHasInput is set again,
// GetFreeGameControllerWithActiveInput answers -1.
void ScenePlayers::ResetInput()
{
    mInputReleased = false;
    mAutoAttachGameControllers = true;
    mGameHasInput = false;
}

bool ScenePlayers::IsPlayerInsideZone(const std::string& name) const
{
    const ControllerList& list = *mRuntime.mControllers;
    for (int32_t i = list.Count() - 1; i >= 0; --i)
    {
        Controller* c = list.At(i);
        Assembly* a = c->mAssemblyLinked;
        // A controller that is not a player also counts when another one controls it remotely. The
        // zone test comes last and runs just for living, finished assemblies.
        if (a && (c->mIsPlayer || c->GetRemoteController()) && !a->mDead && !a->mBeingConstructed &&
            mFields.IsInsideZone(a->GetApproxPos(), name))
            return true;
    }
    return false;
}

}  // namespace SLV
