/*
 * Adds up the cached records' memory afresh on each call, keeping no running total.
 */
#include "render/TexturePixelCache.h"

namespace SLV {

int TexturePixelCache::GetMemorySize() const
{
    int64_t total = 0;
    for (int i = 0; i < count; ++i)
    {
        const TexturePixelRecord* record = data[i];
        // Empty slots add nothing; capacities of 100 bytes and 10 ints give 140 plus the record.
        if (record)
            total += int64_t(record->mBytes.capacity) + 4 * int64_t(record->mInts.capacity) +
                     int64_t(sizeof(TexturePixelRecord));
    }
    return int(total);
}

}  // namespace SLV
