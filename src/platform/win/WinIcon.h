// Stand-in for loading an icon file (".ico") at a given size, as the window
// icons are loaded. Icon files come from the data folder or a boot file and
// are untrusted: every offset and size is checked before it is used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SLV::win {

// Reads the icon entry closest to size x size from an ".ico" file (full engine
// path) and returns it as top-down RGBA rows of exactly size x size pixels.
// Entries may be PNG or 32-bit bitmaps. False for a file that is missing,
// malformed or of another kind, with the reason in error for the caller to log
// (error stays empty for a size outside 1..256).
bool LoadIconFile(const std::u16string& path, int size, std::vector<uint8_t>& rgba, std::string& error);

}  // namespace SLV::win
