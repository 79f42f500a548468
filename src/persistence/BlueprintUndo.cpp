/*
 * Serves undo, redo, copy, paste, drops and selection for the blueprint being edited, which is
 * always the mode's mEditAssembly; without one, the editing calls do nothing. A blueprint entry is
 * the description and the built object its result, and the two are matched by the id stored in the
 * entry. Changes therefore go to the entry first, then a rebuild makes the objects, and only then
 * can the object be looked up and given its saved state. Rebuilding replaces the editor's view of
 * the objects, so selections in the edit lists are set again from the entries' selections.
 */
#include "persistence/BlueprintUndo.h"

#include <algorithm>

#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "assembly/BlueprintEntries.h"
#include "foundation/File.h"
#include "foundation/StringArray.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneCopies.h"
#include "particles/PS.h"
#include "persistence/BlueprintEditLoads.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/SceneUndo.h"
#include "physics/MO.h"
#include "world/BlueprintEditLists.h"
#include "world/Light.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneLists.h"

namespace SLV {

namespace {

// An index of -1 or one past the end of a shrunken list gives null, so callers need only a null
// test.
template <typename T>
T* Selected(const DefaultMan<T>& list)
{
    return list.selected >= 0 && list.selected < list.count ? list.data[list.selected] : nullptr;
}

// Compares pointers, not ids, so an object of another assembly with an equal id doesn't count. A
// null item is never held, even if the list has a null slot.
template <typename T>
bool Holds(const BasicArray<T*>& list, const T* item)
{
    return item && std::find(list.data, list.data + list.count, item) != list.data + list.count;
}

// A negative id stands for no object and is refused at once; null slots in the list are passed
// over.
template <typename T>
T* FindByID(const BasicArray<T*>& list, int32_t id)
{
    if (id < 0)
        return nullptr;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] && list.data[i]->mID == id)
            return list.data[i];
    return nullptr;
}

// Selects in a blueprint-edit list the object of that id; -1 when none.
template <typename List>
void SelectByID(List& list, int32_t id)
{
    // Clearing first means an id that is no longer in the list ends with nothing selected rather
    // than a stale index.
    list.selected = -1;
    if (id < 0)
        return;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] && list.data[i]->mID == id)
            list.selected = i;
}

}  // namespace

BlueprintUndo::BlueprintUndo(SceneCore& core, SceneContent& content, SceneCopies& copies, BlueprintEditLoads& loads,
                             BlueprintFileIO& files, SceneEditorState& editorState)
    : mMode(EditModeOf(core)),
      mLists(ListsOf(core)),
      mEditLists(BlueprintEditListsOf(core)),
      mContent(content),
      mCopies(copies),
      mLoads(loads),
      mFiles(files),
      mEditorState(editorState)
{
}

// Tells whether an edit made now would touch the edited blueprint, which decides if an undo step
// is stored. For a single part, that kind's editing must be switched to the blueprint and the
// selected object must belong to the edited assembly. A case that fails its test breaks out to the
// last line, which is true only for editing the blueprint as a whole.
bool BlueprintUndo::IsEditingBlueprintPart()
{
    Assembly* assembly = mMode.mEditAssembly;
    if (!assembly)
        return false;
    switch (mMode.mEditWhat)
    {
    case EditWhatMO:
        if (mMode.mBlueprintEditMOsOn && Holds(assembly->mMOs, Selected<MO>(mEditLists.mBlueprintEditMOs)))
            return true;
        break;
    case EditWhatJoint:
        if (mMode.mBlueprintEditJointsOn && Holds(assembly->mJoints, Selected<Joint>(mEditLists.mBlueprintEditJoints)))
            return true;
        break;
    case EditWhatPS:
        if (mMode.mBlueprintEditPSsOn && mEditorState.mEditMaterialPSSlot < 1)
        {
            // The selection may be a child system, while the assembly's list is searched for the
            // top one, so the parent chain is climbed before the test.
            PS* root = Selected<PS>(mEditLists.mBlueprintEditPSs.mPSs);
            // Bounded by the list sizes: a damaged parent chain cannot loop forever.
            for (int32_t depth = 0; root && root->mParentPS && depth < PSList::MaxCount; ++depth)
                root = root->mParentPS;
            if (Holds(assembly->mPSs, root))
                return true;
        }
        break;
    case EditWhatLight:
        if (mMode.mBlueprintEditLightsOn &&
            Holds(assembly->mLights, Selected<Light>(mEditLists.mBlueprintEditLights.mLights)))
            return true;
        break;
    default:
        break;
    }
    return mMode.mEditWhat == EditWhatBlueprint;
}

