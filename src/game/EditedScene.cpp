#include "game/EditedScene.h"

#include "world/scene/Scene.h"

namespace SLV {

EditedScene EditedSceneOf(Scene& scene)
{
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
                       scene.Stepping(),
                       scene.BlueprintLoads(),
                       scene.EditedBlueprint(),
                       scene.BlueprintIO(),
                       scene.Undo(),
                       scene.Terrain(),
                       scene.Cameras(),
                       scene.Lifecycle(),
                       scene.Sounds(),
                       scene.Effects(),
                       scene.Drawing(),
                       scene.FileIO(),
                       scene.ActivityAssemblies(),
                       scene.StatusLine()};
}

}  // namespace SLV
