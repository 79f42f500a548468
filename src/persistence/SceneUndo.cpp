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
#include "particles/PS.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "physics/materials/MaterialMan.h"
#include "world/Light.h"
#include "world/SceneGameLinks.h"
#include "world/SceneIdentity.h"
#include "world/SceneSetUp.h"
#include "world/SceneTerrain.h"
#include "world/SceneEditorState.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

void WriteSceneSnapshot(File& file, void* scene)
{
    static_cast<Scene*>(scene)->WriteScene(file);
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
bool Holds(const BasicArray<T*>& list, const T* item)
{
    return item && std::find(list.data, list.data + list.count, item) != list.data + list.count;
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
    while (!result.empty() && result.back() == '0')
        result.pop_back();
    if (!result.empty() && result.back() == '.')
        result.pop_back();
    return result;
}

}  // namespace

// ---- The scene's history

void SceneUndo::SaveNow(const std::string& label)
{
    Scene& scene = mScene;
    scene.mSceneChanged = true;
    scene.mUndoLabel = label;
    scene.mUndo.Push(&WriteSceneSnapshot, &scene);
    if (gSLVOptions)
        gSLVOptions->mLastActionString = "Scene edit: " + label;
    if (!scene.mUndoSeriesOpen)
    {
        ++scene.Identity().mEditCount;
        scene.Identity().mEditSeconds += CountedSeconds(scene.Identity().mEditSecondsPending);
        scene.Identity().mEditSecondsPending = 0.0f;
    }
}

void SceneUndo::AutoSave(const std::string& label, const std::string& category)
{
    SetLastAction(label, category);
    if (!mScene.mUndoSeriesOpen)
        SaveNow(label);
    mScene.mSceneChanged = true;
}

void SceneUndo::AutoSaveStartSerie(const std::string& label, const std::string& category)
{
    if (mScene.mUndoSeriesOpen)
        return;
    SetLastAction(label, category);
    SaveNow(label);
    mScene.mUndoSeriesOpen = true;
}

void SceneUndo::AutoSaveEndSerie()
{
    if (!mScene.mUndoSeriesOpen)
        return;
    mScene.mUndoSeriesOpen = false;
    mScene.mUndo.WritePending(&WriteSceneSnapshot, &mScene);
}

void SceneUndo::Restore(File& snapshot, const char* head)
{
    Scene& scene = mScene;
    SceneTerrain& terrain = scene.Terrain();
    for (int32_t i = terrain.mTOs.count - 1; i >= 0; --i)
        terrain.DeleteTO(i);
    for (int32_t i = scene.mLayers.mLayers.count - 1; i >= 0; --i)
        scene.mLayers.mLayers.data[i]->Clear();
    snapshot.Seek(0);
    snapshot.ClearReadPastEnd();
    scene.ReadScene(snapshot, nullptr, nullptr, nullptr, nullptr, std::u16string(), std::u16string());
    // The body reads the terrain objects into the scene's list only: the
    // layers file them again, and the world grid takes their lines anew.
    scene.Lifecycle().ComputeLayers();
    scene.mTerrainRebuildPending = true;
    DefaultMan<ActivityBlueprint>& entries = scene.mActivity->mBlueprints;
    for (int32_t i = 0; i < entries.count; ++i)
        entries.data[i]->UpdateMeshes(&scene, true);
    for (int32_t i = 0; i < entries.count; ++i)
        entries.data[i]->UpdateMeshes(&scene, false);
    const std::string message = head + scene.mUndoLabel;
    scene.ShowStatusMessage(message);
    if (gUserConfig)
        gUserConfig->mLastAction = message;
    scene.mSceneChanged = true;
    // The game's clock must not count the time this frame spends here.
    if (gSceneGameLinks.skipClockFrame)
        gSceneGameLinks.skipClockFrame();
}

void SceneUndo::UndoNow()
{
    File* snapshot = mScene.mUndo.Undo(&WriteSceneSnapshot, &mScene);
    if (!snapshot)
        return;
    --mScene.Identity().mEditCount;
    mScene.Identity().mEditSecondsPending = 0.0f;
    Restore(*snapshot, "UNDO APPLIED > ");
}

void SceneUndo::RedoNow()
{
    File* snapshot = mScene.mUndo.Redo();
    if (!snapshot)
        return;
    ++mScene.Identity().mEditCount;
    mScene.Identity().mEditSeconds += CountedSeconds(mScene.Identity().mEditSecondsPending);
    mScene.Identity().mEditSecondsPending = 0.0f;
    Restore(*snapshot, "REDO APPLIED > ");
}

std::string SceneUndo::GetTotalSizeString() const
{
    const int32_t n = mScene.mUndo.mTotalSize;
    if (n < 1000)
        return std::to_string(n) + " bytes";
    if (n < 100000)
        return FloatText(float(n) / 1024.0f) + " KB";
    return FloatText(float(n) / 1048576.0f) + " MB";
}

// ---- Routing by edit mode

