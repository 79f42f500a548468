// What assemblies, constructs, radars and the activity ask of the scene they
// carry, whose holder lies above this folder: its gravity fields, cameras and world texts,
// the split of an assembly into its joined parts and the scene's undo
// snapshot, through a table the scene fills in when made (replaceable in a
// test). The shared data comes through world/SceneWorldLinks.h. Never called
// with a null scene.
#pragma once

#include <string>

namespace SLV {

class Assembly;
class Scene;
class SceneCameras;
class SceneDrawing;
class SceneFields;

struct AssemblySceneLinks
{
    SceneFields& (*fields)(Scene* scene) = nullptr;
    SceneCameras& (*cameras)(Scene* scene) = nullptr;
    SceneDrawing& (*drawing)(Scene* scene) = nullptr;
    void (*splitDisconnectedAssembly)(Scene* scene, Assembly* assembly) = nullptr;
};

extern AssemblySceneLinks gAssemblySceneLinks;

inline SceneFields& GetSceneFields(Scene* scene)
{
    return gAssemblySceneLinks.fields(scene);
}
inline SceneCameras& GetSceneCameras(Scene* scene)
{
    return gAssemblySceneLinks.cameras(scene);
}
inline SceneDrawing& GetSceneDrawing(Scene* scene)
{
    return gAssemblySceneLinks.drawing(scene);
}

}  // namespace SLV
