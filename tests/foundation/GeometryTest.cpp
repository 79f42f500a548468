#include "foundation/Geometry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "foundation/Angle.h"
#include "foundation/Rect.h"
#include "foundation/VectorStream.h"

using namespace SLV;

namespace {

struct SegmentCase
{
    VectorF p, q, a, b;
    bool crosses;
    VectorF point;
    float t;
};

// Every form shares the tie rules: A on P-Q's line never counts, B does,
// parallel and collinear never do.
const SegmentCase SegmentCases[] = {
    {{0, 0}, {2, 0}, {1, -1}, {1, 1}, true, {1, 0}, 0.5f},
    {{0, 0}, {2, 0}, {1, 0}, {1, 1}, false, {}, 0},    // starts on the first segment
    {{0, 0}, {2, 0}, {1, 1}, {1, 0}, true, {1, 0}, 1},  // ends on it
    {{0, 0}, {2, 0}, {2, -1}, {2, 1}, true, {2, 0}, 0.5f},
    {{2, 0}, {0, 0}, {0, 1}, {0, -1}, true, {0, 0}, 0.5f},
    {{0, 0}, {2, 0}, {2.5f, -1}, {2.5f, 1}, false, {}, 0},  // past Q
    {{0, 0}, {2, 0}, {1, 1}, {1, 0.5f}, false, {}, 0},      // t beyond B
    {{0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {}, 0},         // parallel
    {{0, 0}, {2, 0}, {-1, 0}, {3, 0}, false, {}, 0},        // collinear, overlapping
    {{0, 0}, {0, 4}, {-1, 3}, {1, 1}, true, {0, 2}, 0.5f},  // steep: range test on y
    {{0, 0}, {0, 4}, {-1, 6}, {1, 4}, false, {}, 0},        // steep, beyond Q
    {{0, 0}, {0, 4}, {-1, 5}, {1, 3}, true, {0, 4}, 0.5f},  // steep, exactly at Q
};

}  // namespace

TEST(Geometry, SegmentIntersectionTable)
{
    for (const SegmentCase& c : SegmentCases)
    {
        SCOPED_TRACE(testing::Message() << c.p << " - " << c.q << " with " << c.a << " - " << c.b);
        const RectF segment(c.p, c.q);
        VectorF point;
        float t = -1;
        ASSERT_EQ(IntersectSegmentWithSegment(segment, c.a, c.b, point, t), c.crosses);
        if (c.crosses)
        {
            EXPECT_EQ(point, c.point);
            EXPECT_EQ(t, c.t);
        }
        point = {};
        ASSERT_EQ(GetSegmentsIntersection(c.p, c.q, c.a, c.b, point), c.crosses);
        if (c.crosses)
        {
            EXPECT_EQ(point, c.point);
        }
        EXPECT_EQ(SegmentIntersectsSegment(segment, c.a, c.b), c.crosses);
        EXPECT_EQ(SegmentCrossesSegment(segment, c.a, c.b), c.crosses);
        EXPECT_EQ(SegmentsIntersect(c.p, c.q, c.a, c.b), c.crosses);
        EXPECT_EQ(SegmentsIntersectXY(c.p.mX, c.p.mY, c.q.mX, c.q.mY, c.a.mX, c.a.mY, c.b.mX, c.b.mY), c.crosses);
    }
}

TEST(Geometry, LinesIntersection)
{
    VectorF x;
    // The lines meet although the segments would not.
    ASSERT_TRUE(GetLinesIntersection({0, 0}, {1, 1}, {4, 0}, {5, -1}, x));
    EXPECT_EQ(x, VectorF(2, 2));
    ASSERT_TRUE(GetLinesIntersection({0, 0}, {2, 0}, {1, 5}, {1, 4}, x));
    EXPECT_EQ(x, VectorF(1, 0));
    EXPECT_FALSE(GetLinesIntersection({0, 0}, {1, 1}, {0, 1}, {2, 3}, x));
    EXPECT_FALSE(GetLinesIntersection({0, 0}, {1, 1}, {2, 2}, {3, 3}, x));
}

TEST(Geometry, PointInTriangleIsStrict)
{
    const VectorF a(0, 0), b(4, 0), c(0, 4);
    struct Case
    {
        VectorF p;
        bool inside;
    };
    const Case cases[] = {
        {{4.0f / 3, 4.0f / 3}, true}, {{1, 1}, true},  {a, false},      {b, false},     {c, false},
        {{2, 0}, false},              {{0, 2}, false}, {{2, 2}, false}, {{3, 3}, false}, {{-1, 1}, false},
    };
    for (const Case& k : cases)
    {
        EXPECT_EQ(IsPointInTriangle(a, b, c, k.p), k.inside) << k.p << " counter-clockwise";
        EXPECT_EQ(IsPointInTriangle(a, c, b, k.p), k.inside) << k.p << " clockwise";
    }
}

// The span of a horizontal line through a convex polygon, either winding:
// through the middle, through a corner, along an edge, and past it.
TEST(Geometry, ConvexPolygonSpanAtY)
{
    const VectorF diamond[4] = {{0.0f, -2.0f}, {2.0f, 0.0f}, {0.0f, 2.0f}, {-2.0f, 0.0f}};
    const VectorF square[4] = {{1.0f, 1.0f}, {1.0f, 3.0f}, {4.0f, 3.0f}, {4.0f, 1.0f}};
    struct Case
    {
        const VectorF* points;
        float y;
        bool hits;
        float x0, x1;
    };
    const Case cases[] = {
        {diamond, 0.0f, true, -2.0f, 2.0f},  {diamond, 1.0f, true, -1.0f, 1.0f}, {diamond, 2.0f, true, 0.0f, 0.0f},
        {diamond, 2.5f, false, 0.0f, 0.0f},  {square, 1.0f, true, 1.0f, 4.0f},   {square, 2.0f, true, 1.0f, 4.0f},
        {square, 0.5f, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        float x0 = 0.0f, x1 = 0.0f;
        EXPECT_EQ(ConvexPolygonSpanAtY(c.points, 4, c.y, x0, x1), c.hits) << c.y;
        if (c.hits)
        {
            EXPECT_FLOAT_EQ(x0, c.x0) << c.y;
            EXPECT_FLOAT_EQ(x1, c.x1) << c.y;
        }
    }
}

TEST(Geometry, TriangleInterpolation)
{
    const Triangle tri{{0, 0}, {4, 0}, {0, 4}};
    const VectorF v0(10, 0), v1(20, 0), v2(30, 8);
    EXPECT_EQ(tri.Interpolate({4, 0}, v0, v1, v2), v1);
    EXPECT_EQ(tri.Interpolate({0, 4}, v0, v1, v2), v2);
    EXPECT_EQ(tri.Interpolate({0, 0}, v0, v1, v2), v0);
    // Linear: the middle of P1-P2 gets the mean of V1 and V2, half way to P0 the mean with V0.
    EXPECT_EQ(tri.Interpolate({2, 2}, v0, v1, v2), VectorF(25, 4));
    EXPECT_EQ(tri.Interpolate({1, 1}, v0, v1, v2), VectorF(17.5f, 2));
    VectorF out;
    InterpolateInTriangle(out, {1, 1}, tri.mP0, tri.mP1, tri.mP2, v0, v1, v2);
    EXPECT_EQ(out, VectorF(17.5f, 2));

    // Degenerate: the fallbacks differ.
    const Triangle flat{{0, 0}, {4, 0}, {4, 0}};
    EXPECT_EQ(flat.Interpolate({1, 1}, v0, v1, v2), v0);
    InterpolateInTriangle(out, {1, 1}, flat.mP0, flat.mP1, flat.mP2, v0, v1, v2);
    EXPECT_EQ(out, VectorF(1, 1));
    // p on the line P0-P1 parallel... the line P0-p never meets P1-P2.
    const Triangle tri2{{0, 0}, {4, 0}, {8, 0}};
    EXPECT_EQ(tri2.Interpolate({1, 0}, v0, v1, v2), v0);
    InterpolateInTriangle(out, {1, 0}, tri2.mP0, tri2.mP1, tri2.mP2, v0, v1, v2);
    EXPECT_EQ(out, VectorF(1, 0));
}

TEST(Geometry, Circumcenter)
{
    EXPECT_EQ(GetCircumcenter({0, 0}, {2, 0}, {0, 2}), VectorF(1, 1));
    EXPECT_EQ(GetCircumcenter({-1, 3}, {1, 3}, {1, 5}), VectorF(0, 4));
    EXPECT_EQ(GetCircumcenter({1, 1}, {2, 2}, {5, 5}), VectorF(1, 1));
    EXPECT_EQ(GetCircumcenter({3, 3}, {3, 3}, {3, 3}), VectorF(3, 3));
}

TEST(Geometry, PointArrays)
{
    const VectorF points[] = {{0, 1}, {5, 0}, {7, 0}, {-2, 3}, {1, -0.5f}, {6, 9}};
    const int n = int(std::size(points));

    EXPECT_EQ(FindMinYIndex(points, 3), 1);  // first of the tied minimum
    EXPECT_EQ(FindMinYIndex(points, 1), 0);
    EXPECT_EQ(FindMinYIndex(points, 0), -1);
    EXPECT_EQ(FindMinYIndex(points, n), 4);

    EXPECT_EQ(FindNearestPointIndex({6, 0}, points, n), 1);  // (5,0) and (7,0) tie: the first
    EXPECT_EQ(FindNearestPointIndex({6, 8}, points, n), 5);
    EXPECT_EQ(FindNearestPointIndex({6, 8}, points, 0), -1);

    EXPECT_EQ(SumPoints(points, n), VectorF(17, 12.5f));
    EXPECT_EQ(SumPoints(points, -1), VectorF());
    EXPECT_EQ(GetPointsAverage(points, 2), VectorF(2.5f, 0.5f));
    EXPECT_EQ(GetPointsAverage(points, 0), VectorF());
    EXPECT_EQ(GetPointsYRange(points, n), VectorF(-0.5f, 9));
    EXPECT_EQ(GetPointsYRange(points, 0), VectorF());

    EXPECT_EQ(GetPointsBounds(points, n), RectF(-2, -0.5f, 7, 9));
    // No points: the zero rectangle, not the kernels' start values.
    EXPECT_EQ(GetPointsBounds(points, 0), RectF());
    EXPECT_EQ(GetPointsBounds(points, -3), RectF());

    VectorF moved[] = {{1, 0}, {2, 3}, {-1, 1}, {0, 0}, {4, 4}};
    RotatePointsRight(moved, 5, Angle(1, 0));
    EXPECT_EQ(moved[0], VectorF(0, -1));
    EXPECT_EQ(moved[1], VectorF(3, -2));
    EXPECT_EQ(moved[4], VectorF(4, -4));
    ScalePoints(moved, 5, {2, -1});
    EXPECT_EQ(moved[1], VectorF(6, 2));
    EXPECT_EQ(moved[4], VectorF(8, 4));
}

TEST(Geometry, MorphVectorByAngle)
{
    VectorF out;
    const float half = 0.5f;
    const bool keepLength = false, morphLength = true;
    MorphVectorByAngle(out, {1, 0}, {0, 1}, half, keepLength);
    EXPECT_NEAR(out.mX, std::cos(M_PI / 4), 1e-6);
    EXPECT_NEAR(out.mY, std::sin(M_PI / 4), 1e-6);
    // The shorter way round: towards (0, -1) turns right.
    MorphVectorByAngle(out, {1, 0}, {0, -1}, half, keepLength);
    EXPECT_NEAR(out.mX, std::cos(M_PI / 4), 1e-6);
    EXPECT_NEAR(out.mY, -std::sin(M_PI / 4), 1e-6);
    // Across the +-pi seam: from 170 degrees to -170 goes through 180.
    MorphVectorByAngle(out, VectorF(-1, 0).GetRotatedRight(0.1745329f), VectorF(-1, 0).GetRotatedLeft(0.1745329f), half,
                       keepLength);
    EXPECT_NEAR(out.mX, -1, 1e-5);
    EXPECT_NEAR(out.mY, 0, 1e-5);

    MorphVectorByAngle(out, {2, 0}, {0, 4}, half, morphLength);
    EXPECT_NEAR(out.GetLength(), 3, 1e-5);
    MorphVectorByAngle(out, {2, 0}, {0, 4}, half, keepLength);
    EXPECT_NEAR(out.GetLength(), 2, 1e-5);
    // The ends are exact, flag or not.
    const float zero = 0, one = 1;
    MorphVectorByAngle(out, {2, 0}, {0, 4}, zero, morphLength);
    EXPECT_EQ(out, VectorF(2, 0));
    MorphVectorByAngle(out, {2, 0}, {0, 4}, one, keepLength);
    EXPECT_EQ(out, VectorF(0, 4));
    // A zero start vector cannot be scaled and stays zero.
    MorphVectorByAngle(out, {0, 0}, {0, 4}, half, morphLength);
    EXPECT_EQ(out, VectorF(0, 0));
}

TEST(Geometry, MapPointBetweenRects)
{
    VectorF p(3, 4);
    MapPointBetweenRects(p, RectF(2, 2, 4, 6), RectF(10, 0, 20, 40), Angle());
    EXPECT_EQ(p, VectorF(15, 20));
    // Turned a quarter: the rectangles are read in the turned frame.
    p = {-4, 3};  // (3, 4) turned left by a quarter
    MapPointBetweenRects(p, RectF(2, 2, 4, 6), RectF(10, 0, 20, 40), Angle(1, 0));
    EXPECT_EQ(p, VectorF(-20, 15));
}

TEST(Geometry, BoundsUseTheActiveKernels)
{
    alignas(32) VectorF points[11];
    for (int i = 0; i < 11; ++i)
        points[i] = {float(i % 4) - 1.5f, float(i * i) * 0.5f - 3};
    const RectF plain = GetPointsBounds(points, 11);
    EXPECT_EQ(plain, RectF(-1.5f, -3, 1.5f, 47));
    for (VectorStreamKind kind : {VectorStreamKind::SSE2, VectorStreamKind::AVX})
    {
        if (SetActiveVectorStream(kind))
        {
            EXPECT_EQ(GetPointsBounds(points, 11), plain);
        }
    }
    SetActiveVectorStream(VectorStreamKind::Plain);
}