void BlueprintUndo::BlueprintUndoAutoSave(const std::string& label, const std::string& category)
{
    // The label is recorded as the last action even when no blueprint part is being edited; the
    // serie variant below records it only once its checks have passed.
    if (gUserConfig)
        gUserConfig->mLastAction = label;
    if (mMode.mEditAssembly && IsEditingBlueprintPart())
        mMode.mEditAssembly->SetChangedAndUndoAutoSave(label, category);
}

void BlueprintUndo::BlueprintUndoAutoSaveStartSerie(const std::string& label, const std::string& category)
{
    Assembly* assembly = mMode.mEditAssembly;
    // While a serie is open, further starts are ignored, so the first label and category stand for
    // the whole run of edits.
    if (!assembly || !IsEditingBlueprintPart() || assembly->mUndoSerieOpen)
        return;
    if (gUserConfig)
        gUserConfig->mLastAction = label;
    assembly->UndoAutoSaveStartSerie(label, category);
}

// Pastes pass moveOnly as false, the dropped particle system passes true. Built objects should be
// looked up again by id afterwards instead of through pointers kept from before.
void BlueprintUndo::Rebuild(Assembly& assembly, bool moveOnly)
{
    mFiles.BuildAssemblyFromBlueprint(&assembly, {.mIntoBlueprintEditor = true},
                                      {.mRefresh = true, .mMoveOnly = moveOnly});
}

// Shared end of undo and redo: replaces the whole blueprint and its objects with the snapshot's.
// The old contents must go before the read, or the objects built from the snapshot would join
// those already there.
void BlueprintUndo::Restore(Assembly& assembly, File& snapshot, const char* head, const char* action)
{
    assembly.mBlueprint.Clear();
    assembly.mBlueprint.MarkChanged();
    mContent.DeleteAssemblyContents(&assembly);
    // The snapshot may have been left at its end by earlier writing or reading, so it is rewound
    // and its end mark cleared before each use.
    snapshot.Seek(0);
    snapshot.ClearReadPastEnd();
    mFiles.ReadBlueprintAndBuild(snapshot, &assembly, {.mPlacement = {.mIntoBlueprintEditor = true}});
    assembly.SetInfoText(head + assembly.mUndoLabel);
    if (gSLVOptions)
        gSLVOptions->mLastActionString = action + assembly.mUndoLabel;
    assembly.mScriptObject.CheckScriptChanged();
    // The rebuilt lists take the entries' selection again.
    ReselectBuiltObjects(7);
    assembly.mModified = true;
}

void BlueprintUndo::BlueprintUndoNow()
{
    Assembly* assembly = mMode.mEditAssembly;
    if (!assembly)
        return;
    // Without a snapshot nothing is touched, so the edit count moves only when a step is really
    // taken back.
    File* snapshot = assembly->TakeUndoSnapshot();
    if (!snapshot)
        return;
    Blueprint& blueprint = assembly->mBlueprint;
    --blueprint.mUnsavedEditCount;
    // The edit clock restarts, so the time before the undo isn't counted towards the next edit.
    blueprint.mSecondsSinceLastEdit = 0.0f;
    Restore(*assembly, *snapshot, "UNDO APPLIED > ", "BP undo: ");
}

