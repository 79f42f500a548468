// Tables derived from a finished triangulation: corner triangles, point
// adjacency, rest areas and lengths, radius, area, centroid, inertia, the
// rest snapshot, drawing groups, lookups and breaking support.
#include <cmath>
#include <cstring>

#include "foundation/SLVLogger.h"
#include "foundation/VectorStream.h"
#include "geometry/Polygon.h"

namespace SLV {

namespace {

// Maps any i, negative ones too, into 0..n-1: i = -1 with n = 5 gives (-1 + 5) % 5 = 4, where a
// plain % would leave -1. n must not be zero.
inline int WrapTableIndex(int i, int n) { return ((i % n) + n) % n; }

// Grows an aligned array to n entries without giving back storage.
template <typename T>
void SizeAligned(BasicArray<T>& array, int n)
{
    array.SetSizeAligned(n, array.capacity > n ? array.capacity : n);
}

template <typename T>
void SizePlain(BasicArray<T>& array, int n)
{
    array.SetSize(n, array.capacity > n ? array.capacity : n);
}

}  // namespace

// Sums the signed strips between each edge and the x axis, which gives twice the enclosed area,
// positive for a clockwise run with y up. The points (0,0), (0,1), (1,1), (1,0) give 0 + 2 + 0 + 0
// = 2, so true. Fewer than three points, or an outline without area, give false.
bool IsOutlineClockwise(const BasicArray<VectorF>& points)
{
    const int n = points.count;
    if (n < 3)
        return false;
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const VectorF& a = points.data[i];
        const VectorF& b = points.data[(i + 1) % n];
        sum += (b.mX - a.mX) * (b.mY + a.mY);
    }
    return sum > 0.0f;
}

// Point indices below mOutlineCount lie on the outline in order; higher ones are inner points and
// are dropped first. Two outline corners need only be neighbours. Three pass when one of them has
// both others as its outline neighbours: with n = 6, {0, 1, 2} passes through corner 1, while {0,
// 1, 3} does not.
bool PolygonTriangle::HasOutlineEdge(const Polygon& polygon) const
{
    const int n = polygon.mOutlineCount;
    const int corners[3] = {mA, mB, mC};
    int outline[3];
    int k = 0;
    for (int c : corners)
        if (c >= 0 && c < n)
            outline[k++] = c;
    if (k < 2)
        return false;
    // Neighbours wrap around, so the last outline point and point 0 count as adjacent.
    auto next = [n](int i) { return i + 1 < n ? i + 1 : 0; };
    auto prev = [n](int i) { return i > 0 ? i - 1 : n - 1; };
    if (k == 2)
        return next(outline[0]) == outline[1] || next(outline[1]) == outline[0];
    for (int i = 0; i < 3; ++i)
    {
        const int x = corners[i], u = corners[(i + 1) % 3], v = corners[(i + 2) % 3];
        const int nx = next(x), px = prev(x);
        if ((nx == u || nx == v) && (px == u || px == v))
            return true;
    }
    return false;
}

// Takes the triangle count from mTriangleEdges, so that table and mDiagonals must be filled first.
// One and two triangles are written directly, since the general derivation needs a diagonal for
// each triangle and cannot tell the two halves of a quad apart.
void Polygon::BuildTriangles()
{
    const int t = mTriangleEdges.count;
    if (t <= 0)
        return;
    SizePlain(mTriangles, t);
    if (t == 1)
    {
        mTriangles.data[0] = {0, 1, 2};
        return;
    }
    if (t == 2)
    {
        // Both halves start from an end d of the dividing diagonal and keep the same winding. With
        // mP1 = 1 they are {1, 2, 3} and {3, 0, 1}, sharing the diagonal 1-3. Without a stored
        // diagonal the split runs from 0 to 2.
        const int d = mDiagonals.count > 0 ? WrapTableIndex(mDiagonals.data[0].mP1, 4) : 0;
        mTriangles.data[0] = {d, (d + 1) % 4, (d + 2) % 4};
        mTriangles.data[1] = {(d + 2) % 4, (d + 3) % 4, d};
        return;
    }
    for (int i = 0; i < t; ++i)
        ComputeTriangleFromEdges(i, mTriangles.data[i]);
}

