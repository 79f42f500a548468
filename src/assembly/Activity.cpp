/*
 * Keeps a scene's ordered blueprint entries, runs the Lua script that goes with them and answers
 * the editor's picking and linking. Entries refer to each other by list index, so adding, moving
 * or deleting one goes along with renumbering mTargetIndex in the others. The script is loaded and
 * called through mScriptObject, and its errors are collected after each hook. Timers belong to the
 * scene's lists; only their IDs are held here, and each use looks the timer up again. Code that
 * reaches the scene does so through mScene and copes with there being none.
 */
#include "assembly/Activity.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "assembly/ActivityBlueprint.h"
#include "assembly/AssemblySceneLinks.h"
#include "foundation/Strings.h"
#include "foundation/Timer.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneCameras.h"
#include "world/SceneWorldLinks.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneWorldLinks.h"
#include "world/TimerList.h"

namespace SLV {

namespace {

// The activities alive now: a script's object number is trusted only when
// it is one of them. Main thread only, like everything here.
std::vector<Activity*>& LiveActivities()
{
    // Never destroyed: an activity of a scene held in a static ends after any
    // static list would, and still takes itself out.
    static std::vector<Activity*>* live = new std::vector<Activity*>;
    return *live;
}

}  // namespace

Activity::Activity()
{
    LiveActivities().push_back(this);
}

// mScene must still be valid or null at this point, since DestroyTimers reaches the scene's timer
// lists through it.
Activity::~Activity()
{
    // A closed state took the script's variables with it.
    if (mScriptObject.mLuaMan && mScriptObject.mLuaMan->IsOpen())
        mScriptObject.Unregister();
    DestroyTimers();
    DeleteAllBlueprints();
    std::vector<Activity*>& live = LiveActivities();
    for (size_t i = 0; i < live.size(); ++i)
        if (live[i] == this)
        {
            live.erase(live.begin() + std::ptrdiff_t(i));
            break;
        }
}

// The number is only compared with the addresses of live activities and never dereferenced, so one
// left over from an ended activity can be passed in and matches no entry of its own.
Activity* Activity::FromObjectNumber(const void* number)
{
    if (!number)
        return nullptr;
    for (Activity* activity : LiveActivities())
        if (activity == number)
            return activity;
    return nullptr;
}

// ---- Lifecycle and script

void Activity::RegisterScript()
{
    // Without a scene core or a Lua manager nothing is registered. The script hooks can still be
    // called, as they check for the manager before collecting errors.
    SceneCore* core = GetSceneCore(mScene);
    if (!core || !RuntimeOf(core)->mLuaMan)
        return;
    mScriptObject.mLuaMan = RuntimeOf(core)->mLuaMan;
    // A downloaded scene's activity came with it.
    mScriptObject.mDownloaded = IsDownloadedItemPath(NamesOf(core)->mFilePath);
    mScriptObject.Register(this, "Activity", "Activity");
    if (LuaPreset* preset = mScriptObject.mPreset)
    {
        preset->mScript = mScript;
        // The mark lives until the end of the block and so covers the loading of the script, which
        // runs its top-level code.
        DownloadedRun mark(mScriptObject.mLuaMan, mScriptObject.mDownloaded);
        preset->LoadScript(mScriptObject.mScriptPath);
    }
}

// Prepares the activity for another run: its timers go, each entry gets a recreate countdown of 1
// and an empty outline, and the preset loads mScript again, picking up edits made since. With
// runBuild false the Build hook is left for the caller to run through CallBuild.
void Activity::Restart(bool runBuild)
{
    DestroyTimers();
    for (int32_t i = 0; i < mBlueprints.count; ++i)
    {
        mBlueprints.data[i]->mRecreateCountdown = 1.0f;
        mBlueprints.data[i]->mOutline.SetSize(0, mBlueprints.data[i]->mOutline.capacity);
    }
    if (LuaPreset* preset = mScriptObject.mPreset)
    {
        preset->mScript = mScript;
        DownloadedRun mark(mScriptObject.mLuaMan, mScriptObject.mDownloaded);
        preset->LoadScript(mScriptObject.mScriptPath);
    }
    if (runBuild)
        CallBuild();
}

void Activity::CallBuild()
{
    mScriptObject.CallBuild();
    // Collected straight after the hook, so the errors are reported under the label of the hook
    // that raised them. CallUpdate does the same with its own label.
    if (SceneCore* core = GetSceneCore(mScene); core && RuntimeOf(core)->mLuaMan)
        RuntimeOf(core)->mLuaMan->CollectErrors("script on build of activity", -1, false);
}

void Activity::CallUpdate()
{
    mScriptObject.CallUpdate();
    if (SceneCore* core = GetSceneCore(mScene); core && RuntimeOf(core)->mLuaMan)
        RuntimeOf(core)->mLuaMan->CollectErrors("script on update of activity", -1, false);
}

// Timers advance before the Update hook, so the script sees their values for this step. IDs whose
// timer no longer exists are passed over. The first argument is unused.
void Activity::Step(float, float dt)
{
    if (SceneCore* core = GetSceneCore(mScene))
        for (int32_t i = mTimerIds.count - 1; i >= 0; --i)
            if (Timer* timer = ListsOf(core)->mTimers.GetByID(mTimerIds.data[i]))
                timer->Update(dt);
    CallUpdate();
}

// Empties the activity but keeps mScene, so it can be filled again. Both flags end up false: an
// emptied activity has nothing to save.
void Activity::ClearAll()
{
    DeleteAllBlueprints();
    mScript.clear();
    if (mScriptObject.mLuaMan)
    {
        // The preset is reached through mScriptObject, so it is unregistered before the object
        // itself.
        if (LuaPreset* preset = mScriptObject.mPreset)
            preset->Unregister();
        mScriptObject.Unregister();
    }
    DestroyTimers();
    mChanged = false;
    mUnsaved = false;
    mDisplayMesh.Reset();
    mLinkDragging = false;
    mLinkConnector.clear();
}

void Activity::RefreshAll()
{
    for (int32_t i = 0; i < mBlueprints.count; ++i)
        mBlueprints.data[i]->MarkChanged();
    // All entries finish the first pass before any of them starts the second; a single loop doing
    // both passes per entry would mix them.
    for (bool firstPass : {true, false})
        for (int32_t i = 0; i < mBlueprints.count; ++i)
            mBlueprints.data[i]->UpdateMeshes(mScene, firstPass);
}

// ---- Timers

Timer* Activity::NewTimer()
{
    SceneCore* core = GetSceneCore(mScene);
    if (!core)
        return nullptr;
    Timer* timer = ListsOf(core)->mTimers.Create();
    if (!timer)
        return nullptr;
    // The scene's list owns the timer. Keeping the ID instead of the pointer lets later code
    // notice that the timer has been deleted elsewhere.
    mTimerIds.Add(timer->mID);
    return timer;
}

// A timer that is already gone is skipped, and the timer's own flag picks the list it is deleted
// from. The IDs are dropped even without a scene, so none of them can be looked up later.
void Activity::DestroyTimers()
{
    if (SceneCore* core = GetSceneCore(mScene))
        for (int32_t i = mTimerIds.count - 1; i >= 0; --i)
            if (Timer* timer = ListsOf(core)->mTimers.GetByID(mTimerIds.data[i]))
                (timer->mInBlueprintEditList ? BlueprintEditListsOf(core)->mBlueprintEditTimers
                                             : ListsOf(core)->mTimers)
                    .Delete(timer);
    mTimerIds.SetSize(0, mTimerIds.capacity);
}

// ---- Entry list

ActivityBlueprint* Activity::AddNewBlueprint()
{
    // Only the first entry of an empty list becomes selected; later additions leave the selection
    // where it is.
    const bool wasEmpty = mBlueprints.count == 0;
    ActivityBlueprint* entry = mBlueprints.AddNew();
    if (!entry)
        return nullptr;
    entry->mActivity = this;
    if (wasEmpty)
        mBlueprints.selected = 0;
    return entry;
}

// Neither renumbers targets nor moves the selection. AddBlueprint does both around this call, and
// another caller inserting in the middle has to do the same.
ActivityBlueprint* Activity::InsertNewBlueprint(int32_t index)
{
    ActivityBlueprint* entry = mBlueprints.InsertNew(index);
    if (entry)
        entry->mActivity = this;
    return entry;
}

ActivityBlueprint* Activity::GetSelected() const
{
    return GetAt(mBlueprints.selected);
}

// Gives null for any index outside the list, so callers can pass -1 for nothing without a check of
// their own.
ActivityBlueprint* Activity::GetAt(int32_t index) const
{
    return index >= 0 && index < mBlueprints.count ? mBlueprints.data[index] : nullptr;
}

// Inserts behind the selected entry and selects the new one. With entry 1 of four selected,
// references to 2 and 3 become 3 and 4, and the new entry takes index 2. Without a valid selection
// it goes to the end, where no reference has to move.
ActivityBlueprint* Activity::AddBlueprint(const std::string& name, int32_t assemblyId)
{
    if (GetSelected())
        ShiftTargetsForInsert(mBlueprints.selected);
    int32_t index = mBlueprints.count;
    if (mBlueprints.count > 0 && mBlueprints.selected >= 0 && mBlueprints.selected <= mBlueprints.count)
        index = mBlueprints.selected + 1;
    else
        mBlueprints.selected = mBlueprints.count;
    ActivityBlueprint* entry = InsertNewBlueprint(index);
    if (!entry)
        return nullptr;
    mBlueprints.selected = index;
    entry->SetBlueprintName(name);
    // A name whose first word is Kelvan makes the entry a player; other names leave the flag
    // alone.
    if (GetFirstWord(name) == "Kelvan")
    {
        entry->mIsPlayer = true;
        SetFlags();
    }
    entry->mAssemblyId = assemblyId;
    entry->mAssemblyIsHologram = false;
    entry->LoadInfoAndTargetValues();
    SetFlags();
    return entry;
}

void Activity::AddStandardKelvan()
{
    AddBlueprint(ActivityBlueprint::StandardKelvanName, -1);
    if (mScene)
    {
        // Works through the selection because AddBlueprint leaves its new entry selected. Without
        // a scene there is no camera, and the entry keeps its initial position.
        SetSelectedBlueprintPosition(GetSceneCameras(mScene).GetFinalCamera().mPosition);
        if (ActivityBlueprint* entry = GetSelected())
            entry->mIsPlayer = true;
    }
    SetFlags();
}

// Leaves the target indices of the other entries as they are. RemoveTargetsTo has to run first, as
// in DeleteSelectedBlueprint, or links would point at the wrong entries.
bool Activity::DeleteBlueprintAt(int32_t index)
{
    return mBlueprints.Delete(index);
}

void Activity::DeleteAllBlueprints()
{
    mBlueprints.DeleteAll();
}

void Activity::DeleteSelectedBlueprint()
{
    if (!GetSelected())
        return;
    const int32_t index = mBlueprints.selected;
    // Has to come before the deletion: RemoveTargetsTo ignores an index outside the list, which is
    // what this one becomes once the last entry is deleted.
    RemoveTargetsTo(index);
    DeleteBlueprintAt(index);
    SetFlags();
}

void Activity::Retarget(int32_t from, int32_t to)
{
    // References to from become to; those between shift by one towards from.
    for (int32_t i = 0; i < mBlueprints.count; ++i)
    {
        DefaultMan<TargetAssembly>& targets = mBlueprints.data[i]->mTargetAssemblies;
        for (int32_t j = 0; j < targets.count; ++j)
        {
            int32_t& c = targets.data[j]->mTargetIndex;
            // Moving 1 to 3 turns references 1, 2, 3 into 3, 1, 2; moving 3 to 1 turns 1, 2, 3
            // into 2, 3, 1. Indices outside that span stay. The else chain ensures that a
            // reference is changed at most once.
            if (c == from)
                c = to;
            else if (from < to && c > from && c <= to)
                --c;
            else if (from > to && c >= to && c < from)
                ++c;
        }
    }
}

// Does nothing when both indices are equal or either is outside the list, so the copying below
// stays within the array.
void Activity::MoveBlueprint(int32_t from, int32_t to)
{
    if (from == to || !GetAt(from) || !GetAt(to))
        return;
    Retarget(from, to);
    ActivityBlueprint* moved = mBlueprints.data[from];
    // Remembered as a pointer, because the selection follows the entry and not its index; the loop
    // at the end finds where it went.
    ActivityBlueprint* selected = GetSelected();
    // The ranges overlap, hence memmove. Moving 1 to 3 copies the two pointers in slots 2 and 3
    // down to 1 and 2, which frees slot 3 for the moved entry.
    if (from < to)
        std::memmove(static_cast<void*>(mBlueprints.data + from), mBlueprints.data + from + 1,
                     size_t(to - from) * sizeof(ActivityBlueprint*));
    else
        std::memmove(static_cast<void*>(mBlueprints.data + to + 1), mBlueprints.data + to,
                     size_t(from - to) * sizeof(ActivityBlueprint*));
    mBlueprints.data[to] = moved;
    for (int32_t i = 0; i < mBlueprints.count && selected; ++i)
        if (mBlueprints.data[i] == selected)
            mBlueprints.selected = i;
}

void Activity::SelectBlueprint(int32_t index)
{
    if (index == mBlueprints.selected)
        return;
    ActivityBlueprint* previous = GetSelected();
    // An index outside the list keeps the old selection, and that entry is merely marked as
    // changed.
    if (GetAt(index))
        mBlueprints.selected = index;
    if (previous)
        previous->MarkChanged();
    if (ActivityBlueprint* now = GetSelected())
        now->MarkChanged();
}

void Activity::SetSelectedBlueprintPosition(const VectorF& position)
{
    ActivityBlueprint* entry = GetSelected();
    if (!entry)
        return;
    entry->mPosition = position;
    entry->MarkChanged();
    SetFlags();
}

VectorF Activity::GetSelectedBlueprintPosition() const
{
    const ActivityBlueprint* entry = GetSelected();
    return entry ? entry->mPosition : VectorF();
}

// ---- Targets

void Activity::ShiftTargetsForInsert(int32_t index)
{
    // The index is that of the entry the new one will follow, and the call comes before the
    // insertion. Behind the last entry nothing moves up, so there is nothing to shift.
    if (index < 0 || index >= mBlueprints.count - 1)
        return;
    for (int32_t i = 0; i < mBlueprints.count; ++i)
    {
        DefaultMan<TargetAssembly>& targets = mBlueprints.data[i]->mTargetAssemblies;
        for (int32_t j = 0; j < targets.count; ++j)
            if (targets.data[j]->mTargetIndex > index)
                ++targets.data[j]->mTargetIndex;
    }
}

// Deletes the links to an entry that is about to go and closes the gap in the numbering. For index
// 2, links to 2 disappear, links to 3 become links to 2, and links to 0 and 1 stay.
void Activity::RemoveTargetsTo(int32_t index)
{
    if (!GetAt(index))
        return;
    for (int32_t i = 0; i < mBlueprints.count; ++i)
    {
        DefaultMan<TargetAssembly>& targets = mBlueprints.data[i]->mTargetAssemblies;
        // Runs downwards so that deleting element j does not make the loop skip the one that moves
        // into its place.
        for (int32_t j = targets.count - 1; j >= 0; --j)
        {
            if (targets.data[j]->mTargetIndex == index)
                targets.Delete(j);
            else if (targets.data[j]->mTargetIndex > index)
                --targets.data[j]->mTargetIndex;
        }
    }
}

// Marks each entry that has a link to the changed one. A pointer that is not in the list is
// ignored, and the first matching link is enough to mark an entry.
void Activity::OnBlueprintChanged(ActivityBlueprint* entry)
{
    int32_t index = -1;
    for (int32_t i = 0; i < mBlueprints.count && index < 0; ++i)
        if (mBlueprints.data[i] == entry)
            index = i;
    if (index < 0)
        return;
    for (int32_t i = 0; i < mBlueprints.count; ++i)
    {
        ActivityBlueprint* other = mBlueprints.data[i];
        if (i == index)
            continue;
        for (int32_t j = 0; j < other->mTargetAssemblies.count; ++j)
            if (other->mTargetAssemblies.data[j]->mTargetIndex == index)
            {
                other->MarkChanged();
                break;
            }
    }
}

// Picks the entry whose bounds hold the point and whose centre is nearest to it; -1 when there is
// none. selectedOnly is a preference: if no flagged entry is hit, the second pass considers all of
// them.
int32_t Activity::FindBlueprintAt(bool selectedOnly, const VectorF& point) const
{
    const int32_t n = mBlueprints.count;
    if (n == 0)
        return -1;
    // The search starts just below the selected entry and reaches that one last. As an equal
    // distance does not replace an earlier hit, repeated picks walk through stacked entries: with
    // three at one spot and 2 selected, the order 1, 0, 2 gives 1, then 0, then 2 again.
    const int32_t start = mBlueprints.selected >= 0 && mBlueprints.selected < n ? mBlueprints.selected - 1 : n - 1;
    for (bool onlyFlagged : {selectedOnly, false})
    {
        int32_t best = -1;
        float bestDistance = 0.0f;
        for (int32_t k = 0; k < n; ++k)
        {
            // In C++ the remainder of a negative number is not positive, so n is added to wrap
            // round: for n = 3, a start of -1 gives index 2.
            const int32_t i = ((start - k) % n + n) % n;
            const ActivityBlueprint& entry = *mBlueprints.data[i];
            if (!entry.mBounds.Contains(point) || (onlyFlagged && !entry.mSelected))
                continue;
            const float distance = entry.mBounds.GetCenter().GetLengthSquaredTo(point);
            if (best < 0 || distance < bestDistance)
            {
                best = i;
                bestDistance = distance;
            }
        }
        if (best >= 0 || !onlyFlagged)
            return best;
    }
    return -1;
}

bool Activity::SelectBlueprintAt(const VectorF& point)
{
    const int32_t index = FindBlueprintAt(false, point);
    if (index < 0)
        return false;
    SelectBlueprint(index);
    return true;
}

// Looks for an entry that a link from the selected one, under its chosen target name, could end
// at. Later entries win over earlier ones.
int32_t Activity::FindTargetAt(const VectorF& point, std::string* outConnector) const
{
    const ActivityBlueprint* selected = GetSelected();
    if (!selected)
        return -1;
    const StringArray& names = selected->mTargetNames;
    if (names.selected < 0 || names.selected >= names.count)
        return -1;
    const std::string& linkName = names.strings[size_t(names.selected)];
    for (int32_t i = mBlueprints.count - 1; i >= 0; --i)
    {
        const ActivityBlueprint& entry = *mBlueprints.data[i];
        if (&entry == selected)
            continue;
        // A hit on a target point counts even if a link already exists, which lets
        // ToggleTargetAssembly remove it. A hit on the bounds counts only for an entry not yet
        // linked under this name, and leaves outConnector untouched.
        if (outConnector)
        {
            const int32_t target = entry.TargetPointAt(point);
            if (target >= 0)
            {
                *outConnector = entry.mTargetNames.strings[size_t(target)];
                return i;
            }
        }
        if (entry.mBounds.Contains(point) && selected->FindTargetAssembly(linkName, i) < 0)
            return i;
    }
    return -1;
}

void Activity::SelectDuplicates()
{
    for (int32_t i = 0; i < mBlueprints.count; ++i)
    {
        ActivityBlueprint& entry = *mBlueprints.data[i];
        const std::string name = entry.GetName();
        for (int32_t j = i + 1; j < mBlueprints.count; ++j)
        {
            const ActivityBlueprint& other = *mBlueprints.data[j];
            // The limit is on the squared distance, so entries up to 0.01 apart count as being at
            // the same place. Of three equal entries on one spot the first two get selected and
            // the last stays unselected, so deleting the selection leaves one.
            if (other.GetName() == name && other.mPosition.GetLengthSquaredTo(entry.mPosition) <= 1e-4f)
            {
                entry.SetSelected(true);
                break;
            }
        }
    }
}

void Activity::ToggleTargetAssembly(int32_t index, const std::string& connector)
{
    ActivityBlueprint* selected = GetSelected();
    const ActivityBlueprint* target = GetAt(index);
    if (!selected || !target)
        return;
    const StringArray& names = selected->mTargetNames;
    if (names.selected < 0 || names.selected >= names.count)
        return;
    const std::string linkName = names.strings[size_t(names.selected)];
    // A refused addition is taken to mean that the link is there already, so the second toggle
    // removes it.
    if (!selected->AddTargetAssembly(linkName, connector, target->GetName(), index))
        selected->RemoveTargetAssembly(linkName, connector, index);
}

void Activity::AddTargetVectorToSelected(const std::string& name, const VectorF& point)
{
    if (ActivityBlueprint* selected = GetSelected())
        selected->AddTargetVector(name, point);
}

void Activity::SaveUndo(const std::string& label)
{
    if (mUndoHook.sceneUndoAutoSave)
        mUndoHook.sceneUndoAutoSave(mUndoHook.context, label, "activity");
}

void Activity::AddTargetAt(const VectorF& point)
{
    ActivityBlueprint* selected = GetSelected();
    if (!selected)
        return;
    // Entries already linked under mNewTargetName are passed over, so repeated calls at one point
    // link the overlapping entries one after another from the end of the list. When none is left,
    // the point itself becomes a target vector.
    for (int32_t i = mBlueprints.count - 1; i >= 0; --i)
    {
        const ActivityBlueprint& entry = *mBlueprints.data[i];
        if (&entry == selected || !entry.mBounds.Contains(point) ||
            selected->FindTargetAssembly(mNewTargetName, i) >= 0)
            continue;
        SaveUndo("Activity - add target assembly");
        if (selected->AddTargetAssembly(mNewTargetName, "", entry.GetName(), i))
            return;
    }
    SaveUndo("Activity - add target vector");
    selected->AddTargetVector("", point);
}

// Removes at most one target per call. A target vector at the point goes before a link to an entry
// lying there, and an entry without a link from the selected one is passed over for those beneath
// it.
void Activity::DeleteTargetAt(const VectorF& point)
{
    ActivityBlueprint* selected = GetSelected();
    if (!selected)
        return;
    const int32_t vector = selected->TargetVectorAt(point);
    if (vector >= 0)
    {
        SaveUndo("Activity - delete target vector");
        selected->MarkChanged();
        selected->mTargetVectors.Delete(vector);
        return;
    }
    for (int32_t i = mBlueprints.count - 1; i >= 0; --i)
    {
        const ActivityBlueprint& entry = *mBlueprints.data[i];
        if (&entry == selected || !entry.mBounds.Contains(point))
            continue;
        const DefaultMan<TargetAssembly>& targets = selected->mTargetAssemblies;
        for (int32_t j = 0; j < targets.count; ++j)
        {
            if (targets.data[j]->mTargetIndex != i)
                continue;
            SaveUndo("Activity - delete target assembly");
            // A copy, because the removal gets these strings as arguments and would otherwise read
            // them from the element it deletes.
            const TargetAssembly found = *targets.data[j];
            selected->RemoveTargetAssembly(found.mName, found.mConnector, i);
            return;
        }
    }
}

void Activity::RefreshSelected()
{
    if (ActivityBlueprint* selected = GetSelected())
        selected->MarkChanged();
    if (ActivityBlueprint* linked = GetAt(mLinkTargetIndex))
        linked->MarkChanged();
}

// The old and the new target are both marked as changed. The index is stored unchecked; one
// outside the list, such as -1, means no target, since GetAt gives null for it.
void Activity::SetLinkTarget(int32_t index)
{
    if (index == mLinkTargetIndex)
        return;
    if (ActivityBlueprint* old = GetAt(mLinkTargetIndex))
        old->MarkChanged();
    if (ActivityBlueprint* now = GetAt(index))
        now->MarkChanged();
    mLinkTargetIndex = index;
}

void Activity::SetLinkConnector(const std::string& connector)
{
    mLinkConnector = connector;
    RefreshSelected();
}

float Activity::GetBrokenPartPhase(int32_t index) const
{
    const ActivityBlueprint* entry = GetAt(index);
    if (!entry)
        return 0.0f;
    // Only entries before this one count. If those of the same name have broken parts of 0.5 and
    // 0.75, the sum is 1.25 and the result 0.25.
    const std::string name = entry->GetName();
    float sum = 0.0f;
    for (int32_t i = 0; i < index; ++i)
        if (mBlueprints.data[i]->GetName() == name)
            sum += mBlueprints.data[i]->mBrokenPart;
    // Written as a negated comparison so that a NaN sum gives 0 as well.
    if (!(sum > 0.0f))
        return 0.0f;
    return sum - std::floor(sum);
}

// Replaces names with the prefix by the name of a texture, if one is found: "Prototype Crate"
// becomes "Crate.png". The prefix matches in any case, the rest keeps its own. A name without a
// texture stays and is tried again on the next call.
void Activity::ResolvePrototypeNames()
{
    if (!mScene)
        return;
    constexpr size_t PrefixLength = 10;  // "prototype "
    for (int32_t i = 0; i < mBlueprints.count; ++i)
    {
        ActivityBlueprint& entry = *mBlueprints.data[i];
        if (entry.mName == ActivityBlueprint::StandardKelvanName)
            continue;
        const std::string base = entry.GetName();
        // The size test comes first and also drops a name that is nothing but the prefix, so rest
        // is never empty.
        if (base.size() <= PrefixLength || ToLower(base.substr(0, PrefixLength)) != "prototype ")
            continue;
        const std::string rest = base.substr(PrefixLength);
        std::u16string path;
        int32_t kind = -1;
        if (FindBlueprintTexture(mScene, rest, path, kind, nullptr))
            entry.SetBlueprintName(rest + ".png");
    }
}

}  // namespace SLV
