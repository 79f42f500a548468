// The discovery map file's content: a version byte, the width and height,
// then the map's texels run-length coded, one byte each, rows in read-back
// order. Pure byte work; the renderer reads and uploads the texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SLV {

class File;

constexpr int32_t DiscoveryMapSide = 1024;
constexpr int32_t DiscoveryMapBytes = DiscoveryMapSide * DiscoveryMapSide;

// "Discoveries\" + the scene's file path with "dm" in place of its extension.
std::u16string DiscoveryMapPath(const std::u16string& scenePngPath);

// Appends the header and DiscoveryMapBytes texels to a binary archive.
void WriteDiscoveryMap(File& file, const uint8_t* texels);

// Reads a map from the archive's position. Any fault (a size other than
// 1024 x 1024, a wrong run-length marker or length, a chunk that would fill
// past the map, a short file) is logged and answered false, and texels is
// left as it was; on success it holds DiscoveryMapBytes bytes.
bool ReadDiscoveryMap(File& file, std::vector<uint8_t>& texels);

}  // namespace SLV
