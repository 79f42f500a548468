/*
 * Checks float and integer rectangles whose two corners are kept as given, so sizes can be
 * negative. Relative positions and points at a relative position undo each other when width and
 * height are not zero.
 */
#include "foundation/Rect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace SLV;

TEST(RectF, ContainsEveryEdge)
{
    const RectF r(-1, 2, 3, 5);
    const VectorF inside[] = {{-1, 2}, {3, 2}, {-1, 5}, {3, 5}, {1, 2}, {-1, 3}, {1, 3.5f}};
    for (const VectorF& p : inside)
        EXPECT_TRUE(r.Contains(p)) << p;
    const VectorF outside[] = {{-1.001f, 3}, {3.001f, 3}, {1, 1.999f}, {1, 5.001f}};
    for (const VectorF& p : outside)
        EXPECT_FALSE(r.Contains(p)) << p;
    // The corners are never reordered: a flipped rectangle contains nothing.
    EXPECT_FALSE(RectF(3, 5, -1, 2).Contains({1, 3}));
}

TEST(RectF, Corners)
{
    const RectF r(1, 2, 5, -2);
    // Second corner minus first: 5 - 1 is 4 and -2 - 2 is -4.
    EXPECT_EQ(r.GetSize(), VectorF(4, -4));
    EXPECT_EQ(r.GetCenter(), VectorF(3, 0));
    EXPECT_EQ(r.GetX2Y1(), VectorF(5, 2));
    EXPECT_EQ(r.GetX1Y2(), VectorF(1, -2));
    RectF moved = r;
    moved.Move({1, 1});
    EXPECT_EQ(moved, RectF(2, 3, 6, -1));
    moved.SetZero();
    EXPECT_EQ(moved, RectF());
    EXPECT_EQ(RectF::FromSize({7, 8}), RectF(0, 0, 7, 8));
}

TEST(RectF, RelativePositions)
{
    const RectF r(2, 4, 6, 12);
    // (3 - 2) / 4 and (6 - 4) / 8 both give 0.25.
    EXPECT_EQ(r.GetRelativePosition({3, 6}), VectorF(0.25f, 0.25f));
    EXPECT_EQ(r.GetPointAtRelative({0.25f, 0.25f}), VectorF(3, 6));
    EXPECT_EQ(r.GetPointAtRelative({1, 1}), r.mP2);
    EXPECT_EQ(r.GetRelativePositionOrZero({4, 8}), VectorF(0.5f, 0.5f));

    // Zero width: the guarded form gives 0 on x, the other divides by zero.
    const RectF thin(2, 0, 2, 10);
    // Points left of, on and right of the line all get 0 on x, while y is still 5 / 10.
    for (float x : {1.0f, 2.0f, 3.0f})
        EXPECT_EQ(thin.GetRelativePositionOrZero({x, 5}), VectorF(0, 0.5f));
    // On the line this is 0 / 0, hence NaN.
    EXPECT_TRUE(std::isnan(thin.GetRelativePosition({2, 5}).mX));
    EXPECT_EQ(RectF(0, 0, 0, 0).GetRelativePositionOrZero({1, 1}), VectorF(0, 0));
}

TEST(RectI, SizeAndConversion)
{
    RectI r(1, 2, -3, 7);
    EXPECT_EQ(r.GetSize(), VectorI(-4, 5));
    EXPECT_EQ(r.GetRectF(), RectF(1, 2, -3, 7));
    r.SetZero();
    EXPECT_EQ(r, RectI());
}
