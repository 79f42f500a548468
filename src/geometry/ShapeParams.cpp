/*
 * Decides whether two parameter sets would trace the same shape, comparing the shared values and
 * switches first and then the values of those groups that are switched on.
 */
#include "geometry/ShapeParams.h"

namespace SLV {

bool ShapeParams::operator==(const ShapeParams& other) const
{
    if (mExtra != other.mExtra || mMinAlpha != other.mMinAlpha || mCircle != other.mCircle || !(mScale == other.mScale) ||
        mCenter != other.mCenter || mSimplify != other.mSimplify)
        return false;
    // The switches are known to be equal by now, so looking at this side's switch is enough and
    // the result is the same with the operands swapped.
    if (mCircle && (!(mCircleOffset == other.mCircleOffset) || mCircleRadius != other.mCircleRadius))
        return false;
    if (mSimplify && (mMinSegmentLength != other.mMinSegmentLength || mMaxSegmentLength != other.mMaxSegmentLength ||
                      mTolerance != other.mTolerance))
        return false;
    return true;
}

}  // namespace SLV
