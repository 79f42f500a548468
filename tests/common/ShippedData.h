// Copies shipped data files (shaders, the font, editor pictures) beside the
// test program, where the "DATA:" drive of the tests points, so that what the
// tests load and draw is what the program ships.
#pragma once

#include <string>
#include <vector>

namespace SLV::test {

// Each entry is a path below data/ with "/": a file, or a folder whose files
// are all copied. Taken from the build's run folder, else from the source
// tree. Files already in place and up to date are left alone.
void InstallShippedData(const std::vector<std::string>& entries);

}  // namespace SLV::test
