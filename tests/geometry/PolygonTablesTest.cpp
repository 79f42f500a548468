/*
 * Checks the data a polygon stores about itself: defaults, deep copies, triangle corners, area and
 * inertia, the lookups from points to triangles, triangle groups and the work arrays for breaking.
 * Most tests build a shape through Make and then read the polygon's arrays directly. The lookups
 * depend on index order, with outline points first and inner points after them. They also depend
 * on the lists from points to triangles, which must be rebuilt when a point is added by hand.
 */
#include <cmath>
#include <cstring>

#include "PolygonFixtures.h"

namespace SLV::test {
namespace {

using PolygonTables = PolygonTest;

TEST_F(PolygonTables, NewPolygonHasItsDefaults)
{
    Polygon polygon;
    EXPECT_EQ(polygon.mRadius, 1.0f);
    EXPECT_EQ(polygon.mRadiusSq, 1.0f);
    EXPECT_FLOAT_EQ(polygon.mTessellationSize, 0.3f);
    EXPECT_FLOAT_EQ(polygon.mTemperatureNormalizeSpeed, 0.001f);
    EXPECT_EQ(polygon.mBurnTime, 1.0f);
    EXPECT_EQ(polygon.mHeatScale, 1.0f);
    EXPECT_FLOAT_EQ(polygon.mBurnStartTemperature, 0.8f);
    EXPECT_FLOAT_EQ(polygon.mBurnStopTemperature, 0.7f);
    EXPECT_FLOAT_EQ(polygon.mBurningWarmUp, 0.1f);
    EXPECT_EQ(polygon.mAllowMelting, 1);
    EXPECT_EQ(polygon.mAllowBurning, 0);
    EXPECT_EQ(polygon.mMeltSpeed, 1.0f);
    EXPECT_EQ(polygon.mDeformRadius, 15.0f);
    EXPECT_EQ(polygon.mDeformFalloff, 0.0f);
    // -1 stands for an empty queue, since 0 is a valid index.
    EXPECT_EQ(polygon.mDirtyHead, -1);
    EXPECT_EQ(polygon.mOutlineCount, 0);
    EXPECT_EQ(polygon.mPoints.data, nullptr);
    EXPECT_EQ(polygon.mPoints.growStep, 0);
    EXPECT_EQ(polygon.mDiagonals.capacity, 0);
    // Empty arrays own no memory, so only the object itself is counted. FreeAll must bring a
    // polygon back to this same size.
    EXPECT_EQ(polygon.GetMemorySize(), int(sizeof(Polygon)));
}

TEST_F(PolygonTables, CopyIsDeepAndKeepsItsOwnScratch)
{
    Polygon source;
    ASSERT_TRUE(Make(source, HandOutlines()[6].points, 0.7f, true));
    Polygon copy;
    // The copy's dirty queue and integer scratch are its own.
    copy.mDirtyFlags.Add(1);
    copy.mDirtyHead = 0;
    copy.mIntPoints.Add({5, 5});
    copy = source;
    ASSERT_EQ(copy.mPoints.count, source.mPoints.count);
    // Different addresses show that the copy owns its points. Sharing them would let a change or a
    // free in one polygon reach the other.
    EXPECT_NE(copy.mPoints.data, source.mPoints.data);
    for (int i = 0; i < source.mPoints.count; ++i)
        EXPECT_EQ(copy.mPoints.data[i], source.mPoints.data[i]);
    ASSERT_EQ(copy.mTriangles.count, source.mTriangles.count);
    EXPECT_EQ(0, std::memcmp(copy.mTriangles.data, source.mTriangles.data,
                             sizeof(PolygonTriangle) * size_t(source.mTriangles.count)));
    EXPECT_EQ(0, std::memcmp(copy.mDiagonals.data, source.mDiagonals.data,
                             sizeof(PolygonDiagonal) * size_t(source.mDiagonals.count)));
    EXPECT_EQ(0, std::memcmp(copy.mTriangleAreas.data, source.mTriangleAreas.data,
                             sizeof(float) * size_t(source.mTriangleAreas.count)));
    EXPECT_EQ(0, std::memcmp(copy.mDiagonalInvRestLengths.data, source.mDiagonalInvRestLengths.data,
                             sizeof(float) * size_t(source.mDiagonalInvRestLengths.count)));
    // The nodes are compared raw, so the links between them must match as well. The free head
    // copied below belongs to the same node numbering and would be meaningless with nodes in
    // another order.
    EXPECT_EQ(0, std::memcmp(copy.mPointTriangles.mNodes.data, source.mPointTriangles.mNodes.data,
                             sizeof(IndexListNode) * size_t(source.mPointTriangles.mNodes.count)));
    EXPECT_EQ(copy.mPointDiagonals.mFreeHead, source.mPointDiagonals.mFreeHead);
    EXPECT_EQ(copy.mArea, source.mArea);
    // The assignment must leave the values set before it: head 0, one dirty flag and one integer
    // point.
    EXPECT_EQ(copy.mDirtyHead, 0);
    EXPECT_EQ(copy.mDirtyFlags.count, 1);
    EXPECT_EQ(copy.mIntPoints.count, 1);
    EXPECT_EQ(copy.GetMemorySize(), source.GetMemorySize());

    const int before = copy.mPoints.count;
    const VectorF* data = copy.mPoints.data;
    Polygon& self = copy;
    // Self-assignment must not free or refill arrays it is still reading from. The unchanged count
    // and data address show that the arrays were left alone.
    copy = self;
    EXPECT_EQ(copy.mPoints.count, before);
    EXPECT_EQ(copy.mPoints.data, data);

    // Afterwards the arrays have no capacity left, not just a count of zero.
    copy.FreeAll();
    EXPECT_EQ(copy.mPoints.capacity, 0);
    EXPECT_EQ(copy.mPointTriangles.mNodes.capacity, 0);
    EXPECT_EQ(copy.GetMemorySize(), int(sizeof(Polygon)));
    EXPECT_EQ(copy.mArea, source.mArea);  // scalars stay
}

TEST_F(PolygonTables, SmallTriangulationsGetFixedCorners)
{
    Polygon one;
    ASSERT_TRUE(Make(one, {{0, 0}, {1, 0}, {0, 1}}, 10.0f, true));
    EXPECT_EQ(one.mTriangles.data[0].mA, 0);
    EXPECT_EQ(one.mTriangles.data[0].mC, 2);

    // A quadrilateral that needs no split: the corners follow diagonal 0's first point.
    Polygon two;
    // Size 10 is large against this shape, so no point is added and the quadrilateral is cut into
    // two triangles by one diagonal.
    ASSERT_TRUE(Make(two, {{0, 0}, {2, 0}, {2.2f, 1}, {0, 1.1f}}, 10.0f, true));
    ASSERT_EQ(two.mTriangles.count, 2);
    const int d = two.mDiagonals.data[0].mP1;
    // Both triangles share the diagonal from d to d + 2 and list their corners in outline order,
    // which keeps them positively oriented. For d = 1 they are (1, 2, 3) and (3, 0, 1); the modulo
    // wraps past the last corner.
    EXPECT_EQ(two.mTriangles.data[0].mA, d);
    EXPECT_EQ(two.mTriangles.data[0].mB, (d + 1) % 4);
    EXPECT_EQ(two.mTriangles.data[0].mC, (d + 2) % 4);
    EXPECT_EQ(two.mTriangles.data[1].mA, (d + 2) % 4);
    EXPECT_EQ(two.mTriangles.data[1].mB, (d + 3) % 4);
    EXPECT_EQ(two.mTriangles.data[1].mC, d);
}

TEST_F(PolygonTables, AreaInertiaRadiusAndCentroid)
{
    Polygon square;
    ASSERT_TRUE(Make(square, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 10.0f, true));
    EXPECT_FLOAT_EQ(square.ComputeOutlineArea(), 4.0f);
    // The area is passed in and not worked out again, so it must belong to this same outline: 4
    // for a side of 2.
    const VectorF c = square.ComputeCentroid(4.0f);
    EXPECT_NEAR(c.mX, 0.0f, 1e-6f);
    EXPECT_NEAR(c.mY, 0.0f, 1e-6f);
    // The radius is measured from the local origin to the farthest point: a corner at (1, 1) gives
    // 1 + 1 = 2 squared.
    EXPECT_FLOAT_EQ(square.mRadiusSq, 2.0f);
    // A 2 x 2 square about its centre: m (a^2 + b^2) / 12 = 8/12 m.
    EXPECT_NEAR(square.ComputeMomentOfInertia(4.0f, 3.0f), 2.0f, 1e-5f);
    // The first argument is the area, the second the mass. Either one at zero gives an inertia of
    // zero, so an empty shape causes no division by its area.
    EXPECT_EQ(square.ComputeMomentOfInertia(0.0f, 3.0f), 0.0f);
    EXPECT_EQ(square.ComputeMomentOfInertia(4.0f, 0.0f), 0.0f);

    Polygon empty;
    // Two points 100 away from the origin do not form an outline, so the radius keeps the 7 set
    // here.
    empty.mRadius = 7.0f;
    empty.mPoints.AddAligned({100, 0});
    empty.mPoints.AddAligned({0, 100});
    empty.ComputeRadius();
    EXPECT_EQ(empty.mRadius, 7.0f);
}

TEST_F(PolygonTables, OutlineEdgeTestsAndLookups)
{
    Polygon polygon;
    std::vector<VectorF> decagon;
    // Ten points at radius 5, each 0.6283185 radians (36 degrees) after the last, so the outline
    // has indices 0 to 9.
    for (int i = 0; i < 10; ++i)
        decagon.push_back({5 * std::cos(float(i) * 0.6283185f), 5 * std::sin(float(i) * 0.6283185f)});
    ASSERT_TRUE(Make(polygon, decagon, 1.0f, true));
    // The cases and lookups below use index 10 as an inner point, so at least one must exist.
    ASSERT_GT(polygon.mPoints.count, 10);
    struct Case
    {
        // With one inner corner, the other two must be neighbours on the outline, in either order:
        // (1, 0, 10) counts, (0, 2, 10) does not. With all three corners on the outline, one
        // neighbouring pair is not enough, as (0, 1, 5) shows; (8, 9, 0) counts because its
        // corners follow each other across the wrap from 9 to 0.
        PolygonTriangle t;
        bool has;
    } cases[] = {
        {{0, 1, 5}, false}, {{0, 1, 10}, true},  {{1, 0, 10}, true}, {{9, 0, 4}, false},
        {{0, 2, 10}, false}, {{10, 11, 0}, false}, {{8, 9, 0}, true}, {{0, 5, 9}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.t.HasOutlineEdge(polygon), c.has) << c.t.mA << " " << c.t.mB << " " << c.t.mC;

    for (int p = 0; p < 10; ++p)
    {
        int corner = 99;
        const int t = polygon.FindBoundaryTriangleAtPoint(p, &corner);
        ASSERT_GE(t, 0);
        EXPECT_TRUE(polygon.mTriangles.data[t].HasOutlineEdge(polygon));
        // Outline edge p runs from point p to the next one, and edge 9 closes the ring back to
        // point 0. The triangle found must have both ends among its corners, in whatever position.
        const int e = polygon.FindTriangleOnOutlineEdge(p);
        ASSERT_GE(e, 0);
        const PolygonTriangle& tr = polygon.mTriangles.data[e];
        const int next = (p + 1) % 10;
        EXPECT_TRUE((tr.mA == p || tr.mB == p || tr.mC == p) && (tr.mA == next || tr.mB == next || tr.mC == next));
    }
    int corner = 5;
    // Point 10 is not on the outline, so no boundary triangle is given. The corner is overwritten
    // with -1 too, so a caller cannot go on with the old 5.
    EXPECT_EQ(polygon.FindBoundaryTriangleAtPoint(10, &corner), -1);
    EXPECT_EQ(corner, -1);
    EXPECT_EQ(polygon.FindTriangleOnOutlineEdge(-1), -1);

    // A point without triangles gives -1 from both lookups.
    polygon.mPoints.AddAligned({0, 0});
    // The lists must be rebuilt after the append; until then they know nothing of the new point.
    // The triangles are unchanged, so its list comes out empty.
    polygon.BuildPointTriangleLists();
    const int lonely = polygon.mPoints.count - 1;
    EXPECT_EQ(polygon.FindTriangleOnOutlineEdge(lonely), -1);
    EXPECT_EQ(polygon.FindBoundaryTriangleAtPoint(lonely), -1);
}

TEST_F(PolygonTables, TriangleGroupsUseHalfUnitCells)
{
    Polygon square;
    ASSERT_TRUE(Make(square, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.3f, true));
    square.BuildTriangleGroups();
    // One group entry per triangle. Groups are numbered from 0, so a single shared cell means a
    // group count of 1 and a 0 in each entry.
    ASSERT_EQ(square.mTriangleGroups.count, 4);
    // All four triangles start at the centre point (0.5, 0.5): one cell.
    EXPECT_EQ(square.mTriangleGroupCount, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(square.mTriangleGroups.data[i], 0);

    Polygon none;
    none.BuildTriangleGroups();
    EXPECT_EQ(none.mTriangleGroupCount, 0);
}

TEST_F(PolygonTables, BreakWorkAndDiagonalTriangles)
{
    Polygon polygon;
    ASSERT_TRUE(Make(polygon, HandOutlines()[4].points, 1.0f, true));
    polygon.ResetBreakWork();
    EXPECT_EQ(polygon.mBreakPointPairs.count, polygon.mPoints.count);
    // A cleared pair is (-1, 0): -1 because 0 would name a real entry.
    EXPECT_EQ(polygon.mBreakDiagonalPairs.data[0].mFirst, -1);
    EXPECT_EQ(polygon.mBreakDiagonalPairs.data[0].mSecond, 0);
    // The reserved room equals the number of points, so each point can be listed once without the
    // array growing.
    EXPECT_EQ(polygon.mBreakPointList.capacity, polygon.mPoints.count);
    polygon.AddBreakTriangle(2);
    // A triangle already in the list is not added again: 2, 2, 1 leaves two entries. That is why
    // room for the triangle count is enough.
    polygon.AddBreakTriangle(2);
    polygon.AddBreakTriangle(1);
    EXPECT_EQ(polygon.mBreakTriangles.count, 2);
    EXPECT_EQ(polygon.mBreakTriangles.capacity, polygon.mTriangles.count);

    // Triangle edges rebuilt from the diagonals name the same diagonals.
    Polygon rebuilt;
    rebuilt = polygon;
    rebuilt.ComputeDiagonalTrianglesFromDiagonals();
    for (int t = 0; t < polygon.mTriangles.count; ++t)
        for (int e : polygon.mTriangleEdges.data[t].mEdges)
            if (e >= 0)
            {
                // Only the presence of the diagonal is checked, not its slot, since rebuilding may
                // fill a triangle's slots in another order. Negative entries are sides without a
                // diagonal and are skipped.
                EXPECT_GE(rebuilt.mTriangleEdges.data[t].Find(e), 0);
            }
}

}  // namespace
}  // namespace SLV::test
