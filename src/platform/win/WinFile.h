// Opening files by engine path for the archive, which reads and writes a
// whole file (or one slice of it) with a single call into its own buffer.
#pragma once

#include <cstdio>
#include <string>

namespace SLV::win {

// fopen on an engine path (wide, "\" separators). Null when the path is
// empty, cannot be opened, or (for reading) is not a regular file.
FILE* OpenFileStream(const std::u16string& path, const char* mode);

}  // namespace SLV::win
