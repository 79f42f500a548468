// One file dragged onto the game window, with its bytes read at drag time.
// Its path, name and bytes come from outside and are untrusted.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/File.h"

namespace SLV {

struct DroppedFile
{
    // Full path of the file; only a file name for a file that exists only in memory.
    std::u16string mFullPath;
    // Item name from a packed file's header, else empty; importers use it as the target name.
    std::u16string mItemName;
    File mContent;
    bool mInMemory = false;
    int32_t mKind = 0;
    bool mSupported = false;
};

}  // namespace SLV
