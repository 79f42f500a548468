#include "editor/SceneEditorCalls.h"

#include "editor/SceneLayersEdit.h"
#include "editor/SceneSelection.h"
#include "editor/SceneTOEdit.h"
#include "editor/SelectedObjectEdit.h"
#include "world/scene/Scene.h"

namespace SLV {

void SceneEditorCalls::SelectTOsByTexture(Scene& scene, const std::u16string& path)
{
    SceneSelection::Of(scene).SelectTOsByTexture(path);
}

void SceneEditorCalls::SelectTOsByDroppedTexture(Scene& scene)
{
    SceneSelection::Of(scene).SelectTOsByDroppedTexture();
}

void SceneEditorCalls::SelectTOsByPPM(Scene& scene, float lower, float upper)
{
    SceneSelection::Of(scene).SelectTOsByPPM(lower, upper);
}

std::unique_ptr<SceneLayersEditing> SceneEditorCalls::LayersEditing(Scene& scene)
{
    return std::make_unique<SceneLayersEdit>(SceneLayersEdit::Of(scene));
}

std::unique_ptr<SceneTOEditing> SceneEditorCalls::TOEditing(Scene& scene)
{
    return std::make_unique<SceneTOEdit>(SceneTOEdit::Of(scene));
}

std::unique_ptr<SelectedObjectEditing> SceneEditorCalls::SelectedEditing(Scene& scene)
{
    return std::make_unique<SelectedObjectEdit>(SelectedObjectEdit::Of(scene));
}

}  // namespace SLV
