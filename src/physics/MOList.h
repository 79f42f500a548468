// The scene's list of movable objects, as far as the application shell needs
// it: sized for its maximum count at construction. The physics subsystem
// fills in the objects, their per-index arrays and their pair tables.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "physics/IdPool.h"

namespace SLV {

class MO;

// Owns its MOs in drawing order.
class MOList : public DefaultMan<MO>
{
public:
    static constexpr int32_t DefaultMaxCount = 1024;

    MOList();
    ~MOList();
    MOList(const MOList&) = delete;
    MOList& operator=(const MOList&) = delete;

    // Sizes the list for that many MOs; every id becomes free.
    void Init(int32_t maxCount);

    // The MO of an id; null for a free or invalid id.
    MO* GetMOByID(int32_t id) const;
    // Enters (or with null clears) the MO of an id; false for an id outside the list.
    bool SetMOByID(int32_t id, MO* mo);

    // Draw order: keys grow along the list; a moved MO takes a key between
    // its neighbours, and the list is renumbered when no gap is left.
    void UpdateOrderKey(int32_t index);
    void RenumberOrderKeys();
    // Moves the MO at from to to, the others shifting by one; the selection
    // follows its MO. False for an index outside the list.
    bool MoveItem(int32_t from, int32_t to);

    int32_t mMaxCount = 0;
    IdPool mIdPool;
    BasicArray<MO*> mMOsByID;
};

}  // namespace SLV
