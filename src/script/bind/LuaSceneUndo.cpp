#include "script/bind/detail/LuaSceneParts.h"

#include <string>

#include "foundation/UndoHistory.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// Every call works on the current scene at the moment of the call; without
// one it does nothing and answers neutrally.
template <void (Scene::*Method)()>
void Call(const SceneWrap&)
{
    if (Scene* scene = SceneWrap::GetScene())
        (scene->*Method)();
}

template <void (Scene::*Method)(const std::string&, const std::string&)>
void CallLabel(const SceneWrap&, const std::string& label)
{
    if (Scene* scene = SceneWrap::GetScene())
        (scene->*Method)(label, std::string());
}

template <void (Scene::*Method)(const std::string&, const std::string&)>
void CallLabelCategory(const SceneWrap&, const std::string& label, const std::string& category)
{
    if (Scene* scene = SceneWrap::GetScene())
        (scene->*Method)(label, category);
}

template <bool (Scene::*Method)()>
bool Ask(const SceneWrap&)
{
    Scene* scene = SceneWrap::GetScene();
    return scene && (scene->*Method)();
}

bool BelongsToScene(const SceneWrap&)
{
    const Scene* scene = SceneWrap::GetScene();
    return scene && scene->GetEditedBlueprintBelongsToCurrentScene();
}
std::string SaveButtonLabel(const SceneWrap&)
{
    const Scene* scene = SceneWrap::GetScene();
    return scene ? scene->GetSaveBlueprintButtonLabel() : std::string();
}
std::string TotalSizeString(const SceneWrap&)
{
    const Scene* scene = SceneWrap::GetScene();
    return scene ? scene->GetTotalUndoSizeString() : std::string();
}
bool CanUndo(const SceneWrap&)
{
    const Scene* scene = SceneWrap::GetScene();
    return scene && scene->mUndo.CanUndo();
}
bool CanRedo(const SceneWrap&)
{
    const Scene* scene = SceneWrap::GetScene();
    return scene && scene->mUndo.CanRedo();
}
int32_t TotalSize(const SceneWrap&)
{
    const Scene* scene = SceneWrap::GetScene();
    return scene ? scene->mUndo.mTotalSize : 0;
}
int32_t MaximumSize(const SceneWrap&)
{
    const Scene* scene = SceneWrap::GetScene();
    return scene ? scene->mUndo.mMaxSize : 0;
}
void SetMaximumSize(const SceneWrap&, int32_t bytes)
{
    if (Scene* scene = SceneWrap::GetScene())
        scene->mUndo.SetMaxSize(bytes);
}
bool GetChanged(const SceneWrap&)
{
    const Scene* scene = SceneWrap::GetScene();
    return scene && scene->mSceneChanged;
}
void SetChanged(const SceneWrap&)
{
    if (Scene* scene = SceneWrap::GetScene())
        scene->mSceneChanged = true;
}
bool PasteMO(const SceneWrap&, const VectorF& offset)
{
    Scene* scene = SceneWrap::GetScene();
    return scene && scene->PasteEditBlueprintMO(offset);
}

}  // namespace

void AddSceneUndoMethods(SceneClass& scene, SceneFamily family)
{
    switch (family)
    {
    case SceneFamily::Materials:
        scene.def("FocusEditCameraToSelectedActivityBP", &Call<&Scene::FocusEditCameraToSelectedActivityBP>);
        break;
    case SceneFamily::EditedBlueprint:
        scene.def("EditBlueprintSetObjectPosByTexture", &Call<&Scene::EditBlueprintSetObjectPosByTexture>)
            .def("GetEditedBlueprintBelongsToCurrentScene", &BelongsToScene)
            .def("GetSaveBlueprintButtonLabel", &SaveButtonLabel)
            .def("LoadBlueprintPrevVersionSelected", &Call<&Scene::LoadBlueprintPrevVersionSelected>)
            .def("LoadBlueprintCurrentVersion", &Call<&Scene::LoadBlueprintCurrentVersion>)
            .def("BlueprintUndoNow", &Call<&Scene::BlueprintUndoNow>)
            .def("BlueprintRedoNow", &Call<&Scene::BlueprintRedoNow>)
            .def("BlueprintUndoAutoSave", &CallLabel<&Scene::BlueprintUndoAutoSave>)
            .def("BlueprintUndoAutoSave", &CallLabelCategory<&Scene::BlueprintUndoAutoSave>)
            .def("BlueprintUndoAutoSaveStartSerie", &CallLabel<&Scene::BlueprintUndoAutoSaveStartSerie>)
            .def("BlueprintUndoAutoSaveStartSerie", &CallLabelCategory<&Scene::BlueprintUndoAutoSaveStartSerie>)
            .def("ClearBlueprintForEditing", &Call<&Scene::ClearBlueprintForEditing>)
            .def("CopyEditBlueprintMO", &Ask<&Scene::CopyEditBlueprintMO>)
            .def("PasteEditBlueprintMO", &PasteMO)
            .def("CopyEditBlueprintPS", &Ask<&Scene::CopyEditBlueprintPS>)
            .def("PasteEditBlueprintPS", &Ask<&Scene::PasteEditBlueprintPS>);
        break;
    case SceneFamily::Undo:
        scene.def("SceneUndoNow", &Call<&Scene::SceneUndoNow>)
            .def("SceneRedoNow", &Call<&Scene::SceneRedoNow>)
            .def("SceneUndoAutoSave", &CallLabel<&Scene::SceneUndoAutoSave>)
            .def("SceneUndoAutoSave", &CallLabelCategory<&Scene::SceneUndoAutoSave>)
            .def("SceneUndoAutoSaveStartSerie", &CallLabel<&Scene::SceneUndoAutoSaveStartSerie>)
            .def("SceneUndoAutoSaveStartSerie", &CallLabelCategory<&Scene::SceneUndoAutoSaveStartSerie>)
            .def("SceneUndoAutoSaveEndSerie", &Call<&Scene::SceneUndoAutoSaveEndSerie>)
            .def("GetChanged", &GetChanged)
            .def("SetChanged", &SetChanged)
            .def("CanUndo", &CanUndo)
            .def("CanRedo", &CanRedo)
            .def("SetMaximumUndoSize", &SetMaximumSize)
            .def("GetMaximumUndoSize", &MaximumSize)
            .def("GetTotalUndoSize", &TotalSize)
            .def("GetTotalUndoSizeString", &TotalSizeString)
            .def("UndoAutoSave", &CallLabel<&Scene::UndoAutoSave>)
            .def("UndoAutoSave", &CallLabelCategory<&Scene::UndoAutoSave>)
            .def("UndoAutoSaveStartSerie", &CallLabel<&Scene::UndoAutoSaveStartSerie>)
            .def("UndoAutoSaveStartSerie", &CallLabelCategory<&Scene::UndoAutoSaveStartSerie>)
            .def("UndoAutoSaveEndSerie", &Call<&Scene::UndoAutoSaveEndSerie>);
        break;
    default:
        break;
    }
}

}  // namespace SLV
