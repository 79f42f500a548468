// A check of a PNG file's chunk lengths, for the readers of untrusted PNG bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace SLV {

// False when the bytes start as a PNG and a chunk before the end chunk claims
// more bytes than remain. The decoder in use grows its data buffer to the
// claimed length before reading, so a small file could cost gigabytes; such
// files are refused before decoding. Bytes that are no PNG give true.
bool PngChunksFit(const uint8_t* bytes, size_t count);

}  // namespace SLV
