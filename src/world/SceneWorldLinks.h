// What the world's objects (lights, terrain objects, radars) ask of the scene
// whose pointer they carry: opaque here, its shared data, its edit ids and
// its libraries come through this table. The holder fills one per scene and
// keeps it beside the scene's pointer (SceneNames); whoever puts an object
// in the scene hands it on (PutInScene, world/SceneWorldCalls.h).
#pragma once

#include <cstdint>
#include <string>

#include "world/SceneLibraryLinks.h"

namespace SLV {

class LibraryItem;
class Scene;
struct SceneCore;

struct SceneWorldLinks
{
    SceneCore* (*core)(Scene* scene) = nullptr;
    // True when no scene object but the given one carries the edit id.
    bool (*isEditIdUnique)(const Scene* scene, int32_t id, const void* object) = nullptr;
    SceneLibraryLinks library;
};

// The calls of an object that carries a scene, through the table it was
// handed; without a table or a scene they go on alone.
class SceneWorldLinkCalls
{
public:
    const SceneWorldLinks* mWorldLinks = nullptr;

    // The shared data of the scene; null without a scene.
    SceneCore* GetSceneCore(Scene* scene) const
    {
        return scene && mWorldLinks && mWorldLinks->core ? mWorldLinks->core(scene) : nullptr;
    }
    bool IsEditIdUniqueInScene(const Scene* scene, int32_t id, const void* object) const
    {
        return !mWorldLinks || !mWorldLinks->isEditIdUnique || mWorldLinks->isEditIdUnique(scene, id, object);
    }
    // The item of a scene file (file-name part, e.g. "Moon.png") in the
    // workshop or the main scene library; null when the library or the file
    // is missing.
    LibraryItem* FindSceneLibraryItem(bool workshop, const std::u16string& fileName) const
    {
        return mWorldLinks && mWorldLinks->library.findSceneItem ? mWorldLinks->library.findSceneItem(workshop, fileName)
                                                                 : nullptr;
    }
    // A blueprint file by title: the scene's own (kind 3, when it carries its
    // blueprints), workshop (1), main (0), downloaded (2); kind -1 when none.
    // The path is below "DATA:"; item may be null.
    bool FindBlueprintTexture(const Scene* scene, const std::string& name, std::u16string& path, int32_t& kind,
                              LibraryItem** item) const
    {
        if (scene && mWorldLinks && mWorldLinks->library.findBlueprintTexture)
            return mWorldLinks->library.findBlueprintTexture(*scene, name, path, kind, item);
        path.clear();
        kind = -1;
        if (item)
            *item = nullptr;
        return false;
    }
};

}  // namespace SLV