// An edge slot holds a diagonal index, or a negative value for a side on the outline. Two
// diagonals of a triangle share one point, and that point with their two far ends gives the
// corners; a single diagonal means an ear. On an error, out keeps its old value.
bool Polygon::ComputeTriangleFromEdges(int triangle, PolygonTriangle& out) const
{
    const int n = mOutlineCount;
    const TriangleEdges& te = mTriangleEdges.data[triangle];
    // Starts at the first slot that holds a diagonal and reads the others in cyclic order, so d, e
    // and c keep their order around the triangle. If no slot holds one, di stays negative and the
    // check below rejects the triangle.
    const int b = te.mEdges[0] >= 0 ? 0 : (te.mEdges[1] >= 0 ? 1 : 2);
    const int di = te.mEdges[b], ei = te.mEdges[(b + 1) % 3], ci = te.mEdges[(b + 2) % 3];
    // Tests the upper bound alone, because a negative index is a legal outline side for e and c.
    auto valid = [this](int i) { return i < mDiagonals.count; };
    if (di < 0 || !valid(di) || !valid(ei) || !valid(ci) || n < 3)
    {
        SLVLogger::Error("polygon compute indexed triangles from diagonals error 1");
        return false;
    }
    const PolygonDiagonal& d = mDiagonals.data[di];
    if (ei >= 0)
    {
        // The corners are written as far end of d, shared point, far end of e, so the sides follow
        // in the order d, e, c.
        const PolygonDiagonal& e = mDiagonals.data[ei];
        if (d.mP2 == e.mP1)
            out = {d.mP1, d.mP2, e.mP2};
        else if (d.mP2 == e.mP2)
            out = {d.mP1, d.mP2, e.mP1};
        else if (d.mP1 == e.mP1)
            out = {d.mP2, d.mP1, e.mP2};
        else if (d.mP1 == e.mP2)
            out = {d.mP2, d.mP1, e.mP1};
        return true;
    }
    if (ci >= 0)
    {
        // Here e is the outline side and c comes before d in the cycle, so the shared point is
        // written first. The sides then again follow in the order d, e, c.
        const PolygonDiagonal& c = mDiagonals.data[ci];
        if (d.mP2 == c.mP1)
            out = {d.mP2, d.mP1, c.mP2};
        else if (d.mP2 == c.mP2)
            out = {d.mP2, d.mP1, c.mP1};
        else if (d.mP1 == c.mP1)
            out = {d.mP1, d.mP2, c.mP2};
        else if (d.mP1 == c.mP2)
            out = {d.mP1, d.mP2, c.mP1};
        return true;
    }
    // An ear: d joins i and i + 2.
    const int v = d.mP2 == (d.mP1 + 2) % n ? d.mP2 : d.mP1;
    // v is the later end of the diagonal and v - 1 the ear's tip. With n = 5 and a diagonal
    // joining 4 and 1, v is 1 and the corners are {1, 4, 0}, whichever end is stored first. With n
    // = 4 both ends pass the test, so both halves of a quad would come out alike; BuildTriangles
    // settles two triangles before it gets here.
    out = {v, WrapTableIndex(v - 2, n), WrapTableIndex(v - 1, n)};
    return true;
}

// Works the other way from BuildTriangles: it enters each diagonal's index in the edge slots of
// the two triangles it names in mT1 and mT2. mTriangles must already have its final count, as that
// sizes the table and bounds the triangle indices.
void Polygon::ComputeDiagonalTrianglesFromDiagonals()
{
    const int t = mTriangles.count;
    SizePlain(mTriangleEdges, t);
    for (int i = 0; i < t; ++i)
        mTriangleEdges.data[i] = TriangleEdges{};
    auto place = [&](int triangle, int diagonal) {
        if (triangle < 0 || triangle >= t)
        {
            SLVLogger::Error("Polygon::ComputeDiagonalTrianglesFromDiagonals()");
            return;
        }
        TriangleEdges& te = mTriangleEdges.data[triangle];
        // Takes the first slot still holding -1. A triangle named by more than three diagonals has
        // no slot left, and the surplus is logged and dropped.
        for (int& e : te.mEdges)
            if (e == -1)
            {
                e = diagonal;
                return;
            }
        SLVLogger::Error("Polygon::ComputeDiagonalTrianglesFromDiagonals()  2");
    };
    // Counts down, so in each triangle the diagonal with the highest index takes the first slot.
    // Slot order therefore follows diagonal numbers, not the order of the sides.
    for (int i = mDiagonals.count - 1; i >= 0; --i)
    {
        place(mDiagonals.data[i].mT1, i);
        place(mDiagonals.data[i].mT2, i);
    }
}

