#include "geometry/BezierCurve.h"

namespace SLV {

namespace {

// a (1 - t) + b t rather than a + (b - a) t: exact at both ends.
VectorF Mix(const VectorF& a, const VectorF& b, float t)
{
    const float s = 1.0f - t;
    return {a.mX * s + b.mX * t, a.mY * s + b.mY * t};
}

}  // namespace

VectorF BezierCurve::GetPoint(float t) const
{
    const VectorF p1 = mStart + mStartHandle;
    const VectorF p2 = mEnd + mEndHandle;
    const VectorF a = Mix(mStart, p1, t);
    const VectorF b = Mix(p1, p2, t);
    const VectorF c = Mix(p2, mEnd, t);
    const VectorF d = Mix(a, b, t);
    const VectorF e = Mix(b, c, t);
    return Mix(d, e, t);
}

}  // namespace SLV
