/*
 * Builds the bundle of references through which the editor reaches one scene, calling each of the
 * scene's accessors once and copying none of the objects.
 */
#include "game/EditedScene.h"

#include "world/scene/Scene.h"

namespace SLV {

EditedScene EditedSceneOf(Scene& scene)
{
    // The values bind by position, so their order must follow the members declared in EditedScene;
    // the scene itself binds to the core reference. The bundle owns nothing, so it must not be
    // used after the scene is gone.
    return EditedScene{scene,
                       scene.Identity(),
                       scene.Fields(),
                       scene.DayLight(),
                       scene.EditorState(),
                       scene.Content(),
                       scene.Copies(),
                       scene.DrawLists(),
                       scene.Grouping(),
                       scene.MeasureLines(),
                       scene.Players(),
                       scene.Services(),
                       scene.Update(),
                       scene.BlueprintEditLoads(),
                       scene.BlueprintUndo(),
                       scene.BlueprintFileIO(),
                       scene.Undo(),
                       scene.Terrain(),
                       scene.Cameras(),
                       scene.SetUp(),
                       scene.Sounds(),
                       scene.MaterialEffects(),
                       scene.Drawing(),
                       scene.FileIO(),
                       scene.ActivityAssemblies(),
                       scene.StatusLine()};
}

}  // namespace SLV