// Gives each point a linked list of the triangles that use it. Each triangle adds one node per
// corner, hence 3 * t nodes, and mPointTriangleOf translates a node number into its triangle. The
// searches by point below walk these lists, so they must be rebuilt after triangles or points
// change.
void Polygon::BuildPointTriangleLists()
{
    const int t = mTriangles.count;
    mPointTriangles.Init(mPoints.count, 3 * t);
    SizePlain(mPointTriangleOf, 3 * t);
    // Nodes go in at the front, so a walk meets the corners of the last pass first and, within a
    // pass, higher triangle numbers first. That order decides which triangle a search returns when
    // several would fit.
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < t; ++j)
        {
            const int node = mPointTriangles.PushFront(mTriangles.data[j].Corner(k));
            if (node >= 0)
                mPointTriangleOf.data[node] = j;
        }
}

// The same scheme for diagonals, with one node for each of the two ends.
void Polygon::BuildPointDiagonalLists()
{
    const int d = mDiagonals.count;
    mPointDiagonals.Init(mPoints.count, 2 * d);
    SizePlain(mPointDiagonalOf, 2 * d);
    for (int i = 0; i < d; ++i)
        for (int p : {mDiagonals.data[i].mP1, mDiagonals.data[i].mP2})
        {
            const int node = mPointDiagonals.PushFront(p);
            if (node >= 0)
                mPointDiagonalOf.data[node] = i;
        }
}

// Takes half the cross product of each triangle, whatever its winding, and adds it to mArea:
// (0,0), (4,0), (0,3) gives 12 / 2 = 6. error is raised to 1 but not cleared here, so the caller
// must set it to 0 beforehand.
void Polygon::ComputeTriangleAreas(uint8_t& error)
{
    const int t = mTriangles.count;
    SizeAligned(mTriangleAreas, t);
    mArea = 0.0f;
    for (int i = 0; i < t; ++i)
    {
        const PolygonTriangle& tr = mTriangles.data[i];
        const VectorF a = mPoints.data[tr.mA], b = mPoints.data[tr.mB], c = mPoints.data[tr.mC];
        const float area = std::fabs(a.mX * (b.mY - c.mY) + b.mX * (c.mY - a.mY) + c.mX * (a.mY - b.mY)) * 0.5f;
        // Written as a negated comparison so that a NaN area is reported as well as zero.
        if (!(area > 0.0f))
        {
            SLVLogger::Error("ComputeTriangleAreas - found triangle with zero area");
            error = 1;
        }
        mTriangleAreas.data[i] = area;
        mArea += area;
    }
}

// Stores reciprocals of the lengths in the present mPoints, so it must run while the points are in
// their rest position. Edge i joins point i to point i + 1. A zero or NaN length is logged and
// replaced by 1, which keeps the reciprocal finite.
void Polygon::ComputeOrigDiagonalInvLengths()
{
    const int d = mDiagonals.count;
    SizeAligned(mDiagonalInvRestLengths, d);
    for (int i = 0; i < d; ++i)
    {
        float length = mPoints.data[mDiagonals.data[i].mP1].GetLengthTo(mPoints.data[mDiagonals.data[i].mP2]);
        if (!(length > 0.0f))
        {
            SLVLogger::Error("Polygon - ComputeOrigDiagonalInvLengths error 1");
            length = 1.0f;
        }
        mDiagonalInvRestLengths.data[i] = 1.0f / length;
    }
    // The smaller count keeps the loop inside mPoints if the outline count is larger.
    const int n = mOutlineCount <= mPoints.count ? mOutlineCount : mPoints.count;
    SizeAligned(mEdgeInvRestLengths, n);
    for (int i = 0; i < n; ++i)
    {
        float length = mPoints.data[i].GetLengthTo(mPoints.data[(i + 1) % n]);
        if (!(length > 0.0f))
        {
            SLVLogger::Error("Polygon - ComputeOrigDiagonalInvLengths error 2");
            length = 1.0f;
        }
        mEdgeInvRestLengths.data[i] = 1.0f / length;
    }
}

