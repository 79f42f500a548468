/*
 * Checks what happens to a created polygon when it is pushed, heated and updated. An impulse adds
 * forces to the points near the one hit, and SolveDeformation turns them into movement while
 * keeping the triangles valid; ResetDeformation goes back to the rest points. Heat is held per
 * triangle, spreads in UpdateHeat and is averaged into point colours. The last test repeats this
 * work in a loop and requires that no array call happens once the buffers have their size.
 */
#include <cmath>

#include "PolygonFixtures.h"

namespace SLV::test {
namespace {

using PolygonDeform = PolygonTest;

// The bottom runs left to right and the top comes back right to left, which makes the outline
// counter-clockwise. Line(11, 3) gives 22 points spanning x from 0 to 30.
std::vector<VectorF> Line(int count, float spacing)
{
    // A long thin strip: points along y = 0 and y = 1.
    std::vector<VectorF> points;
    for (int i = 0; i < count; ++i)
        points.push_back({float(i) * spacing, 0});
    for (int i = count - 1; i >= 0; --i)
        points.push_back({float(i) * spacing, 1});
    return points;
}

TEST_F(PolygonDeform, ImpulseReachesOnlyPointsWithinTheRadius)
{
    Polygon strip;
    ASSERT_TRUE(Make(strip, Line(11, 3.0f), 100.0f, true));
    // The expected forces below are worked out from this radius, so a different one has to stop
    // the test here.
    ASSERT_EQ(strip.mDeformRadius, 15.0f);
    const VectorF impulse(0, -10);
    strip.ApplyDeformImpulse(0, impulse);
    const VectorF c = strip.mPoints.data[0];
    for (int i = 0; i < strip.mPoints.count; ++i)
    {
        const float g = strip.mPoints.data[i].GetLengthTo(c);
        const VectorF f = strip.mDeformForces.data[i];
        // The force is a fifth of the impulse at the hit point and falls linearly to zero at the
        // radius: -2 at distance 0 and -1.6 at distance 3. Point 5 lies at exactly 15 and must get
        // nothing.
        if (g < 15.0f)
            EXPECT_NEAR(f.mY, -10 * 0.2f * (1 - g / 15.0f), 1e-5f) << i;
        else
            EXPECT_EQ(f, VectorF()) << i;
    }
}

TEST_F(PolygonDeform, RelaxationWithoutForcesMovesNothing)
{
    Polygon star;
    ASSERT_TRUE(Make(star, HandOutlines()[7].points, 0.5f, true));
    std::vector<VectorF> before(star.mPoints.data, star.mPoints.data + star.mPoints.count);
    star.RelaxDeformation();
    // Compared exactly, not within a tolerance: even a rounding-sized drift would add up over
    // repeated steps.
    for (int i = 0; i < star.mPoints.count; ++i)
        EXPECT_EQ(star.mPoints.data[i], before[size_t(i)]) << i;
}

TEST_F(PolygonDeform, MovesThatBreakTheBoundsAreRefused)
{
    Polygon square;
    ASSERT_TRUE(Make(square, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 1.0f, true));
    ASSERT_EQ(square.mPoints.count, 5);  // the centre point (2, 2)
    // Each triangle starts with area 4. Moving the centre by 5 in x puts it past the right edge
    // and reverses that triangle. Moving corner 0 to (-6, -6) makes the bottom triangle 16, four
    // times its size, and moving the centre to x = 3.85 shrinks the right one to 0.3, which is
    // 0.075 of it.
    struct Case
    {
        const char* what;
        int point;
        VectorF delta;
        bool ok;
    } cases[] = {
        {"small move", 4, {0.1f, 0.1f}, true},
        {"flips a triangle", 4, {5, 0}, false},
        {"area beyond 2.5x", 0, {-6, -6}, false},
        {"area below 0.1x", 4, {1.85f, 0}, false},
        {"far outside", 4, {10, 10}, false},
        {"outside the points", 9, {0, 0}, false},
    };
    for (const Case& c : cases)
    {
        // Index 9 is outside the five points, so the test must not read it either.
        const VectorF before = c.point < square.mPoints.count ? square.mPoints.data[c.point] : VectorF();
        EXPECT_EQ(square.CanMovePoint(c.point, c.delta), c.ok) << c.what;
        if (c.point < square.mPoints.count)
        {
            // The check only answers a question: the point stays put whether the move is allowed
            // or refused.
            EXPECT_EQ(square.mPoints.data[c.point], before) << c.what;
        }
    }
}

TEST_F(PolygonDeform, SolveKeepsAreaAndCentresTheOutline)
{
    Polygon hexagon;
    ASSERT_TRUE(Make(hexagon, HandOutlines()[2].points, 0.6f, true));
    hexagon.mKeepAreaOnDeform = 1;
    // Set by hand so the test can see the solve clear it: a strip built before the move no longer
    // fits the outline.
    hexagon.mEdgeStripBuilt = 1;
    hexagon.ApplyDeformImpulse(0, {-0.05f, 0.02f});
    hexagon.SolveDeformation();
    EXPECT_NEAR(hexagon.ComputeOutlineArea(), hexagon.mArea, 1e-4f * hexagon.mArea);
    // The centroid needs the current outline area, so that is computed afresh from the moved
    // points.
    const VectorF c = hexagon.ComputeCentroid(hexagon.ComputeOutlineArea());
    EXPECT_NEAR(c.mX, 0.0f, 1e-5f);
    EXPECT_NEAR(c.mY, 0.0f, 1e-5f);
    EXPECT_EQ(hexagon.mEdgeStripBuilt, 0);
    // With full off, the helper checks counts, links and orientation but not areas or springs.
    ExpectCreatedShape(hexagon, 6, false);

    hexagon.ResetDeformation(true);
    for (int i = 0; i < hexagon.mPoints.count; ++i)
        EXPECT_EQ(hexagon.mPoints.data[i], hexagon.mRestPoints.data[i]);
}

TEST_F(PolygonDeform, HeatIgnitesStopsAndRelaxes)
{
    Polygon square;
    ASSERT_TRUE(Make(square, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.3f, true));
    ASSERT_EQ(square.mTriangles.count, 4);

    square.mAllowBurning = 1;
    // The first heat call also sizes the heat array, one entry per triangle. 0.85 is enough to
    // ignite, and only the heated triangle burns.
    square.AddTriangleHeat(0, 0.85f);
    ASSERT_EQ(square.mTriangleHeat.count, 4);
    EXPECT_EQ(square.mTriangleHeat.data[0].mBurning, 1);
    EXPECT_EQ(square.mBurning, 1);
    EXPECT_EQ(square.mTriangleHeat.data[1].mBurning, 0);
    // Down to 0.65, where the burning has to stop.
    square.AddTriangleHeat(0, -0.2f);
    EXPECT_EQ(square.mTriangleHeat.data[0].mBurning, 0);

    Polygon cold;
    ASSERT_TRUE(Make(cold, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.3f, true));
    // Burning was not allowed on this polygon, so even 1.0 does not ignite it, nor do the updates
    // that follow.
    cold.AddTriangleHeat(0, 1.0f);
    EXPECT_EQ(cold.mTriangleHeat.data[0].mTemperature, 1.0f);
    EXPECT_EQ(cold.mTriangleHeat.data[0].mBurning, 0);
    for (int i = 0; i < 5; ++i)
        cold.UpdateHeat();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cold.mTriangleHeat.data[i].mBurning, 0);

