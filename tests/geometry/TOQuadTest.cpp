/*
 * Checks a quad bounded by four Bezier edges: its shape queries, the grid laid over it, flips and
 * remapping, grip picking and dragging, and its saved record. The edges form a ring in which each
 * one ends where the next starts, so a corner is stored twice and an edit must write both copies.
 * Handles are offsets from their own end of the edge, which is why moving a whole quad leaves them
 * alone. Most tests start from a plain rectangle, where results can be worked out by hand, or from
 * a warped one that would show a lost or swapped handle.
 */
#include "geometry/TOQuad.h"

#include "foundation/File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace SLV::test {
namespace {

bool Near(const VectorF& a, const VectorF& b, float tolerance = 1e-4f)
{
    // The tolerance applies to each axis on its own, so a diagonal difference may be slightly
    // longer than it.
    return std::fabs(a.mX - b.mX) <= tolerance && std::fabs(a.mY - b.mY) <= tolerance;
}

bool SameEdges(const TOQuad& a, const TOQuad& b, float tolerance = 1e-4f)
{
    // Edges are compared index by index, so a quad with the same outline but another starting
    // corner counts as different. Grid size and the dirty flag are not looked at.
    for (int i = 0; i < 4; ++i)
    {
        const BezierCurve& p = a.mEdges[i];
        const BezierCurve& q = b.mEdges[i];
        if (!Near(p.mStart, q.mStart, tolerance) || !Near(p.mEnd, q.mEnd, tolerance) ||
            !Near(p.mStartHandle, q.mStartHandle, tolerance) || !Near(p.mEndHandle, q.mEndHandle, tolerance))
            return false;
    }
    return true;
}

// A warped quad: bent edges so that no operation is trivially the identity.
TOQuad Warped()
{
    TOQuad quad;
    quad.SetRect(RectF(0, 0, 20, 10));
    // Handles are relative: this control point lies at (0, 0) + (5, -2). The next two lie at (0,
    // 10) + (6, 1) = (6, 11) and (20, 0) + (1, 3) = (21, 3). The corners remain those of the
    // rectangle.
    quad.mEdges[0].mStartHandle = {5, -2};
    quad.mEdges[2].mEndHandle = {6, 1};
    quad.mEdges[1].mStartHandle = {1, 3};
    return quad;
}

TEST(TOQuadTest, SetRectMakesStraightEdgesAndAParallelogram)
{
    TOQuad quad;
    ASSERT_TRUE(quad.SetRect(RectF(0, 0, 20, 10)));
    EXPECT_EQ(quad.mEdges[0].mStart, VectorF(0, 0));
    EXPECT_EQ(quad.mEdges[0].mEnd, VectorF(20, 0));
    // A straight edge has its control points at one and two thirds of its length. The end handle
    // points backwards from the end, hence the minus sign.
    EXPECT_TRUE(Near(quad.mEdges[0].mStartHandle, {20.0f / 3, 0}));
    EXPECT_TRUE(Near(quad.mEdges[0].mEndHandle, {-20.0f / 3, 0}));
    EXPECT_EQ(quad.GetCorner(2), VectorF(20, 10));
    EXPECT_EQ(quad.GetCorner(3), VectorF(0, 10));
    VectorF lengths;
    ASSERT_TRUE(quad.IsParallelogram(&lengths));
    EXPECT_TRUE(Near(lengths, {20, 10}));
    EXPECT_EQ(quad.GetCenter(), VectorF(10, 5));
    // The corners still form a rectangle, so the bent handles alone must make the answer false.
    EXPECT_FALSE(Warped().IsParallelogram());
}

TEST(TOQuadTest, CrossCurvesFollowTheDenserDirectionAndHitTheCorners)
{
    struct Case
    {
        int32_t mColumns, mRows;
        bool mOrientation;
        int32_t mCurves;
    };
    // The curves run across the direction with more cells, and equal counts go with the columns.
    // Their number is the smaller count plus one, as both borders are included: 4 x 2 gives 2 + 1
    // = 3 and 3 x 3 gives 4.
    const Case cases[] = {{4, 2, true, 3}, {2, 4, false, 3}, {3, 3, true, 4}};
    for (const Case& c : cases)
    {
        const std::string name = std::to_string(c.mColumns) + "x" + std::to_string(c.mRows);
        TOQuad quad = Warped();
        quad.SetGridSize(c.mColumns, c.mRows);
        VectorF p;
        ASSERT_TRUE(quad.GetGridPoint({0, 0}, p)) << name;
        EXPECT_EQ(quad.mOrientation, c.mOrientation) << name;
        EXPECT_EQ(quad.mCrossCurves.count, c.mCurves) << name;
        EXPECT_TRUE(Near(p, quad.GetCorner(0))) << name;
        ASSERT_TRUE(quad.GetGridPoint({c.mColumns, c.mRows}, p)) << name;
        EXPECT_TRUE(Near(p, quad.GetCorner(2))) << name;
        ASSERT_TRUE(quad.GetGridPoint({c.mColumns, 0}, p)) << name;
        EXPECT_TRUE(Near(p, quad.GetCorner(1))) << name;
        // The patch point without cross curves agrees at the corners.
        EXPECT_TRUE(Near(quad.PointAt(1, 1), quad.GetCorner(2))) << name;
        // Grid points run from 0 up to and including the column count, so 4 columns have points 0
        // to 4 and 5 is refused.
        EXPECT_FALSE(quad.GetGridPoint({c.mColumns + 1, 0}, p)) << name;
        EXPECT_FALSE(quad.GetGridPoint({0, -1}, p)) << name;
    }
    TOQuad none = Warped();
    none.SetGridSize(0, 3);
    VectorF p(7, 7);
    // A grid without columns has no points. The refused call must leave the out value as it was
    // and keep the quad marked dirty.
    EXPECT_FALSE(none.GetGridPoint({0, 0}, p));
    EXPECT_TRUE(none.mDirty);
    EXPECT_EQ(p, VectorF(7, 7));
}

TEST(TOQuadTest, GridPointsOfARectangleAreEvenlySpaced)
{
    TOQuad quad;
    quad.SetRect(RectF(0, 0, 20, 10));
    quad.SetGridSize(4, 2);
    VectorF p;
    ASSERT_TRUE(quad.GetGridPoint({1, 1}, p));
    // Cells are 20 / 4 = 5 wide and 10 / 2 = 5 high. PointAt takes fractions instead of cell
    // numbers, so the same point is (1 / 4, 1 / 2).
    EXPECT_TRUE(Near(p, {5, 5}));
    EXPECT_TRUE(Near(quad.PointAt(0.25f, 0.5f), {5, 5}));
}

TEST(TOQuadTest, FlipsTranslateAndRemapKeepTheQuad)
{
    const TOQuad original = Warped();
    TOQuad quad = original;
    quad.FlipX(3.0f);
    // Without this check, a flip that did nothing would pass the test of flipping twice.
    EXPECT_FALSE(SameEdges(quad, original));
    quad.FlipX(3.0f);
    EXPECT_TRUE(SameEdges(quad, original));
    quad.FlipY(-2.0f);
    quad.FlipY(-2.0f);
    EXPECT_TRUE(SameEdges(quad, original));
    quad.Translate({5, -1});
    EXPECT_EQ(quad.GetCorner(0), VectorF(5, -1));
    // Only the ends of the edges move; a handle that moved as well would be shifted twice.
    EXPECT_EQ(quad.mEdges[0].mStartHandle, original.mEdges[0].mStartHandle);

    // A rectangle deformed by itself over its own bounds is unchanged.
    TOQuad rect;
    rect.SetRect(RectF(0, 0, 20, 10));
    TOQuad remapped;
    // The rectangle is the deforming shape, the bounds say which area is laid onto it, and the
    // last quad supplies the edges. The wider tolerance below leaves room for rounding in the
    // mapping.
    remapped.Remap(rect, RectF(0, 0, 20, 10), original);
    EXPECT_TRUE(SameEdges(remapped, original, 1e-3f));
}

TEST(TOQuadTest, BoundsHoldTheInnerControlPoints)
{
    const TOQuad quad = Warped();
    const RectF bounds = quad.GetBounds();
    // The box is taken over the control points and not the curve itself: -2 comes from the control
    // point at (5, -2), 21 from (21, 3) and 11 from (6, 11). The curve does not reach that far
    // out.
    EXPECT_EQ(bounds.mP1, VectorF(0, -2));
    EXPECT_EQ(bounds.mP2, VectorF(21, 11));
}

TEST(TOQuadTest, HitTestPrefersTheEarlierGripAndFallsBackToTheEdges)
{
    TOQuad quad;
    quad.SetRect(RectF(0, 0, 20, 10));
    EXPECT_EQ(quad.HitTestGrip({0, 0}, 0.5f), 8);
    EXPECT_EQ(quad.HitTestGrip({10, 0.1f}, 0.5f), 26);
    // This grip lies past its handle, at 1.25 times the length: (20 - 8.333, 10) = (11.667, 10).
    // The handle's own control point at x = 13.333 is out of reach of the 0.5 radius, so the two
    // can be told apart.
    EXPECT_EQ(quad.HitTestGrip(quad.mEdges[2].mStart + quad.mEdges[2].mStartHandle * 1.25f, 0.5f), 16);
    // Edge 1 starts at (20, 0) with a handle of (0, 10 / 3), which puts grip 2 exactly here.
    EXPECT_EQ(quad.HitTestGrip({20, 10.0f / 3}, 0.1f), 2);
    // On edge 1, far from every grip.
    EXPECT_EQ(quad.HitTestGrip({20, 4.2f}, 0.3f), 13);
    EXPECT_EQ(quad.HitTestGrip({50, 50}, 1.0f), -1);
    // A zero handle puts grips 0, 17 and 18 on corner 0: the earliest wins the tie.
    quad.mEdges[0].mStartHandle = {};
    EXPECT_EQ(quad.HitTestGrip({0, 0}, 0.5f), 0);
}

TEST(TOQuadTest, EveryGripDragKeepsTheEdgesJoined)
{
    for (int32_t grip = 0; grip < TOQuadGripCount; ++grip)
    {
        TOQuad quad = Warped();
        // Cleared by hand so that the check after the drag shows the drag itself setting it; a
        // quad left clean would keep using an outdated grid.
        quad.mDirty = false;
        ASSERT_TRUE(quad.DragGrip(grip, {1.5f, -0.5f})) << grip;
        EXPECT_TRUE(quad.mDirty) << grip;
        // The mask wraps edge 3 round to edge 0, so the closing joint is tested too.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Near(quad.mEdges[i].mEnd, quad.mEdges[(i + 1) & 3].mStart)) << grip << " edge " << i;
    }
    TOQuad quad = Warped();
    quad.DragGrip(8, {1, 2});
    EXPECT_EQ(quad.GetCorner(0), VectorF(1, 2));
    // Corner 0 is both the start of edge 0 and the end of edge 3. Moving one copy alone would open
    // the outline.
    EXPECT_EQ(quad.mEdges[3].mEnd, VectorF(1, 2));
    // Grip 19 moves a whole side: corners 1 and 2 both shift by (0, 1), from (20, 0) and (20, 10).
    quad.DragGrip(19, {0, 1});
    EXPECT_EQ(quad.GetCorner(1), VectorF(20, 1));
    EXPECT_EQ(quad.GetCorner(2), VectorF(20, 11));
}

TEST(TOQuadTest, RefusedAndEmptyDragsChangeNothing)
{
    const TOQuad original = Warped();
    TOQuad quad = original;
    // A grip number below zero and a drag of zero length are refused with false. Grip 30 is
    // accepted but leaves the edges as they are, so a true result does not prove that something
    // moved.
    EXPECT_FALSE(quad.DragGrip(-1, {1, 1}));
    EXPECT_FALSE(quad.DragGrip(3, {0, 0}));
    EXPECT_TRUE(quad.DragGrip(30, {1, 1}));
    EXPECT_TRUE(SameEdges(quad, original));
    // Twirl of a zero handle: accepted, nothing moves.
    quad.mEdges[2].mStartHandle = {};
    const TOQuad zero = quad;
    EXPECT_TRUE(quad.DragGrip(16, {2, 3}));
    EXPECT_TRUE(SameEdges(quad, zero));
    // Twirl of a real handle turns it towards the drag.
    TOQuad twirled = original;
    // The grip sits at 1.25 times the handle, so r is its offset from the corner: (-8.333, 0).
    // Dragging by (0, 4) must bring it to (-8.333, 4), which makes the handle itself (-6.667,
    // 3.2).
    const VectorF r = twirled.mEdges[2].mStartHandle * 1.25f;
    ASSERT_TRUE(twirled.DragGrip(16, VectorF(0, 4)));
    EXPECT_TRUE(Near(twirled.mEdges[2].mStartHandle * 1.25f, r + VectorF(0, 4), 1e-3f));
}

TEST(TOQuadTest, RecordRoundTripsAndAnotherVersionReadsOneByte)
{
    {
        TOQuad quad = Warped();
        quad.SetGridSize(7, 3);
        File file;
        quad.Save(file);
        // Save leaves the position at the end of the record, so it must go back to the start
        // before loading.
        file.Seek(0);
        TOQuad loaded;
        loaded.Load(file);
        EXPECT_TRUE(SameEdges(loaded, quad));
        EXPECT_EQ(loaded.mColumns, 7);
        EXPECT_EQ(loaded.mRows, 3);
        // Ending exactly at the file's end shows that Load reads as many bytes as Save wrote, so
        // data stored after a quad would still line up.
        EXPECT_EQ(file.GetPosition(), file.GetSize());
    }
    File file;
    // The extra byte stands where Load expects the record's version. Load must stop after reading
    // it, at position 1, and leave the quad as it was, even though a complete record follows.
    file.SaveUChar(2);
    Warped().Save(file);
    file.Seek(0);
    TOQuad quad;
    quad.SetRect(RectF(1, 1, 2, 2));
    const TOQuad before = quad;
    quad.Load(file);
    EXPECT_TRUE(SameEdges(quad, before));
    EXPECT_EQ(file.GetPosition(), 1);
}

}  // namespace
}  // namespace SLV::test
