// What a particle system asks of the MO it rides on. Physics (above this
// folder) defines it; the particle code never includes the MO itself.
#pragma once

#include "foundation/Vector.h"

namespace SLV {

class MO;

// The MO's world point of a point in its local frame.
VectorF GetLinkedMOWorldPoint(const MO* mo, VectorF localPoint);

}  // namespace SLV
