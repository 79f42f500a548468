/*
 * Gives the physics direct access to single fields of a terrain object, which must not be null;
 * the outline is lent by reference and is good only while the object lives.
 */
#include "physics/TerrainLinks.h"

#include "world/TO.h"

namespace SLV {

const BasicArray<VectorF>& GetTerrainOutline(const TO* object)
{
    return object->mOutline.mPoints;
}

void GetTerrainBounds(const TO* object, VectorF& low, VectorF& high)
{
    low = object->mOutlineBounds.mP1;
    high = object->mOutlineBounds.mP2;
}

float GetTerrainSlippery(const TO* object)
{
    return object->mSlippery;
}

void SetTerrainOutsideGrid(TO* object, bool outside)
{
    object->mOutsideGrid = outside;
}

void SetTerrainGridIndex(TO* object, int32_t gridIndex)
{
    object->mGridIndex = gridIndex;
}

}  // namespace SLV
