#include "editor/SceneEditorCalls.h"

#include "editor/SceneLayersEdit.h"
#include "editor/SceneSelection.h"
#include "editor/SceneTOEdit.h"
#include "editor/SceneTransforms.h"
#include "editor/SelectedObjectEdit.h"
#include "foundation/settings/UserConfig.h"
#include "gameplay/SceneActivityAssemblies.h"
#include "world/SceneCameras.h"
#include "world/SceneSetUp.h"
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

void SceneEditorCalls::MoveSelectedXY(Scene& scene, const VectorF& offset)
{
    // Entries turn with gravity here only while the move does not turn the rest.
    const bool turnEntries = !(gUserConfig && gUserConfig->mRotateContentWithGravityPoint);
    SceneTransforms::Of(scene).MoveSelected(offset, false, turnEntries);
    scene.ActivityAssemblies().RespawnSelectedActivityBlueprints();
    scene.Lifecycle().OnTerrainChanged();
}

void SceneEditorCalls::ScaleSelected(Scene& scene, float percent, bool aboutCentroid)
{
    SceneTransforms::Of(scene).ScaleSelected(VectorF(percent, percent) * 0.01f, aboutCentroid);
    scene.Lifecycle().OnTerrainChanged();
}

void SceneEditorCalls::RotateSelected(Scene& scene, float degrees, bool aboutCentroid)
{
    SceneTransforms::Of(scene).RotateSelected(degrees * 0.017453292f, aboutCentroid);
    scene.Lifecycle().OnTerrainChanged();
}

void SceneEditorCalls::FlipSelected(Scene& scene, bool vertical, bool aboutCentroid)
{
    const float camera = scene.Cameras().mEditCamera.mOrientationAngle.GetAngleRadians();
    SceneTransforms transforms = SceneTransforms::Of(scene);
    if (vertical)
        transforms.FlipSelectedY(aboutCentroid, camera);
    else
        transforms.FlipSelectedX(aboutCentroid, camera);
    scene.Lifecycle().OnTerrainChanged();
}

std::string SceneEditorCalls::GetAllNamesInArray(Scene& scene, int32_t kind)
{
    const SceneSelection selection = SceneSelection::Of(scene);
    return kind == 0 ? selection.GetAllMOsInArray()
                     : kind == 1 ? selection.GetAllJointsInArray() : selection.GetAllPSsInArray();
}

void SceneEditorCalls::CreateMetaMapTO(Scene& scene, const std::u16string& texture, const VectorF& point)
{
    SceneTransforms::Of(scene).CreateMetaMapTO(texture, point);
}

void SceneEditorCalls::DeleteMetaMapTO(Scene& scene, const std::u16string& texture)
{
    SceneTransforms::Of(scene).DeleteMetaMapTO(texture);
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
