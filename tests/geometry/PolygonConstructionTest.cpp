/*
 * Checks how a polygon's triangles are packed away in an order that starts at the lowest one and
 * then brought back step by step. A test creates a triangulated polygon, packs it with
 * PackConstruction, which empties the live points and keeps a stored copy, and then calls
 * CreateFromConstruction(k) for a live shape of k triangles. Packing has to come before
 * rebuilding. The stored copy survives a rebuild, so k can be raised on the same polygon until the
 * whole shape is back.
 */
#include <cmath>

#include "PolygonFixtures.h"

namespace SLV::test {
namespace {

using PolygonConstruction = PolygonTest;

// Shoelace sum over the outline points only, so inner points do not count. Counter-clockwise order
// gives a positive result: the unit square sums 0 + 1 + 1 + 0 = 2 and returns 1.
float SignedArea(const Polygon& p)
{
    float sum = 0.0f;
    const int n = p.mOutlineCount;
    for (int i = 0; i < n; ++i)
        sum += p.mPoints.data[i].GetCrossProduct(p.mPoints.data[(i + 1) % n]);
    return sum * 0.5f;
}

TEST_F(PolygonConstruction, PackingTwiceIsRefused)
{
    Polygon polygon;
    ASSERT_TRUE(Make(polygon, HandOutlines()[4].points, 1.0f, true));
    ASSERT_TRUE(polygon.PackConstruction(0.0f));
    EXPECT_EQ(polygon.mConstructionStored, 1);
    EXPECT_EQ(polygon.mPoints.count, 0);
    EXPECT_EQ(polygon.mOutlineCount, 0);
    const int snapshot = polygon.mConstructionPoints.count;
    // The live points are already gone here, so a second call has to fail and leave the stored
    // copy as it was.
    EXPECT_FALSE(polygon.PackConstruction(0.0f));
    EXPECT_EQ(polygon.mConstructionPoints.count, snapshot);
    polygon.ResetConstruction();
    EXPECT_EQ(polygon.mConstructionStored, 0);
    EXPECT_EQ(polygon.mConstructionPoints.count, 0);
}

TEST_F(PolygonConstruction, OrderStartsAtTheLowestTriangle)
{
    Polygon two;
    ASSERT_TRUE(Make(two, {{0, 0}, {2, 0}, {2.2f, 1}, {0, 1.1f}}, 10.0f, true));
    ASSERT_EQ(two.mTriangles.count, 2);
    two.BuildConstructionOrder(0.0f);
    ASSERT_EQ(two.mConstructionValid, 1);
    ASSERT_EQ(two.mConstructionTriangleIds.count, 2);
    const PolygonTriangle& first = two.mTriangles.data[two.mConstructionTriangleIds.data[0]];
    EXPECT_TRUE(first.mA == 0 || first.mB == 0 || first.mC == 0);
    EXPECT_NE(two.mConstructionTriangleIds.data[0], two.mConstructionTriangleIds.data[1]);

    // Turned half round, the order starts at the highest point instead.
    Polygon tall;
    // Point 3 at (0.5, 4) is the single highest point, so half a turn makes it the lowest and a
    // triangle touching it must lead.
    ASSERT_TRUE(Make(tall, {{0, 0}, {1, 0}, {1, 3}, {0.5f, 4}, {0, 3}}, 10.0f, true));
    ASSERT_TRUE(tall.PackConstruction(3.14159265f));
    // Packing empties the live points, so the triangle is looked up in the stored arrays; its
    // corners still use the outline's numbering.
    const PolygonTriangle& top = tall.mConstructionTriangles.data[tall.mConstructionTriangleIds.data[0]];
    EXPECT_TRUE(top.mA == 3 || top.mB == 3 || top.mC == 3);

    Polygon single;
    ASSERT_TRUE(Make(single, {{0, 0}, {1, 0}, {0, 1}}, 10.0f, true));
    single.BuildConstructionOrder(0.0f);
    // One triangle leaves nothing to order: the order stays invalid and packing is refused.
    EXPECT_EQ(single.mConstructionValid, 0);
    EXPECT_FALSE(single.PackConstruction(0.0f));
}

TEST_F(PolygonConstruction, RebuildRefusesBadCounts)
{
    Polygon polygon;
    ASSERT_TRUE(Make(polygon, HandOutlines()[2].points, 0.8f, true));
    ASSERT_TRUE(polygon.PackConstruction(0.0f));
    const int triangles = polygon.mConstructionTriangles.count;
    ASSERT_TRUE(polygon.CreateFromConstruction(1));
    const int points = polygon.mPoints.count;
    // Accepted counts run from 1 to triangles. Zero, a negative count and one past the end must
    // fail and keep the one-triangle shape built above.
    for (int k : {0, -3, triangles + 1})
    {
        EXPECT_FALSE(polygon.CreateFromConstruction(k)) << k;
        EXPECT_EQ(polygon.mPoints.count, points);
        EXPECT_EQ(polygon.mTriangles.count, 1);
    }
}

TEST_F(PolygonConstruction, EveryStepIsAValidPositiveShape)
{
    std::vector<NamedOutline> outlines = HandOutlines();
    for (const NamedOutline& traced : TracedOutlines())
        outlines.push_back(traced);
    for (const NamedOutline& outline : outlines)
        for (float angle : {0.0f, 1.3f})
        {
            SCOPED_TRACE(outline.name + " angle " + std::to_string(angle));
            Polygon polygon;
            ASSERT_TRUE(Make(polygon, outline.points, 0.7f, true));
            polygon.SetTextureMapping({0, 0}, {1, 1});
            const int fullTriangles = polygon.mTriangles.count;
            const float fullArea = polygon.mArea;
            // The plain triangle outline stops here, because packing refuses a single triangle.
            if (fullTriangles < 2)
                continue;
            ASSERT_TRUE(polygon.PackConstruction(angle));
            for (int k = 1; k <= fullTriangles; ++k)
            {
                SCOPED_TRACE(k);
                ASSERT_TRUE(polygon.CreateFromConstruction(k));
                ASSERT_EQ(polygon.mTriangles.count, k);
                EXPECT_GT(SignedArea(polygon), 0.0f);
                EXPECT_EQ(polygon.mPointFlags.count, polygon.mOutlineCount);
                for (int i = 0; i < polygon.mTriangles.count; ++i)
                {
                    const PolygonTriangle& t = polygon.mTriangles.data[i];
                    const VectorF a = polygon.mPoints.data[t.mA];
                    EXPECT_GT((polygon.mPoints.data[t.mB] - a).GetCrossProduct(polygon.mPoints.data[t.mC] - a), 0.0f)
                        << "triangle " << i;
                }
                // An edge whose neighbour is not placed yet has to belong to the current outline;
                // a diagonal needs a triangle on both sides at each step.
                for (int i = 0; i < polygon.mDiagonals.count; ++i)
                    EXPECT_TRUE(polygon.mDiagonals.data[i].mT1 >= 0 && polygon.mDiagonals.data[i].mT2 >= 0);
            }
            // The whole shape comes back unsmoothed, with its full area.
            EXPECT_NEAR(polygon.mArea, fullArea, 1e-4f * fullArea);
            // Rebuilt outline points carry flag 1, where a freshly created polygon has 255.
            for (int i = 0; i < polygon.mOutlineCount; ++i)
                EXPECT_EQ(polygon.mPointFlags.data[i], 1);
        }
}

}  // namespace
}  // namespace SLV::test
