// The physics-wide velocity limits: speed 125 and angular speed 50. Every
// clamp is counted in the engine statistics (atomically: island tasks on
// pool threads clamp too).
#pragma once

#include "foundation/Vector.h"

namespace SLV {

void ClampNewVelocity(VectorF& velocity, float& angularVelocity);
void ClampVelocity(VectorF& velocity);

}  // namespace SLV
