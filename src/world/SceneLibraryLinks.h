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

// The blueprint name + ".png" in the scene's own blueprint folder (when the
// scene carries its blueprints), then the workshop, main and downloaded
// blueprint libraries. Gives the path below "DATA:", the library kind (3, 1,
// 0, 2; -1 when none) and the item; each out may be null. False without a
// scene or a hit.
bool FindBlueprintTexture(const Scene* scene, const std::string& name, std::u16string* outPath, int32_t* outKind,
                          LibraryItem** outItem);

}  // namespace SLV
