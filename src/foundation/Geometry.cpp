/*
 * Computes crossings, interpolated values, bounds and transforms for points held as floats. The
 * segment tests pass their points to CrossSegments and differ in how those points arrive and what
 * is handed back, so they share its tie rules. Interpolation over a triangle builds on
 * GetLinesIntersection, the average on SumPoints, and the bounds on the kernels behind
 * ActiveVectorStream. Array functions take a pointer and a count, and those returning a value or
 * an index check for an empty array before reading the first point.
 */
#include "foundation/Geometry.h"

#include <algorithm>
#include <cmath>

#include "foundation/Angle.h"
#include "foundation/Pi.h"
#include "foundation/Rect.h"
#include "foundation/SegmentCross.h"
#include "foundation/VectorStream.h"

namespace SLV {

namespace {

inline float Cross(const VectorF& u, const VectorF& v) { return u.mX * v.mY - u.mY * v.mX; }

float AngleIn2Pi(const VectorF& v)
{
    // atan2 answers from -Pi to Pi, so a negative angle gets one full turn added: (0, -1) gives
    // -Pi/2 and becomes 3/2 Pi.
    float angle = std::fmod(std::atan2(v.mY, v.mX), TwoPi);
    if (angle < 0.0f)
        angle += TwoPi;
    return angle;
}

// Position of v along from -> to, measured on the axis where the span is larger.
float AlongDominant(const VectorF& from, const VectorF& to, const VectorF& v)
{
    VectorF span = to - from;
    // Dividing by the larger span keeps the divisor from zero unless from equals to. From (0, 0)
    // to (4, 1), the point (2, 0.5) gives 2 / 4 = 0.5.
    if (std::fabs(span.mX) > std::fabs(span.mY))
        return (v.mX - from.mX) / span.mX;
    return (v.mY - from.mY) / span.mY;
}

// Returns false for the degenerate cases that each caller answers its own way.
bool InterpolateOver(VectorF& out, const VectorF& p, const VectorF& p0, const VectorF& p1, const VectorF& p2,
                 const VectorF& v0, const VectorF& v1, const VectorF& v2)
{
    // Corners give their value exactly, and p at p0 would leave no direction for the line below.
    if (p == p0)
        out = v0;
    else if (p == p1)
        out = v1;
    else if (p == p2)
        out = v2;
    else
    {
        VectorF x;
        // The line from p0 through p meets the opposite edge at x; the value there is mixed from
        // v1 and v2, then mixed with v0 back at p. With corners (0, 0), (4, 0), (0, 4), values 0,
        // 10, 20 and p = (1, 1): x = (2, 2), both fractions are 0.5, vx = 15 and the result is
        // 7.5.
        if (p1 == p2 || !GetLinesIntersection(p0, p, p1, p2, x))
            return false;
        float t1 = AlongDominant(p0, x, p);
        float t2 = AlongDominant(p1, p2, x);
        VectorF vx = v1 + (v2 - v1) * t2;
        out = v0 + (vx - v0) * t1;
    }
    return true;
}

}  // namespace

bool IntersectSegmentWithSegment(const RectF& segment, const VectorF& a, const VectorF& b, VectorF& out, float& t)
{
    float along;
    if (!CrossSegments(segment.mP1, segment.mP2, a, b, out, along))
        return false;
    t = along;
    return true;
}

bool GetSegmentsIntersection(const VectorF& p, const VectorF& q, const VectorF& a, const VectorF& b, VectorF& out)
{
    float t;
    return CrossSegments(p, q, a, b, out, t);
}

bool SegmentIntersectsSegment(const RectF& segment, const VectorF& a, const VectorF& b)
{
    VectorF x;
    float t;
    return CrossSegments(segment.mP1, segment.mP2, a, b, x, t);
}

bool SegmentCrossesSegment(const RectF& segment, const VectorF& a, const VectorF& b)
{
    return SegmentIntersectsSegment(segment, a, b);
}

bool SegmentsIntersect(const VectorF& p, const VectorF& q, const VectorF& a, const VectorF& b)
{
    VectorF x;
    float t;
    return CrossSegments(p, q, a, b, x, t);
}

bool SegmentsIntersectXY(const float& x1, const float& y1, const float& x2, const float& y2,
                         const float& ax, const float& ay, const float& bx, const float& by)
{
    VectorF x;
    float t;
    return CrossSegments({x1, y1}, {x2, y2}, {ax, ay}, {bx, by}, x, t);
}

bool GetLinesIntersection(const VectorF& a, const VectorF& b, const VectorF& c, const VectorF& d, VectorF& out)
{
    VectorF ab = b - a;
    VectorF cd = d - c;
    float den = Cross(ab, cd);
    if (den == 0.0f)
        return false;
    // u is the position along c -> d, not a -> b. For a = (0, 0), b = (2, 0), c = (1, -1), d = (1,
    // 1), den is 4 and u = 2 / 4 = 0.5, so out = (1, 0).
    float u = ((a.mY - c.mY) * ab.mX - (a.mX - c.mX) * ab.mY) / den;
    out = c + cd * u;
    return true;
}

bool IsPointInTriangle(const VectorF& a, const VectorF& b, const VectorF& c, const VectorF& p)
{
    // The signs expected of s, t and u flip with the winding. For (0, 0), (4, 0), (0, 4) and p =
    // (1, 1): winding 16, s = 4, t = -4, u = 8, so p is inside.
    float winding = Cross(b - a, c - a);
    float s = Cross(p - a, c - a);
    float t = Cross(p - a, b - a);
    float u = Cross(p - b, b - c);
    if (winding > 0.0f)
        return s > 0.0f && t < 0.0f && u > 0.0f;
    return s < 0.0f && t > 0.0f && u < 0.0f;
}

VectorF Triangle::Interpolate(const VectorF& p, const VectorF& v0, const VectorF& v1, const VectorF& v2) const
{
    VectorF out;
    if (!InterpolateOver(out, p, mP0, mP1, mP2, v0, v1, v2))
        return v0;
    return out;
}

void InterpolateInTriangle(VectorF& out, const VectorF& p, const VectorF& p0, const VectorF& p1, const VectorF& p2,
                           const VectorF& v0, const VectorF& v1, const VectorF& v2)
{
    if (!InterpolateOver(out, p, p0, p1, p2, v0, v1, v2))
        out = p;
}

VectorF GetCircumcenter(const VectorF& a, const VectorF& b, const VectorF& c)
{
    // d is four times the signed area, so it is zero for collinear points. For (0, 0), (4, 0), (0,
    // 4) it is 32, and the centre is (64 / 32, 64 / 32) = (2, 2).
    float d = 2.0f * (b.mX * (c.mY - a.mY) + a.mX * (b.mY - c.mY) + c.mX * (a.mY - b.mY));
    if (d == 0.0f)
        return a;
    float a2 = a.GetLengthSquared(), b2 = b.GetLengthSquared(), c2 = c.GetLengthSquared();
    float r = 1.0f / d;
    return {((c.mY - a.mY) * b2 + (b.mY - c.mY) * a2 + (a.mY - b.mY) * c2) * r,
            ((c.mX - b.mX) * a2 + (a.mX - c.mX) * b2 + (b.mX - a.mX) * c2) * r};
}

RectF GetPointsBounds(const VectorF* points, int n)
{
    RectF bounds;
    if (n > 0)
        ActiveVectorStream->GetBounds(points, n, &bounds.mP1, &bounds.mP2);
    return bounds;
}

VectorF SumPoints(const VectorF* points, int n)
{
    // One running sum in array order: the result matches a plain loop exactly.
    VectorF sum;
#pragma GCC unroll 4
    for (int i = 0; i < n; ++i)
        sum += points[i];
    return sum;
}

VectorF GetPointsAverage(const VectorF* points, int n)
{
    if (n <= 0)
        return {};
    return SumPoints(points, n) * (1.0f / float(n));
}

bool ConvexPolygonSpanAtY(const VectorF* points, int n, float y, float& x0, float& x1)
{
    bool any = false;
    for (int i = 0; i < n; ++i)
    {
        const VectorF& a = points[i];
        const VectorF& b = points[i + 1 < n ? i + 1 : 0];
        // An edge counts when its ends lie on different sides of y or when it starts exactly on y,
        // which also catches a polygon touching the line at a corner. For (0, 0), (4, 0), (0, 4),
        // y = 1 gives 3 and 0, so the span is 0 to 3; y = 0 gives its two lower corners, 0 to 4.
        if ((a.mY < y) == (b.mY < y) && a.mY != y)
            continue;
        const float x = a.mY == b.mY ? a.mX : a.mX + (b.mX - a.mX) * ((y - a.mY) / (b.mY - a.mY));
        x0 = any ? std::min(x0, x) : x;
        x1 = any ? std::max(x1, x) : x;
        any = true;
    }
    return any;
}

VectorF GetPointsYRange(const VectorF* points, int n)
{
    if (n <= 0)
        return {};
    float lo = points[0].mY, hi = lo;
#pragma GCC unroll 4
    for (int i = 1; i < n; ++i)
    {
        if (points[i].mY < lo)
            lo = points[i].mY;
        if (points[i].mY > hi)
            hi = points[i].mY;
    }
    return {lo, hi};
}

int FindMinYIndex(const VectorF* points, int n)
{
    if (n <= 0)
        return -1;
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (points[i].mY < points[best].mY)
            best = i;
    return best;
}

int FindNearestPointIndex(const VectorF& p, const VectorF* points, int n)
{
    if (n <= 0)
        return -1;
    int best = 0;
    // Squared distances keep the same order and need no square root.
    float bestDistance = points[0].GetLengthSquaredTo(p);
    for (int i = 1; i < n; ++i)
    {
        float distance = points[i].GetLengthSquaredTo(p);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void RotatePointsRight(VectorF* points, int n, const Angle& a)
{
    const float s = a.mSinAngle, c = a.mCosAngle;
#pragma GCC unroll 4
    for (int i = 0; i < n; ++i)
    {
        // Both old coordinates are needed for each new one, so they are read before the point is
        // overwritten.
        float x = points[i].mX, y = points[i].mY;
        points[i] = {x * c + y * s, y * c - x * s};
    }
}

void ScalePoints(VectorF* points, int n, const VectorF& s)
{
    // A copy, because s may refer to one of the points being scaled.
    const VectorF scale = s;
#pragma GCC unroll 4
    for (int i = 0; i < n; ++i)
        points[i] = points[i] * scale;
}

void MorphVectorByAngle(VectorF& out, const VectorF& a, const VectorF& b, const float& t, const bool& morphLength)
{
    if (t == 0.0f)
    {
        out = a;
        return;
    }
    if (t == 1.0f)
    {
        out = b;
        return;
    }
    // The raw difference can go the long way round: from 350 to 10 degrees it is -340, which
    // becomes +20.
    float delta = AngleIn2Pi(b) - AngleIn2Pi(a);
    if (delta > Pi)
        delta -= TwoPi;
    else if (delta < -Pi)
        delta += TwoPi;
    VectorF result = a.GetRotatedLeft(delta * t);
    float lengthA = a.GetLength();
    // The rotated vector still has a's length, so it is scaled by the wanted length over that.
    // Lengths 2 and 4 at t = 0.5 give 3 / 2 = 1.5. A zero length cannot be divided by.
    if (morphLength && lengthA != 0.0f)
        result *= ((b.GetLength() - lengthA) * t + lengthA) / lengthA;
    // Written last, since out may be the same object as a or b.
    out = result;
}

void MapPointBetweenRects(VectorF& p, const RectF& from, const RectF& to, const Angle& r)
{
    VectorF q = p.GetRotatedRight(r);
    VectorF fromSize = from.GetSize(), toSize = to.GetSize();
    // from needs a width and height other than zero. A from side of 0 to 10 and a to side of 100
    // to 120 give ratio 2, so 5 maps to 110.
    float ratioX = toSize.mX / fromSize.mX;
    float ratioY = toSize.mY / fromSize.mY;
    q.mX = to.mP1.mX + (q.mX - from.mP1.mX) * ratioX;
    q.mY = to.mP1.mY + (q.mY - from.mP1.mY) * ratioY;
    p = q.GetRotatedLeft(r);
}

}  // namespace SLV
