// The scene's list of movable objects, as far as the application shell needs
// it: sized for its maximum count at construction. The physics subsystem
// fills in the objects, their per-index arrays and their pair tables.
#pragma once

#include <cstdint>

#include "physics/IdPool.h"

namespace SLV {

class MOList
{
public:
    static constexpr int32_t DefaultMaxCount = 1024;

    MOList();

    // Sizes the list for that many MOs; every id becomes free.
    void Init(int32_t maxCount);

    int32_t mMaxCount = 0;
    IdPool mIdPool;
};

}  // namespace SLV
