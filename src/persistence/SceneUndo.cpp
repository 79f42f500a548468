/*
 * Keeps the scene's undo history and decides which history an edit belongs to. The Undo* routing
 * methods send an edit to the edited blueprint, the materials or the scene, going by the edit
 * mode. For the scene, a snapshot of the whole body is written through the hook table before the
 * change, so callers must save first and modify afterwards. While a series is open, further saves
 * add no snapshot, which makes a drag one undo step. Undo and redo fetch a snapshot from the
 * history and share one restore path, which empties the terrain, reads the body back and rebuilds
 * what derives from it.
 */
#include "persistence/SceneUndo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "foundation/File.h"
#include "foundation/UndoHistory.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "gameplay/SceneCopies.h"
#include "particles/PS.h"
#include "persistence/BlueprintUndo.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "physics/materials/MaterialMan.h"
#include "world/Light.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneGameLinks.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneStatusLine.h"
#include "world/SceneTerrain.h"

namespace SLV {

namespace {

void WriteSceneSnapshot(File& file, void* hooks)
{
    // The history hands back the pointer it was given at the push, which must therefore be the
    // address of a SceneSnapshotHooks.
    const SceneSnapshotHooks& table = *static_cast<const SceneSnapshotHooks*>(hooks);
    table.writeScene(table.context, file);
}

// Seconds since the last counted edit, as they count: 0..10, and 0 for a
// value that is not a number.
float CountedSeconds(float seconds)
{
    return seconds >= 0.0f ? std::min(seconds, 10.0f) : 0.0f;
}

void SetLastAction(const std::string& label, const std::string& category)
{
    if (!gUserConfig)
        return;
    gUserConfig->mLastAction = label;
    gUserConfig->RecordSceneEdit(category);
}

template <typename T>
T* Selected(const DefaultMan<T>& list)
{
    return list.selected >= 0 && list.selected < list.count ? list.data[list.selected] : nullptr;
}

// Removes trailing zeros and a trailing point.
std::string FloatText(float value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.3f", double(value));
    std::string result = text;
    // The three decimals guarantee a point, which stops this loop before the whole part: 100.000
    // becomes "100." and then "100", while 1.500 becomes "1.5".
    while (!result.empty() && result.back() == '0')
        result.pop_back();
    if (!result.empty() && result.back() == '.')
        result.pop_back();
    return result;
}

}  // namespace

// The collaborators are kept as references and must outlive this object; the hook table is copied,
// and the address of that copy goes to the history.
SceneUndo::SceneUndo(SceneCore& core, SceneIdentity& identity, SceneTerrain& terrain, SceneSetUp& setUp,
                     SceneStatusLine& statusLine, SceneCopies& copies, BlueprintUndo& blueprintUndo,
                     const SceneEditorState& editorState, const SceneSnapshotHooks& hooks)
    : mNames(NamesOf(core)),
      mMode(EditModeOf(core)),
      mRuntime(RuntimeOf(core)),
      mLists(ListsOf(core)),
      mIdentity(identity),
      mTerrain(terrain),
      mSetUp(setUp),
      mStatusLine(statusLine),
      mCopies(copies),
      mBlueprintUndo(blueprintUndo),
      mEditorState(editorState),
      mHooks(hooks)
{
}

// ---- The scene's history

void SceneUndo::SceneUndoSaveNow(const std::string& label)
{
    mMode.mSceneChanged = true;
    // Set before the push, because the label is saved with the scene body that the push writes.
    mUndoLabel = label;
    // The state a series ended in is the state before this change, and its
    // snapshot must carry this change's label, which an undo shows: written
    // anew rather than the one kept from the series' end.
    mUndo.ForgetPending();
    mUndo.Push(&WriteSceneSnapshot, &mHooks);
    if (gSLVOptions)
        gSLVOptions->mLastActionString = "Scene edit: " + label;
    // A series' opening snapshot also counts as an edit, since the flag is raised only after this
    // call. The pending time is capped and then zeroed so it is not counted twice: 25 pending
    // seconds add 10.
    if (!mUndoSeriesOpen)
    {
        ++mIdentity.mEditCount;
        mIdentity.mEditSeconds += CountedSeconds(mIdentity.mEditSecondsPending);
        mIdentity.mEditSecondsPending = 0.0f;
    }
}

void SceneUndo::SceneUndoAutoSave(const std::string& label, const std::string& category)
{
    SetLastAction(label, category);
    if (!mUndoSeriesOpen)
        SceneUndoSaveNow(label);
    // Needed for calls inside a series, which skip SceneUndoSaveNow and the mark it sets.
    mMode.mSceneChanged = true;
}

void SceneUndo::SceneUndoAutoSaveStartSerie(const std::string& label, const std::string& category)
{
    // Starts do not nest: a second one is ignored, and the first end closes the series.
    if (mUndoSeriesOpen)
        return;
    SetLastAction(label, category);
    SceneUndoSaveNow(label);
    mUndoSeriesOpen = true;
}

void SceneUndo::SceneUndoAutoSaveEndSerie()
{
    if (!mUndoSeriesOpen)
        return;
    mUndoSeriesOpen = false;
    // Keeps the state the series ended in; the next SceneUndoSaveNow drops it and writes that
    // state again under its own label.
    mUndo.WritePending(&WriteSceneSnapshot, &mHooks);
}

void SceneUndo::Restore(File& snapshot, const char* head)
{
    // Counting down keeps the indices still to be visited valid while entries are removed.
    for (int32_t i = mTerrain.mTOs.count - 1; i >= 0; --i)
        mTerrain.DeleteTO(i);
    for (int32_t i = mLists.mLayers.mLayers.count - 1; i >= 0; --i)
        mLists.mLayers.mLayers.data[i]->Clear();
    // Reading must begin at the start with the past-end mark cleared, wherever earlier use of this
    // file left it.
    snapshot.Seek(0);
    snapshot.ClearReadPastEnd();
    mHooks.readScene(mHooks.context, snapshot);
    // The body reads the terrain objects into the scene's list only: the
    // layers file them again, and the world grid takes their lines anew.
    mSetUp.ComputeLayers();
    mSetUp.MarkTerrainChanged();
    DefaultMan<ActivityBlueprint>& entries = mRuntime.mActivity->mBlueprints;
    // Two full passes: every entry is updated with true before the first one is updated with
    // false.
    for (int32_t i = 0; i < entries.count; ++i)
        entries.data[i]->UpdateMeshes(mNames.mScene, true);
    for (int32_t i = 0; i < entries.count; ++i)
        entries.data[i]->UpdateMeshes(mNames.mScene, false);
    // Built after the read, so the label shown is the one the snapshot carried, not the one
    // current before the undo or redo.
    const std::string message = head + mUndoLabel;
    mStatusLine.ShowStatusMessage(message);
    if (gUserConfig)
        gUserConfig->mLastAction = message;
    mMode.mSceneChanged = true;
    // The game's clock must not count the time this frame spends here.
    SkipGameClockFrame(mGameLinks);
}

void SceneUndo::SceneUndoNow()
{
    File* snapshot = mUndo.Undo(&WriteSceneSnapshot, &mHooks);
    if (!snapshot)
        return;
    // Only the edit count is taken back; the seconds already added stay, and the pending ones are
    // dropped. A redo counts the edit again and adds its pending seconds.
    --mIdentity.mEditCount;
    mIdentity.mEditSecondsPending = 0.0f;
    Restore(*snapshot, "UNDO APPLIED > ");
}

void SceneUndo::SceneRedoNow()
{
    File* snapshot = mUndo.Redo();
    if (!snapshot)
        return;
    ++mIdentity.mEditCount;
    mIdentity.mEditSeconds += CountedSeconds(mIdentity.mEditSecondsPending);
    mIdentity.mEditSecondsPending = 0.0f;
    Restore(*snapshot, "REDO APPLIED > ");
}

std::string SceneUndo::GetTotalUndoSizeString() const
{
    const int32_t n = mUndo.mTotalSize;
    // The units change at decimal limits but divide by binary ones, so 1000 bytes show as "0.977
    // KB" and 100000 as "0.095 MB".
    if (n < 1000)
        return std::to_string(n) + " bytes";
    if (n < 100000)
        return FloatText(float(n) / 1024.0f) + " KB";
    return FloatText(float(n) / 1048576.0f) + " MB";
}

// ---- Routing by edit mode

bool SceneUndo::EditsMaterials() const
{
    return mMode.mEditWhat == EditWhatMaterial ||
           (mMode.mEditWhat == EditWhatPS && mEditorState.mEditMaterialPSSlot > 0);
}

// The edited material PS is saved to its library file with the materials.
void SceneUndo::MarkMaterialPSModified()
{
    if (mMode.mEditWhat != EditWhatPS)
        return;
    if (PS* ps = GetSelectedMaterialPS())
        ps->mModified = true;
}

void SceneUndo::UndoAutoSave(const std::string& label, const std::string& category)
{
    // Blueprint editing is tested first and so wins over the edit mode.
    if (mBlueprintUndo.IsEditingBlueprintPart())
    {
        mBlueprintUndo.BlueprintUndoAutoSave("BLUEPRINT - " + label, category);
        return;
    }
    if (EditsMaterials())
    {
        if (gMaterialMan)
            gMaterialMan->UndoAutoSave("MATERIALS - " + label, category);
        MarkMaterialPSModified();
        return;
    }
    if (mMode.mEditWhat == EditWhatPS)
    {
        const PS* ps = mCopies.GetSelectedPS();
        // An edit to a system outside the scene takes no snapshot and leaves the scene's changed
        // mark alone.
        if (ps && ps->mIncludeInScene)
            SceneUndoAutoSave("SCENE - " + label, category);
        return;
    }
    if (mMode.mEditWhat == EditWhatLight)
    {
        const Light* light = mBlueprintUndo.GetSelectedLight();
        if (light && light->mIncludeInScene)
            SceneUndoAutoSave("SCENE - " + label, category);
        return;
    }
    SceneUndoAutoSave("SCENE - " + label, category);
}

void SceneUndo::UndoAutoSaveStartSerie(const std::string& label, const std::string& category)
{
    if (mBlueprintUndo.IsEditingBlueprintPart())
    {
        mBlueprintUndo.BlueprintUndoAutoSaveStartSerie("BLUEPRINT - " + label, category);
        return;
    }
    if (EditsMaterials())
    {
        if (gMaterialMan)
            gMaterialMan->UndoAutoSaveStartSerie("MATERIALS - " + label, category);
        MarkMaterialPSModified();
        return;
    }
    // The scene's series counts no category here.
    SceneUndoAutoSaveStartSerie("SCENE - " + label, std::string());
}

void SceneUndo::UndoAutoSaveEndSerie()
{
    // The route is worked out anew here, so the edit mode must not change between start and end,
    // or another history's series would be closed.
    if (mBlueprintUndo.IsEditingBlueprintPart())
    {
        mMode.mEditAssembly->EndUndoSerie();
        return;
    }
    if (EditsMaterials())
    {
        if (gMaterialMan)
        {
            gMaterialMan->mUndoSeriesOpen = false;
            gMaterialMan->mChanged = true;
        }
        return;
    }
    SceneUndoAutoSaveEndSerie();
}

// ---- The material editor's selection

PS* SceneUndo::GetSelectedMaterialPS()
{
    // The material list's current entry stands for the editor's selected material.
    Material* material = gMaterialMan ? Selected<Material>(*gMaterialMan) : nullptr;
    // Slots 1 and 2 count as material editing in EditsMaterials but have no list here, so they
    // yield null and nothing is marked modified.
    if (!material || mEditorState.mEditMaterialPSSlot < 3 || mEditorState.mEditMaterialPSSlot > 11)
        return nullptr;
    // Slots 3 to 10 are the lists dent to melt, 11 the Aurium charge (list 0).
    const MaterialPSList list =
        material->GetPSList(mEditorState.mEditMaterialPSSlot == 11 ? 0 : mEditorState.mEditMaterialPSSlot - 2);
    // The selection is kept by the name list but indexes the systems, hence the check against the
    // systems' count. Slot 3 reads list 1 and slot 10 list 8.
    const int32_t index = list.mNames->selected;
    return index >= 0 && index < list.mPSs->count ? list.mPSs->data[index] : nullptr;
}

}  // namespace SLV
