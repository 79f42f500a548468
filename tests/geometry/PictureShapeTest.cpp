/*
 * Tests PictureShape on small hand-made outlines whose results can be worked out on paper. They
 * check how Simplify thins a closed point list, falls back to three points or refuses, then the
 * area, centroid and bounds, and last the carrying of points through a triangle grid. Points go in
 * through SetPoints, which also closes the list, and come back through Points as a plain vector
 * that can be compared whole. A closed list keeps a copy of its first point just past its count,
 * and the checks that read segments rely on it.
 */
#include "geometry/PictureShape.h"

#include "foundation/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace SLV::test {
namespace {

void SetPoints(PictureShape& shape, const std::vector<VectorF>& points)
{
    // The extra slot is for the closing point, which lies at data[count] and is not counted.
    shape.mPoints.SetSize(0, int(points.size()) + 1);
    for (const VectorF& p : points)
        shape.mPoints.Add(p);
    shape.CloseList();
}

std::vector<VectorF> Points(const PictureShape& shape)
{
    return std::vector<VectorF>(shape.mPoints.data, shape.mPoints.data + shape.mPoints.count);
}

bool Near(const VectorF& a, const VectorF& b, float tolerance = 1e-4f)
{
    return std::fabs(a.mX - b.mX) <= tolerance && std::fabs(a.mY - b.mY) <= tolerance;
}

TEST(PictureShapeTest, SimplifyDropsStraightRunsAndKeepsCorners)
{
    // A 40 x 40 square walked in steps of 1: only points near the corners stay.
    std::vector<VectorF> square;
    // A side stops one step short of its far corner because the next side starts there, so the 4 *
    // 40 = 160 points hold no duplicate.
    for (int i = 0; i < 40; ++i)
        square.push_back({float(i), 0});
    for (int i = 0; i < 40; ++i)
        square.push_back({40, float(i)});
    for (int i = 0; i < 40; ++i)
        square.push_back({float(40 - i), 40});
    for (int i = 0; i < 40; ++i)
        square.push_back({0, float(40 - i)});
    PictureShape shape;
    SetPoints(shape, square);
    ASSERT_TRUE(shape.Simplify());
    EXPECT_GE(shape.mPoints.count, 4);
    EXPECT_LE(shape.mPoints.count, 12);
    // The closing copy has to follow the shortened list, not stay behind the old 160 points.
    EXPECT_EQ(shape.mPoints.data[shape.mPoints.count], shape.mPoints.data[0]);
    EXPECT_NEAR(shape.GetArea(), 1600.0f, 200.0f);
}

TEST(PictureShapeTest, SimplifyFallsBackToThreePointsAndRefusesBadParameters)
{
    // Every point within the minimum length (3) of the first.
    PictureShape shape;
    SetPoints(shape, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}, {0.2f, 0.8f}});
    ASSERT_TRUE(shape.Simplify());
    // p0, p2, p4 of six points, turned to positive winding.
    ASSERT_EQ(shape.mPoints.count, 3);
    const std::vector<VectorF> fallback = Points(shape);
    EXPECT_EQ(fallback[0], VectorF(0, 0));
    // (0, 0), (1, 1) and (0.5, 0.5) lie on one line, so their signed area is zero and settles no
    // winding; both orders are accepted.
    EXPECT_TRUE((fallback[1] == VectorF(1, 1) && fallback[2] == VectorF(0.5f, 0.5f)) ||
                (fallback[1] == VectorF(0.5f, 0.5f) && fallback[2] == VectorF(1, 1)));

    struct Case
    {
        const char* mName;
        float mMin, mMax, mTolerance;
        int mPoints;
    };
    // NaN has its own row because a comparison such as tolerance <= 0 is false for it, so a check
    // written that way would let it through. mPoints is how many of the five points below are
    // kept.
    const Case refused[] = {{"two points", 3, 32, 1, 2}, {"zero minimum", 0, 32, 1, 5},
                            {"negative maximum", 3, -1, 1, 5}, {"NaN tolerance", 3, 32, NAN, 5}};
    for (const Case& c : refused)
    {
        PictureShape bad;
        std::vector<VectorF> points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-5, 5}};
        points.resize(size_t(c.mPoints));
        SetPoints(bad, points);
        bad.mParams.mMinSegmentLength = c.mMin;
        bad.mParams.mMaxSegmentLength = c.mMax;
        bad.mParams.mTolerance = c.mTolerance;
        EXPECT_FALSE(bad.Simplify()) << c.mName;
        EXPECT_EQ(Points(bad), points) << c.mName;
    }
}

TEST(PictureShapeTest, SimplifyRemovesCrossings)
{
    // A bow tie: segments 0-1 and 2-3 cross.
    PictureShape shape;
    SetPoints(shape, {{0, 0}, {20, 20}, {20, 0}, {0, 20}, {-10, 10}});
    shape.mParams.mMinSegmentLength = 1;
    ASSERT_TRUE(shape.Simplify());
    const int n = shape.mPoints.count;
    // Pairs each segment with those that share no end point with it. For n = 5 and k = 4, m is 1
    // and 2; the neighbours 3 and 0 are left out. Segment n - 1 reads its end from the closing
    // point at data[n].
    for (int k = 0; k < n; ++k)
        for (int s = 0; s < n - 3; ++s)
        {
            const int m = (k + 2 + s) % n;
            EXPECT_FALSE(SegmentsIntersect(shape.mPoints.data[k], shape.mPoints.data[k + 1], shape.mPoints.data[m],
                                           shape.mPoints.data[m + 1]))
                << k << " " << m;
        }
}

