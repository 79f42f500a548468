// What a terrain object, an assembly or a player reads of the scene and
// blueprint libraries, which live above world/: a part of the scene's world
// table (world/SceneWorldLinks.h). The libraries fill in the scene items;
// the scene fills in the blueprint lookup, which asks its files whether it
// carries its own blueprints. Without them nothing is found.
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

}  // namespace SLV
