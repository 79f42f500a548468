// What the world grid reads and writes of a terrain object, which lives in
// world/; part of the physics' set of one scene (physics/PhysicsLinks.h).
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

class TO;

struct TerrainLinks
{
    // World outline points of the object.
    const BasicArray<VectorF>& (*outline)(const TO* object) = nullptr;
    void (*bounds)(const TO* object, VectorF& low, VectorF& high) = nullptr;
    float (*slippery)(const TO* object) = nullptr;
    void (*setOutsideGrid)(TO* object, bool outside) = nullptr;
    // The object's record in the grid's terrain index.
    void (*setGridIndex)(TO* object, int32_t gridIndex) = nullptr;
};

}  // namespace SLV
