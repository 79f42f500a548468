/*
 * Checks how a texture turns its name into options, the options and a picture into a source
 * rectangle, and that rectangle into GPU size and UVs. The picture-backed tests keep that order:
 * SetName, then the picture, then UpdateFrameGeometry, then lookups. Others fill pixel arrays on
 * the texture itself and read them back through the upload calls. Name options count y from the
 * top of the picture while stored rows count from the bottom, so many expected y values are
 * flipped.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "PictureFixtures.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "render/Picture.h"
#include "render/Texture.h"

namespace SLV {
namespace {

using test::DecodeArt;

class TextureTest : public ::testing::Test
{
protected:
    void SetUp() override { mLogger = std::make_unique<SLVLogger>(); }
    // Runs after the test body's locals are destroyed, so textures and pictures go away while the
    // logger still exists.
    void TearDown() override { mLogger.reset(); }

    // An opaque picture of the given size whose pixel (x, y) stored holds red x, green y.
    static void MakeOpaque(Picture& p, VectorI size)
    {
        std::vector<uint8_t> block(size_t(size.mX) * size.mY * 4);
        for (int y = 0; y < size.mY; ++y)
            for (int x = 0; x < size.mX; ++x)
            {
                uint8_t* q = &block[(size_t(y) * size.mX + x) * 4];
                // The byte casts keep coordinates exact only up to 255; the 64 and 128 pixel
                // pictures used here stay below that.
                q[0] = uint8_t(x);
                q[1] = uint8_t(y);
                q[2] = 0;
                q[3] = 255;
            }
        // A failed ASSERT returns from this helper only, which must therefore be void; the calling
        // test goes on.
        ASSERT_TRUE(p.SetPixels(block.data(), size, {}));
    }

    // A texture of name shown from picture, geometry computed.
    static void Show(Texture& t, const std::u16string& name, Picture& picture)
    {
        // The name comes first because its options decide which source rectangle
        // UpdateFrameGeometry computes. Callers declare the picture before the texture, so it
        // outlives it.
        t.SetName(name);
        t.mPicture = &picture;
        ASSERT_TRUE(t.UpdateFrameGeometry());
    }

    std::unique_ptr<SLVLogger> mLogger;
};

// Different names may share a hash: "abcd" and "zbcd" differ only in the first half and both give
// 2384. A matching hash alone therefore does not prove equal names.
TEST_F(TextureTest, NameHashesUseTheSecondHalfOfTheLowBytes)
{
    const struct
    {
        std::u16string name;
        int hash;
    } cases[] = {
        {u"", 0},
        {u"ab", 196},
        {u"abcd", 2384},
        {u"zbcd", 2384},
        {u"Rock.png", 19568},
        {u"Crate.png", 29232},
        {u"Crate.png|7", 50226},
        {u"\u00e9t\u00e9", 210},
    };
    for (const auto& c : cases)
    {
        Texture t;
        t.SetName(c.name);
        EXPECT_EQ(t.mHash, c.hash) << WStringToString(c.name);
    }
}

// The full name keeps everything, mName loses the "|" part, and mFileName loses the ":" or ">"
// option as well. "A\Sheet.png:1,2,3|4" gives "A\Sheet.png:1,2,3", then "A\Sheet.png", with folder
// "A".
TEST_F(TextureTest, NameOptionsAreParsed)
{
    const struct
    {
        std::u16string full;
        std::u16string name;
        std::u16string file;
        std::u16string folder;
        // Numbers are split at commas and missing ones are 0. That is why "7>2,3" yields 7 and 3:
        // the first field stops reading at the ">".
        int sub[4];
        // (-1, -1) means no anchor was given; a bare ">" still counts as one and yields (0, 0).
        VectorI anchor;
        bool paintable;
    } cases[] = {
        {u"Crate.png", u"Crate.png", u"Crate.png", u"", {0, 0, 0, 0}, {-1, -1}, false},
        {u"Folder\\Sub\\Crate.png", u"Folder\\Sub\\Crate.png", u"Folder\\Sub\\Crate.png", u"Folder\\Sub", {0, 0, 0, 0},
         {-1, -1}, false},
        {u"..\\Blueprints\\Ship.png", u"..\\Blueprints\\Ship.png", u"..\\Blueprints\\Ship.png", u"..\\Blueprints",
         {0, 0, 0, 0}, {-1, -1}, false},
        {u"Sheet.png:0,0,32,16", u"Sheet.png:0,0,32,16", u"Sheet.png", u"", {0, 0, 32, 16}, {-1, -1}, false},
        {u"Sheet.png>10,5", u"Sheet.png>10,5", u"Sheet.png", u"", {0, 0, 0, 0}, {10, 5}, false},
        {u"Crate.png|7", u"Crate.png", u"Crate.png", u"", {0, 0, 0, 0}, {-1, -1}, true},
        {u"A\\Sheet.png:1,2,3|4", u"A\\Sheet.png:1,2,3", u"A\\Sheet.png", u"A", {1, 2, 3, 0}, {-1, -1}, true},
        // Only one option is read: a ">" after a ":" belongs to the numbers.
        {u"a.png:7>2,3", u"a.png:7>2,3", u"a.png", u"", {7, 3, 0, 0}, {-1, -1}, false},
        // Numbers read like atoi; huge ones saturate instead of overflowing.
        {u"a.png: 12abc,-3,+4,x", u"a.png: 12abc,-3,+4,x", u"a.png", u"", {12, -3, 4, 0}, {-1, -1}, false},
        {u"a.png:99999999999,1,1,1", u"a.png:99999999999,1,1,1", u"a.png", u"", {INT_MAX, 1, 1, 1}, {-1, -1}, false},
        {u"a.png>", u"a.png>", u"a.png", u"", {0, 0, 0, 0}, {0, 0}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(WStringToString(c.full));
        Texture t;
        t.SetName(c.full);
        EXPECT_EQ(t.mFullName, c.full);
        EXPECT_TRUE(t.mName == c.name);
        EXPECT_TRUE(t.mFileName == c.file);
        EXPECT_TRUE(t.mFolder == c.folder);
        EXPECT_EQ(t.mSubX, c.sub[0]);
        EXPECT_EQ(t.mSubY, c.sub[1]);
        EXPECT_EQ(t.mSubW, c.sub[2]);
        EXPECT_EQ(t.mSubH, c.sub[3]);
        EXPECT_EQ(t.mAnchor, c.anchor);
        EXPECT_EQ(t.mPaintable != 0, c.paintable);
    }
    Texture scene;
    // The folder comparison is case-sensitive, and a second SetName replaces the result of the
    // first.
    scene.SetName(u"..\\Scenes\\Level.png");
    EXPECT_TRUE(scene.IsSceneTexture());
    scene.SetName(u"..\\scenes\\Level.png");
    EXPECT_FALSE(scene.IsSceneTexture());
}

TEST_F(TextureTest, SourceRectanglesAndGpuSizes)
{
    Picture sheet;
    MakeOpaque(sheet, {64, 64});
    Picture big;
    MakeOpaque(big, {128, 128});
    const struct
    {
        std::u16string name;
        Picture* picture;
        // Left, bottom, right, top in stored rows. For "0,0,32,16" in a 64 high picture, y runs
        // from 64 - 0 - 16 = 48 to 64. Parts outside are clipped: "-8,-8,16,16" spans 56 to 72 and
        // ends at 64.
        RectI source;
        VectorI gpu;
        // The share of the GPU texture that the source fills: 100 x 60 pixels in 128 x 64 give
        // 100/128 = 0.78125 and 60/64 = 0.9375.
        VectorF extent;
    } cases[] = {
        {u"Sheet.png", &sheet, {0, 0, 64, 64}, {64, 64}, {1.0f, 1.0f}},
        {u"Sheet.png:0,0,32,16", &sheet, {0, 48, 32, 64}, {32, 16}, {1.0f, 1.0f}},
        {u"Sheet.png:48,0,32,16", &sheet, {48, 48, 64, 64}, {16, 16}, {1.0f, 1.0f}},
        {u"Sheet.png:-8,-8,16,16", &sheet, {0, 56, 8, 64}, {8, 8}, {1.0f, 1.0f}},
        // Beside the picture: empty, never inverted.
        {u"Sheet.png:100,0,10,10", &sheet, {64, 54, 64, 64}, {1, 16}, {0.0f, 0.625f}},
        // Without a positive width and height the option is ignored.
        {u"Sheet.png:4,4,0,9", &sheet, {0, 0, 64, 64}, {64, 64}, {1.0f, 1.0f}},
        {u"Big.png:0,0,100,60", &big, {0, 68, 100, 128}, {128, 64}, {0.78125f, 0.9375f}},
        {u"Big.png:5,5,1,1", &big, {5, 122, 6, 123}, {1, 1}, {1.0f, 1.0f}},
        {u"Big.png:0,0,5000,5000", &big, {0, 0, 128, 128}, {128, 128}, {1.0f, 1.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(WStringToString(c.name));
        Texture t;
        Show(t, c.name, *c.picture);
        EXPECT_EQ(t.mSourceRect, c.source);
        EXPECT_EQ(t.mSourceSize, c.source.GetSize());
        EXPECT_EQ(t.mGPUSize, c.gpu);
        EXPECT_EQ(t.mUVExtent, c.extent);
        EXPECT_EQ(t.mUVCorners[2], c.extent);
        EXPECT_EQ(t.mUVCenter, c.extent * 0.5f);
    }

    // Anything up to 1 gives 1, and 4096 is the largest size accepted; 4097 gives 0 instead of
    // 8192.
    const int powers[][2] = {{-5, 1}, {0, 1}, {1, 1}, {3, 4}, {100, 128}, {2048, 2048}, {4096, 4096}, {4097, 0}};
    for (const auto& p : powers)
        EXPECT_EQ(NextPowerOfTwo(p[0]), p[1]) << p[0];
}

TEST_F(TextureTest, RegionOptionShowsTheOpaqueRegionOrTheBounds)
{
    Picture p;
    ASSERT_TRUE(DecodeArt(p, {"..........", ".##.......", ".##....###", "......####", ".........."}));
    Texture region;
    // The anchor is column 7, row 2 from the top. Its connected region covers columns 6 to 9 in
    // text rows 2 and 3, which are stored rows 2 and 1 of 5, hence (6, 1, 10, 3).
    Show(region, u"Sheet.png>7,2", p);
    EXPECT_EQ(region.mSourceRect, RectI(6, 1, 10, 3));
    EXPECT_EQ(region.mGPUSize, VectorI(4, 2));

    Texture onGap;
    // Column 4 of row 2 is transparent, so there is no region to pick and the picture's bounds are
    // used.
    Show(onGap, u"Sheet.png>4,2", p);
    EXPECT_EQ(onGap.mSourceRect, p.mBounds);

    // Without options a trimmed picture shows its kept block.
    Texture whole;
    Show(whole, u"Sheet.png", p);
    EXPECT_EQ(whole.mSourceRect, p.mBounds);
    EXPECT_EQ(whole.mSourceSize, p.mStoredSize);
}

TEST_F(TextureTest, UVMappingFollowsThePictureFromTheTop)
{
    Picture p;
    MakeOpaque(p, {64, 64});
    Texture t;
    Show(t, u"Sheet.png", p);
    // PixelToUV divides by the size plus one and flips y: the top row gives (64 - 0) / 65.
    VectorF c = t.PixelToUV(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(c.mX, 0.0f);
    EXPECT_FLOAT_EQ(c.mY, 64.0f / 65.0f);
    VectorF f = t.PixelToFrameUV(32.0f, 32.0f);
    EXPECT_FLOAT_EQ(f.mX, 32.0f / 65.0f);
    EXPECT_FLOAT_EQ(f.mY, 32.0f / 65.0f);
    // The way back is not an exact inverse: it multiplies by the plain size, 0.5 * 64 and 0.25 *
    // 64, and does not flip y.
    EXPECT_EQ(t.UVToPixel({0.5f, 0.25f}), VectorF(32.0f, 16.0f));

    // Cell (0, 0) is the top-left one: its v runs downwards.
    RectF cell = t.GetFrameUV(0, 0, 2, 2);
    EXPECT_FLOAT_EQ(cell.mP1.mY, 64.0f / 65.0f);
    EXPECT_FLOAT_EQ(cell.mP2.mX, 32.0f / 65.0f);
    EXPECT_FLOAT_EQ(cell.mP2.mY, 32.0f / 65.0f);
    // A grid with zero columns has no cells, so the full 0 to 1 range comes back.
    RectF all = t.GetFrameUV(1, 1, 0, 3);
    EXPECT_EQ(all.mP1, VectorF(0.0f, 0.0f));
    EXPECT_EQ(all.mP2, VectorF(1.0f, 1.0f));

    EXPECT_EQ(t.GetColorAt({0.0f, 0.0f}), ColorRGBA(0, 0, 0, 255));
    EXPECT_EQ(t.GetColorAt({0.5f, 0.25f}), ColorRGBA(32, 16, 0, 255));
    // Coordinates outside 0 to 1 clamp to the edge pixels, here x 63 and y 0.
    EXPECT_EQ(t.GetColorAt({3.0f, -2.0f}), ColorRGBA(63, 0, 0, 255));

    // A sub-rectangle maps its own corner to the UV origin.
    Texture sub;
    Show(sub, u"Sheet.png:16,16,16,16", p);
    // The sub-rectangle starts at stored row 64 - 16 - 16 = 32, which shows up as green 32.
    EXPECT_EQ(sub.GetColorAt({0.0f, 0.0f}), ColorRGBA(16, 32, 0, 255));
    EXPECT_EQ(sub.UVToPixel({0.0f, 0.0f}), VectorF(16.0f, 32.0f));
}

TEST_F(TextureTest, DynamicTexturesOwnTheirPixels)
{
    Texture rgba;
    ASSERT_TRUE(rgba.Create({3, 2}, false, 0));
    EXPECT_TRUE(rgba.mDynamic);
    EXPECT_TRUE(rgba.mGPUStale);
    EXPECT_EQ(rgba.mGPUState, 1);
    EXPECT_EQ(rgba.mGPUSize, VectorI(3, 2));
    EXPECT_EQ(rgba.mUVExtent, VectorF(1.0f, 1.0f));
    EXPECT_EQ(rgba.mInvUVSize, VectorF(1.0f, 1.0f));
    EXPECT_EQ(rgba.GetBytesPerPixel(), 4);
    EXPECT_EQ(rgba.GetMemoryBytes(), 24);
    ASSERT_EQ(rgba.mRGBAPixels.count, 6);
    const uint8_t pixel[4] = {10, 200, 30, 255};
    // Index 5 is the last pixel of 3 x 2, the one UV (1, 1) reads. Its bytes start at 5 * 4 = 20
    // in the upload below.
    std::memcpy(&rgba.mRGBAPixels.data[5], pixel, 4);
    EXPECT_FLOAT_EQ(rgba.GetValueAt({1.0f, 1.0f}), 200.0f / 255.0f);
    EXPECT_EQ(rgba.GetValueAt({0.0f, 0.0f}), 0.0f);
    EXPECT_EQ(rgba.GetValueAt({1.5f, 0.0f}), 0.0f);
    std::vector<uint8_t> upload(24, 0xEE);
    ASSERT_TRUE(rgba.GetPixels(upload.data(), RectI(0, 0, 3, 2)));
    // Fetching the pixels clears the stale flag that Create set.
    EXPECT_FALSE(rgba.mGPUStale);
    EXPECT_EQ(upload[20], 10);
    EXPECT_EQ(upload[0], 0);

    Texture mono;
    ASSERT_TRUE(mono.Create({2, 2}, true, 1));
    EXPECT_EQ(mono.GetBytesPerPixel(), 1);
    EXPECT_EQ(mono.mDepthStencil, 1);
    mono.mBytePixels.data[3] = 51;
    // One-channel values are the byte over 255: 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(mono.GetValueAt({1.0f, 1.0f}), 0.2f);
    ASSERT_TRUE(mono.GetPixels(upload.data(), RectI(0, 0, 2, 2)));
    // GetPixels packs these two-byte rows tightly, so the last pixel lands at 3; CopyPaintedPixels
    // pads its rows instead.
    EXPECT_EQ(upload[3], 51);

    // A file texture gives no values; one without pixels cannot upload.
    Texture file;
    file.SetName(u"x.png");
    EXPECT_EQ(file.GetValueAt({0.5f, 0.5f}), 0.0f);
    EXPECT_FALSE(file.GetPixels(upload.data(), RectI(0, 0, 1, 1)));
}

TEST_F(TextureTest, PaintedPixelsUploadWithFourByteRows)
{
    Texture t;
    t.SetName(u"x.png|1");
    t.mSourceSize = {3, 2};
    // The GPU width exceeds the three source columns, so a full copy has one column without source
    // pixels, which must come out as 0.
    t.mGPUSize = {4, 2};
    t.mRGBAPixels.SetSize(6, 6);
    for (int i = 0; i < 6; ++i)
        t.mRGBAPixels.data[i] = i + 1;
    std::vector<int> out(8, -1);
    ASSERT_TRUE(t.CopyPaintedPixels(reinterpret_cast<uint8_t*>(out.data()), RectI(0, 0, 4, 2)));
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 0, 4, 5, 6, 0}));

    std::fill(out.begin(), out.end(), -1);
    // A partial copy starts at the front of the buffer. Column 1 of row 1 is index 1 * 3 + 1 = 4,
    // holding 5, and nothing is written past the two requested pixels.
    ASSERT_TRUE(t.CopyPaintedPixels(reinterpret_cast<uint8_t*>(out.data()), RectI(1, 1, 3, 2)));
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 6);
    EXPECT_EQ(out[2], -1);
    // Only the rectangle of the full GPU size may reach past the source. This one ends at column 4
    // of 3 and is refused, as is a negative left edge.
    EXPECT_FALSE(t.CopyPaintedPixels(reinterpret_cast<uint8_t*>(out.data()), RectI(2, 0, 4, 2)));
    EXPECT_FALSE(t.CopyPaintedPixels(reinterpret_cast<uint8_t*>(out.data()), RectI(-1, 0, 1, 1)));

    // One-byte pixels: rows padded to four bytes, padding untouched.
    Texture mono;
    mono.mOneChannel = 1;
    mono.mSourceSize = {3, 2};
    mono.mGPUSize = {4, 2};
    mono.mBytePixels.SetSize(6, 6);
    for (int i = 0; i < 6; ++i)
        mono.mBytePixels.data[i] = uint8_t(i + 1);
    // Three bytes a row round up to four, so the target needs 8 bytes, not 6. The 0xEE fill shows
    // that the padding is skipped.
    std::vector<uint8_t> bytes(8, 0xEE);
    ASSERT_TRUE(mono.CopyPaintedPixels(bytes.data(), RectI(0, 0, 3, 2)));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 0xEE, 4, 5, 6, 0xEE}));
}

TEST_F(TextureTest, NegativeReferenceCountIsReported)
{
    Texture t;
    // A new texture holds no references, so one release takes the count to -1; that is logged, and
    // the count is not reset to 0.
    t.DecRef();
    EXPECT_EQ(t.mRefCount, -1);
    EXPECT_EQ(SLVLogger::GetLastError(), "Texture reference counter less than zero.");
}

}  // namespace
}  // namespace SLV
