// What the world grid reads and writes of a terrain object, which lives in
// world/: a table the terrain object fills in when the first one is made,
// replaceable in a test. A terrain object in the grid means it is filled in.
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

extern TerrainLinks gTerrainLinks;

inline const BasicArray<VectorF>& GetTerrainOutline(const TO* object)
{
    return gTerrainLinks.outline(object);
}
inline void GetTerrainBounds(const TO* object, VectorF& low, VectorF& high)
{
    gTerrainLinks.bounds(object, low, high);
}
inline float GetTerrainSlippery(const TO* object)
{
    return gTerrainLinks.slippery(object);
}
inline void SetTerrainOutsideGrid(TO* object, bool outside)
{
    gTerrainLinks.setOutsideGrid(object, outside);
}
inline void SetTerrainGridIndex(TO* object, int32_t gridIndex)
{
    gTerrainLinks.setGridIndex(object, gridIndex);
}

}  // namespace SLV
