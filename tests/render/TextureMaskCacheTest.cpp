#include "render/TextureMaskCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PictureFixtures.h"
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

}  // namespace
}  // namespace SLV
