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
#include "persistence/SceneUndo.h"
#include "physics/MO.h"
#include "world/Light.h"
#include "world/SceneEditorState.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

template <typename T>
T* Selected(const DefaultMan<T>& list)
{
    return list.selected >= 0 && list.selected < list.count ? list.data[list.selected] : nullptr;
}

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
    list.selected = -1;
    if (id < 0)
        return;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] && list.data[i]->mID == id)
            list.selected = i;
}

}  // namespace

void BlueprintUndo::AutoSave(const std::string& label, const std::string& category)
{
    if (gUserConfig)
        gUserConfig->mLastAction = label;
    if (mScene.mEditAssembly && mScene.IsEditingBlueprintPart())
        mScene.mEditAssembly->SetChangedAndUndoAutoSave(label, category);
}

void BlueprintUndo::AutoSaveStartSerie(const std::string& label, const std::string& category)
{
    Assembly* assembly = mScene.mEditAssembly;
    if (!assembly || !mScene.IsEditingBlueprintPart() || assembly->mUndoSerieOpen)
        return;
    if (gUserConfig)
        gUserConfig->mLastAction = label;
    assembly->UndoAutoSaveStartSerie(label, category);
}

void BlueprintUndo::Rebuild(Assembly& assembly, bool moveOnly)
{
    mScene.BuildAssemblyFromBlueprint(true, VectorF(0.0f, 0.0f), 0.0f, &assembly, true, moveOnly, false, 0.0f, 1.0f,
                                      false);
}

void BlueprintUndo::Restore(Assembly& assembly, File& snapshot, const char* head, const char* action)
{
    assembly.mBlueprint.Clear();
    assembly.mBlueprint.MarkChanged();
    mScene.Content().DeleteAssemblyContents(&assembly);
    snapshot.Seek(0);
    snapshot.ClearReadPastEnd();
    const WStringArray none;
    mScene.ReadBlueprintAndBuild(snapshot, &assembly, VectorF(0.0f, 0.0f), 0.0f, true, false, none, none, none, none,
                                 std::u16string(), std::u16string(), false, false, nullptr, 0.0f, 1.0f, false);
    assembly.SetInfoText(head + assembly.mUndoLabel);
    if (gSLVOptions)
        gSLVOptions->mLastActionString = action + assembly.mUndoLabel;
    assembly.mScriptObject.CheckScriptChanged();
    // The rebuilt lists take the entries' selection again.
    ReselectBuiltObjects(7);
    assembly.mModified = true;
}

void BlueprintUndo::UndoNow()
{
    Assembly* assembly = mScene.mEditAssembly;
    if (!assembly)
        return;
    File* snapshot = assembly->TakeUndoSnapshot();
    if (!snapshot)
        return;
    Blueprint& blueprint = assembly->mBlueprint;
    --blueprint.mUnsavedEditCount;
    blueprint.mSecondsSinceLastEdit = 0.0f;
    Restore(*assembly, *snapshot, "UNDO APPLIED > ", "BP undo: ");
}

void BlueprintUndo::RedoNow()
{
    Assembly* assembly = mScene.mEditAssembly;
    if (!assembly)
        return;
    File* snapshot = assembly->mUndoHistory.Redo();
    if (!snapshot)
        return;
    Blueprint& blueprint = assembly->mBlueprint;
    ++blueprint.mUnsavedEditCount;
    const float seconds = blueprint.mSecondsSinceLastEdit;
    blueprint.mUnsavedEditSeconds += seconds >= 0.0f ? std::min(seconds, 10.0f) : 0.0f;
    blueprint.mSecondsSinceLastEdit = 0.0f;
    Restore(*assembly, *snapshot, "REDO APPLIED > ", "BP redo: ");
}

// ---- Clipboards

bool BlueprintUndo::CopyMO()
{
    Assembly* assembly = mScene.mEditAssembly;
    if (!assembly)
        return false;
    BlueprintMO* entry = Selected(assembly->mBlueprint.mMOs);
    MO* mo = entry ? FindByID(assembly->mMOs, entry->mMOIndex) : nullptr;
    if (!mo)
        return false;
    mScene.Copies().mMOClipboardEntry.Clear();
    entry->Save(mScene.Copies().mMOClipboardEntry);
    mScene.Copies().mMOClipboardFile.Clear();
    mo->Save(mScene.Copies().mMOClipboardFile);
    mScene.Copies().mMOClipboardFull = true;
    return true;
}

