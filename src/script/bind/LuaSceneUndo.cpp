#include "script/bind/LuaSceneUndo.h"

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

luabind::class_<SceneWrap>& DefineSceneUndoMethods(luabind::class_<SceneWrap>& scene)
{
    return scene.def("SceneUndoAutoSave", &CallLabel<&Scene::SceneUndoAutoSave>)
        .def("SceneUndoAutoSave", &CallLabelCategory<&Scene::SceneUndoAutoSave>)
        .def("SceneUndoAutoSaveStartSerie", &CallLabel<&Scene::SceneUndoAutoSaveStartSerie>)
        .def("SceneUndoAutoSaveStartSerie", &CallLabelCategory<&Scene::SceneUndoAutoSaveStartSerie>)
        .def("SceneUndoAutoSaveEndSerie", &Call<&Scene::SceneUndoAutoSaveEndSerie>)
        .def("SceneUndoNow", &Call<&Scene::SceneUndoNow>)
        .def("SceneRedoNow", &Call<&Scene::SceneRedoNow>)
        .def("UndoAutoSave", &CallLabel<&Scene::UndoAutoSave>)
        .def("UndoAutoSave", &CallLabelCategory<&Scene::UndoAutoSave>)
        .def("UndoAutoSaveStartSerie", &CallLabel<&Scene::UndoAutoSaveStartSerie>)
        .def("UndoAutoSaveStartSerie", &CallLabelCategory<&Scene::UndoAutoSaveStartSerie>)
        .def("UndoAutoSaveEndSerie", &Call<&Scene::UndoAutoSaveEndSerie>)
        .def("BlueprintUndoAutoSave", &CallLabel<&Scene::BlueprintUndoAutoSave>)
        .def("BlueprintUndoAutoSave", &CallLabelCategory<&Scene::BlueprintUndoAutoSave>)
        .def("BlueprintUndoAutoSaveStartSerie", &CallLabel<&Scene::BlueprintUndoAutoSaveStartSerie>)
        .def("BlueprintUndoAutoSaveStartSerie", &CallLabelCategory<&Scene::BlueprintUndoAutoSaveStartSerie>)
        .def("BlueprintUndoNow", &Call<&Scene::BlueprintUndoNow>)
        .def("BlueprintRedoNow", &Call<&Scene::BlueprintRedoNow>)
        .def("GetTotalUndoSizeString", &TotalSizeString)
        .def("CanUndo", &CanUndo)
        .def("CanRedo", &CanRedo)
        .def("GetTotalUndoSize", &TotalSize)
        .def("GetMaximumUndoSize", &MaximumSize)
        .def("SetMaximumUndoSize", &SetMaximumSize)
        .def("GetChanged", &GetChanged)
        .def("SetChanged", &SetChanged)
        .def("CopyEditBlueprintMO", &Ask<&Scene::CopyEditBlueprintMO>)
        .def("PasteEditBlueprintMO", &PasteMO)
        .def("CopyEditBlueprintPS", &Ask<&Scene::CopyEditBlueprintPS>)
        .def("PasteEditBlueprintPS", &Ask<&Scene::PasteEditBlueprintPS>)
        .def("ClearBlueprintForEditing", &Call<&Scene::ClearBlueprintForEditing>)
        .def("LoadBlueprintPrevVersionSelected", &Call<&Scene::LoadBlueprintPrevVersionSelected>)
        .def("LoadBlueprintCurrentVersion", &Call<&Scene::LoadBlueprintCurrentVersion>)
        .def("GetEditedBlueprintBelongsToCurrentScene", &BelongsToScene)
        .def("GetSaveBlueprintButtonLabel", &SaveButtonLabel)
        .def("FocusEditCameraToSelectedActivityBP", &Call<&Scene::FocusEditCameraToSelectedActivityBP>)
        .def("EditBlueprintSetObjectPosByTexture", &Call<&Scene::EditBlueprintSetObjectPosByTexture>);
}

}  // namespace SLV
