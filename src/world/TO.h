// A terrain object, as far as the world grid reads and writes it: its world
// outline and bounds, slipperiness, heating and its place in the grid.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"
#include "foundation/Vector.h"

namespace SLV {

class TO
{
public:
    // World outline points.
    BasicArray<VectorF> mOutline;
    // Bounds of the outline, refreshed with it.
    VectorF mBoundsLow;
    VectorF mBoundsHigh;
    // 0..1.
    float mSlippery = 0.0f;
    // The temperature limits count only while the heating value is not 0.
    float mHeating = 0.0f;
    float mMinTemperature = 0.0f;
    float mMaxTemperature = 0.0f;
    bool mActiveZone = false;
    // The grid's object record of this TO; -1 when not entered.
    int32_t mGridIndex = -1;
    // Set while an outline point lies outside the grid.
    bool mOutsideGrid = false;
};

}  // namespace SLV
