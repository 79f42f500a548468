// What the world grid reads and writes of a terrain object. The terrain
// object lives in world/; world/ defines these, the grid calls them.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

class TO;

// World outline points of the object.
const BasicArray<VectorF>& GetTerrainOutline(const TO* object);
void GetTerrainBounds(const TO* object, VectorF& low, VectorF& high);
float GetTerrainSlippery(const TO* object);
void SetTerrainOutsideGrid(TO* object, bool outside);
// The object's record in the grid's terrain index.
void SetTerrainGridIndex(TO* object, int32_t gridIndex);

}  // namespace SLV