bool SceneUndo::IsEditingBlueprintPart()
{
    Scene& scene = mScene;
    Assembly* assembly = scene.mEditAssembly;
    if (!assembly)
        return false;
    switch (scene.mEditWhat)
    {
    case EditWhatMO:
        if (scene.mBlueprintEditMOsOn && Holds(assembly->mMOs, Selected<MO>(scene.mBlueprintEditMOs)))
            return true;
        break;
    case EditWhatJoint:
        if (scene.mBlueprintEditJointsOn && Holds(assembly->mJoints, Selected<Joint>(scene.mBlueprintEditJoints)))
            return true;
        break;
    case EditWhatPS:
        if (scene.mBlueprintEditPSsOn && scene.EditorState().mEditMaterialPSSlot < 1)
        {
            PS* root = Selected<PS>(scene.mBlueprintEditPSs.mPSs);
            // Bounded by the list sizes: a damaged parent chain cannot loop forever.
            for (int32_t depth = 0; root && root->mParentPS && depth < PSList::MaxCount; ++depth)
                root = root->mParentPS;
            if (Holds(assembly->mPSs, root))
                return true;
        }
        break;
    case EditWhatLight:
        if (scene.mBlueprintEditLightsOn && Holds(assembly->mLights, Selected<Light>(scene.mBlueprintEditLights.mLights)))
            return true;
        break;
    default:
        break;
    }
    return scene.mEditWhat == EditWhatBlueprint;
}

bool SceneUndo::EditsMaterials() const
{
    return mScene.mEditWhat == EditWhatMaterial || (mScene.mEditWhat == EditWhatPS && mScene.EditorState().mEditMaterialPSSlot > 0);
}

// The edited material PS is saved to its library file with the materials.
void SceneUndo::MarkMaterialPSModified()
{
    if (mScene.mEditWhat != EditWhatPS)
        return;
    if (PS* ps = mScene.GetSelectedMaterialPS())
        ps->mModified = true;
}

void SceneUndo::RoutedAutoSave(const std::string& label, const std::string& category)
{
    Scene& scene = mScene;
    if (IsEditingBlueprintPart())
    {
        scene.BlueprintUndoAutoSave("BLUEPRINT - " + label, category);
        return;
    }
    if (EditsMaterials())
    {
        if (gMaterialMan)
            gMaterialMan->UndoAutoSave("MATERIALS - " + label, category);
        MarkMaterialPSModified();
        return;
    }
    if (scene.mEditWhat == EditWhatPS)
    {
        const PS* ps = scene.GetSelectedPS();
        if (ps && ps->mIncludeInScene)
            AutoSave("SCENE - " + label, category);
        return;
    }
    if (scene.mEditWhat == EditWhatLight)
    {
        const Light* light = scene.GetSelectedLight();
        if (light && light->mIncludeInScene)
            AutoSave("SCENE - " + label, category);
        return;
    }
    AutoSave("SCENE - " + label, category);
}

void SceneUndo::RoutedAutoSaveStartSerie(const std::string& label, const std::string& category)
{
    if (IsEditingBlueprintPart())
    {
        mScene.BlueprintUndoAutoSaveStartSerie("BLUEPRINT - " + label, category);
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
    AutoSaveStartSerie("SCENE - " + label, std::string());
}

void SceneUndo::RoutedAutoSaveEndSerie()
{
    if (IsEditingBlueprintPart())
    {
        mScene.mEditAssembly->EndUndoSerie();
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
    AutoSaveEndSerie();
}

// ---- Scene forwarders

PS* Scene::GetSelectedMaterialPS()
{
    // The material list's current entry stands for the editor's selected material.
    Material* material = gMaterialMan ? Selected<Material>(*gMaterialMan) : nullptr;
    if (!material || EditorState().mEditMaterialPSSlot < 3 || EditorState().mEditMaterialPSSlot > 11)
        return nullptr;
    // Slots 3 to 10 are the lists dent to melt, 11 the Aurium charge (list 0).
    const MaterialPSList list = material->GetPSList(EditorState().mEditMaterialPSSlot == 11 ? 0 : EditorState().mEditMaterialPSSlot - 2);
    const int32_t index = list.mNames->selected;
    return index >= 0 && index < list.mPSs->count ? list.mPSs->data[index] : nullptr;
}

void Scene::SceneUndoSaveNow(const std::string& label) { SceneUndo(*this).SaveNow(label); }
void Scene::SceneUndoAutoSave(const std::string& label, const std::string& category)
{
    SceneUndo(*this).AutoSave(label, category);
}
void Scene::SceneUndoAutoSaveStartSerie(const std::string& label, const std::string& category)
{
    SceneUndo(*this).AutoSaveStartSerie(label, category);
}
void Scene::SceneUndoAutoSaveEndSerie() { SceneUndo(*this).AutoSaveEndSerie(); }
void Scene::SceneUndoNow() { SceneUndo(*this).UndoNow(); }
void Scene::SceneRedoNow() { SceneUndo(*this).RedoNow(); }
void Scene::UndoAutoSave(const std::string& label, const std::string& category)
{
    SceneUndo(*this).RoutedAutoSave(label, category);
}
void Scene::UndoAutoSaveStartSerie(const std::string& label, const std::string& category)
{
    SceneUndo(*this).RoutedAutoSaveStartSerie(label, category);
}
void Scene::UndoAutoSaveEndSerie() { SceneUndo(*this).RoutedAutoSaveEndSerie(); }
bool Scene::IsEditingBlueprintPart() { return SceneUndo(*this).IsEditingBlueprintPart(); }
std::string Scene::GetTotalUndoSizeString() const { return SceneUndo(const_cast<Scene&>(*this)).GetTotalSizeString(); }

}  // namespace SLV
