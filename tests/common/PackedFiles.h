// Small packed blueprint and scene files for library tests: a stand-in picture, the
// packed header, a blueprint header naming the file, and the trailer.
#pragma once

#include <string>
#include <vector>

namespace SLV::test {

std::string PackedBlueprintBytes(const std::string& headerName, const std::vector<std::string>& tags = {});
std::string PackedSceneBytes(const std::string& headerName, const std::vector<std::string>& tags = {});
// Either kind with its author and the picture's bytes in front (a PNG file, say).
std::string PackedFileBytes(bool scene, const std::string& headerName, const std::vector<std::string>& tags,
                            const std::string& author, const std::string& picture);

}  // namespace SLV::test
