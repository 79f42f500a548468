// The statistics counts the physics raises. The island solve raises them from
// pool threads, so every raise is atomic.
#pragma once

#include <cstdint>

namespace SLV {

enum PhysicsStatSlot : int32_t
{
    StatVelocityClamps = 146,
    StatAngularVelocityClamps = 147,
    StatSolverCalls = 176,
    StatLineContacts = 177,
};

// Adds to a count of the statistics table; nothing without a logger.
void RaisePhysicsStat(PhysicsStatSlot slot, int32_t amount = 1);
// The current value of a count; 0 without a logger.
int32_t ReadPhysicsStat(PhysicsStatSlot slot);

}  // namespace SLV