void BlueprintUndo::BlueprintRedoNow()
{
    Assembly* assembly = mMode.mEditAssembly;
    if (!assembly)
        return;
    // Redo steps through the history directly, where undo asks the assembly for its snapshot.
    File* snapshot = assembly->mUndoHistory.Redo();
    if (!snapshot)
        return;
    Blueprint& blueprint = assembly->mBlueprint;
    ++blueprint.mUnsavedEditCount;
    const float seconds = blueprint.mSecondsSinceLastEdit;
    // The redone step counts as an edit again and adds its time, limited to 0 to 10 seconds: 4
    // seconds add 4, 25 add 10, and a negative time adds nothing.
    blueprint.mUnsavedEditSeconds += seconds >= 0.0f ? std::min(seconds, 10.0f) : 0.0f;
    blueprint.mSecondsSinceLastEdit = 0.0f;
    Restore(*assembly, *snapshot, "REDO APPLIED > ", "BP redo: ");
}

// ---- Clipboards

bool BlueprintUndo::CopyEditBlueprintMO()
{
    Assembly* assembly = mMode.mEditAssembly;
    if (!assembly)
        return false;
    BlueprintMO* entry = Selected(assembly->mBlueprint.mMOs);
    // Both the selected entry and its built object are needed, since the clipboard stores the two
    // side by side.
    MO* mo = entry ? FindByID(assembly->mMOs, entry->mMOIndex) : nullptr;
    if (!mo)
        return false;
    // Clearing waits until both were found, so a failed copy leaves the previous clipboard usable.
    mCopies.mMOClipboardEntry.Clear();
    entry->Save(mCopies.mMOClipboardEntry);
    mCopies.mMOClipboardFile.Clear();
    mo->Save(mCopies.mMOClipboardFile);
    mCopies.mMOClipboardFull = true;
    return true;
}

bool BlueprintUndo::PasteEditBlueprintMO(const VectorF& offset)
{
    Assembly* assembly = mMode.mEditAssembly;
    if (!mCopies.mMOClipboardFull || !assembly)
        return false;
    BlueprintMO copy;
    // Copying leaves the file positioned after what it wrote. Rewinding here, and again for the
    // object's file below, also lets one copy be pasted many times.
    mCopies.mMOClipboardEntry.Seek(0);
    if (!copy.Load(mCopies.mMOClipboardEntry))
        return false;
    BlueprintMO* added = assembly->mBlueprint.PasteMOEntry(copy);
    if (!added)
        return false;
    // The offset goes on the entry before the rebuild, because the object is built from the entry.
    // It is added to the position the pasted entry already has.
    added->mPosition = added->mPosition + offset;
    Rebuild(*assembly, false);
    // The object exists only after the rebuild; it then takes the state saved at copy time. If it
    // isn't found the paste still returns true, as the entry has been added.
    if (MO* mo = FindByID(assembly->mMOs, added->mMOIndex))
    {
        mCopies.mMOClipboardFile.Seek(0);
        mo->Load(mCopies.mMOClipboardFile);
    }
    return true;
}

bool BlueprintUndo::CopyEditBlueprintPS()
{
    Assembly* assembly = mMode.mEditAssembly;
    if (!assembly)
        return false;
    BlueprintPS* entry = Selected(assembly->mBlueprint.mPSs);
    // Works as for an MO: entry and built system are both found first, then each is saved to its
    // own clipboard file.
    PS* ps = entry ? FindByID(assembly->mPSs, entry->mPSId) : nullptr;
    if (!ps)
        return false;
    mCopies.mPSClipboardEntry.Clear();
    entry->Save(mCopies.mPSClipboardEntry);
    mCopies.mPSClipboardFile.Clear();
    ps->Save(mCopies.mPSClipboardFile);
    mCopies.mPSClipboardFull = true;
    return true;
}

