/*
 * Checks what a built polygon answers about points and rays, and what it derives on request: hull
 * marks, a mirrored shape, a mesh with an edge strip, and texture coordinates. The tests build
 * their shapes through Make, run one operation and compare the result with values worked out by
 * hand. Order matters in several of them: the hull is computed before its points are collected,
 * the texture mapping is set before coordinates are read, and the old points are saved before the
 * body is deformed. The fixture's logger keeps the error text that the mirror test reads back.
 */
#include <cmath>
#include <cstring>

#include "PolygonFixtures.h"

namespace SLV::test {
namespace {

using PolygonQueries = PolygonTest;

TEST_F(PolygonQueries, PointInsideOnATableOfPoints)
{
    const std::vector<VectorF> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<VectorF> arrow = HandOutlines()[5].points;  // notch at (1, 1.5)
    struct Case
    {
        // A pointer, so the table shares the two outlines above; both vectors must stay alive and
        // unchanged until the loop ends.
        const std::vector<VectorF>* outline;
        VectorF p;
        bool inside;
    } cases[] = {
        {&square, {0.5f, 0.5f}, true},    {&square, {1.5f, 0.5f}, false}, {&square, {0.5f, 1.5f}, false},
        {&square, {-0.5f, 0.5f}, false},  {&square, {0.5f, -0.1f}, false}, {&square, {0.99f, 0.01f}, true},
        {&arrow, {2, 1.5f}, true},        {&arrow, {0.5f, 1.5f}, false},   {&arrow, {0.6f, 0.5f}, true},
        {&arrow, {2.5f, 0.5f}, false},    {&arrow, {1.5f, 1.5f}, true},    {&arrow, {0.2f, 1.5f}, false},
    };
    for (const Case& c : cases)
    {
        Polygon polygon;
        ASSERT_TRUE(Make(polygon, *c.outline, 100.0f, true));
        EXPECT_EQ(polygon.IsPointInside(c.p), c.inside) << c.p.mX << "," << c.p.mY;
        // The free function gets only the raw outline, while the method works on the created
        // polygon. Asking both the same question shows that building the polygon did not change
        // which points count as inside.
        EXPECT_EQ(IsPointInsidePoints(c.p, c.outline->data(), int(c.outline->size())), c.inside);
    }
    // Two points enclose no area, so even their midpoint is outside. The polygon without points
    // below must likewise answer false instead of reading an outline it does not have.
    const VectorF two[2] = {{0, 0}, {1, 1}};
    EXPECT_FALSE(IsPointInsidePoints({0.5f, 0.5f}, two, 2));
    Polygon empty;
    EXPECT_FALSE(empty.IsPointInside({0, 0}));
}

TEST_F(PolygonQueries, RayHitsTheNearestEdge)
{
    Polygon square;
    ASSERT_TRUE(Make(square, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 100.0f, true));
    struct Case
    {
        VectorF origin, direction;
        bool hits;
        VectorF at;
    } cases[] = {
        {{-2, 0.5f}, {1, 0}, true, {0, 0.5f}},   {{3, 0.25f}, {-1, 0}, true, {1, 0.25f}},
        {{0.5f, -4}, {0, 2}, true, {0.5f, 0}},   {{-1, 2}, {1, 0}, false, {}},
        {{-2, 0.5f}, {-1, 0}, false, {}},        {{0.5f, 0.5f}, {0, 1}, true, {0.5f, 1}},
    };
    for (const Case& c : cases)
    {
        // The out value starts at a point far from the square, so a reported hit that was not
        // written would fail the position check. For the two misses only the return value is
        // checked.
        VectorF hit(-99, -99);
        EXPECT_EQ(square.RayCastOutline(c.origin, c.direction, hit), c.hits) << c.origin.mX << "," << c.origin.mY;
        if (c.hits)
        {
            EXPECT_NEAR(hit.mX, c.at.mX, 1e-3f);
            EXPECT_NEAR(hit.mY, c.at.mY, 1e-3f);
        }
    }
    VectorF q;
    Polygon centred;
    ASSERT_TRUE(Make(centred, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 100.0f, true));
    // The direction's length must not matter: (0, 3) still gives (0, 1), where a ray from the
    // origin meets the top edge y = 1. The square is centred on the origin so that the expected
    // points can be read off its sides.
    ASSERT_TRUE(centred.GetOutlinePointInDirection({0, 3}, q));
    EXPECT_NEAR(q.mX, 0.0f, 1e-6f);
    EXPECT_NEAR(q.mY, 1.0f, 1e-6f);
    ASSERT_TRUE(centred.GetOutlinePointInDirection({-1, 0}, q));
    EXPECT_NEAR(q.mX, -1.0f, 1e-6f);
}

TEST_F(PolygonQueries, HullMarks)
{
    Polygon star;
    ASSERT_TRUE(Make(star, HandOutlines()[7].points, 0.6f, true));
    // The star must have inner points here, or the checks below would say nothing about points
    // away from the outline.
    ASSERT_GT(star.mPoints.count, star.mOutlineCount);
    // With both arguments zero nothing is filtered out, so all diagonals are marked. The point
    // list taken from that hull then has as many entries as the polygon has points.
    star.ComputeHull(0, 0);
    ASSERT_EQ(star.mHullDiagonals.count, star.mDiagonals.count);
    for (int i = 0; i < star.mDiagonals.count; ++i)
        EXPECT_EQ(star.mHullDiagonals.data[i], 1);
    star.ComputeHullPoints();
    EXPECT_EQ(star.mHullPoints.count, star.mPoints.count);

    // Only diagonals reaching inside the radius stay.
    star.ComputeHull(0, 0.5f);
    for (int i = 0; i < star.mDiagonals.count; ++i)
    {
        const PolygonDiagonal& d = star.mDiagonals.data[i];
        // One end within 0.5 of the origin is enough. Ends at distances 0.4 and 1.0 keep the mark,
        // 0.6 and 1.0 lose it, even if the diagonal passes closer to the origin somewhere between
        // its ends.
        const bool inner = star.mPoints.data[d.mP1].GetLength() <= 0.5f || star.mPoints.data[d.mP2].GetLength() <= 0.5f;
        EXPECT_EQ(star.mHullDiagonals.data[i], inner ? 1 : 0);
    }

    Polygon comb;
    ASSERT_TRUE(Make(comb, HandOutlines()[6].points, 100.0f, true));
    // At size 100 the comb is not split, so its diagonals run between outline points only. With
    // the first argument above zero, none of them may be marked.
    ASSERT_EQ(comb.mPoints.count, comb.mOutlineCount);
    comb.ComputeHull(0.01f, 0);
    for (int i = 0; i < comb.mDiagonals.count; ++i)
        EXPECT_EQ(comb.mHullDiagonals.data[i], 0);
}

TEST_F(PolygonQueries, MirrorTwiceRestoresTheShape)
{
    Polygon polygon;
    ASSERT_TRUE(Make(polygon, HandOutlines()[4].points, 0.8f, true));
    polygon.SetTextureMapping({0, 0}, {1, 1});
    Polygon original;
    original = polygon;
    polygon.Mirror();
    EXPECT_EQ(polygon.mMirrored, 1);
    ExpectCreatedShape(polygon, polygon.mOutlineCount, false);
    // Negating x alone would turn the outline's orientation round, so the outline order is
    // reversed too: point 0 is now the old last outline point with its x negated. Inner points
    // come after the outline and take no part in that index.
    EXPECT_EQ(polygon.mPoints.data[0].mX, -original.mPoints.data[polygon.mOutlineCount - 1].mX);
    polygon.Mirror();
    EXPECT_EQ(polygon.mMirrored, 0);
    // Compared without a tolerance, since negating a float twice loses nothing.
    for (int i = 0; i < polygon.mPoints.count; ++i)
        EXPECT_EQ(polygon.mPoints.data[i], original.mPoints.data[i]);
    // A byte comparison also covers the order of triangles and of their corners, so the second
    // mirror must undo the renumbering exactly and not merely give an equivalent triangulation.
    EXPECT_EQ(0, std::memcmp(polygon.mTriangles.data, original.mTriangles.data,
                             sizeof(PolygonTriangle) * size_t(polygon.mTriangles.count)));
    EXPECT_EQ(0, std::memcmp(polygon.mTriangleEdges.data, original.mTriangleEdges.data,
                             sizeof(TriangleEdges) * size_t(polygon.mTriangleEdges.count)));

    // Fewer points than the outline count: logged, nothing touched.
    Polygon broken;
    // An outline of five over three points: reversing it would reach indices 3 and 4, which do not
    // exist. The call must therefore stop before it changes a point or the mirrored flag.
    broken.mOutlineCount = 5;
    broken.mPoints.AddAligned({1, 2});
    broken.mPoints.AddAligned({3, 4});
    broken.mPoints.AddAligned({5, 6});
    broken.Mirror();
    EXPECT_EQ(SLVLogger::GetLastError(), "Polygon mirror 1");
    EXPECT_EQ(broken.mPoints.data[0], VectorF(1, 2));
    EXPECT_EQ(broken.mMirrored, 0);
}

TEST_F(PolygonQueries, EdgeStripFollowsTheFlags)
{
    Polygon square;
    ASSERT_TRUE(Make(square, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 100.0f, true));
    square.SetTextureMapping({0, 0}, {0.5f, 0.5f});
    square.BuildEdgeStrip();
    const int points = square.mPoints.count, n = square.mOutlineCount;
    // The mesh holds the polygon's own points first, then one pushed-out vertex for each outline
    // point. Each outline edge adds a quad of two triangles, hence 2 * n more.
    ASSERT_EQ(square.mMeshVertices.count, points + n);
    ASSERT_EQ(square.mMeshTriangles.count, square.mTriangles.count + 2 * n);
    for (int j = 0; j < n; ++j)
    {
        const VectorF prev = square.mPoints.data[(j + n - 1) % n], next = square.mPoints.data[(j + 1) % n];
        // The push is half the line from the previous to the next point, turned a quarter so that
        // it faces outwards on a positively oriented outline. Point 2 at (2, 2) has neighbours (2,
        // 0) and (0, 2), which gives (2, 2) * 0.5 = (1, 1) and a vertex at (3, 3).
        const VectorF expected = square.mPoints.data[j] + VectorF(next.mY - prev.mY, prev.mX - next.mX) * 0.5f;
        EXPECT_EQ(square.mMeshVertices.data[points + j], expected) << j;
        // The shift leaves the colour's top byte, which is full on the strip while the point flags
        // are set.
        EXPECT_EQ(square.mMeshColours.data[points + j] >> 24, 255u) << j;
    }
    // Point 0 at (0, 0): pushed out by half of (2-0... ) = (-1, -1), texture by half of that.
    EXPECT_EQ(square.mMeshTexCoords.data[points], VectorF(-0.5f, -0.5f));

    Polygon cracked;
    ASSERT_TRUE(Make(cracked, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 100.0f, true));
    // Clearing the flag makes point 2 a crack point. It has to happen before the first
    // BuildEdgeStrip, as later calls do not move the vertices.
    cracked.mPointFlags.data[2] = 0;
    cracked.BuildEdgeStrip();
    const int cp = cracked.mPoints.count;
    for (int j = 0; j < 4; ++j)
    {
        const bool clear = j >= 1 && j <= 3;  // the crack point and its neighbours
        EXPECT_EQ(cracked.mMeshColours.data[cp + j] >> 24, clear ? 0u : 255u) << j;
    }
    // At the crack the strip shrinks to a fixed 0.035, where an unflagged corner of this square
    // would be pushed out by (1, 1), about 1.414.
    EXPECT_NEAR(cracked.mMeshVertices.data[cp + 2].GetLengthTo(cracked.mPoints.data[2]), 0.035f, 1e-6f);

    // Later calls only redo the colours, and only when they are stale.
    cracked.mMeshColours.data[0] = 0;
    // The zero written above acts as a marker: while the flag says the colours are valid it must
    // survive the call, and once the flag is cleared the rebuild must overwrite it. The rebuild
    // still has to honour the point flags, so the crack's strip vertex stays clear.
    cracked.mEdgeStripColoursValid = 1;
    cracked.BuildEdgeStrip();
    EXPECT_EQ(cracked.mMeshColours.data[0], 0u);
    cracked.mEdgeStripColoursValid = 0;
    cracked.BuildEdgeStrip();
    EXPECT_EQ(cracked.mMeshColours.data[0], 0xFFFFFFFFu);
    EXPECT_EQ(cracked.mMeshHeatColours.data[0], 0xFFFFFFFFu);
    EXPECT_EQ(cracked.mMeshColours.data[cp + 2] >> 24, 0u);
}

TEST_F(PolygonQueries, TextureCoordinates)
{
    Polygon empty;
    // Without points there is nothing to interpolate, so both lookups fall back to the middle of
    // the texture.
    EXPECT_EQ(empty.GetTexCoordAt({3, 3}), VectorF(0.5f, 0.5f));
    EXPECT_EQ(empty.GetTexCoordNearPoint({3, 3}), VectorF(0.5f, 0.5f));

    Polygon square;
    ASSERT_TRUE(Make(square, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 100.0f, true));
    square.SetTextureMapping({1, 0}, {0.25f, 0.5f});
    // The offset is added before scaling: point 2 at (4, 4) gives ((4 + 1) * 0.25, (4 + 0) * 0.5)
    // = (1.25, 2). Scaling first would give x = 2.
    EXPECT_EQ(square.mTexCoords.data[2], VectorF(1.25f, 2.0f));
    const VectorF t = square.GetTexCoordAt({1, 1});
    EXPECT_NEAR(t.mX, 0.5f, 1e-5f);
    EXPECT_NEAR(t.mY, 0.5f, 1e-5f);
    // Here a point index comes along with the position; (3, 1) maps to ((3 + 1) * 0.25, 1 * 0.5) =
    // (1, 0.5). An index past the points, as 99 below, gives the same result as the lookup without
    // one.
    const VectorF u = square.GetTexCoordAtPoint({3, 1}, 1);
    EXPECT_NEAR(u.mX, 1.0f, 1e-5f);
    EXPECT_NEAR(u.mY, 0.5f, 1e-5f);
    EXPECT_EQ(square.GetTexCoordAtPoint({3, 1}, 99), square.GetTexCoordAt({3, 1}));

    // A body moved by deformation maps its old points onto the new shape.
    square.mPreDeformPoints.AssignAligned(square.mPoints);
    for (int i = 0; i < square.mPoints.count; ++i)
        square.mPoints.data[i] = square.mPoints.data[i] * 2.0f;
    const VectorF m = square.MapPointFromPreDeform({1, 1.5f});
    EXPECT_NEAR(m.mX, 2.0f, 1e-5f);
    EXPECT_NEAR(m.mY, 3.0f, 1e-5f);
    // (10, 10) lies outside the old 4 x 4 square, so there is no triangle to carry it and it comes
    // back unchanged.
    EXPECT_EQ(square.MapPointFromPreDeform({10, 10}), VectorF(10, 10));
}

}  // namespace
}  // namespace SLV::test
