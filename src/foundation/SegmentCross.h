// The one segment test behind Geometry.h's five forms, inline for the grid's
// walks that run it on every line of a cell; see Geometry.h for its tie rules.
#pragma once

#include <cmath>

#include "foundation/Vector.h"

namespace SLV {

// Crossing of P-Q with A-B: x on A-B at t along A->B.
inline bool CrossSegments(const VectorF& p, const VectorF& q, const VectorF& a, const VectorF& b, VectorF& x, float& t)
{
    const VectorF d = q - p;
    const VectorF pa = p - a;
    const float num = d.mX * pa.mY - d.mY * pa.mX;
    if (num == 0.0f)
        return false;
    const VectorF ab = b - a;
    const float den = d.mX * ab.mY - d.mY * ab.mX;
    if (den == 0.0f)
        return false;
    t = num / den;
    if (t < 0.0f || t > 1.0f)
        return false;
    x = a + ab * t;
    // The point is on the first segment's line; check its extent along the dominant axis.
    if (std::fabs(d.mX) > std::fabs(d.mY))
        return d.mX >= 0.0f ? (p.mX <= x.mX && x.mX <= q.mX) : (q.mX <= x.mX && x.mX <= p.mX);
    return d.mY >= 0.0f ? (p.mY <= x.mY && x.mY <= q.mY) : (q.mY <= x.mY && x.mY <= p.mY);
}

}  // namespace SLV
