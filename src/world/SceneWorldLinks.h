// What the world's objects (lights, terrain objects, radars) ask of the scene
// whose pointer they carry: opaque here, its shared data and its edit ids
// come through this table, which the scene fills in when made.
#pragma once

#include <cstdint>

namespace SLV {

class Scene;
struct SceneCore;

struct SceneWorldLinks
{
    SceneCore* (*core)(Scene* scene) = nullptr;
    // True when no scene object but the given one carries the edit id.
    bool (*isEditIdUnique)(const Scene* scene, int32_t id, const void* object) = nullptr;
};

extern SceneWorldLinks gSceneWorldLinks;

// The shared data of the scene; null without a scene.
inline SceneCore* GetSceneCore(Scene* scene)
{
    return scene && gSceneWorldLinks.core ? gSceneWorldLinks.core(scene) : nullptr;
}

inline bool IsEditIdUniqueInScene(const Scene* scene, int32_t id, const void* object)
{
    return !gSceneWorldLinks.isEditIdUnique || gSceneWorldLinks.isEditIdUnique(scene, id, object);
}

}  // namespace SLV