    // 0.0005 everywhere relaxes to exactly 0 in one update at speed 0.001.
    for (int i = 0; i < 4; ++i)
        cold.mTriangleHeat.data[i].mTemperature = 0.0005f;
    cold.UpdateHeat();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cold.mTriangleHeat.data[i].mTemperature, 0.0f);
    EXPECT_EQ(cold.mAverageTemperature, 0.0f);

    // A burning triangle in a cool shape diffuses below the stop temperature.
    square.mTriangleHeat.data[0].mBurning = 1;
    square.mTriangleHeat.data[0].mTemperature = 0.9f;
    for (int i = 1; i < 4; ++i)
        square.mTriangleHeat.data[i].mTemperature = 0.0f;
    square.UpdateHeat();
    EXPECT_EQ(square.mTriangleHeat.data[0].mBurning, 0);
    // The expected maximum is the mean of triangle 0 and its two neighbours across diagonals: (0.9
    // + 0 + 0) / 3 = 0.3.
    EXPECT_NEAR(square.mMaxTemperature, 0.3f, 1e-6f);
}

TEST_F(PolygonDeform, PointColoursFollowTheirTriangles)
{
    Polygon square;
    ASSERT_TRUE(Make(square, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.3f, true));
    // No heat data exists yet, so the colours are sized for all five points and stay fully zero.
    square.ComputePointHeatColours();
    ASSERT_EQ(square.mPointHeatColours.count, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(square.mPointHeatColours.data[i], 0u);

    square.InitTriangleHeat();
    for (int i = 0; i < 4; ++i)
        square.mTriangleHeat.data[i].mTemperature = 0.1f;
    square.mTriangleHeat.data[0].mTemperature = 0.4f;
    square.ComputePointHeatColours();
    // Read byte by byte, so the check depends on the order in memory and not on the machine's
    // integer layout. Point 4 touches all four triangles: (0.4 + 3 x 0.1) / 4 = 0.175.
    const uint8_t* centre = reinterpret_cast<const uint8_t*>(&square.mPointHeatColours.data[4]);
    // Mean 0.175: warm, alpha trunc(0.875 x 255).
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 120);
    EXPECT_EQ(centre[2], 100);
    EXPECT_EQ(centre[3], 223);
}

