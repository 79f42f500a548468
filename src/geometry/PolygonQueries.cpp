// Reading and editing a finished polygon: texture mapping, point and ray
// queries, hull marks, mirroring and the construction snapshot.
#include <cmath>
#include <cstring>

#include "foundation/Angle.h"
#include "foundation/Geometry.h"
#include "foundation/SLVLogger.h"
#include "foundation/VectorStream.h"
#include "geometry/Polygon.h"

namespace SLV {

namespace {

// Positive when v lies counter-clockwise of u: (1,0) and (0,1) give 1.
inline float Cross(const VectorF& u, const VectorF& v) { return u.mX * v.mY - u.mY * v.mX; }

// Swaps from both ends inwards, so a middle element stays in place and a count of 0 or 1 touches
// nothing.
template <typename T>
void Reverse(T* data, int n)
{
    for (int i = 0, j = n - 1; i < j; ++i, --j)
    {
        T x = data[i];
        data[i] = data[j];
        data[j] = x;
    }
}

}  // namespace

bool IsPointInsidePoints(const VectorF& p, const VectorF* points, int count)
{
    if (count < 3)
        return false;
    bool above = p.mY > points[0].mY;
    bool found = false;
    float bestDistance = 0.0f;
    float dx = 0.0f;
    bool up = false;
    for (int i = 0; i < count; ++i)
    {
        const VectorF& a = points[i];
        const VectorF& b = points[i + 1 < count ? i + 1 : 0];
        const bool nowAbove = p.mY > b.mY;
        // An edge counts only if p is above exactly one of its ends. A vertex level with p counts
        // as not below it, so both edges meeting there judge it alike, and a level edge never
        // reaches the division.
        if (nowAbove != above && b.mY != a.mY)
        {
            const float minY = a.mY < b.mY ? a.mY : b.mY, maxY = a.mY < b.mY ? b.mY : a.mY;
            if (p.mY >= minY && p.mY <= maxY)
            {
                const float x = (p.mY - a.mY) / (b.mY - a.mY) * (b.mX - a.mX) + a.mX;
                const float minX = a.mX < b.mX ? a.mX : b.mX, maxX = a.mX < b.mX ? b.mX : a.mX;
                const float distance = std::fabs(x - p.mX);
                if (x >= minX && x <= maxX && (!found || distance < bestDistance))
                {
                    found = true;
                    bestDistance = distance;
                    dx = x - p.mX;
                    up = a.mY < b.mY;
                }
            }
        }
        // The end of this edge is the start of the next, so its side carries over.
        above = nowAbove;
    }
    if (!found)
        return false;
    // An edge straight through p has dx = 0 and counts as inside only if it rises.
    return (dx >= 0.0f && up) || (dx < 0.0f && !up);
}

// Sets each texture coordinate to (point + offset) * scale, so the offset is in polygon units: x =
// 2 with offset 3 and scale 0.1 gives 0.5. BuildEdgeStrip uses the stored scale for the rim.
void Polygon::SetTextureMapping(const VectorF& offset, const VectorF& scale)
{
    mTexCoords.AssignAligned(mPoints);
    mTexOffset = offset;
    mTexScale = scale;
    ActiveVectorStream->AddVector(offset, mTexCoords.data, mTexCoords.count);
    ActiveVectorStream->MulVector(scale, mTexCoords.data, mTexCoords.count);
}

// Carries a position from the shape before deformation to the present one: it finds the old
// triangle holding p and interpolates between the same corners where they are now. This relies on
// point numbers being unchanged, hence the count check. A point in no triangle comes back as it
// was.
VectorF Polygon::MapPointFromPreDeform(const VectorF& p) const
{
    const int points = mPoints.count;
    if (mPreDeformPoints.count != points)
        return p;
    const VectorF* pre = mPreDeformPoints.data;
    for (int i = 0; i < mTriangles.count; ++i)
    {
        const PolygonTriangle& t = mTriangles.data[i];
        if (t.mA < 0 || t.mB < 0 || t.mC < 0 || t.mA >= points || t.mB >= points || t.mC >= points)
            continue;
        if (IsPointInTriangle(pre[t.mA], pre[t.mB], pre[t.mC], p))
        {
            VectorF out;
            InterpolateInTriangle(out, p, pre[t.mA], pre[t.mB], pre[t.mC], mPoints.data[t.mA], mPoints.data[t.mB],
                                  mPoints.data[t.mC]);
            return out;
        }
    }
    return p;
}

// Uses p only to choose the nearest point, then returns a fixed blend from the first triangle
// listed there: a quarter each of corners A and B and half of corner C. It returns (0.5, 0.5) when
// there is no point, triangle or coordinate to use.
VectorF Polygon::GetTexCoordNearPoint(const VectorF& p) const
{
    const int points = mPoints.count;
    if (points <= 0)
        return {0.5f, 0.5f};
    int best = 0;
    float bestDistance = mPoints.data[0].GetLengthSquaredTo(p);
    for (int i = points - 1; i >= 1; --i)
    {
        const float distance = mPoints.data[i].GetLengthSquaredTo(p);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = i;
        }
    }
    const int node = mPointTriangles.GetHead(best);
    if (node < 0)
        return {0.5f, 0.5f};
    const PolygonTriangle& t = mTriangles.data[mPointTriangleOf.data[node]];
    const int texCount = mTexCoords.count;
    if (t.mA >= texCount || t.mB >= texCount || t.mC >= texCount)
        return {0.5f, 0.5f};
    const VectorF* tex = mTexCoords.data;
    return (tex[t.mA] + tex[t.mB]) * 0.25f + tex[t.mC] * 0.5f;
}

