/*
 * Raises and reads counts in the logger's item table through std::atomic_ref; relaxed order is
 * enough, as a count publishes no other data.
 */
#include "physics/PhysicsStats.h"

#include <atomic>

#include "foundation/SLVLogger.h"

namespace SLV {

void RaisePhysicsStat(PhysicsStatSlot slot, int32_t amount)
{
    if (gSLVLogger)
        std::atomic_ref<int32_t>(gSLVLogger->items[slot].Int()).fetch_add(amount, std::memory_order_relaxed);
}

int32_t ReadPhysicsStat(PhysicsStatSlot slot)
{
    return gSLVLogger ? std::atomic_ref<int32_t>(gSLVLogger->items[slot].Int()).load(std::memory_order_relaxed) : 0;
}

}  // namespace SLV
