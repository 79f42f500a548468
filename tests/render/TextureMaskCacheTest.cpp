#include "render/TextureMaskCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "PictureFixtures.h"
#include "foundation/Geometry.h"
#include "foundation/SLVLogger.h"
#include "render/Picture.h"

namespace SLV {
namespace {

using test::DecodeArt;
using test::MakePng;

// A w x h RGBA block, transparent but for the given opaque pixels.
std::vector<uint8_t> Block(int w, int h, const std::vector<VectorI>& opaque)
{
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 0);
    for (const VectorI& p : opaque)
        pixels[(size_t(p.mY) * size_t(w) + size_t(p.mX)) * 4 + 3] = 255;
    return pixels;
}

std::vector<int32_t> Table(const TriangleMask& mask)
{
    return std::vector<int32_t>(mask.mHalfToTriangle.data, mask.mHalfToTriangle.data + mask.mHalfToTriangle.count);
}

TEST(TriangleMaskTest, HalvesSplitAtTheDiagonalWithMargins)
{
    struct Case
    {
        const char* mName;
        std::vector<VectorI> mOpaque;
        VectorI mGrid;
        int32_t mTriangles, mDropped, mVertices;
        std::vector<int32_t> mTable;
    };
    const Case cases[] = {
        {"above the diagonal", {{80, 5}}, {1, 1}, 1, 1, 3, {-1, 0}},
        {"below the diagonal", {{5, 80}}, {1, 1}, 1, 1, 3, {0, -1}},
        {"on the diagonal", {{40, 40}}, {1, 1}, 2, 0, 4, {0, 1}},
        {"transparent", {}, {2, 2}, 0, 8, 0, {-1, -1, -1, -1, -1, -1, -1, -1}},
        // Two pixels left of the second column's cells still count for them.
        {"margin", {{43, 10}}, {2, 1}, 2, 2, 4, {-1, 0, 1, -1}},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> pixels = Block(90, 90, c.mOpaque);
        TriangleMask mask;
        ASSERT_TRUE(mask.BuildFromAlpha(pixels.data(), {90, 90}, {}, {90, 90}, c.mGrid)) << c.mName;
        EXPECT_FALSE(mask.mFull) << c.mName;
        EXPECT_EQ(mask.mTriangleCount, c.mTriangles) << c.mName;
        EXPECT_EQ(mask.mDroppedCount, c.mDropped) << c.mName;
        EXPECT_EQ(mask.mVertexCount, c.mVertices) << c.mName;
        EXPECT_EQ(Table(mask), c.mTable) << c.mName;
    }
}

TEST(TriangleMaskTest, FullMaskAndRefusedGrids)
{
    TriangleMask mask;
    ASSERT_TRUE(mask.BuildFull({3, 2}));
    EXPECT_TRUE(mask.mFull);
    EXPECT_EQ(mask.mTriangleCount, 12);
    EXPECT_EQ(mask.mVertexCount, 12);
    EXPECT_EQ(mask.mHalfToTriangle.data[11], 11);
    EXPECT_FALSE(mask.BuildFull({0, 2}));
    EXPECT_FALSE(mask.BuildFull({-1, 2}));
    EXPECT_FALSE(mask.BuildFull({MaxTriangleMaskCells, 2}));
    EXPECT_EQ(mask.mTriangleCount, 12);
}

class TextureMaskCacheTest : public ::testing::Test
{
protected:
    void SetUp() override { mLogger = std::make_unique<SLVLogger>(); }
    void TearDown() override { mLogger.reset(); }
    std::unique_ptr<SLVLogger> mLogger;
};

TEST_F(TextureMaskCacheTest, MasksAreBuiltOncePerGridAndKind)
{
    Picture picture;
    ASSERT_TRUE(DecodeArt(picture, {"#...", "....", "....", "...."}));
    const RectI area(0, 0, 4, 4);
    TextureMaskCache cache;
    TriangleMask* alpha = nullptr;
    ASSERT_TRUE(cache.GetAlphaMask({2, 2}, alpha, &picture, area));
    TriangleMask* again = nullptr;
    ASSERT_TRUE(cache.GetAlphaMask({2, 2}, again, &picture, area));
    EXPECT_EQ(again, alpha);
    TriangleMask* full = nullptr;
    ASSERT_TRUE(cache.GetFullMask({2, 2}, full));
    EXPECT_NE(full, alpha);
    EXPECT_TRUE(full->mFull);
    EXPECT_EQ(cache.count, 2);
    TriangleMask* fullAgain = nullptr;
    ASSERT_TRUE(cache.GetFullMask({2, 2}, fullAgain));
    EXPECT_EQ(fullAgain, full);
    EXPECT_EQ(cache.GetMemoryUse(), 2 * (8 + 4 * 8 + 72));
    EXPECT_FALSE(cache.GetFullMask({0, 1}, full));
    EXPECT_FALSE(cache.GetAlphaMask({2, 2}, alpha, nullptr, area));
    EXPECT_TRUE(cache.RemoveAt(0));
    EXPECT_FALSE(cache.RemoveAt(5));
}

TEST_F(TextureMaskCacheTest, TransparentAndThreeChannelPictures)
{
    // A fully transparent picture: nothing visible at any grid.
    Picture clear;
    const std::string png = MakePng(8, 8, 4, std::vector<uint8_t>(8 * 8 * 4, 0));
    ASSERT_TRUE(clear.Decode(reinterpret_cast<const uint8_t*>(png.data()), int(png.size()), u"clear.png"));
    TextureMaskCache cache;
    TriangleMask* mask = nullptr;
    ASSERT_TRUE(cache.GetAlphaMask({3, 2}, mask, &clear, RectI(0, 0, 8, 8)));
    EXPECT_EQ(mask->mTriangleCount, 0);
    EXPECT_EQ(mask->mVertexCount, 0);

    // Three channels have no alpha: every grid gets the full mask.
    Picture opaque;
    const std::string rgb = MakePng(4, 4, 3, std::vector<uint8_t>(4 * 4 * 3, 200));
    ASSERT_TRUE(opaque.Decode(reinterpret_cast<const uint8_t*>(rgb.data()), int(rgb.size()), u"rgb.png"));
    for (VectorI grid : {VectorI(1, 1), VectorI(5, 3)})
    {
        TextureMaskCache own;
        ASSERT_TRUE(own.GetAlphaMask(grid, mask, &opaque, RectI(0, 0, 4, 4)));
        EXPECT_TRUE(mask->mFull);
        EXPECT_EQ(mask->mTriangleCount, 2 * grid.mX * grid.mY);
    }
}

// The core of a picture lies inside its fully opaque pixels by the margin
// (no pixel centre in it is nearer than that to a pixel that is not), and it
// covers most of a convex opaque part, a fair share of a bent one and some
// of a ring; a picture too thin for the margin and a transparent one have
// none; a picture without alpha is opaque everywhere.
TEST(OpaqueCoreTest, LiesTheMarginInsideTheOpaquePixelsAndFillsMostOfThem)
{
    constexpr int Size = 64;
    struct Case
    {
        const char* mName;
        std::function<bool(float x, float y)> mOpaque;   // pixel centre, 0..Size
        bool mAlpha;
        float mLeastShare;   // of the opaque pixels, at the close margin; 0: no core
    };
    const auto disc = [](float x, float y) { return std::hypot(x - 30.0f, y - 34.0f) < 26.0f; };
    const Case cases[] = {
        {"disc", disc, true, 0.8f},
        {"off-centre box", [](float x, float y) { return x > 20 && x < 60 && y > 4 && y < 30; }, true, 0.7f},
        // The hull of an L reaches over its notch: the core must shrink to fit.
        {"L",
         [](float x, float y) { return (x > 4 && x < 24 && y > 4 && y < 60) || (x > 4 && x < 60 && y > 40 && y < 60); },
         true, 0.3f},
        {"ring", [=](float x, float y) { return disc(x, y) && std::hypot(x - 30.0f, y - 34.0f) > 10.0f; }, true, 0.03f},
        {"thin bar", [](float, float y) { return y > 30 && y < 32; }, true, 0.0f},
        {"transparent", [](float, float) { return false; }, true, 0.0f},
        {"no alpha", [](float, float) { return true; }, false, 0.8f},
    };
    for (const Case& c : cases)
        for (const int32_t margin : {OpaqueCoreCloseMargin, OpaqueCoreMipMargin})
        {
            SCOPED_TRACE(std::string(c.mName) + " margin " + std::to_string(margin));
            std::vector<uint8_t> pixels(size_t(Size) * Size * 4, 0);
            int32_t opaque = 0;
            for (int y = 0; y < Size; ++y)
                for (int x = 0; x < Size; ++x)
                    if (c.mOpaque(float(x) + 0.5f, float(y) + 0.5f))
                    {
                        pixels[(size_t(y) * Size + size_t(x)) * 4 + 3] = 255;
                        ++opaque;
                    }
            OpaqueCore core;
            ASSERT_TRUE(core.Build(c.mAlpha ? pixels.data() : nullptr, {Size, Size}, {}, {Size, Size}, margin));
            EXPECT_TRUE(core.mBuilt);
            if (c.mLeastShare == 0.0f)
            {
                EXPECT_EQ(core.mPoints.count, 0);
                continue;
            }
            ASSERT_GE(core.mPoints.count, 3);
            std::vector<VectorF> points;
            for (int32_t i = 0; i < core.mPoints.count; ++i)
                points.push_back(core.mPoints.data[i] * float(Size));
            const auto isOpaque = [&](int x, int y) {
                return x >= 0 && y >= 0 && x < Size && y < Size &&
                       (!c.mAlpha || pixels[(size_t(y) * Size + x) * 4 + 3] == 255);
            };
            int32_t inside = 0, tooNear = 0;
            // Every quarter pixel, so points between the centres count too.
            for (float y = 0.125f; y < float(Size); y += 0.25f)
            {
                float x0 = 0.0f, x1 = 0.0f;
                if (!ConvexPolygonSpanAtY(points.data(), int(points.size()), y, x0, x1))
                    continue;
                for (float x = 0.125f; x < float(Size); x += 0.25f)
                {
                    if (x < x0 || x > x1)
                        continue;
                    ++inside;
                    // The pixels a filtered read at (x, y) takes, grown by the margin less one.
                    const int px0 = int(std::floor(x - 0.5f)) - (margin - 1);
                    const int py0 = int(std::floor(y - 0.5f)) - (margin - 1);
                    bool deep = true;
                    for (int py = py0; py <= py0 + 2 * margin - 1 && deep; ++py)
                        for (int px = px0; px <= px0 + 2 * margin - 1 && deep; ++px)
                            deep = isOpaque(px, py);
                    tooNear += deep ? 0 : 1;
                }
            }
            EXPECT_EQ(tooNear, 0);
            if (margin == OpaqueCoreCloseMargin)
            {
                EXPECT_GT(float(inside) / 16.0f, c.mLeastShare * float(opaque));
            }
        }
}

}  // namespace
}  // namespace SLV