VectorF Polygon::GetTexCoordAt(const VectorF& p) const
{
    return GetTexCoordAtPoint(p, FindNearestPointIndex(p, mPoints.data, mPoints.count));
}

// Interpolates the texture coordinate at p within the first triangle listed at the given point,
// without testing that p lies in it. An index out of range is replaced by the nearest point, which
// also covers GetTexCoordAt finding none.
VectorF Polygon::GetTexCoordAtPoint(const VectorF& p, int pointIndex) const
{
    const int points = mPoints.count;
    if (pointIndex < 0 || pointIndex >= points)
    {
        pointIndex = FindNearestPointIndex(p, mPoints.data, points);
        if (pointIndex < 0)
            return {0.5f, 0.5f};
    }
    const int texCount = mTexCoords.count;
    const int node = mPointTriangles.GetHead(pointIndex);
    // A point that belongs to no triangle can still answer with its own coordinate.
    if (node < 0)
        return pointIndex < texCount ? mTexCoords.data[pointIndex] : VectorF(0.5f, 0.5f);
    const PolygonTriangle& t = mTriangles.data[mPointTriangleOf.data[node]];
    if (t.mA >= texCount || t.mB >= texCount || t.mC >= texCount)
        return {0.5f, 0.5f};
    VectorF out;
    InterpolateInTriangle(out, p, mPoints.data[t.mA], mPoints.data[t.mB], mPoints.data[t.mC], mTexCoords.data[t.mA],
                          mTexCoords.data[t.mB], mTexCoords.data[t.mC]);
    return out;
}

bool Polygon::IsPointInside(const VectorF& p) const
{
    if (mPoints.count < 3)
        return false;
    // Only the outline is passed on; the points after it are interior and would break the closed
    // loop the test walks.
    return IsPointInsidePoints(p, mPoints.data, mOutlineCount <= mPoints.count ? mOutlineCount : mPoints.count);
}

// Finds the nearest outline edge hit by the ray and writes hit only when it returns true. The ray
// is 10000 units long and t is a fraction of that, so an edge 100 units away has t = 0.01 and
// anything farther than 10000 is missed.
bool Polygon::RayCastOutline(const VectorF& origin, const VectorF& direction, VectorF& hit) const
{
    const VectorF r = (origin + direction.GetNormalizedTo(10000.0f)) - origin;
    const int n = mOutlineCount <= mPoints.count ? mOutlineCount : mPoints.count;
    bool found = false;
    float bestT = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const VectorF a = mPoints.data[i];
        const VectorF b = mPoints.data[i + 1 < n ? i + 1 : 0];
        const VectorF e = b - a;
        // Edges of either facing count, so a ray from outside stops at the
        // edge it enters through and one from inside at the edge it leaves by.
        const float den = Cross(e, r);
        const float num = Cross(e, a - origin);
        // A zero den means the ray runs parallel to the edge; a zero num means the origin lies on
        // the edge's line, and such an edge is skipped. Otherwise t = num / den: from (0,0) along
        // +x, the edge from (5,-1) to (5,1) gives -10 / -20000 = 0.0005, which is x = 5.
        if (den == 0.0f || num == 0.0f)
            continue;
        const float t = num / den;
        if (!(t >= 0.0f && t <= 1.0f))
            continue;
        const VectorF x = origin + r * t;
        bool onEdge;
        // Tested along the edge's longer axis. On the shorter one a nearly straight edge spans
        // almost nothing, and rounding could throw out a true hit.
        if (std::fabs(e.mX) > std::fabs(e.mY))
            onEdge = x.mX >= (a.mX < b.mX ? a.mX : b.mX) && x.mX <= (a.mX < b.mX ? b.mX : a.mX);
        else
            onEdge = x.mY >= (a.mY < b.mY ? a.mY : b.mY) && x.mY <= (a.mY < b.mY ? b.mY : a.mY);
        if (onEdge && (!found || t < bestT))
        {
            found = true;
            bestT = t;
            hit = x;
        }
    }
    return found;
}

