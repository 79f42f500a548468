// The scene's list of movable objects, as far as the application shell needs
// it: sized for its maximum count at construction. The physics subsystem
// fills in the objects, their per-index arrays and their pair tables.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "physics/IdPool.h"

namespace SLV {

class MO;

class MOList
{
public:
    static constexpr int32_t DefaultMaxCount = 1024;

    MOList();

    // Sizes the list for that many MOs; every id becomes free.
    void Init(int32_t maxCount);

    // The MO of an id; null for a free or invalid id.
    MO* GetMOByID(int32_t id) const;
    // Enters (or with null clears) the MO of an id; false for an id outside the list.
    bool SetMOByID(int32_t id, MO* mo);

    int32_t mMaxCount = 0;
    IdPool mIdPool;
    BasicArray<MO*> mMOsByID;
};

}  // namespace SLV