bool BlueprintUndo::PasteEditBlueprintPS()
{
    Assembly* assembly = mMode.mEditAssembly;
    if (!mCopies.mPSClipboardFull || !assembly)
        return false;
    BlueprintPS copy;
    mCopies.mPSClipboardEntry.Seek(0);
    if (!copy.Load(mCopies.mPSClipboardEntry))
        return false;
    BlueprintPS* added = assembly->mBlueprint.PastePSEntry(copy);
    if (!added)
        return false;
    // No offset is applied here, unlike the MO paste, so the entry keeps the position it was
    // pasted with.
    Rebuild(*assembly, false);
    if (PS* ps = FindByID(assembly->mPSs, added->mPSId))
    {
        mCopies.mPSClipboardFile.Seek(0);
        ps->Load(mCopies.mPSClipboardFile, false, true);
    }
    return true;
}

void BlueprintUndo::CloneSelectedMO()
{
    Assembly* assembly = mMode.mEditAssembly;
    if (!assembly)
        return;
    // Copy and paste run inside one serie, so the clone is a single undo step. The clone goes
    // through the MO clipboard and replaces what was there.
    assembly->UndoAutoSaveStartSerie("clone MO", "bp2");
    if (CopyEditBlueprintMO())
        PasteEditBlueprintMO(VectorF(1.0f, 0.0f));
    // Reached even when the copy fails, since a serie left open would make later serie starts be
    // ignored.
    assembly->EndUndoSerie();
}

// ---- Drops

void BlueprintUndo::AddBlueprintMOFromTextureLib()
{
    Assembly* assembly = mMode.mEditAssembly;
    if (!assembly)
        return;
    Blueprint& blueprint = assembly->mBlueprint;
    blueprint.AddMO();
    blueprint.MOSetTextureFromLib();
    // Relies on AddMO leaving the new entry selected; the texture call before it works on that
    // same selection.
    if (BlueprintMO* entry = Selected(blueprint.mMOs))
        entry->mPosition = mBlueprintEditMousePoint;
    mBlueprintEditMouseOverSelected = true;
}

// Loads the file into the separate drop assembly and carries its first particle system over to the
// edited blueprint; any further systems in the file are not used.
void BlueprintUndo::AddDroppedPSToBlueprint(const std::u16string& folder, const std::u16string& fileName)
{
    Assembly* assembly = mMode.mEditAssembly;
    if (!assembly || !mLoads.LoadIntoDropAssembly(folder, fileName))
        return;
    Assembly* drop = mMode.mDropAssembly;
    if (!drop || drop->mPSs.count == 0 || !drop->mPSs.data[0])
    {
        // A file without a particle system is unloaded again, and no undo serie has been opened
        // yet, so there is none to close.
        mLoads.ResetDropAssembly();
        return;
    }
    PS* dropped = drop->mPSs.data[0];
    assembly->UndoAutoSaveStartSerie("Blueprint - add dropped PS", "bp4");
    Blueprint& blueprint = assembly->mBlueprint;
    blueprint.AddPS();
    BlueprintPS* entry = Selected(blueprint.mPSs);
    if (entry)
    {
        // The entry takes name and layer before the rebuild, so the system is built with them.
        entry->mName = dropped->mName;
        entry->mLayer = dropped->mLayer;
    }
    Rebuild(*assembly, true);
    if (PS* ps = entry ? FindByID(assembly->mPSs, entry->mPSId) : nullptr)
    {
        // A temporary file carries the full state across: the dropped system is saved, the file
        // rewound, and the new system loads it. The dropped one stays with the drop assembly.
        File record;
        dropped->Save(record);
        record.Seek(0);
        ps->Load(record, true, true);
        // Placed after the load, so a position in the loaded record can't override the mouse
        // point.
        ps->SetPositionTree(mBlueprintEditMousePoint);
    }
    // Only the particle system list is matched again, since 4 is its bit.
    ReselectBuiltObjects(4);
    assembly->EndUndoSerie();
    mBlueprintEditMouseOverSelected = true;
}

// ---- The editor's selections