// Measures from the origin, so the points must already be centred there for this to be a radius
// about the centroid. With fewer than three points the earlier radius stays.
void Polygon::ComputeRadius()
{
    if (mPoints.count < 3)
        return;
    const int n = mOutlineCount <= mPoints.count ? mOutlineCount : mPoints.count;
    float best = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const float sq = mPoints.data[i].GetLengthSquared();
        if (sq > best)
            best = sq;
    }
    mRadiusSq = best;
    mRadius = std::sqrt(best);
}

// Works from the outline alone, so unlike mArea it needs no triangles. The absolute value makes it
// independent of winding: a unit square sums to 2 or -2 and gives 1 either way.
float Polygon::ComputeOutlineArea() const
{
    const int n = mOutlineCount <= mPoints.count ? mOutlineCount : mPoints.count;
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const VectorF& a = mPoints.data[i];
        const VectorF& b = mPoints.data[(i + 1) % n];
        sum += (a.mY - b.mY) * (a.mX + b.mX);
    }
    return std::fabs(sum) * 0.5f;
}

// Weights each edge by its signed cross product, while the division uses the area as passed. With
// a positive area the outline must therefore run counter-clockwise with y up, and the area must
// not be zero. A square from (0,0) to (2,2) sums to (24, 24), and 24 / (6 * 4) puts the centroid
// at (1, 1).
VectorF Polygon::ComputeCentroid(float area) const
{
    const int n = mOutlineCount <= mPoints.count ? mOutlineCount : mPoints.count;
    VectorF sum;
    for (int i = 0; i < n; ++i)
    {
        const VectorF& a = mPoints.data[i];
        const VectorF& b = mPoints.data[(i + 1) % n];
        sum += (a + b) * (a.mX * b.mY - b.mX * a.mY);
    }
    return sum * (1.0f / (6.0f * area));
}

// Adds up the second moment of the triangles about the origin of mPoints and scales it by mass /
// area. ComputeTriangleAreas must have run for the same triangles. A centred square of side 2
// gives 2 * 4 for each of two triangles, so 16 / 6 / 4, or two thirds of the mass.
float Polygon::ComputeMomentOfInertia(float area, float mass) const
{
    if (area <= 0.0f || mass <= 0.0f)
        return 0.0f;
    const int t = mTriangles.count <= mTriangleAreas.count ? mTriangles.count : mTriangleAreas.count;
    float sum = 0.0f;
#pragma GCC unroll 4
    for (int i = 0; i < t; ++i)
    {
        const PolygonTriangle& tr = mTriangles.data[i];
        const VectorF a = mPoints.data[tr.mA], b = mPoints.data[tr.mB], c = mPoints.data[tr.mC];
        sum += mTriangleAreas.data[i] * (a.GetDotProduct(a) + b.GetDotProduct(b) + c.GetDotProduct(c) +
                                         a.GetDotProduct(b) + a.GetDotProduct(c) + b.GetDotProduct(c));
    }
    return mass * sum * (1.0f / 6.0f) / area;
}

// The points are copied first because ComputeEdgeAngles reads mRestPoints; the other way round it
// would use the previous rest shape.
void Polygon::StoreRestShape()
{
    mRestPoints.AssignAligned(mPoints);
    ComputeEdgeAngles();
    mRestEdgeAngles.AssignAligned(mEdgeAngles);
}

