/*
 * Checks how a Picture is cut into frames, how outlines are traced around its opaque pixels, and
 * how frames and shapes are cached. The tests draw small pictures as text, decode them and compare
 * exact coordinates. Two directions of y are in play: anchors count rows from the top, as in the
 * drawings, while rects, masks, outlines and pixel blocks count from the bottom. An anchor of {-1,
 * -1} stands for no anchor, and then the given rect decides what is looked at. The logger must
 * exist before pictures are used, so the fixture makes it in SetUp.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PictureFixtures.h"
#include "foundation/SLVLogger.h"
#include "geometry/PictureShape.h"
#include "geometry/ShapeParams.h"
#include "render/Picture.h"

namespace SLV {
namespace {

using test::DecodeArt;

class PictureFrameTest : public ::testing::Test
{
protected:
    void SetUp() override { mLogger = std::make_unique<SLVLogger>(); }
    void TearDown() override { mLogger.reset(); }
    std::unique_ptr<SLVLogger> mLogger;
};

// Copies the outline into a std::vector so that tests can compare it with a literal list. rect is
// passed on by reference because TraceOutline may change it, which the clamping test relies on.
std::vector<VectorF> Trace(Picture& p, int threshold, RectI& rect, VectorI anchor, bool* result = nullptr)
{
    BasicArray<VectorF> points;
    bool ok = p.TraceOutline(points, threshold, rect, anchor);
    if (result)
        *result = ok;
    return std::vector<VectorF>(points.data, points.data + points.count);
}

TEST_F(PictureFrameTest, RegionsFollowEdgesButNotCorners)
{
    Picture joined;
    ASSERT_TRUE(DecodeArt(joined, {
                                      "......",
                                      ".##...",
                                      ".####.",
                                      "...##.",
                                      "......",
                                  }));
    PictureFrame* one = joined.GetFrame({1, 1});
    ASSERT_NE(one, nullptr);
    // Upper ends are exclusive. The blob covers rows 1 to 3 from the top of a picture 5 high, so y
    // runs from 5 - 1 - 3 = 1 up to, but not including, 4.
    EXPECT_EQ(one->mRect, RectI(1, 1, 5, 4));
    EXPECT_EQ(joined.GetFrame({4, 3}) ? joined.GetFrame({4, 3})->mRect : RectI(), RectI(1, 1, 5, 4));
    // The mask marks the region's pixels within its box, rows bottom-up.
    ASSERT_EQ(one->mMask.count, 12);
    // Four columns by three rows: 0 0 1 1 is the drawing's lowest blob row "...##.", cut to
    // columns 1 to 4.
    const uint8_t mask[12] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(one->mMask.data[i], mask[i]) << i;

    Picture diagonal;
    ASSERT_TRUE(DecodeArt(diagonal, {
                                        "......",
                                        ".##...",
                                        ".##...",
                                        "...##.",
                                        "...##.",
                                        "......",
                                    }));
    PictureFrame* upper = diagonal.GetFrame({1, 1});
    PictureFrame* lower = diagonal.GetFrame({4, 4});
    ASSERT_TRUE(upper && lower);
    EXPECT_NE(upper, lower);
    // The drawing is 6 high, so the upper blob's rows 1 and 2 become y 4 and 3, and the lower
    // blob's rows 3 and 4 become y 2 and 1.
    EXPECT_EQ(upper->mRect, RectI(1, 3, 3, 5));
    EXPECT_EQ(lower->mRect, RectI(3, 1, 5, 3));
    EXPECT_EQ(upper->mAnchor, VectorI(1, 1));
}

TEST_F(PictureFrameTest, TransparentAnchorsGiveTheBoundsAndFramesAreCached)
{
    Picture p;
    ASSERT_TRUE(DecodeArt(p, {"........", "..##....", "..##....", "........", "........"}));
    PictureFrame* bounds = p.GetFrame({0, 0});
    ASSERT_NE(bounds, nullptr);
    EXPECT_EQ(bounds->mAnchor, VectorI(-1, -1));
    EXPECT_EQ(bounds->mRect, p.mBounds);
    EXPECT_EQ(p.GetFrame({0, 0}), bounds);
    // Outside the kept block counts as transparent too.
    EXPECT_EQ(p.GetFrame({7, 4}), bounds);
    EXPECT_EQ(p.GetFrameRect({7, 4}), p.mBounds);

    PictureFrame* region = p.GetFrame({2, 1});
    EXPECT_EQ(p.GetFrame({2, 1}), region);
    // One frame for the bounds and one for the region; the repeated requests above added none.
    EXPECT_EQ(p.mFrames.count, 2);
    RectI rect{0, 0, 3, 3};
    EXPECT_EQ(p.FindRectFrame(rect), p.FindRectFrame(rect));
    EXPECT_EQ(p.mFrames.count, 3);
    // Index 8 is row 2, column 2 of the 3 x 3 box, an opaque pixel. A rect frame holds 255 there,
    // where a region's mask holds 1.
    EXPECT_EQ(p.FindRectFrame(rect)->mMask.data[8], 255);

    // Frames outlive the pixels.
    p.FreePixels();
    EXPECT_EQ(p.mFrames.count, 3);
    EXPECT_EQ(p.GetFrame({2, 1}), region);
}

TEST_F(PictureFrameTest, OutlinesWalkCornersCounterClockwise)
{
    Picture single;
    ASSERT_TRUE(DecodeArt(single, {"...", ".#.", "..."}));
    ASSERT_EQ(single.mStoredSize, VectorI(3, 3));
    bool ok = false;
    RectI rect = single.mBounds;
    std::vector<VectorF> pixel = Trace(single, 1, rect, {-1, -1}, &ok);
    EXPECT_TRUE(ok);
    // The points are pixel corners, not centres. The walk's starting corner, the lower left one at
    // (1, 1), is not listed, so a square with four corners gives three points.
    EXPECT_EQ(pixel, (std::vector<VectorF>{{2, 1}, {2, 2}, {1, 2}}));

    // A ring: only its outer border, the hole is not entered.
    Picture ring;
    ASSERT_TRUE(DecodeArt(ring, {".....", ".###.", ".#.#.", ".###.", "....."}));
    rect = ring.mBounds;
    std::vector<VectorF> outer = Trace(ring, 1, rect, {-1, -1}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(outer, (std::vector<VectorF>{
                         {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {3, 4}, {2, 4}, {1, 4}, {1, 3}, {1, 2}}));
    PictureFrame* ringFrame = ring.GetFrame({1, 1});
    ASSERT_NE(ringFrame, nullptr);
    EXPECT_EQ(ringFrame->mRect, RectI(1, 1, 4, 4));
    EXPECT_EQ(ringFrame->mMask.data[4], 0);  // the hole

    // Blobs touching at a corner: the walk stays on the first one it meets.
    Picture diagonal;
    ASSERT_TRUE(DecodeArt(diagonal, {"......", ".##...", ".##...", "...##.", "...##.", "......"}));
    rect = diagonal.mBounds;
    // The lower blob is met first because its rows have the smaller y. Its border has 8 corners,
    // and without the start at (3, 1) 7 remain.
    std::vector<VectorF> lower = Trace(diagonal, 1, rect, {-1, -1}, &ok);
    EXPECT_EQ(lower, (std::vector<VectorF>{{4, 1}, {5, 1}, {5, 2}, {5, 3}, {4, 3}, {3, 3}, {3, 2}}));
    // Traced through the upper blob's frame, the start comes from its mask.
    rect = RectI();
    std::vector<VectorF> upper = Trace(diagonal, 1, rect, {1, 1}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(upper.front(), VectorF(2, 3));
    EXPECT_EQ(upper.size(), 7u);
}

TEST_F(PictureFrameTest, OutlineRectsAreClampedAndThresholdsApply)
{
    Picture p;
    ASSERT_TRUE(DecodeArt(p, {"....", ".##.", ".##.", "...."}));
    RectI rect{-10, -10, 100, 100};
    bool ok = false;
    Trace(p, 1, rect, {-1, -1}, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(rect, p.mBounds);
    // Nothing reaches alpha 256, and an empty rect has no start pixel.
    Trace(p, 256, rect, {-1, -1}, &ok);
    EXPECT_FALSE(ok);
    RectI empty{0, 0, 0, 0};
    Trace(p, 1, empty, {-1, -1}, &ok);
    EXPECT_FALSE(ok);

    Picture blank;
    rect = {0, 0, 4, 4};
    Trace(blank, 1, rect, {-1, -1}, &ok);
    EXPECT_FALSE(ok);
}

TEST_F(PictureFrameTest, TexturePixelsAreCopiedWithZerosOutsideTheBounds)
{
    // Bottom-up 2 x 2 block: values 1 2 / 3 4 (the bottom row first).
    const uint8_t block[] = {1, 0, 0, 255, 2, 0, 0, 255, 3, 0, 0, 255, 4, 0, 0, 255};
    Picture p;
    ASSERT_TRUE(p.SetPixels(block, {2, 2}, {}));
    BasicArray<uint8_t> out;
    // The rect reaches one pixel past the 2 x 2 block on each side, so the block lands in the
    // middle of a 4 x 4 result, 4 * 4 * 4 = 64 bytes.
    ASSERT_TRUE(p.GetTexturePixelData({4, 4}, out, RectI(-1, -1, 3, 3), {-1, -1}));
    ASSERT_EQ(out.count, 64);
    const int expected[16] = {0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(out.data[i * 4], expected[i]) << i;
        EXPECT_EQ(out.data[i * 4 + 3], expected[i] ? 255 : 0) << i;
    }

    // A region copies only its own pixels, even where another blob lies inside its box.
    Picture c;
    ASSERT_TRUE(DecodeArt(c, {"#####", "#....", "#.B..", "#....", "#####"}));
    PictureFrame* frame = c.GetFrame({0, 0});
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(c.GetTexturePixelData(frame->mSize, out, frame->mRect, {0, 0}));
    int opaque = 0;
    for (int i = 3; i < out.count; i += 4)
        opaque += out.data[i] != 0;
    // The '#' pixels number 5 + 1 + 1 + 1 + 5 = 13. The 'B' in row 2, column 2 belongs to another
    // region, so its alpha stays 0.
    EXPECT_EQ(opaque, 13);
    EXPECT_EQ(out.data[(2 * 5 + 2) * 4 + 3], 0);

    // The rect must be the anchor's frame; the destination stays as it was.
    out.data[0] = 77;
    EXPECT_FALSE(c.GetTexturePixelData({2, 2}, out, RectI(0, 0, 2, 2), {0, 0}));
    EXPECT_EQ(SLVLogger::GetLastError(), "GetTexturePixelData 2");
    EXPECT_EQ(out.data[0], 77);

    Picture none;
    EXPECT_FALSE(none.GetTexturePixelData({2, 2}, out, RectI(0, 0, 2, 2), {-1, -1}));
}

TEST_F(PictureFrameTest, ShapesAreCachedPerParameters)
{
    Picture p;
    ASSERT_TRUE(DecodeArt(p, {"......", ".####.", ".####.", "......"}));
    ShapeParams params;
    params.mSimplify = 0;   // the bare trace
    PictureShape* shape = p.GetShape(&params, p.mBounds, {-1, -1});
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(p.GetShape(&params, p.mBounds, {-1, -1}), shape);
    // The 4 x 2 block has 12 border corners, less the unlisted start.
    EXPECT_EQ(shape->mPoints.count, 11);
    // Simplified, the small outline lies within the minimum length: three points stay.
    ShapeParams simplified;
    PictureShape* fewer = p.GetShape(&simplified, p.mBounds, {-1, -1});
    ASSERT_NE(fewer, nullptr);
    EXPECT_EQ(fewer->mPoints.count, 3);
    // The first point is stored once more just past count, so the buffer holds count + 1 points
    // and index 3 is valid here.
    EXPECT_EQ(fewer->mPoints.data[3], fewer->mPoints.data[0]);

    ShapeParams scaled = params;
    scaled.mScale = {2.0f, 0.5f};
    scaled.mCenter = 1;
    PictureShape* other = p.GetShape(&scaled, p.mBounds, {-1, -1});
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, shape);
    // Scaled, then moved so that the outline's centroid sits at the origin.
    double area2 = 0.0, cx = 0.0, cy = 0.0;
    // Shoelace sums: area2 is twice the signed area, positive for a counter-clockwise outline, and
    // the centroid is the weighted sum over 3 * area2. The missing start corner cuts half a unit
    // off the area of 8, and the scale 2 * 0.5 leaves areas unchanged, so area2 comes to about 15.
    for (int i = 0; i < other->mPoints.count; ++i)
    {
        VectorF a = other->mPoints.data[i];
        VectorF b = other->mPoints.data[(i + 1) % other->mPoints.count];
        double cross = double(a.mX) * b.mY - double(b.mX) * a.mY;
        area2 += cross;
        cx += (a.mX + b.mX) * cross;
        cy += (a.mY + b.mY) * cross;
    }
    EXPECT_GT(area2, 0.0);
    EXPECT_NEAR(cx / (3.0 * area2), 0.0, 1e-5);
    EXPECT_NEAR(cy / (3.0 * area2), 0.0, 1e-5);
    // The shape's mCenter is in unscaled units, so it is scaled before being added back. The first
    // traced point (2, 1) then becomes (4, 0.5).
    VectorF first = other->mPoints.data[0] + other->mCenter * scaled.mScale;
    EXPECT_NEAR(first.mX, 4.0f, 1e-5);
    EXPECT_NEAR(first.mY, 0.5f, 1e-5);

    // Equal parameters ignore the groups that are switched off.
    ShapeParams noSimplify = params;
    ShapeParams noSimplifyOther = noSimplify;
    // With mSimplify at 0 the tolerance has no effect, so a different value must not make the
    // parameters unequal.
    noSimplifyOther.mTolerance = 7.0f;
    EXPECT_TRUE(noSimplify == noSimplifyOther);
    EXPECT_FALSE(simplified == noSimplify);

    EXPECT_EQ(p.GetShape(nullptr, p.mBounds, {-1, -1}), nullptr);
    ShapeParams tooHigh = params;
    tooHigh.mMinAlpha = 0;
    // Alpha 0 counts everything as inside: the outline is the whole bounds.
    PictureShape* all = p.GetShape(&tooHigh, p.mBounds, {-1, -1});
    ASSERT_NE(all, nullptr);
    // The start corner (0, 0) is left out here too, so the list begins one step to the right.
    EXPECT_EQ(all->mPoints.data[0], VectorF(1.0f, 0.0f));

    PictureFrame* frame = p.FindRectFrame(p.mBounds);
    // Shapes hang on the frame of their rect: the bare, simplified, scaled and alpha 0 ones. The
    // repeated request and the null parameters added nothing.
    EXPECT_EQ(frame->mShapes.count, 4);
    int memory = p.GetFrameCacheMemory();
    EXPECT_GE(memory, int(sizeof(PictureFrame)) + frame->mMask.capacity + 4 * 32 * 8);
}

}  // namespace
}  // namespace SLV
