/*
 * Checks how Create turns an outline into triangles, from broad consistency down to exact index
 * lists. Most tests go through Make, which copies the points into an aligned array, runs Create
 * and hands back the error byte; a few call Create or its separate stages directly to see what
 * Make would hide. Outlines must run counter-clockwise. The full flag selects between two modes,
 * and many tests run both, because the triangulation has to hold in either one.
 */
#include <cmath>
#include <limits>

#include "PolygonFixtures.h"

namespace SLV::test {
namespace {

using PolygonCreate = PolygonTest;

TEST_F(PolygonCreate, EveryOutlineGivesAConsistentTriangulationInBothModes)
{
    std::vector<NamedOutline> outlines = HandOutlines();
    for (const NamedOutline& traced : TracedOutlines())
    {
        // TraceArt reports a failure by returning no points, so this stops the test before an
        // empty outline reaches Create.
        ASSERT_GE(traced.points.size(), 4u) << traced.name;
        outlines.push_back(traced);
    }
    for (const NamedOutline& outline : outlines)
        for (bool full : {true, false})
            for (float size : {0.3f, 1.0f, 30.0f})
            {
                SCOPED_TRACE(outline.name + (full ? " full " : " plain ") + std::to_string(size));
                Polygon polygon;
                uint8_t error = 0;
                ASSERT_TRUE(Make(polygon, outline.points, size, full, &error));
                EXPECT_EQ(error, 0);
                ExpectCreatedShape(polygon, int(outline.points.size()), full);
                // The requested size is stored as given, even where the splitting itself works
                // with a longer length.
                EXPECT_EQ(polygon.mTessellationSize, size);
            }
}

TEST_F(PolygonCreate, SquareIsSplitOnceAtItsCentre)
{
    Polygon square;
    ASSERT_TRUE(Make(square, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.3f, true));
    // The splitting length follows the longest edge (1): only the diagonal is split.
    ASSERT_EQ(square.mPoints.count, 5);
    // The new point is appended after the four outline points, so it gets index 4. One inner point
    // turns 2 triangles and 1 diagonal into 4 and 4.
    EXPECT_EQ(square.mPoints.data[4], VectorF(0.5f, 0.5f));
    EXPECT_EQ(square.mTriangles.count, 4);
    EXPECT_EQ(square.mDiagonals.count, 4);
    EXPECT_FLOAT_EQ(square.mTessellationSize, 0.3f);
}

// Fixed outlines against their whole diagonal and triangle lists: these
// orders are what breaking walks later.
TEST_F(PolygonCreate, FixedOutlinesKeepTheirExactTriangulation)
{
    // A diagonal is written as its two end points and then the two triangles it separates. In the
    // square, {4, 0, 0, 3} joins points 4 and 0 and lies between triangle 0 {4, 0, 1} and triangle
    // 3 {4, 3, 0}.
    struct Case
    {
        std::string name;
        std::vector<VectorF> outline;
        float size;
        std::vector<PolygonDiagonal> diagonals;
        std::vector<PolygonTriangle> triangles;
    };
    // The sizes decide whether inner points appear. The L, arrow and comb keep n - 3 diagonals,
    // which is 13 for the comb's 16 points, while the hexagon at size 1 gains point 6 and goes
    // from 3 diagonals to 6.
    const std::vector<Case> cases{
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.3f,
         {{4, 0, 0, 3}, {4, 1, 1, 0}, {4, 3, 3, 2}, {4, 2, 2, 1}},
         {{4, 0, 1}, {4, 1, 2}, {4, 2, 3}, {4, 3, 0}}},
        {"concave L", HandOutlines()[4].points, 100.0f,
         {{1, 3, 0, 2}, {5, 3, 1, 3}, {0, 3, 0, 3}},
         {{1, 3, 0}, {5, 3, 4}, {3, 1, 2}, {3, 5, 0}}},
        {"arrow", HandOutlines()[5].points, 100.0f, {{1, 3, 0, 1}}, {{1, 2, 3}, {3, 0, 1}}},
        {"comb", HandOutlines()[6].points, 1.5f,
         {{2, 4, 0, 2}, {15, 13, 1, 8}, {1, 4, 0, 10}, {1, 5, 12, 10}, {5, 7, 4, 5}, {5, 8, 5, 12}, {9, 11, 6, 7},
          {9, 12, 7, 11}, {13, 0, 8, 9}, {12, 0, 9, 11}, {1, 8, 3, 12}, {9, 0, 11, 13}, {0, 8, 3, 13}},
         {{2, 4, 1}, {15, 13, 14}, {4, 2, 3}, {1, 8, 0}, {7, 5, 6}, {5, 7, 8}, {11, 9, 10}, {9, 11, 12}, {13, 15, 0},
          {13, 0, 12}, {5, 1, 4}, {9, 12, 0}, {8, 1, 5}, {9, 0, 8}}},
        {"hexagon", HandOutlines()[2].points, 1.0f,
         {{1, 6, 0, 3}, {6, 5, 1, 5}, {3, 6, 2, 4}, {6, 0, 0, 1}, {6, 4, 5, 4}, {6, 2, 2, 3}},
         {{1, 6, 0}, {6, 5, 0}, {3, 6, 2}, {6, 1, 2}, {6, 3, 4}, {6, 4, 5}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Polygon polygon;
        ASSERT_TRUE(Make(polygon, c.outline, c.size, true));
        // The counts must agree first, because the loop below uses the same index in both lists.
        ASSERT_EQ(polygon.mDiagonals.count, int(c.diagonals.size()));
        for (int i = 0; i < polygon.mDiagonals.count; ++i)
        {
            const PolygonDiagonal& d = polygon.mDiagonals.data[i];
            const PolygonDiagonal& e = c.diagonals[size_t(i)];
            // Compared field by field and in order: swapped ends or a different numbering fails
            // even when the geometry is the same.
            EXPECT_TRUE(d.mP1 == e.mP1 && d.mP2 == e.mP2 && d.mT1 == e.mT1 && d.mT2 == e.mT2)
                << "diagonal " << i << ": " << d.mP1 << " " << d.mP2 << " " << d.mT1 << " " << d.mT2;
        }
        ASSERT_EQ(polygon.mTriangles.count, int(c.triangles.size()));
        for (int i = 0; i < polygon.mTriangles.count; ++i)
        {
            const PolygonTriangle& t = polygon.mTriangles.data[i];
            const PolygonTriangle& u = c.triangles[size_t(i)];
            EXPECT_TRUE(t.mA == u.mA && t.mB == u.mB && t.mC == u.mC)
                << "triangle " << i << ": " << t.mA << " " << t.mB << " " << t.mC;
        }
    }
}

TEST_F(PolygonCreate, RefusedOutlines)
{
    // Fewer than 3 points: false, the error byte untouched, no message.
    for (int count : {0, 1, 2})
    {
        Polygon polygon;
        std::vector<VectorF> points(size_t(count), VectorF(1, 1));
        // A value Create has no reason to write, so any change shows. Make would not do here,
        // since it passes its own zeroed byte and copies that out.
        uint8_t error = 7;
        BasicArray<VectorF> outline;
        Fill(outline, points);
        EXPECT_FALSE(polygon.Create(outline, 0.3f, error, true));
        EXPECT_EQ(error, 7);
        EXPECT_EQ(SLVLogger::GetLastError(), "");
        outline.FreeAligned();
    }
    // A triangle stays one triangle whatever the size.
    for (float size : {0.01f, 0.3f, 100.0f})
        for (bool full : {true, false})
        {
            Polygon triangle;
            ASSERT_TRUE(Make(triangle, {{0, 0}, {5, 0}, {0, 5}}, size, full));
            ASSERT_EQ(triangle.mTriangles.count, 1);
            EXPECT_EQ(triangle.mTriangles.data[0].mA, 0);
            EXPECT_EQ(triangle.mTriangles.data[0].mB, 1);
            EXPECT_EQ(triangle.mTriangles.data[0].mC, 2);
            // Three points need n - 3 = 0 diagonals, and without a diagonal to split no inner
            // point can appear, even at size 0.01.
            EXPECT_EQ(triangle.mDiagonals.count, 0);
            EXPECT_EQ(triangle.mPoints.count, 3);
        }
    // The opposite orientation: every vertex is reflex, no ear is found.
    for (bool full : {true, false})
    {
        Polygon clockwise;
        uint8_t error = 0;
        // Same unit square as before, but listed clockwise. Unlike the too-short outlines, this
        // failure sets the error byte and logs a message.
        EXPECT_FALSE(Make(clockwise, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 0.3f, full, &error));
        EXPECT_EQ(error, 1);
        EXPECT_EQ(SLVLogger::GetLastError(), "Polygon - triangulate error 1");
    }
    // Non-finite coordinates are refused before anything is built.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        Polygon polygon;
        uint8_t error = 0;
        EXPECT_FALSE(Make(polygon, {{0, 0}, {1, 0}, {bad, 1}, {0, 1}}, 0.3f, true, &error));
        EXPECT_EQ(error, 1);
        // The polygon has to stay empty, so a refused outline leaves no half-built points behind.
        EXPECT_EQ(polygon.mPoints.count, 0);
    }
}

// The corners at 3e9 lie outside the int32 range, which ends near 2.147e9. Converting such a float
// directly is undefined in C++, so the scratch value has to be brought into range.
TEST_F(PolygonCreate, HugeCoordinatesGoIntoTheIntegerScratchSafely)
{
    Polygon polygon;
    BasicArray<VectorF> outline;
    Fill(outline, {{-3e9f, -3e9f}, {3e9f, -3e9f}, {3e9f, 3e9f}, {-3e9f, 3e9f}});
    ASSERT_TRUE(polygon.SetUpTriangulation(outline));
    // -3e9 must end up as the lowest int32 value instead of wrapping to some unrelated number.
    EXPECT_EQ(polygon.mIntPoints.data[0].mX, INT32_MIN);
    // Clears what the direct set-up call left, so the Create below starts from an empty polygon.
    polygon.FreeAll();
    uint8_t error = 0;
    EXPECT_TRUE(polygon.Create(outline, 1.0f, error, false));
    outline.FreeAligned();
}

TEST_F(PolygonCreate, NoDiagonalPassesThroughAnotherOutlinePoint)
{
    // Points 0, 2 and 4 lie on one line: 0-4 would run through point 2, and
    // the same for 1-3 through the midpoint... only diagonals that touch no
    // third point may be chosen.
    const std::vector<VectorF> outline{{0, 0}, {2, -1}, {2, 0}, {4, -1}, {4, 0}, {4, 2}, {0, 2}};
    for (bool full : {true, false})
    {
        Polygon polygon;
        ASSERT_TRUE(Make(polygon, outline, 100.0f, full));
        for (int i = 0; i < polygon.mDiagonals.count; ++i)
        {
            const PolygonDiagonal& d = polygon.mDiagonals.data[i];
            const VectorF a = polygon.mPoints.data[d.mP1], b = polygon.mPoints.data[d.mP2];
            for (int p = 0; p < polygon.mOutlineCount; ++p)
            {
                if (p == d.mP1 || p == d.mP2)
                    continue;
                const VectorF q = polygon.mPoints.data[p];
                // The cross product is twice the area of the triangle a, b, q, so a value near
                // zero puts q on the line through a and b.
                const bool onLine = std::fabs((b - a).GetCrossProduct(q - a)) < 1e-6f;
                // Both products are positive only when q lies strictly between the ends. For 0-4
                // and point 2 they are 2 x 4 = 8 and -2 x -4 = 8, so that diagonal would fail. A
                // point on the line but beyond an end is allowed.
                const bool between = (q - a).GetDotProduct(b - a) > 0 && (q - b).GetDotProduct(a - b) > 0;
                EXPECT_FALSE(onLine && between) << "diagonal " << d.mP1 << "-" << d.mP2 << " through " << p;
            }
        }
    }
}

// Runs the stages by hand, so that the counter covers ear clipping and flipping alone.
TEST_F(PolygonCreate, EarClippingAndFlipsAllocateNothing)
{
    for (const NamedOutline& outline : HandOutlines())
    {
        SCOPED_TRACE(outline.name);
        Polygon polygon;
        BasicArray<VectorF> points;
        Fill(points, outline.points);
        ASSERT_TRUE(polygon.SetUpTriangulation(points));
        polygon.ComputeEdgeVectors();
        polygon.ComputeReflexFlags();
        // The set-up stages size the arrays, so the count restarts only after them.
        ResetArrayCalls();
        uint8_t error = 0;
        polygon.Triangulate(error, false);
        polygon.OptimizeTriangles(error, true);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(ArrayCalls(), 0);
        // Without inner points, n outline points always need n - 3 diagonals: 0 for the triangle,
        // 13 for the comb.
        EXPECT_EQ(polygon.mDiagonals.count, int(outline.points.size()) - 3);
        points.FreeAligned();
    }
}

}  // namespace
}  // namespace SLV::test
