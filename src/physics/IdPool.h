// Small dense integer ids, taken and given back in constant time without
// allocation. The ids index the scene's pair tables, so they are reused.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"

namespace SLV {

class IdPool
{
public:
    struct Node
    {
        int32_t mNext;
        int32_t mPrev;
    };

    // Ids 0 .. n - 1 become free, handed out in ascending order.
    void Reset(int32_t n);
    // A free id, or -1 when all are taken.
    int32_t Take();
    // Frees id; its former next in the used list, or -1 for an id out of range.
    int32_t Release(int32_t id);

    BasicArray<Node> mNodes;  // one per id plus a spare that ends the free chain
    int32_t mFreeHead = 0;
    int32_t mUsedHead = -1;   // newest taken id
    int32_t mUsedTail = -1;
    int32_t mUsedCount = 0;
};

}  // namespace SLV
