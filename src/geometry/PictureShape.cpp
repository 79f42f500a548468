/*
 * Reduces traced outlines to fewer points, carries them from picture pixels into the world and
 * measures them. Simplify works on a separate list, clears its crossings and writes it back, while
 * SetRect and MapThroughGrid fill the points directly. All three finish with CloseList, because
 * the closing copy lies beyond count and goes stale when point 0 changes. GetArea and GetCentroid
 * wrap the index themselves and do not depend on that copy.
 */
#include "geometry/PictureShape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/Geometry.h"
#include "geometry/Polygon.h"

namespace SLV {

namespace {

// Distance of p from the line through a and b along the line's normal; false
// when the line has no direction.
bool DistanceFromLine(const VectorF& p, const VectorF& a, const VectorF& b, float& out)
{
    const VectorF direction = b - a;
    const float length = direction.GetLength();
    if (!(length > 0.0f))
        return false;
    out = std::fabs(direction.GetCrossProduct(p - a)) / length;
    return true;
}

// Removes points until no segment crosses another it shares no point with.
void RemoveCrossings(BasicArray<VectorF>& points)
{
    // Below four points every pair of segments shares a point, so nothing is left to test. Each
    // pass drops one point and starts over, which bounds the loop, and first renews the closing
    // copy because point 0 may have gone. The list needs room for count + 1 points.
    while (points.count >= 4)
    {
        const int32_t n = points.count;
        points.data[n] = points.data[0];
        int32_t crossing = -1;
        for (int32_t k = n - 1; k >= 0 && crossing < 0; --k)
            for (int32_t s = 0; s < n - 3; ++s)
            {
                // Skips segment k and its two neighbours, which leaves n - 3 candidates: with n =
                // 5 and k = 4 these are 1 and 2.
                const int32_t m = (k + 2 + s) % n;
                if (SegmentsIntersect(points.data[k], points.data[k + 1], points.data[m], points.data[m + 1]))
                {
                    crossing = k;
                    break;
                }
            }
        if (crossing < 0)
            return;
        std::memmove(static_cast<void*>(points.data + crossing), points.data + crossing + 1,
                     size_t(n - crossing - 1) * sizeof(VectorF));
        --points.count;
    }
}

}  // namespace

PictureShape::~PictureShape()
{
    // Deleting needs the complete type, which is why Polygon.h is included here; the header only
    // declares the class.
    delete mPolygon;
}

bool PictureShape::CloseList()
{
    if (mPoints.count <= 0)
        return true;
    if (mPoints.capacity < mPoints.count + 1 && !mPoints.SetSize(mPoints.count, mPoints.count + 32))
        return false;
    mPoints.data[mPoints.count] = mPoints.data[0];
    return true;
}

bool PictureShape::Simplify()
{
    const float a = mParams.mMinSegmentLength;
    const float b = mParams.mMaxSegmentLength;
    const float t = mParams.mTolerance;
    const int32_t n = mPoints.count;
    if (n < 3 || !(a > 0.0f) || !(b > 0.0f) || !(t > 0.0f))
        return false;
    const VectorF* p = mPoints.data;
    BasicArray<VectorF> kept(32);
    if (!kept.SetSize(0, n + 1))
        return false;
    kept.Add(p[0]);
    int32_t d = 0;
    for (int32_t i = 1; i <= n - 2; ++i)
    {
        const float length = p[i].GetLengthTo(p[d]);
        if (length < a)
            continue;
        if (length <= b)
        {
            bool straight = true;
            for (int32_t j = d + 1; j < i && straight; ++j)
            {
                float distance;
                straight = DistanceFromLine(p[j], p[d], p[i], distance) && distance <= t;
            }
            if (straight)
                continue;
        }
        // Point i cannot extend the run from d, so the point before it is kept, or i itself when
        // none lies between. With d = 0 and a failure at i = 4, point 3 is kept and the scan goes
        // on at 5, with 4 as an in-between point.
        const int32_t h = d >= i - 1 ? i : i - 1;
        kept.Add(p[h]);
        d = h;
    }
    // Too few points for an outline: points 0, n / 3 and 2n / 3 stand in, for n = 10 points 0, 3
    // and 6. The swap turns a negative signed area positive.
    if (kept.count < 3)
    {
        VectorF q0 = p[0], q1 = p[n / 3], q2 = p[2 * n / 3];
        const float twiceArea =
            q0.mX * q1.mY - q1.mX * q0.mY + q1.mX * q2.mY - q2.mX * q1.mY + q2.mX * q0.mY - q0.mX * q2.mY;
        if (!(twiceArea > 0.0f))
            std::swap(q1, q2);
        kept.count = 0;
        kept.Add(q0);
        kept.Add(q1);
        kept.Add(q2);
    }
    RemoveCrossings(kept);
    if (!mPoints.SetSize(0, std::max(mPoints.capacity, kept.count + 1)))
        return false;
    for (int32_t i = 0; i < kept.count; ++i)
        mPoints.Add(kept.data[i]);
    return CloseList();
}

void PictureShape::SetRect(const RectF& rect)
{
    mPoints.SetSize(0, std::max(mPoints.capacity, 5));
    mPoints.Add(rect.mP1);
    mPoints.Add(rect.GetX2Y1());
    mPoints.Add(rect.mP2);
    mPoints.Add(rect.GetX1Y2());
    CloseList();
    mCenter = rect.GetCenter();
}

bool PictureShape::MapThroughGrid(PictureShape& destination, const PictureShape& source, VectorI grid,
                                  VectorF pictureSize, const BasicArray<IndexTriangle>& triangles,
                                  const BasicArray<int32_t>& halfTable, const BasicArray<VectorF>& sourcePoints,
                                  const BasicArray<VectorF>& targetPoints)
{
    const int32_t n = source.mPoints.count;
    // The count is set before any point is mapped, so after a later false the destination is only
    // partly written and must not be used.
    if (grid.mX <= 0 || grid.mY <= 0 || !(pictureSize.mX > 0.0f) || !(pictureSize.mY > 0.0f) ||
        !destination.mPoints.SetSize(n, std::max(destination.mPoints.capacity, n + 1)))
        return false;
    destination.mCenter = source.mCenter;
    destination.mParams = source.mParams;
    const float w = pictureSize.mX;
    const float h = pictureSize.mY;
    const VectorF cell(w / float(grid.mX), h / float(grid.mY));
    for (int32_t i = n - 1; i >= 0; --i)
    {
        const VectorF p = source.mPoints.data[i];
        if (!(p.mX <= w && p.mY <= h && p.mX >= 0.0f && p.mY >= 0.0f))
            return false;
        // The far border counts as inside, so the cell is clamped: in a picture 100 wide with 4
        // columns, x = 30 gives 1.2 and column 1, while x = 100 gives 4 and goes into column 3.
        const int32_t k = std::min(int32_t(p.mX * float(grid.mX) / w), grid.mX - 1);
        const int32_t j = std::min(int32_t(p.mY * float(grid.mY) / h), grid.mY - 1);
        const VectorF o = p - VectorF(float(k), float(j)) * cell;
        // The cell is split along the diagonal from its origin corner. Half 1 is where x has gone
        // further across the cell than y; points on the diagonal take half 0. With 4 columns, cell
        // (1, 2) owns table entries 18 and 19.
        const int32_t half = o.mX / cell.mX > o.mY / cell.mY ? 1 : 0;
        const int64_t index = (int64_t(k) + int64_t(grid.mX) * j) * 2 + half;
        const int32_t triangle = index < halfTable.count ? halfTable.data[index] : 0;
        if (triangle < 0 || triangle >= triangles.count)
            return false;
        const IndexTriangle& t = triangles.data[triangle];
        const int32_t corners[3] = {t.mA, t.mB, t.mC};
        for (int32_t c : corners)
            if (c < 0 || c >= sourcePoints.count || c >= targetPoints.count)
                return false;
        InterpolateInTriangle(destination.mPoints.data[i], p, sourcePoints.data[t.mA], sourcePoints.data[t.mB],
                              sourcePoints.data[t.mC], targetPoints.data[t.mA], targetPoints.data[t.mB],
                              targetPoints.data[t.mC]);
    }
    return destination.CloseList();
}

float PictureShape::GetArea() const
{
    const int32_t n = mPoints.count;
    float sum = 0.0f;
    for (int32_t i = 0; i < n; ++i)
    {
        const VectorF& p = mPoints.data[i];
        const VectorF& q = mPoints.data[i + 1 < n ? i + 1 : 0];
        sum += (p.mX + q.mX) * (p.mY - q.mY);
    }
    return std::fabs(sum) * 0.5f;
}

// area must be non-zero and carry the sign of the summed cross products; with the opposite sign
// the result is mirrored through the origin. The unit square (0, 0), (1, 0), (1, 1), (0, 1) sums
// to (3, 3), and dividing by 6 gives (0.5, 0.5).
VectorF PictureShape::GetCentroid(float area) const
{
    const int32_t n = mPoints.count;
    VectorF sum;
    for (int32_t i = 0; i < n; ++i)
    {
        const VectorF& p = mPoints.data[i];
        const VectorF& q = mPoints.data[i + 1 < n ? i + 1 : 0];
        sum += (p + q) * (p.mX * q.mY - p.mY * q.mX);
    }
    return sum / (6.0f * area);
}

RectF PictureShape::GetBounds() const
{
    return GetPointsBounds(mPoints.data, mPoints.count);
}

RectF PictureShape::GetTransformedBounds(float radians) const
{
    const int32_t n = mPoints.count;
    if (n <= 0)
        return {};
    RectF r;
    for (int32_t i = 0; i < n; ++i)
    {
        const VectorF p = mPoints.data[i].GetRotatedRight(radians);
        // Seeding from the first point keeps the zero corners of the empty rectangle out of the
        // bounds.
        if (i == 0)
            r = RectF(p, p);
        r.mP1 = {std::min(r.mP1.mX, p.mX), std::min(r.mP1.mY, p.mY)};
        r.mP2 = {std::max(r.mP2.mX, p.mX), std::max(r.mP2.mY, p.mY)};
    }
    return r;
}

}  // namespace SLV