TEST(PictureShapeTest, RectParametersAndMeasures)
{
    PictureShape square;
    square.SetRect(RectF(0, 0, 1, 1));
    EXPECT_EQ(Points(square), (std::vector<VectorF>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(square.mCenter, VectorF(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(square.GetArea(), 1.0f);
    EXPECT_TRUE(Near(square.GetCentroid(square.GetArea()), {0.5f, 0.5f}));
    PictureShape reversed;
    SetPoints(reversed, {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    EXPECT_FLOAT_EQ(reversed.GetArea(), 1.0f);
    EXPECT_EQ(square.GetBounds(), RectF(0, 0, 1, 1));
    // The quarter turn takes (x, y) to (y, -x): (1, 0) goes to (0, -1) and (0, 1) to (1, 0). Sine
    // and cosine are not exact in float, hence Near.
    const RectF turned = square.GetTransformedBounds(std::numbers::pi_v<float> / 2);
    EXPECT_TRUE(Near(turned.mP1, {0, -1}) && Near(turned.mP2, {1, 0})) << turned;
    PictureShape empty;
    EXPECT_EQ(empty.GetBounds(), RectF());
    EXPECT_EQ(empty.GetTransformedBounds(1.0f), RectF());

    // The two point lists run in opposite order, so a difference in points must not count here.
    EXPECT_TRUE(square.SameParameters(reversed));
    reversed.mParams.mMinAlpha = 7;
    EXPECT_FALSE(square.SameParameters(reversed));
}

// A 2 x 1 grid over a 20 x 10 picture; the target is the picture scaled by 2.
struct Grid
{
    BasicArray<IndexTriangle> mTriangles;
    BasicArray<int32_t> mTable;
    BasicArray<VectorF> mSource;
    BasicArray<VectorF> mTarget;

    Grid()
    {
        for (int j = 0; j <= 1; ++j)
            for (int k = 0; k <= 2; ++k)
            {
                mSource.Add({float(k) * 10, float(j) * 10});
                mTarget.Add({float(k) * 20, float(j) * 20});
            }
        auto v = [](int k, int j) { return k + 3 * j; };
        for (int k = 0; k < 2; ++k)
        {
            // Reading the count before Add gives the index of the triangle about to be added. The
            // table becomes 0, 1, 2, 3: entries 2k and 2k + 1 are the two halves of cell k.
            mTable.Add(mTriangles.count);
            mTriangles.Add({v(k, 0), v(k + 1, 1), v(k, 1)});
            mTable.Add(mTriangles.count);
            mTriangles.Add({v(k, 0), v(k + 1, 0), v(k + 1, 1)});
        }
    }
};

TEST(PictureShapeTest, MapThroughGridCarriesPointsIntoTheirTriangles)
{
    Grid grid;
    struct Case
    {
        const char* mName;
        VectorF mPoint;
        bool mMapped;
        VectorF mWorld;
    };
    // (5, 2) lies 0.5 across and 0.2 down cell 0, so in its second triangle, and doubles to (10,
    // 4). For the negative point, -0.5 / 10 truncates to cell 0, so a check of the cell index
    // alone would accept it.
    const Case cases[] = {
        {"inside", {5, 2}, true, {10, 4}},
        {"far corner takes the last cell", {20, 10}, true, {40, 20}},
        {"beyond the width", {21, 0}, false, {}},
        {"negative", {-0.5f, 3}, false, {}},
    };
    for (const Case& c : cases)
    {
        PictureShape source, destination;
        SetPoints(source, {c.mPoint});
        source.mCenter = {3, 4};
        source.mParams.mMinAlpha = 9;
        const bool mapped = PictureShape::MapThroughGrid(destination, source, {2, 1}, {20, 10}, grid.mTriangles,
                                                         grid.mTable, grid.mSource, grid.mTarget);
        EXPECT_EQ(mapped, c.mMapped) << c.mName;
        if (mapped)
        {
            EXPECT_TRUE(Near(destination.mPoints.data[0], c.mWorld)) << c.mName;
            // The centre is copied, not mapped: it stays (3, 4) and does not become (6, 8).
            EXPECT_EQ(destination.mCenter, VectorF(3, 4)) << c.mName;
            EXPECT_EQ(destination.mParams.mMinAlpha, 9) << c.mName;
        }
    }
    // A point in a dropped half fails.
    grid.mTable.data[1] = -1;
    PictureShape source, destination;
    SetPoints(source, {{8, 1}});
    EXPECT_FALSE(PictureShape::MapThroughGrid(destination, source, {2, 1}, {20, 10}, grid.mTriangles, grid.mTable,
                                              grid.mSource, grid.mTarget));
}

}  // namespace
}  // namespace SLV::test
