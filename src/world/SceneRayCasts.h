// The scene's ray casts through its world grid.
#pragma once

#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class MO;
class WorldGrid;

// The MO of the nearest line crossed, when that line is an MO's (terrain in
// front hides it); null otherwise.
MO* RayCastGridMO(WorldGrid& grid, const VectorF& from, const VectorF& to, VectorF* outHit, MO* ignoreMO,
                  Assembly* ignoreAssembly);

}  // namespace SLV
