// What a terrain object reads of the scene libraries, which live above
// world/: persistence/ defines this, the terrain object calls it.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

class LibraryItem;

// The item of a scene file (file-name part, e.g. "Moon.png") in the workshop
// or the main scene library; null when the library or the file is missing.
LibraryItem* FindSceneLibraryItem(bool workshop, const std::u16string& fileName);

class Scene;

// A blueprint file by title: the scene's own (kind 3, when it carries its
// blueprints), workshop (1), main (0), downloaded (2); kind -1 when none.
// The path is below "DATA:"; item may be null.
bool FindBlueprintTexture(const Scene* scene, const std::string& name, std::u16string& path, int32_t& kind,
                          LibraryItem** item);

}  // namespace SLV
