// A cubic Bezier segment. The handles are offsets from their own end points,
// so moving an end point carries its handle along.
#pragma once

#include "foundation/Vector.h"

namespace SLV {

struct BezierCurve
{
    VectorF mStart;
    VectorF mEnd;
    VectorF mStartHandle;
    VectorF mEndHandle;

    // The point at t; exactly the start at 0 and the end at 1.
    VectorF GetPoint(float t) const;
};

}  // namespace SLV
