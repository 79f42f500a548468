// Line drawings: circles, arcs, stars, arrows, polygon wires and the Bezier frame.
#include <cmath>
#include <vector>

#include "MeshFixtures.h"
#include "geometry/BezierCurve.h"
#include "geometry/Polygon.h"

namespace SLV::test {

namespace {

const ColorRGBA Red{255, 0, 0, 255};

TEST(LineShapesTest, CirclesAreClosedRingsOfSegments)
{
    struct Case
    {
        int mSegments;
        int mPoints;
    };
    // Each segment stores both its ends, so 4 segments give 8 points. Asking for 2 yields the same
    // 6 points as 3, the fewest that enclose an area.
    for (const Case& c : {Case{2, 6}, Case{3, 6}, Case{4, 8}, Case{10, 20}})
    {
        BasicArray<VectorF> points;
        BasicArray<ColorRGBA> colors;
        AppendCircleLines({5, 5}, 2, c.mSegments, Red, points, colors);
        ASSERT_EQ(points.count, c.mPoints) << c.mSegments;
        EXPECT_EQ(colors.count, c.mPoints);
        EXPECT_EQ(points.data[0], VectorF(7, 5));
        EXPECT_EQ(points.data[points.count - 1], VectorF(7, 5));
        // Points 1 and 2, 3 and 4 and so on are the joints between segments. They must be equal
        // exactly, not just nearly, so the ring has no gaps.
        for (int i = 1; i + 1 < points.count; i += 2)
            EXPECT_EQ(points.data[i], points.data[i + 1]);
    }
    // Clockwise from (1, 0).
    BasicArray<VectorF> points;
    BasicArray<ColorRGBA> colors;
    AppendCircleLines({}, 1, 4, Red, points, colors);
    const VectorF expected[8] = {{1, 0}, {0, -1}, {0, -1}, {-1, 0}, {-1, 0}, {0, 1}, {0, 1}, {1, 0}};
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(Near(points.data[i], expected[i])) << i;
}

TEST(LineShapesTest, ArcsAndStars)
{
    BasicArray<VectorF> points;
    BasicArray<ColorRGBA> colors;
    // The arc starts at angle 0.5 and sweeps 1.0, so it ends at 1.5. Its 60 points are 30
    // segments, and the minus before the sine makes it run clockwise like the circles.
    AppendArcLines({10, 10}, 2, 0.5f, 1.0f, Red, points, colors);
    ASSERT_EQ(points.count, 60);
    EXPECT_TRUE(Near(points.data[0], {10 + 2 * std::cos(0.5f), 10 - 2 * std::sin(0.5f)}));
    EXPECT_TRUE(Near(points.data[59], {10 + 2 * std::cos(1.5f), 10 - 2 * std::sin(1.5f)}));

    // The builders append, so both counts go back to zero together; otherwise the star would
    // follow the arc's 60 points.
    points.count = colors.count = 0;
    AppendStarLines({0, 0}, Red, points, colors);
    ASSERT_EQ(points.count, 42);
    ASSERT_EQ(colors.count, 42);
    // Six points make one arm: centre to tip, tip to inner point, inner point to the next tip.
    // Seven arms give the 42 points, and the lines fade out towards the tips.
    const uint8_t alphas[6] = {255, 0, 0, 255, 255, 0};
    for (int i = 0; i < 42; ++i)
    {
        EXPECT_EQ(colors.data[i].mAlpha, alphas[i % 6]) << i;
        const float length = points.data[i].GetLength();
        // Centre, tips at 1, inner points at 0.2.
        const float expected = i % 6 == 0 ? 0.0f : alphas[i % 6] == 0 ? 1.0f : 0.2f;
        EXPECT_NEAR(length, expected, 1e-4f) << i;
    }
    // The first tip lies at angle pi / 14, half of a 2 pi / 14 step above the x axis.
    EXPECT_TRUE(Near(points.data[1], {0.9749279f, 0.22252093f}));
    // Seven steps of 2 pi / 14 clockwise bring the last tip back to the first.
    EXPECT_TRUE(Near(points.data[41], points.data[1], 1e-4f));
}

TEST(LineShapesTest, ArrowsEndInClearBarbs)
{
    Mesh mesh;
    mesh.ResetLines();
    // Cleared by hand so that the check below proves AddArrow sets it again.
    mesh.mVerticesChanged = false;
    mesh.AddArrow({0, 0}, {10, 0}, Red, 1);
    ASSERT_EQ(mesh.mVertices.count, 6);
    EXPECT_TRUE(mesh.mVerticesChanged);
    // Points 0 and 1 are the shaft, 2 to 5 the two barbs. Each barb runs back from the tip at 0.5
    // radians to the shaft: cos 0.5 = 0.8776 and sin 0.5 = 0.4794, times the barb length of 1.
    EXPECT_TRUE(Near(mesh.mVertices.data[3], {10 - 0.87758255f, -0.47942555f}));
    EXPECT_TRUE(Near(mesh.mVertices.data[5], {10 - 0.87758255f, 0.47942555f}));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(mesh.mColors.data[i].mAlpha, i == 3 || i == 5 ? 0 : 255) << i;

    // A zero-length arrow points its barbs along +x.
    mesh.AddArrow({3, 3}, {3, 3}, Red, 2);
    // The second arrow is appended after the first one's six points, so its first barb ends at
    // index 6 + 3 = 9.
    EXPECT_TRUE(Near(mesh.mVertices.data[9], {3 + 2 * 0.87758255f, 3 + 2 * 0.47942555f}));

    Mesh curve;
    // Two curve segments take 4 points and the barbs another 4. With zero tangents the curve is
    // straight and its middle point is (0.2, 0); the barbs are half a unit long.
    curve.AddBezierArrow({{0, 0}, {0.4f, 0}, {}, {}}, Red);
    ASSERT_EQ(curve.mVertices.count, 8);
    EXPECT_EQ(curve.mVertices.data[0], VectorF(0, 0));
    EXPECT_TRUE(Near(curve.mVertices.data[1], {0.2f, 0}));
    EXPECT_EQ(curve.mVertices.data[1], curve.mVertices.data[2]);
    EXPECT_EQ(curve.mVertices.data[3], VectorF(0.4f, 0));
    EXPECT_TRUE(Near(curve.mVertices.data[5], {0.4f - 0.5f * 0.87758255f, -0.5f * 0.47942555f}));
    EXPECT_EQ(curve.mColors.count, 8);

    Mesh longer;
    longer.AddBezierArrow({{0, 0}, {10, 0}, {0, 5}, {0, 5}}, Red);
    EXPECT_EQ(longer.mVertices.count, 2 * 30 + 4);
    Mesh absurd;
    absurd.AddBezierArrow({{0, 0}, {1e9f, 0}, {}, {}}, Red);
    // The segment count is capped at 65536, so a huge length cannot demand an unbounded number of
    // points.
    EXPECT_EQ(absurd.mVertices.count, 2 * 65536 + 4);
}

TEST(LineShapesTest, PolygonEdgesDrawEachDiagonalFromTheLast)
{
    Polygon polygon;
    for (VectorF p : {VectorF(0, 0), VectorF(4, 0), VectorF(4, 4), VectorF(0, 4)})
        polygon.mPoints.Add(p);
    Mesh mesh;
    BasicArray<VectorF> none;
    // Without diagonals there is nothing to draw, and the builder reports that by returning false.
    EXPECT_FALSE(mesh.SetPolygonEdges(none, polygon, {}, 0));

    polygon.mDiagonals.Add({0, 2});
    polygon.mDiagonals.Add({1, 3});
    polygon.mDiagonals.Add({1, 9});   // a point that does not exist: not drawn
    // One flag per diagonal, in the same order: diagonal 0 is flagged and comes out red, diagonal
    // 1 is not and comes out green.
    polygon.mHullDiagonals.Add(1);
    polygon.mHullDiagonals.Add(0);
    polygon.mHullDiagonals.Add(0);
    ASSERT_TRUE(mesh.SetPolygonEdges(none, polygon, {10, 0}, 1.5707964f));
    ASSERT_EQ(mesh.mVertices.count, 4);
    EXPECT_EQ(mesh.mPrimitive, PrimitiveLines);
    // Diagonal 1 first, its points turned a quarter and moved by (10, 0).
    EXPECT_TRUE(Near(mesh.mVertices.data[0], {10, 4}));
    EXPECT_TRUE(Near(mesh.mVertices.data[1], {6, 0}));
    EXPECT_EQ(mesh.mColors.data[0], ColorRGBA(0, 255, 0, 155));
    EXPECT_EQ(mesh.mColors.data[3], ColorRGBA(255, 0, 0, 155));

    // World points are taken as they are where the caller has them.
    BasicArray<VectorF> world;
    // Only points 0 and 1 get world positions. Both diagonals start at one of them, and neither
    // the move nor the turn is applied to it.
    world.Add({100, 100});
    world.Add({200, 100});
    ASSERT_TRUE(mesh.SetPolygonEdges(world, polygon, {10, 0}, 1.5707964f));
    EXPECT_EQ(mesh.mVertices.data[0], VectorF(200, 100));
    EXPECT_EQ(mesh.mVertices.data[2], VectorF(100, 100));
    EXPECT_EQ(mesh.mTriangles.count, 0);
}

TEST(LineShapesTest, SelectionFrameHighlightsTheHotSpotOfItsMode)
{
    // The sides of a 10 by 10 square in order, each ending where the next begins, with tangents of
    // length 2 at both ends.
    const BezierCurve edges[4] = {{{0, 0}, {10, 0}, {2, 0}, {-2, 0}},
                                  {{10, 0}, {10, 10}, {0, 2}, {0, -2}},
                                  {{10, 10}, {0, 10}, {-2, 0}, {2, 0}},
                                  {{0, 10}, {0, 0}, {0, -2}, {0, 2}}};
    const ColorRGBA edge(10, 10, 10, 255);
    const ColorRGBA handle(20, 20, 20, 255);
    const ColorRGBA high(250, 250, 250, 255);
    auto count = [&](const Mesh& m, const ColorRGBA& c) {
        int n = 0;
        for (int i = 0; i < m.mColors.count; ++i)
            n += m.mColors.data[i] == c ? 1 : 0;
        return n;
    };

    Mesh none;
    // Mode 30 selects no hot spot, so this frame serves as the baseline for the highlighted ones
    // below.
    ASSERT_TRUE(none.SetSelectionFrame(edges, 30, edge, handle, high));
    EXPECT_EQ(none.mPrimitive, PrimitiveLines);
    // 4 edges of 40 points, 8 handles of 6, 2 extensions and 12 marks with circles of 20.
    ASSERT_EQ(none.mVertices.count, 160 + 48 + 2 * 22 + 8 * 22 + 4 * 20);
    EXPECT_EQ(count(none, high), 0);
    EXPECT_EQ(count(none, edge), 160);
    EXPECT_EQ(count(none, handle), 48);

    const ColorRGBA yellow(255, 255, 0, 255);
    const ColorRGBA lightRed(255, 100, 100, 255);
    struct Case
    {
        int mMode;
        ColorRGBA mColor;
        int mCount;
    };
    const Case cases[] = {
        {3, high, 6},        // the end handle of segment 1
        {13, high, 40},      // the whole of segment 1
        {17, lightRed, 21},  // segment 0's extension: the line's end and its circle
        {19, yellow, 20},    // the mark behind corner 1 at 3 units
        {23, yellow, 20},    // ... and at 4 units
        {28, yellow, 20},    // the middle of segment 2
    };
    for (const Case& c : cases)
    {
        Mesh frame;
        ASSERT_TRUE(frame.SetSelectionFrame(edges, c.mMode, edge, handle, high));
        EXPECT_EQ(count(frame, c.mColor), c.mCount) << c.mMode;
        // The baseline has none of the highlight colour, so the count above comes from the
        // selected hot spot alone.
        EXPECT_EQ(count(none, c.mColor), 0) << c.mMode;
    }

    // Corner 0: segment 0 starts and segment 3 ends in the highlight, blending along both.
    Mesh corner;
    corner.SetSelectionFrame(edges, 8, edge, handle, high);
    EXPECT_EQ(corner.mColors.data[0], high);
    // Each side has 20 segments, or 40 points: side 0 takes 0 to 39 and side 3 takes 120 to 159.
    // Side 3 runs towards corner 0, so its blend goes the other way.
    EXPECT_EQ(corner.mColors.data[39], edge);
    EXPECT_EQ(corner.mColors.data[159], high);
    EXPECT_EQ(corner.mColors.data[120], edge);
    // Point 1 ends the first of 20 segments, so it is 1 / 20 = 0.05 of the way from the highlight
    // to the edge colour.
    EXPECT_EQ(corner.mColors.data[1], high.GetMorphedTo(edge, 0.05f));
    EXPECT_EQ(corner.mVertices.data[159], VectorF(0, 0));
}

}  // namespace

}  // namespace SLV::test
