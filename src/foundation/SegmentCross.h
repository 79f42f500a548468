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

// Where CrossSegments' x can lie, for one A-B tested against many P-Q: x is
// a + (b - a) * t rounded, t in [0, 1], and each rounded step is monotone, so
// x stays between a and a + (b - a) as rounded, axis by axis.
struct SegmentReach
{
    VectorF mLow;
    VectorF mHigh;

    SegmentReach(const VectorF& a, const VectorF& b)
    {
        const VectorF end = a + (b - a);
        mLow = VectorF(a.mX < end.mX ? a.mX : end.mX, a.mY < end.mY ? a.mY : end.mY);
        mHigh = VectorF(a.mX < end.mX ? end.mX : a.mX, a.mY < end.mY ? end.mY : a.mY);
    }

    // True only where CrossSegments(p, q, a, b) is false: x out of P-Q's
    // extent along its dominant axis, the one axis the test checks.
    bool Misses(const VectorF& p, const VectorF& q) const
    {
        const VectorF d = q - p;
        if (std::fabs(d.mX) > std::fabs(d.mY))
            return d.mX >= 0.0f ? (mHigh.mX < p.mX || q.mX < mLow.mX) : (mHigh.mX < q.mX || p.mX < mLow.mX);
        return d.mY >= 0.0f ? (mHigh.mY < p.mY || q.mY < mLow.mY) : (mHigh.mY < q.mY || p.mY < mLow.mY);
    }
};

}  // namespace SLV