// Entry i is the direction of the edge arriving at point i from the point before it, in -pi..pi.
// mEdgeInvRestLengths differs by one place: its entry i belongs to the edge leaving point i.
void Polygon::ComputeEdgeAngles()
{
    const int n = mOutlineCount <= mRestPoints.count ? mOutlineCount : mRestPoints.count;
    SizeAligned(mEdgeAngles, n);
    for (int i = 0; i < n; ++i)
    {
        const VectorF& p = mRestPoints.data[i];
        const VectorF& q = mRestPoints.data[i > 0 ? i - 1 : n - 1];
        mEdgeAngles.data[i] = std::atan2(p.mY - q.mY, p.mX - q.mX);
    }
}

// Sorts the triangles into square cells half a unit wide by the position of corner mA, and numbers
// the occupied cells from 0 in the order they are met. Triangles in one cell share a group.
void Polygon::BuildTriangleGroups()
{
    const int t = mTriangles.count;
    if (t <= 0)
    {
        mTriangleGroups.Free();
        mTriangleGroupCount = 0;
        return;
    }
    const int n = mOutlineCount <= mPoints.count ? mOutlineCount : mPoints.count;
    VectorF lo, hi;
    ActiveVectorStream->GetBounds(mPoints.data, n, &lo, &hi);
    // Amounts to 2 plus the whole number of half units: a width of 1.3 gives 2 + 2 = 4 columns,
    // while the largest column index is 2. The spare column keeps points on the far edge inside
    // the table.
    const float columnsF = 2.0f - std::trunc(-2.0f * (hi.mX - lo.mX));
    const float rowsF = 2.0f - std::trunc(-2.0f * (hi.mY - lo.mY));
    SizePlain(mTriangleGroups, t);
    std::memset(mTriangleGroups.data, 0, size_t(t) * sizeof(int32_t));
    // A shape too large for half-unit cells (or without an outline) is one group.
    if (!(columnsF * rowsF <= float(1 << 22)) || n <= 0)
    {
        mTriangleGroupCount = 1;
        return;
    }
    const int columns = int(columnsF), cells = int(columnsF * rowsF);
    BasicArray<int32_t> cellGroups;
    cellGroups.SetSize(cells, cells);
    std::memset(cellGroups.data, 0, size_t(cells) * sizeof(int32_t));
    int groups = 0;
    for (int i = 0; i < t; ++i)
    {
        const VectorF& p = mPoints.data[mTriangles.data[i].mA];
        // Row-major cell number: an offset of (0.7, 0.6) from lo with 4 columns gives 1 + 1 * 4 =
        // 5.
        const int cell = TruncateToInt(2.0f * (p.mX - lo.mX)) + TruncateToInt(2.0f * (p.mY - lo.mY)) * columns;
        // The bounds cover the outline points alone. A corner outside the table leaves its
        // triangle in group 0, set by the memset above.
        if (cell < 0 || cell >= cells)
            continue;
        // Cells hold the group number plus one, so that zero can mean a cell not yet used.
        if (cellGroups.data[cell] == 0)
            cellGroups.data[cell] = ++groups;
        mTriangleGroups.data[i] = cellGroups.data[cell] - 1;
    }
    mTriangleGroupCount = groups;
}

// Completes a piece whose points, diagonals and triangles are already filled in. The order
// matters: the areas give mArea, that gives the centroid, and the points are then shifted by it
// before the radius and rest shape are taken. Areas and index lists do not change with the shift,
// so they can come first.
void Polygon::FinishBrokenPiece(const Polygon& source)
{
    mDeformRadius = source.mDeformRadius;
    mDeformFalloff = source.mDeformFalloff;
    mTexOffset = source.mTexOffset;
    mTexScale = source.mTexScale;
    mMirrored = source.mMirrored;
    mPoints.ShrinkToFitAligned();
    mPointFlags.ShrinkToFit();
    mDiagonals.ShrinkToFit();
    mTriangles.ShrinkToFit();
    mTriangleEdges.ShrinkToFit();
    BuildPointDiagonalLists();
    BuildPointTriangleLists();
    // The flag is dropped, so a triangle without area is logged but does not stop the piece.
    uint8_t ignored = 0;
    ComputeTriangleAreas(ignored);
    mCentroid = ComputeCentroid(mArea);
    // Puts the centroid at the origin. mCentroid keeps the offset removed, which is the piece's
    // place in its former coordinates.
    ActiveVectorStream->AddVector(-mCentroid, mPoints.data, mPoints.count);
    AllocatePDeformStuff();
    ComputeOrigDiagonalInvLengths();
    ComputeRadius();
    StoreRestShape();
}

