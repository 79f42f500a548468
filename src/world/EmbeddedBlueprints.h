// Blueprint files a scene carries inside its own file, so that a scene
// shared with others builds its activity without their libraries.
#pragma once

#include <string>

#include "foundation/DefaultMan.h"
#include "foundation/File.h"

namespace SLV {

struct EmbeddedBlueprint
{
    std::string mName;  // the blueprint's file title
    File mFile;         // the whole packed blueprint file
};

class EmbeddedBlueprintList
{
public:
    ~EmbeddedBlueprintList() { mItems.DeleteAll(); }
    // Appends name with the file folder\name.png; false, and nothing
    // appended, when that file has no content.
    bool AddFile(const std::string& name, const std::u16string& folder);
    void Clear() { mItems.DeleteAll(); }

    DefaultMan<EmbeddedBlueprint> mItems;
};

}  // namespace SLV
