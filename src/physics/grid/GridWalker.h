// Visits the cells a segment passes through, one column or one row per step.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

namespace SLV {

class GridWalker
{
public:
    static void Start(GridWalker& walker, const VectorF& a, const VectorF& b);
    static bool Step(GridWalker& walker);

    int32_t mCellX = 0;
    int32_t mCellY = 0;
    VectorF mStartScaled;
    VectorF mEndScaled;
    VectorF mDeltaScaled;
    int32_t mStartCellX = 0;
    int32_t mStartCellY = 0;
    int32_t mEndCellX = 0;
    int32_t mEndCellY = 0;
    int32_t mStepsLeft = 0;
    int32_t mNextX = 0;
    int32_t mStepX = 0;
    int32_t mNextY = 0;
    int32_t mStepY = 0;
    bool mSteep = false;
};

}  // namespace SLV