// Finds where the outline crosses the ray from the origin in the given direction. The outline is
// turned so that the direction becomes the +x axis, which reduces the search to edges crossing y =
// 0 at x >= 0. It returns the first such edge in outline order, not the nearest, and refuses
// polygons of three points or fewer.
bool Polygon::GetOutlinePointInDirection(const VectorF& direction, VectorF& point) const
{
    if (mPoints.count <= 3)
        return false;
    const Angle angle = direction.GetAngle();
    const float s = angle.mSinAngle, c = angle.mCosAngle;
    const int n = mOutlineCount <= mPoints.count ? mOutlineCount : mPoints.count;
    auto turned = [&](int i) {
        const VectorF& p = mPoints.data[i];
        return VectorF(c * p.mX + s * p.mY, c * p.mY - s * p.mX);
    };
    for (int i = 0; i < n; ++i)
    {
        const VectorF a = turned(i > 0 ? i - 1 : n - 1);
        const VectorF b = turned(i);
        // Accepts only edges that rise through the axis, the ones by which a ray leaves a
        // counter-clockwise outline. Level edges are dropped to avoid dividing by zero.
        if (!(a.mY <= 0.0f && 0.0f <= b.mY) || b.mY == a.mY)
            continue;
        const float x = a.mX + (0.0f - a.mY) / (b.mY - a.mY) * (b.mX - a.mX);
        const float minX = a.mX < b.mX ? a.mX : b.mX, maxX = a.mX < b.mX ? b.mX : a.mX;
        if (x >= minX && x <= maxX && x >= 0.0f)
        {
            // Turns (x, 0) back into polygon space. For direction (0,1), s = 1 and c = 0, so x = 2
            // becomes (0, 2).
            point = {c * x, s * x};
            return true;
        }
    }
    return false;
}

// Marks every diagonal with 1, then clears those with both ends close to outline points or both
// ends farther than hullRadius from the origin. A width or radius of 0 or less switches its test
// off. Closeness is measured to outline points, not to the edges between them.
void Polygon::ComputeHull(float hullWidth, float hullRadius)
{
    const int d = mDiagonals.count;
    mHullDiagonals.SetSize(d, mHullDiagonals.capacity > d ? mHullDiagonals.capacity : d);
    if (d > 0)
        std::memset(mHullDiagonals.data, 1, size_t(d));
    const int n = mOutlineCount <= mPoints.count ? mOutlineCount : mPoints.count;
    auto near = [&](const VectorF& p) {
        for (int i = n - 1; i >= 0; --i)
        {
            const VectorF q = mPoints.data[i];
            const float ax = std::fabs(q.mX - p.mX), ay = std::fabs(q.mY - p.mY);
            // The cheap axis test spares most length computations. It cannot drop a close point,
            // since neither axis distance exceeds the full distance.
            if ((ax < ay ? ax : ay) <= hullWidth && q.GetLengthTo(p) < hullWidth)
                return true;
        }
        return false;
    };
    const float radiusSq = hullRadius * hullRadius;
    for (int i = 0; i < d; ++i)
    {
        const VectorF a = mPoints.data[mDiagonals.data[i].mP1];
        const VectorF b = mPoints.data[mDiagonals.data[i].mP2];
        if (hullWidth > 0.0f && near(a) && near(b))
            mHullDiagonals.data[i] = 0;
        if (hullRadius > 0.0f && a.GetLengthSquared() > radiusSq && b.GetLengthSquared() > radiusSq)
            mHullDiagonals.data[i] = 0;
    }
}

// Marks the end points of all diagonals still marked by ComputeHull, which therefore has to run
// first. Taking the smaller count keeps both arrays in range if the diagonals changed in between.
void Polygon::ComputeHullPoints()
{
    const int points = mPoints.count;
    mHullPoints.SetSize(points, mHullPoints.capacity > points ? mHullPoints.capacity : points);
    if (points > 0)
        std::memset(mHullPoints.data, 0, size_t(points));
    const int d = mDiagonals.count < mHullDiagonals.count ? mDiagonals.count : mHullDiagonals.count;
    for (int i = 0; i < d; ++i)
        if (mHullDiagonals.data[i])
        {
            const PolygonDiagonal& diagonal = mDiagonals.data[i];
            if (diagonal.mP1 >= 0 && diagonal.mP1 < points)
                mHullPoints.data[diagonal.mP1] = 1;
            if (diagonal.mP2 >= 0 && diagonal.mP2 < points)
                mHullPoints.data[diagonal.mP2] = 1;
        }
}