bool BlueprintUndo::PasteMO(const VectorF& offset)
{
    Assembly* assembly = mScene.mEditAssembly;
    if (!mScene.Copies().mMOClipboardFull || !assembly)
        return false;
    BlueprintMO copy;
    mScene.Copies().mMOClipboardEntry.Seek(0);
    if (!copy.Load(mScene.Copies().mMOClipboardEntry))
        return false;
    BlueprintMO* added = assembly->mBlueprint.PasteMOEntry(copy);
    if (!added)
        return false;
    added->mPosition = added->mPosition + offset;
    Rebuild(*assembly, false);
    if (MO* mo = FindByID(assembly->mMOs, added->mMOIndex))
    {
        mScene.Copies().mMOClipboardFile.Seek(0);
        mo->Load(mScene.Copies().mMOClipboardFile);
    }
    return true;
}

bool BlueprintUndo::CopyPS()
{
    Assembly* assembly = mScene.mEditAssembly;
    if (!assembly)
        return false;
    BlueprintPS* entry = Selected(assembly->mBlueprint.mPSs);
    PS* ps = entry ? FindByID(assembly->mPSs, entry->mPSId) : nullptr;
    if (!ps)
        return false;
    mScene.Copies().mPSClipboardEntry.Clear();
    entry->Save(mScene.Copies().mPSClipboardEntry);
    mScene.Copies().mPSClipboardFile.Clear();
    ps->Save(mScene.Copies().mPSClipboardFile);
    mScene.Copies().mPSClipboardFull = true;
    return true;
}

bool BlueprintUndo::PastePS()
{
    Assembly* assembly = mScene.mEditAssembly;
    if (!mScene.Copies().mPSClipboardFull || !assembly)
        return false;
    BlueprintPS copy;
    mScene.Copies().mPSClipboardEntry.Seek(0);
    if (!copy.Load(mScene.Copies().mPSClipboardEntry))
        return false;
    BlueprintPS* added = assembly->mBlueprint.PastePSEntry(copy);
    if (!added)
        return false;
    Rebuild(*assembly, false);
    if (PS* ps = FindByID(assembly->mPSs, added->mPSId))
    {
        mScene.Copies().mPSClipboardFile.Seek(0);
        ps->Load(mScene.Copies().mPSClipboardFile, false, true);
    }
    return true;
}

void BlueprintUndo::CloneSelectedMO()
{
    Assembly* assembly = mScene.mEditAssembly;
    if (!assembly)
        return;
    assembly->UndoAutoSaveStartSerie("clone MO", "bp2");
    if (CopyMO())
        PasteMO(VectorF(1.0f, 0.0f));
    assembly->EndUndoSerie();
}

// ---- Drops

void BlueprintUndo::AddMOFromTextureLib()
{
    Assembly* assembly = mScene.mEditAssembly;
    if (!assembly)
        return;
    Blueprint& blueprint = assembly->mBlueprint;
    blueprint.AddMO();
    blueprint.MOSetTextureFromLib();
    if (BlueprintMO* entry = Selected(blueprint.mMOs))
        entry->mPosition = mScene.mBlueprintEditMousePoint;
    mScene.mBlueprintEditMouseOverSelected = true;
}

void BlueprintUndo::AddDroppedPS(const std::u16string& folder, const std::u16string& fileName)
{
    Assembly* assembly = mScene.mEditAssembly;
    if (!assembly || !mScene.LoadIntoDropAssembly(folder, fileName))
        return;
    Assembly* drop = mScene.mDropAssembly;
    if (!drop || drop->mPSs.count == 0 || !drop->mPSs.data[0])
    {
        mScene.ResetDropAssembly();
        return;
    }
    PS* dropped = drop->mPSs.data[0];
    assembly->UndoAutoSaveStartSerie("Blueprint - add dropped PS", "bp4");
    Blueprint& blueprint = assembly->mBlueprint;
    blueprint.AddPS();
    BlueprintPS* entry = Selected(blueprint.mPSs);
    if (entry)
    {
        entry->mName = dropped->mName;
        entry->mLayer = dropped->mLayer;
    }
    Rebuild(*assembly, true);
    if (PS* ps = entry ? FindByID(assembly->mPSs, entry->mPSId) : nullptr)
    {
        File record;
        dropped->Save(record);
        record.Seek(0);
        ps->Load(record, true, true);
        ps->SetPositionTree(mScene.mBlueprintEditMousePoint);
    }
    ReselectBuiltObjects(4);
    assembly->EndUndoSerie();
    mScene.mBlueprintEditMouseOverSelected = true;
}