Light* BlueprintUndo::GetSelectedLight()
{
    // Blueprint light editing without a selected light falls back to the scene's.
    if (mMode.mBlueprintEditLightsOn)
    {
        if (Light* light = Selected(mEditLists.mBlueprintEditLights.mLights))
            return light;
        // Asking for the light can change the mode: with no blueprint light selected, blueprint
        // light editing is switched off, and later calls go straight to the scene's list.
        mMode.mBlueprintEditLightsOn = false;
    }
    return Selected(mLists.mLights.mLights);
}

// The argument is a sum of bits: 1 for MOs, 2 for joints, 4 for particle systems. Restore passes
// 7, which is 1 + 2 + 4, for all three. A kind whose bit is missing keeps its selection; one whose
// bit is set but has no selected entry is passed -1 and loses it.
void BlueprintUndo::ReselectBuiltObjects(int32_t kinds)
{
    Assembly* edited = mMode.mEditAssembly;
    if (kinds & 1)
    {
        const BlueprintMO* entry = edited ? Selected(edited->mBlueprint.mMOs) : nullptr;
        SelectByID(mEditLists.mBlueprintEditMOs, entry ? entry->mMOIndex : -1);
    }
    if (kinds & 2)
    {
        const BlueprintJoint* entry = edited ? Selected(edited->mBlueprint.mJoints) : nullptr;
        SelectByID(mEditLists.mBlueprintEditJoints, entry ? entry->mJointIndex : -1);
    }
    if (kinds & 4)
    {
        const BlueprintPS* entry = edited ? Selected(edited->mBlueprint.mPSs) : nullptr;
        SelectByID(mEditLists.mBlueprintEditPSs.mPSs, entry ? entry->mPSId : -1);
    }
}

namespace {

// Selects what the entry was built into and switches the editing of that
// kind to the blueprint's list; false, changing nothing, when there is none.
template <typename List>
bool SelectBuilt(List& list, int32_t id, bool& editingBlueprint)
{
    // The id test sits in the loop condition, so a negative id ends the loop before its first pass
    // and the result is false.
    for (int32_t i = 0; id >= 0 && i < list.count; ++i)
        if (list.data[i] && list.data[i]->mID == id)
        {
            list.selected = i;
            editingBlueprint = true;
            return true;
        }
    return false;
}

}  // namespace

bool BlueprintUndo::SelectEditBlueprintMO()
{
    const Assembly* edited = mMode.mEditAssembly;
    const BlueprintMO* entry = edited ? Selected(edited->mBlueprint.mMOs) : nullptr;
    // With no edited assembly or no selected entry, the test stops before SelectBuilt, leaving
    // selection and mode as they were.
    return entry && SelectBuilt(mEditLists.mBlueprintEditMOs, entry->mMOIndex, mMode.mBlueprintEditMOsOn);
}

bool BlueprintUndo::SelectEditBlueprintJoint()
{
    const Assembly* edited = mMode.mEditAssembly;
    const BlueprintJoint* entry = edited ? Selected(edited->mBlueprint.mJoints) : nullptr;
    return entry && SelectBuilt(mEditLists.mBlueprintEditJoints, entry->mJointIndex, mMode.mBlueprintEditJointsOn);
}

bool BlueprintUndo::SelectEditBlueprintPS()
{
    const Assembly* edited = mMode.mEditAssembly;
    const BlueprintPS* entry = edited ? Selected(edited->mBlueprint.mPSs) : nullptr;
    if (!entry || !SelectBuilt(mEditLists.mBlueprintEditPSs.mPSs, entry->mPSId, mMode.mBlueprintEditPSsOn))
        return false;
    // Done only after a successful selection: the system itself is now edited, not a child. Slot 0
    // also meets the condition under which IsEditingBlueprintPart accepts particle systems.
    mEditorState.mEditChildPS = nullptr;
    mEditorState.mEditMaterialPSSlot = 0;
    return true;
}

}  // namespace SLV
