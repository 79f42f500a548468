// What a terrain object reads of the scene libraries, which live above
// world/: persistence/ defines this, the terrain object calls it.
#pragma once

#include <string>

namespace SLV {

class LibraryItem;

// The item of a scene file (file-name part, e.g. "Moon.png") in the workshop
// or the main scene library; null when the library or the file is missing.
LibraryItem* FindSceneLibraryItem(bool workshop, const std::u16string& fileName);

}  // namespace SLV