// Flips the polygon left to right. Negating x alone would reverse the winding that the area,
// inside and rim code depends on, so the outline order is reversed as well and every index into it
// is remapped.
void Polygon::Mirror()
{
    const int n = mOutlineCount;
    if (n < 3)
        return;
    if (mPoints.count < n)
    {
        // Not a shape creation makes: stop before touching anything.
        SLVLogger::Error("Polygon mirror 1");
        return;
    }
    Reverse(mPoints.data, n);
    // Reversed together with the points, so each point keeps its own texture coordinate.
    if (mTexCoords.count >= n)
        Reverse(mTexCoords.data, n);
    Reverse(mPointFlags.data, mPointFlags.count);
    for (int i = 0; i < mPoints.count; ++i)
        mPoints.data[i].mX = -mPoints.data[i].mX;
    // Follows the reversal of the outline: with n = 4, 0 and 3 trade places, as do 1 and 2.
    // Interior points, from n upwards, were not moved and keep their numbers.
    auto remap = [n](int32_t& i) {
        if (i >= 0 && i <= n - 1)
            i = n - 1 - i;
    };
    for (int i = 0; i < mDiagonals.count; ++i)
    {
        remap(mDiagonals.data[i].mP1);
        remap(mDiagonals.data[i].mP2);
    }
    for (int i = 0; i < mTriangles.count; ++i)
    {
        PolygonTriangle& t = mTriangles.data[i];
        remap(t.mA);
        remap(t.mB);
        remap(t.mC);
        // Reflection turns the triangle's winding round; exchanging two corners makes it positive
        // again.
        const int32_t a = t.mA;
        t.mA = t.mB;
        t.mB = a;
    }
    for (int i = 0; i < mTriangleEdges.count; ++i)
    {
        int32_t* e = mTriangleEdges.data[i].mEdges;
        // Exchanged to match the swap of corners A and B. The values themselves stay right because
        // no diagonal changed its place in the array.
        const int32_t first = e[0];
        e[0] = e[1];
        e[1] = first;
    }
    // A reflection reverses the sense of every turn.
    for (int i = 0; i < mRestEdgeAngles.count; ++i)
        mRestEdgeAngles.data[i] = -mRestEdgeAngles.data[i];
    mMirrored = mMirrored ? 0 : 1;
    mEdgeStripBuilt = 0;
    // Both lists are looked up by point number, and those numbers have just changed.
    BuildPointTriangleLists();
    BuildPointDiagonalLists();
}

// Moves the finished polygon into the construction snapshot and leaves the live shape empty. It
// returns false, with the live shape kept, if a snapshot is already stored or no order with one id
// per triangle can be built.
bool Polygon::PackConstruction(float angle)
{
    if (mConstructionStored)
        return false;
    if (!mConstructionValid || mConstructionTriangleIds.count != mTriangles.count)
    {
        BuildConstructionOrder(-angle);
        if (!mConstructionValid || mConstructionTriangleIds.count != mTriangles.count)
            return false;
    }
    // The outline count and arrays have to be copied before the live counts are set to 0 below.
    mConstructionOutlineCount = mOutlineCount;
    mConstructionPoints.AssignAligned(mPoints);
    mConstructionDiagonals.Assign(mDiagonals);
    mConstructionTriangles.Assign(mTriangles);
    mConstructionTexCoords.AssignAligned(mTexCoords);
    mConstructionHullPoints.Assign(mHullPoints);
    mConstructionOffset = {};
    mTriangles.count = 0;
    mPoints.count = 0;
    mDiagonals.count = 0;
    mTexCoords.count = 0;
    mOutlineCount = 0;
    mConstructionStored = 1;
    return true;
}

// Discards the snapshot without copying anything back, so whatever exists only there is gone
// afterwards. Clearing mConstructionStored lets PackConstruction run again, and clearing
// mConstructionValid makes it build a new order first.
void Polygon::ResetConstructionKeepOffset()
{
    mConstructionStored = 0;
    mConstructionPoints.FreeAligned();
    mConstructionDiagonals.Free();
    mConstructionTriangles.Free();
    mConstructionTexCoords.FreeAligned();
    mConstructionHullPoints.Free();
    mConstructionTriangleIds.Free();
    mConstructionValid = 0;
    mConstructionOutlineCount = 0;
    ComputeOrigDiagonalInvLengths();
    ComputeRadius();
}

// Does the same and also forgets the offset, which the other variant leaves for its caller.
void Polygon::ResetConstruction()
{
    ResetConstructionKeepOffset();
    mConstructionOffset = {};
}

}  // namespace SLV
