/*
 * Steps through the chunks of a PNG held in memory by their length fields, ignoring data and check
 * values.
 */
#include "platform/win/PngChunks.h"

#include <cstring>

namespace SLV {

bool PngChunksFit(const uint8_t* bytes, size_t count)
{
    static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!bytes || count < 8 || std::memcmp(bytes, Signature, 8) != 0)
        return true;
    for (size_t at = 8; count - at >= 8;)
    {
        const uint8_t* p = bytes + at;
        // Held in 64 bits so that adding 12 cannot wrap: 0xFFFFFFFF gives 4294967307, not 11.
        const uint64_t length = (uint64_t(p[0]) << 24) | (uint64_t(p[1]) << 16) | (uint64_t(p[2]) << 8) | p[3];
        // Length and type, the data, then the check value.
        if (length + 12 > count - at)
            return false;
        if (std::memcmp(p + 4, "IEND", 4) == 0)
            return true;
        at += size_t(length) + 12;
    }
    return true;
}

}  // namespace SLV
