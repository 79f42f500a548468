// What assemblies, constructs, radars and the activity ask of the scene they
// carry, whose holder lies above this folder: its gravity fields, cameras and
// world texts and the split of an assembly into its joined parts, through a
// table the holder fills per scene and hands on with the world's table
// (PutInScene, world/SceneWorldLinks.h). Never called with a null scene.
#pragma once

#include "world/SceneWorldLinks.h"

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

// The world's calls and these, for an object that was put in a scene.
class AssemblySceneLinkCalls : public SceneWorldLinkCalls
{
public:
    const AssemblySceneLinks* mAssemblyLinks = nullptr;

    SceneFields& GetSceneFields(Scene* scene) const { return mAssemblyLinks->fields(scene); }
    SceneCameras& GetSceneCameras(Scene* scene) const { return mAssemblyLinks->cameras(scene); }
    SceneDrawing& GetSceneDrawing(Scene* scene) const { return mAssemblyLinks->drawing(scene); }
};

}  // namespace SLV