// Returns the first triangle in the point's list that HasOutlineEdge accepts. On -1, outlinePoint
// receives the first outline corner of the last triangle visited, or stays -1 if none was. After a
// hit it may hold a corner of a triangle rejected earlier, so it has meaning only together with
// -1.
int Polygon::FindBoundaryTriangleAtPoint(int point, int* outlinePoint) const
{
    if (outlinePoint)
        *outlinePoint = -1;
    const int n = mOutlineCount;
    if (point < 0 || point >= n)
        return -1;
    // A lone triangle is the answer for each of its outline points, and no list is needed.
    if (mTriangles.count == 1)
        return 0;
    for (int node = mPointTriangles.GetHead(point); node >= 0; node = mPointTriangles.GetNext(node))
    {
        const int t = mPointTriangleOf.data[node];
        const PolygonTriangle& tr = mTriangles.data[t];
        if (tr.HasOutlineEdge(*this))
            return t;
        if (outlinePoint)
            for (int k = 0; k < 3; ++k)
                if (tr.Corner(k) >= 0 && tr.Corner(k) < n)
                {
                    *outlinePoint = tr.Corner(k);
                    break;
                }
    }
    return -1;
}

// Finds the triangle on the edge from point to its successor. Every triangle in the list already
// contains point, so testing for the successor is enough. With 5 outline points, point 4 is paired
// with 0.
int Polygon::FindTriangleOnOutlineEdge(int point) const
{
    if (point < 0 || point >= mPointTriangles.GetListCount() || mOutlineCount <= 0)
        return -1;
    const int next = point + 1 < mOutlineCount ? point + 1 : 0;
    for (int node = mPointTriangles.GetHead(point); node >= 0; node = mPointTriangles.GetNext(node))
    {
        const int t = mPointTriangleOf.data[node];
        const PolygonTriangle& tr = mTriangles.data[t];
        if (tr.mA == next || tr.mB == next || tr.mC == next)
            return t;
    }
    return -1;
}

// Sizes the working tables to the present mesh and clears them, with -1 as the empty mark in the
// first field of each pair. It must run again once the counts change. mBreakTriangles is not
// touched here.
void Polygon::ResetBreakWork()
{
    const int points = mPoints.count, diagonals = mDiagonals.count, triangles = mTriangles.count;
    SizePlain(mBreakPointPairs, points);
    for (int i = 0; i < points; ++i)
        mBreakPointPairs.data[i] = {-1, -1};
    SizePlain(mBreakDiagonalPairs, diagonals);
    for (int i = 0; i < diagonals; ++i)
        mBreakDiagonalPairs.data[i] = {-1, 0};
    SizePlain(mBreakTrianglePairs, triangles);
    for (int i = 0; i < triangles; ++i)
        mBreakTrianglePairs.data[i] = {-1, 0};
    SizePlain(mBreakPointMarks, points);
    if (points > 0)
        std::memset(mBreakPointMarks.data, 0, size_t(points));
    // The two lists start empty but with room for one entry per diagonal and per point.
    mBreakDiagonalList.SetSize(0, diagonals);
    mBreakDiagonalList.growStep = diagonals;
    mBreakPointList.SetSize(0, points);
    mBreakPointList.growStep = points;
}

// The first call reserves room for every triangle. As duplicates are not added, valid triangle
// numbers cannot outgrow it.
void Polygon::AddBreakTriangle(int triangle)
{
    if (mBreakTriangles.capacity == 0)
    {
        mBreakTriangles.growStep = mTriangles.count;
        mBreakTriangles.SetSize(mBreakTriangles.count, mTriangles.count);
    }
    mBreakTriangles.AddUnique(triangle);
}

}  // namespace SLV
