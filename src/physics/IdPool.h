// A pool of small integer ids kept as a doubly linked free list, so taking
// and returning an id never searches.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"

namespace SLV {

class IdPool
{
public:
    // Makes ids 0 .. count - 1 all free, in order; a negative count empties the pool.
    void Reset(int32_t count);

    int32_t mCount = 0;
    int32_t mFirstFree = -1;           // -1 when no id is free
    BasicArray<int32_t> mNext;         // next free id, -1 at the end
    BasicArray<int32_t> mPrevious;     // previous free id, -1 at the start
};

}  // namespace SLV