// ---- Scene forwarders and the editor's selections

void Scene::BlueprintUndoAutoSave(const std::string& label, const std::string& category)
{
    BlueprintUndo(*this).AutoSave(label, category);
}
void Scene::BlueprintUndoAutoSaveStartSerie(const std::string& label, const std::string& category)
{
    BlueprintUndo(*this).AutoSaveStartSerie(label, category);
}
void Scene::BlueprintUndoNow() { BlueprintUndo(*this).UndoNow(); }
void Scene::BlueprintRedoNow() { BlueprintUndo(*this).RedoNow(); }
bool Scene::CopyEditBlueprintMO() { return BlueprintUndo(*this).CopyMO(); }
bool Scene::PasteEditBlueprintMO(const VectorF& offset) { return BlueprintUndo(*this).PasteMO(offset); }
bool Scene::CopyEditBlueprintPS() { return BlueprintUndo(*this).CopyPS(); }
bool Scene::PasteEditBlueprintPS() { return BlueprintUndo(*this).PastePS(); }
void Scene::AddBlueprintMOFromTextureLib() { BlueprintUndo(*this).AddMOFromTextureLib(); }
void Scene::AddDroppedPSToBlueprint(const std::u16string& folder, const std::u16string& fileName)
{
    BlueprintUndo(*this).AddDroppedPS(folder, fileName);
}

Light* Scene::GetSelectedLight()
{
    // Blueprint light editing without a selected light falls back to the scene's.
    if (mBlueprintEditLightsOn)
    {
        if (Light* light = Selected(mBlueprintEditLights.mLights))
            return light;
        mBlueprintEditLightsOn = false;
    }
    return Selected(mLights.mLights);
}

void BlueprintUndo::ReselectBuiltObjects(int32_t kinds)
{
    Scene& scene = mScene;
    Assembly* edited = scene.mEditAssembly;
    if (kinds & 1)
    {
        const BlueprintMO* entry = edited ? Selected(edited->mBlueprint.mMOs) : nullptr;
        SelectByID(scene.mBlueprintEditMOs, entry ? entry->mMOIndex : -1);
    }
    if (kinds & 2)
    {
        const BlueprintJoint* entry = edited ? Selected(edited->mBlueprint.mJoints) : nullptr;
        SelectByID(scene.mBlueprintEditJoints, entry ? entry->mJointIndex : -1);
    }
    if (kinds & 4)
    {
        const BlueprintPS* entry = edited ? Selected(edited->mBlueprint.mPSs) : nullptr;
        SelectByID(scene.mBlueprintEditPSs.mPSs, entry ? entry->mPSId : -1);
    }
}

namespace {

// Selects what the entry was built into and switches the editing of that
// kind to the blueprint's list; false, changing nothing, when there is none.
template <typename List>
bool SelectBuilt(List& list, int32_t id, bool& editingBlueprint)
{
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

bool Scene::SelectEditBlueprintMO()
{
    const BlueprintMO* entry = mEditAssembly ? Selected(mEditAssembly->mBlueprint.mMOs) : nullptr;
    return entry && SelectBuilt(mBlueprintEditMOs, entry->mMOIndex, mBlueprintEditMOsOn);
}

bool Scene::SelectEditBlueprintJoint()
{
    const BlueprintJoint* entry = mEditAssembly ? Selected(mEditAssembly->mBlueprint.mJoints) : nullptr;
    return entry && SelectBuilt(mBlueprintEditJoints, entry->mJointIndex, mBlueprintEditJointsOn);
}

bool Scene::SelectEditBlueprintPS()
{
    const BlueprintPS* entry = mEditAssembly ? Selected(mEditAssembly->mBlueprint.mPSs) : nullptr;
    if (!entry || !SelectBuilt(mBlueprintEditPSs.mPSs, entry->mPSId, mBlueprintEditPSsOn))
        return false;
    EditorState().mEditChildPS = nullptr;
    EditorState().mEditMaterialPSSlot = 0;
    return true;
}

}  // namespace SLV
