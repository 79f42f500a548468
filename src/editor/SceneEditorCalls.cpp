/*
 * Forwards the scene's editing calls to short-lived helper objects: each call wraps the given
 * scene in an EditedScene and builds the selection, transform or edit object it needs from that.
 * Nothing is kept between calls, so the selection lives in the scene and not here. Moving,
 * scaling, rotating and flipping report a terrain change once the edit is done. Percent and
 * degrees are converted on the way in.
 */
#include "editor/SceneEditorCalls.h"

#include "editor/SceneLayersEdit.h"
#include "editor/SceneSelection.h"
#include "editor/SceneTOEdit.h"
#include "editor/SceneTransforms.h"
#include "editor/SelectedObjectEdit.h"
#include "foundation/settings/UserConfig.h"
#include "game/EditedScene.h"
#include "gameplay/SceneActivityAssemblies.h"
#include "world/SceneCameras.h"
#include "world/SceneSetUp.h"

namespace SLV {

void SceneEditorCalls::SelectTOsByTexture(Scene& scene, const std::u16string& path)
{
    SceneSelection::Of(EditedSceneOf(scene)).SelectTOsByTexture(path);
}

void SceneEditorCalls::SelectTOsByDroppedTexture(Scene& scene)
{
    SceneSelection::Of(EditedSceneOf(scene)).SelectTOsByDroppedTexture();
}

void SceneEditorCalls::SelectTOsByPPM(Scene& scene, float lower, float upper)
{
    SceneSelection::Of(EditedSceneOf(scene)).SelectTOsByPPM(lower, upper);
}

void SceneEditorCalls::MoveSelectedXY(Scene& scene, const VectorF& offset)
{
    // Entries turn with gravity here only while the move does not turn the rest.
    const bool turnEntries = !(gUserConfig && gUserConfig->mRotateContentWithGravityPoint);
    const EditedScene s = EditedSceneOf(scene);
    // With no user config loaded the flag is true, so the entries are turned.
    SceneTransforms::Of(s).MoveSelected(offset, false, turnEntries);
    // Comes after the move, so that the selected entries are spawned again from their new
    // positions.
    s.activityAssemblies.RespawnSelectedActivityBlueprints();
    s.setUp.OnTerrainChanged();
}

void SceneEditorCalls::ScaleSelected(Scene& scene, float percent, bool aboutCentroid)
{
    const EditedScene s = EditedSceneOf(scene);
    // Percent becomes a factor, the same on both axes: 150 gives (1.5, 1.5), and 100 leaves the
    // size as it is.
    SceneTransforms::Of(s).ScaleSelected(VectorF(percent, percent) * 0.01f, aboutCentroid);
    s.setUp.OnTerrainChanged();
}

void SceneEditorCalls::RotateSelected(Scene& scene, float degrees, bool aboutCentroid)
{
    const EditedScene s = EditedSceneOf(scene);
    // The factor is pi / 180, so 90 degrees arrive as about 1.5708 radians.
    SceneTransforms::Of(s).RotateSelected(degrees * 0.017453292f, aboutCentroid);
    s.setUp.OnTerrainChanged();
}

void SceneEditorCalls::FlipSelected(Scene& scene, bool vertical, bool aboutCentroid)
{
    const EditedScene s = EditedSceneOf(scene);
    // The edit camera's angle goes along with the flip, so it can be made relative to the turned
    // view.
    const float camera = s.cameras.mEditCamera.mOrientationAngle.GetAngleRadians();
    SceneTransforms transforms = SceneTransforms::Of(s);
    if (vertical)
        transforms.FlipSelectedY(aboutCentroid, camera);
    else
        transforms.FlipSelectedX(aboutCentroid, camera);
    s.setUp.OnTerrainChanged();
}

std::string SceneEditorCalls::GetAllNamesInArray(Scene& scene, int32_t kind)
{
    const SceneSelection selection = SceneSelection::Of(EditedSceneOf(scene));
    // Any kind other than 0 or 1, negative ones included, gives the particle systems.
    return kind == 0 ? selection.GetAllMOsInArray()
                     : kind == 1 ? selection.GetAllJointsInArray() : selection.GetAllPSsInArray();
}

void SceneEditorCalls::CreateMetaMapTO(Scene& scene, const std::u16string& texture, const VectorF& point)
{
    SceneTransforms::Of(EditedSceneOf(scene)).CreateMetaMapTO(texture, point);
}

void SceneEditorCalls::DeleteMetaMapTO(Scene& scene, const std::u16string& texture)
{
    SceneTransforms::Of(EditedSceneOf(scene)).DeleteMetaMapTO(texture);
}

std::unique_ptr<SceneLayersEditing> SceneEditorCalls::LayersEditing(Scene& scene)
{
    // The caller owns the returned object, and each call makes a new one.
    return std::make_unique<SceneLayersEdit>(EditedSceneOf(scene));
}

std::unique_ptr<SceneTOEditing> SceneEditorCalls::TOEditing(Scene& scene)
{
    return std::make_unique<SceneTOEdit>(EditedSceneOf(scene));
}

std::unique_ptr<SelectedObjectEditing> SceneEditorCalls::SelectedEditing(Scene& scene)
{
    return std::make_unique<SelectedObjectEdit>(EditedSceneOf(scene));
}

PS* SceneEditorCalls::SelectedPS(Scene& scene, PS* /*fallback*/)
{
    // The fallback is ignored; the answer comes from the selection alone.
    return SelectedObjectEdit(EditedSceneOf(scene)).GetSelectedPS();
}

}  // namespace SLV
