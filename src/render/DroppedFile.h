// A file dragged onto the main window, with its bytes read at the moment of
// the drag, waiting for an importer (the libraries, the texture library).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/File.h"

namespace SLV {

struct DroppedFile
{
    // The file's full path; a file that came inside the drag itself has only
    // a bare file name here.
    std::u16string mFullPath;
    // Item name from a packed file's header, empty for other files; importers
    // use it as the target name. Untrusted like the rest.
    std::u16string mItemName;
    File mContent;
    // The file exists only in mContent.
    bool mInMemory = false;
    // The packed-file type, or 6 (picture) or 7 (sound) by content; 0 unknown.
    int32_t mKind = 0;
    bool mSupported = false;
};

}  // namespace SLV
