// What a terrain object, an assembly or a player reads of the scene and
// blueprint libraries, which live above world/: a table replaceable in a
// test. The libraries fill in the scene items when the first one is made;
// the scene fills in the blueprint lookup, which asks its files whether it
// carries its own blueprints. Without libraries nothing is found.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

class LibraryItem;
class Scene;

struct SceneLibraryLinks
{
    LibraryItem* (*findSceneItem)(bool workshop, const std::u16string& fileName) = nullptr;
    // Never called with a null scene.
    bool (*findBlueprintTexture)(const Scene& scene, const std::string& name, std::u16string& path, int32_t& kind,
                                 LibraryItem** item) = nullptr;
};

extern SceneLibraryLinks gSceneLibraryLinks;

// The item of a scene file (file-name part, e.g. "Moon.png") in the workshop
// or the main scene library; null when the library or the file is missing.
inline LibraryItem* FindSceneLibraryItem(bool workshop, const std::u16string& fileName)
{
    return gSceneLibraryLinks.findSceneItem ? gSceneLibraryLinks.findSceneItem(workshop, fileName) : nullptr;
}

// A blueprint file by title: the scene's own (kind 3, when it carries its
// blueprints), workshop (1), main (0), downloaded (2); kind -1 when none.
// The path is below "DATA:"; item may be null.
inline bool FindBlueprintTexture(const Scene* scene, const std::string& name, std::u16string& path, int32_t& kind,
                                 LibraryItem** item)
{
    if (scene && gSceneLibraryLinks.findBlueprintTexture)
        return gSceneLibraryLinks.findBlueprintTexture(*scene, name, path, kind, item);
    path.clear();
    kind = -1;
    if (item)
        *item = nullptr;
    return false;
}

}  // namespace SLV
