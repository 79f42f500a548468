// A file dropped on the main window with the archive read from it, waiting
// for an importer (the texture library, the editor's other libraries).
#pragma once

#include <string>

#include "foundation/File.h"

namespace SLV {

struct DroppedFile
{
    std::u16string mPath;  // full path of the dropped file
    std::u16string mName;  // its file name
    // Item name from a packed file's header, empty for other files; importers
    // use it as the target name. Untrusted like the rest.
    std::u16string mItemName;
    File mArchive;
};

}  // namespace SLV