TEST_F(PolygonDeform, PerStepWorkAllocatesNothing)
{
    Polygon polygon;
    ASSERT_TRUE(Make(polygon, HandOutlines()[7].points, 0.5f, true));
    polygon.SetTextureMapping({1, 1}, {0.5f, 0.5f});
    polygon.mKeepAreaOnDeform = 1;
    // These calls give the arrays their size before counting starts; leaving one out would charge
    // its first allocation to the loop.
    polygon.InitTriangleHeat();
    polygon.ComputePointHeatColours();
    polygon.BuildEdgeStrip();
    polygon.ApplyDeformImpulse(3, {0.01f, 0});
    polygon.SolveDeformation();  // the first solve sizes the saved forces
    ResetArrayCalls();
    for (int step = 0; step < 3; ++step)
    {
        polygon.ApplyDeformImpulse(3, {0.01f, 0.01f});
        polygon.RelaxDeformation();
        polygon.SolveDeformation();
        polygon.AddHeatAroundTriangle(1, 0.3f);
        polygon.HeatOutlineTriangles(0.1f, 0.5f, -0.5f);
        polygon.UpdateHeat();
        polygon.ComputePointHeatColours();
        polygon.BuildEdgeStrip();
        // The solve has cleared the flag, so the strip is built once from that state and once with
        // the flag at 1. Neither call may allocate.
        polygon.mEdgeStripBuilt = 1;
        polygon.BuildEdgeStrip();
        (void)polygon.IsPointInside({0.1f, 0.2f});
        (void)polygon.GetTexCoordAt({0.1f, 0.2f});
        (void)polygon.MapPointFromPreDeform({0.1f, 0.2f});
        VectorF hit;
        (void)polygon.RayCastOutline({-10, 0.1f}, {1, 0}, hit);
    }
    EXPECT_EQ(ArrayCalls(), 0);
}

}  // namespace
}  // namespace SLV::test
