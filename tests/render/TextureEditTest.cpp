#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PictureFixtures.h"
#include "foundation/SLVLogger.h"
#include "render/Picture.h"
#include "render/PixelColor.h"
#include "render/Texture.h"

namespace SLV {
namespace {

using Rgba = std::vector<uint8_t>;

// A picture made from a block given bottom-up, four bytes per pixel.
void MakePicture(Picture& picture, VectorI size, const Rgba& bottomUp)
{
    ASSERT_TRUE(picture.SetPixels(bottomUp.data(), size, {}));
}

Rgba PixelAt(const Texture& t, int x, int y)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(t.mRGBAPixels.data + y * t.mSourceSize.mX + x);
    return {p[0], p[1], p[2], p[3]};
}

void Fill(Texture& t, const Rgba& colour)
{
    for (int i = 0; i < t.mRGBAPixels.count; ++i)
        std::memcpy(&t.mRGBAPixels.data[i], colour.data(), 4);
}

class TextureEditTest : public ::testing::Test
{
protected:
    void SetUp() override { mLogger = std::make_unique<SLVLogger>(); }
    void TearDown() override { mLogger.reset(); }

    // A paintable copy of a picture of one colour, loaded; nothing marked changed yet.
    void MakePaintable(Texture& t, Picture& picture, VectorI size, const Rgba& colour)
    {
        Rgba block;
        for (int i = 0; i < size.mX * size.mY; ++i)
            block.insert(block.end(), colour.begin(), colour.end());
        MakePicture(picture, size, block);
        t.SetName(u"Crate.png|1");
        t.mPicture = &picture;
        ASSERT_TRUE(t.Load());
        ASSERT_TRUE(t.mPaintable);
        t.mPixelsChanged = 0;
        t.mDirtyRect.SetZero();
    }

    // A dynamic 8 x 8 texture filled with colour.
    static void MakeCanvas(Texture& t, const Rgba& colour)
    {
        ASSERT_TRUE(t.Create({8, 8}, false, 0));
        Fill(t, colour);
    }

    std::unique_ptr<SLVLogger> mLogger;
};

// ---- pixel colour helpers ----

TEST_F(TextureEditTest, PixelHueFollowsTheSixSectors)
{
    const struct
    {
        Rgba pixel;
        float hue;
    } cases[] = {
        {{255, 0, 0, 255}, 0.0f},   {{255, 255, 0, 255}, 60.0f},  {{0, 255, 0, 255}, 120.0f},
        {{0, 0, 255, 255}, 240.0f}, {{255, 0, 255, 255}, 300.0f}, {{255, 0, 128, 255}, 329.88235f},
        {{90, 90, 90, 255}, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GetPixelHue(c.pixel.data()), c.hue, 1e-3f) << int(c.pixel[0]) << "," << int(c.pixel[1]);
}

TEST_F(TextureEditTest, SetPixelHueKeepsLargestAndSmallestChannel)
{
    const struct
    {
        float h;
        Rgba expected;
    } cases[] = {
        {0.0f, {200, 0, 0, 7}},        {0.25f, {100, 200, 0, 7}},     {0.5f, {0, 200, 200, 7}},
        {0.75f, {100, 0, 200, 7}},     {0.95f, {200, 0, 60, 7}},     {1.0f, {200, 0, 0, 7}},
        // A negative hue counts as 0 instead of leaving the byte range.
        {-0.5f, {200, 0, 0, 7}},
    };
    for (const auto& c : cases)
    {
        Rgba pixel{200, 100, 0, 7};
        SetPixelHue(pixel.data(), c.h);
        EXPECT_EQ(pixel, c.expected) << c.h;
    }
    Rgba grey{80, 80, 80, 9};
    SetPixelHue(grey.data(), 0.3f);
    EXPECT_EQ(grey, (Rgba{80, 80, 80, 9}));
}

// ---- pixel edits ----

TEST_F(TextureEditTest, EditsGiveTheirPixelsAndRecordTheirArguments)
{
    const Rgba orange{200, 100, 0, 200};
    const struct
    {
        const char* name;
        Rgba start;
        std::function<void(Texture&)> edit;
        Rgba expected;
        int type;
        bool marksChanged;
    } cases[] = {
        {"brightness 2", orange, [](Texture& t) { t.ScaleBrightness(2.0f); }, {255, 200, 0, 200}, 7, true},
        {"brightness huge", orange, [](Texture& t) { t.ScaleBrightness(1e30f); }, {255, 255, 0, 200}, 7, true},
        {"brightness 0.5", orange, [](Texture& t) { t.ScaleBrightness(0.5f); }, {100, 50, 0, 200}, 7, true},
        {"alpha 255 keeps full alpha", {1, 2, 3, 255}, [](Texture& t) { t.ScaleAlpha(255); }, {1, 2, 3, 255}, 4, true},
        {"alpha 128", orange, [](Texture& t) { t.ScaleAlpha(128); }, {200, 100, 0, 100}, 4, true},
        {"alpha 0", orange, [](Texture& t) { t.ScaleAlpha(0); }, {200, 100, 0, 0}, 4, true},
        {"saturation 0", orange, [](Texture& t) { t.ScaleSaturation(0); }, {100, 100, 100, 200}, 3, true},
        {"saturation 128", orange, [](Texture& t) { t.ScaleSaturation(128); }, {150, 100, 50, 200}, 3, true},
        {"set hue", orange, [](Texture& t) { t.SetHue(0.5f); }, {0, 200, 200, 200}, 2, true},
        {"rotate hue", {255, 0, 0, 255}, [](Texture& t) { t.RotateHue(1.25f); }, {127, 255, 0, 255}, 1, true},
        {"rotate hue back", {255, 0, 0, 255}, [](Texture& t) { t.RotateHue(-0.25f); }, {128, 0, 255, 255}, 1, true},
        {"colorize white", {30, 60, 90, 40}, [](Texture& t) { t.Colorize({255, 255, 255}); }, {60, 60, 60, 40}, 5,
         false},
        {"colorize tint", {30, 60, 90, 40}, [](Texture& t) { t.Colorize({255, 128, 0}); }, {60, 30, 0, 40}, 5, false},
        // The shift rounds toward minus infinity: 201 - 100.5 gives 100.
        {"blend to black", {201, 100, 0, 9}, [](Texture& t) { t.BlendToColor({0, 0, 0, 128}); }, {100, 50, 0, 9}, 6,
         false},
        {"blend to white", {0, 100, 255, 9}, [](Texture& t) { t.BlendToColor({255, 255, 255, 255}); },
         {254, 254, 255, 9}, 6, false},
    };
    for (const auto& c : cases)
    {
        Picture picture;
        Texture t;
        MakePaintable(t, picture, {2, 1}, c.start);
        c.edit(t);
        EXPECT_EQ(PixelAt(t, 0, 0), c.expected) << c.name;
        EXPECT_EQ(PixelAt(t, 1, 0), c.expected) << c.name;
        ASSERT_EQ(t.mEditOps.count, 1) << c.name;
        EXPECT_EQ(t.mEditOps.data[0].mType, c.type) << c.name;
        EXPECT_EQ(t.mPixelsChanged, c.marksChanged ? 1 : 0) << c.name;
        EXPECT_EQ(t.mDirtyRect, c.marksChanged ? RectI(0, 0, 2, 1) : RectI()) << c.name;
    }
}

TEST_F(TextureEditTest, RecordedArgumentsAreTheOnesThatReplay)
{
    Picture picture;
    Texture t;
    MakePaintable(t, picture, {1, 1}, {255, 0, 0, 255});
    t.RotateHue(1.25f);
    t.RotateHue(-0.25f);
    t.ScaleSaturation(77);
    t.Colorize({1, 2, 3});
    t.BlendToColor({4, 5, 6, 7});
    ASSERT_EQ(t.mEditOps.count, 5);
    EXPECT_FLOAT_EQ(t.mEditOps.data[0].mFloatValue, 0.25f);
    EXPECT_FLOAT_EQ(t.mEditOps.data[1].mFloatValue, 0.75f);
    EXPECT_EQ(t.mEditOps.data[2].mByteValue, 77);
    EXPECT_EQ(t.mEditOps.data[3].mRGB, ColorRGB(1, 2, 3));
    EXPECT_EQ(t.mEditOps.data[4].mRGBA, ColorRGBA(4, 5, 6, 7));
}

TEST_F(TextureEditTest, EditsThatChangeNothingAreNeitherAppliedNorRecorded)
{
    const std::function<void(Texture&)> noOps[] = {
        [](Texture& t) { t.RotateHue(0.0f); },         [](Texture& t) { t.RotateHue(2.0f); },
        [](Texture& t) { t.RotateHue(NAN); },          [](Texture& t) { t.ScaleSaturation(255); },
        [](Texture& t) { t.ScaleBrightness(1.0f); },   [](Texture& t) { t.ScaleBrightness(-1.0f); },
        [](Texture& t) { t.ScaleBrightness(NAN); },
    };
    for (size_t k = 0; k < std::size(noOps); ++k)
    {
        Picture picture;
        Texture t;
        MakePaintable(t, picture, {1, 1}, {200, 100, 0, 255});
        noOps[k](t);
        EXPECT_EQ(PixelAt(t, 0, 0), (Rgba{200, 100, 0, 255})) << k;
        EXPECT_EQ(t.mEditOps.count, 0) << k;
        EXPECT_EQ(t.mPixelsChanged, 0) << k;
    }

    // Textures without a private copy: only colorize and blend work on any RGBA array.
    Texture dynamic;
    MakeCanvas(dynamic, {200, 100, 0, 255});
    dynamic.ScaleBrightness(2.0f);
    dynamic.RotateHue(0.5f);
    dynamic.SetHue(0.5f);
    dynamic.ScaleSaturation(0);
    dynamic.ScaleAlpha(0);
    EXPECT_EQ(PixelAt(dynamic, 3, 3), (Rgba{200, 100, 0, 255}));
    EXPECT_EQ(dynamic.mEditOps.count, 0);
    dynamic.Colorize({255, 255, 255});
    EXPECT_EQ(PixelAt(dynamic, 3, 3), (Rgba{100, 100, 100, 255}));
    EXPECT_EQ(dynamic.mEditOps.count, 1);
}

TEST_F(TextureEditTest, ReplayAppliesTheRecordAgainAndKeepsIt)
{
    Picture picture;
    Texture t;
    MakePaintable(t, picture, {2, 2}, {200, 100, 0, 255});
    t.ScaleBrightness(0.5f);
    t.Colorize({255, 255, 255});
    ASSERT_EQ(PixelAt(t, 1, 1), (Rgba{50, 50, 50, 255}));

    ASSERT_TRUE(t.Load());
    EXPECT_EQ(PixelAt(t, 1, 1), (Rgba{200, 100, 0, 255}));
    ASSERT_EQ(t.mEditOps.count, 2);
    t.ReplayEditOps();
    EXPECT_EQ(PixelAt(t, 1, 1), (Rgba{50, 50, 50, 255}));
    ASSERT_EQ(t.mEditOps.count, 2);
    EXPECT_EQ(t.mEditOps.data[0].mType, TextureEditScaleBrightness);
    EXPECT_EQ(t.mEditOps.data[1].mType, TextureEditColorize);
}

TEST_F(TextureEditTest, OnlySixteenEditsAreRecorded)
{
    Picture picture;
    Texture t;
    MakePaintable(t, picture, {1, 1}, {200, 100, 0, 255});
    for (int i = 0; i < 15; ++i)
        t.ScaleAlpha(255);
    t.ScaleBrightness(0.5f);
    t.Colorize({255, 255, 255});
    EXPECT_EQ(PixelAt(t, 0, 0), (Rgba{50, 50, 50, 255}));
    EXPECT_EQ(t.mEditOps.count, MaxTextureEditOps);

    ASSERT_TRUE(t.Load());
    t.ReplayEditOps();
    // The seventeenth edit (colorize) is gone; a full list stays full, not longer.
    EXPECT_EQ(PixelAt(t, 0, 0), (Rgba{100, 50, 0, 255}));
    EXPECT_EQ(t.mEditOps.count, MaxTextureEditOps);
}

TEST_F(TextureEditTest, RestoreBringsBackThePictureAndForgetsTheEdits)
{
    Picture picture;
    Texture t;
    MakePaintable(t, picture, {3, 2}, {10, 20, 30, 255});
    t.Colorize({255, 0, 0});
    t.ScaleAlpha(0);
    t.RestorePixels();
    EXPECT_EQ(PixelAt(t, 2, 1), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(t.mEditOps.count, 0);
    EXPECT_EQ(t.mEditOps.capacity, 0);
    EXPECT_EQ(t.mPixelsChanged, 1);
    EXPECT_EQ(t.mDirtyRect, RectI(0, 0, 3, 2));

    // Not paintable: nothing.
    Texture dynamic;
    MakeCanvas(dynamic, {1, 1, 1, 1});
    dynamic.mPixelsChanged = 0;
    dynamic.RestorePixels();
    EXPECT_EQ(dynamic.mPixelsChanged, 0);
}

// ---- painting ----

// A 2 x 2 picture: red, green on the top row; blue, white below.
void MakeQuarters(Picture& picture)
{
    MakePicture(picture, {2, 2}, {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255});
}

struct PaintCase
{
    const char* name;
    VectorF sizeFactor;
    VectorF p;
    float angle;
    // Texels expected painted, in the picture's colours ('R', 'G', 'B', 'W'); '.' untouched.
    std::vector<std::string> rowsFromTop;
    RectI dirty;
};

TEST_F(TextureEditTest, PaintingMapsTexelsBackIntoThePicture)
{
    const float quarter = 1.5707964f;
    const PaintCase cases[] = {
        // The texel rows count up; the picture's rows are taken from its top down.
        {"plain", {1, 1}, {1, 1}, 0.0f,
         {"........", "........", "........", "...BW...", "...RG...", "........", "........", "........"},
         {3, 3, 6, 6}},
        // Back-mapped positions are truncated toward zero, so the column just
        // past the turned picture's top row (at -0.5) still takes that row.
        {"quarter turn", {1, 1}, {1, 1}, quarter,
         {"........", "........", "........", "...WGG..", "...BRR..", "........", "........", "........"},
         {3, 3, 6, 6}},
        {"scaled by two", {1, 1}, {2, 2}, 0.0f,
         {"........", "........", "..BBWW..", "..BBWW..", "..RRGG..", "..RRGG..", "........", "........"},
         {2, 2, 7, 7}},
    };
    for (const PaintCase& c : cases)
    {
        Picture picture;
        MakeQuarters(picture);
        Texture t;
        MakeCanvas(t, {9, 9, 9, 255});
        t.PaintPicture(&picture, {1.0f, 1.0f}, c.sizeFactor, {4.0f, 4.0f}, c.p, c.angle, {1.0f, 1.0f}, 255, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const char want = c.rowsFromTop[size_t(7 - y)][size_t(x)];
                const Rgba got = PixelAt(t, x, y);
                Rgba expected{9, 9, 9, 255};
                // Full coverage blends 255/256 of the picture's colour over the texel.
                if (want == 'R')
                    expected = {254, 0, 0, 255};
                else if (want == 'G')
                    expected = {0, 254, 0, 255};
                else if (want == 'B')
                    expected = {0, 0, 254, 255};
                else if (want == 'W')
                    expected = {254, 254, 254, 255};
                EXPECT_EQ(got, expected) << c.name << " texel " << x << "," << y;
            }
        EXPECT_EQ(t.mDirtyRect, c.dirty) << c.name;
        EXPECT_EQ(t.mPixelsChanged, 1) << c.name;
    }
}

TEST_F(TextureEditTest, PaintModesBlendMultiplyAndErase)
{
    const struct
    {
        const char* name;
        Rgba source;
        uint8_t opacity;
        uint8_t mode;
        Rgba texel;
        Rgba expected;
    } cases[] = {
        {"blend", {200, 100, 0, 255}, 255, 0, {100, 50, 200, 255}, {199, 99, 0, 255}},
        {"blend half opacity", {200, 100, 0, 255}, 128, 0, {100, 50, 200, 255}, {149, 74, 99, 255}},
        {"blend half strength", {200, 100, 0, 255}, 255, 3, {100, 50, 200, 255}, {149, 74, 100, 255}},
        {"multiply", {200, 100, 0, 255}, 255, 1, {100, 50, 200, 255}, {155, 38, 0, 255}},
        {"multiply saturates", {255, 255, 255, 255}, 255, 1, {200, 100, 0, 255}, {255, 198, 0, 255}},
        {"erase fully", {200, 100, 0, 255}, 255, 2, {100, 50, 200, 255}, {100, 50, 200, 0}},
        {"erase partly", {0, 0, 0, 100}, 255, 2, {100, 50, 200, 255}, {100, 50, 200, 155}},
        {"opacity 0", {200, 100, 0, 255}, 0, 0, {100, 50, 200, 255}, {100, 50, 200, 255}},
        {"transparent source", {200, 100, 0, 0}, 255, 2, {100, 50, 200, 255}, {100, 50, 200, 255}},
        {"unknown mode", {200, 100, 0, 255}, 255, 4, {100, 50, 200, 255}, {100, 50, 200, 255}},
    };
    for (const auto& c : cases)
    {
        Picture picture;
        MakePicture(picture, {1, 1}, c.source);
        Texture t;
        MakeCanvas(t, c.texel);
        t.PaintPicture(&picture, {0.5f, 0.5f}, {1, 1}, {2.5f, 2.5f}, {1, 1}, 0.0f, {1, 1}, c.opacity, c.mode);
        EXPECT_EQ(PixelAt(t, 2, 2), c.expected) << c.name;
        EXPECT_EQ(PixelAt(t, 5, 5), c.texel) << c.name;
    }
}

TEST_F(TextureEditTest, PaintingGrowsTheDirtyRectangleAndSkipsWhatItCannotPaint)
{
    Picture picture;
    MakeQuarters(picture);
    Texture t;
    MakeCanvas(t, {9, 9, 9, 255});
    t.PaintPicture(&picture, {1, 1}, {1, 1}, {2.0f, 2.0f}, {1, 1}, 0.0f, {1, 1}, 255, 0);
    EXPECT_EQ(t.mDirtyRect, RectI(1, 1, 4, 4));
    t.PaintPicture(&picture, {1, 1}, {1, 1}, {6.0f, 5.0f}, {1, 1}, 0.0f, {1, 1}, 255, 0);
    EXPECT_EQ(t.mDirtyRect, RectI(1, 1, 8, 7));
    // Cut at the edges: only the texels inside are touched.
    t.PaintPicture(&picture, {1, 1}, {1, 1}, {0.0f, 0.0f}, {1, 1}, 0.0f, {1, 1}, 255, 0);
    EXPECT_EQ(PixelAt(t, 0, 0), (Rgba{254, 254, 254, 255}));
    EXPECT_EQ(t.mDirtyRect, RectI(0, 0, 8, 7));

    // Outside the texture, degenerate or far-off transforms, no picture: nothing changes.
    const std::function<void(Texture&, Picture*)> misses[] = {
        [](Texture& x, Picture* p) { x.PaintPicture(p, {1, 1}, {1, 1}, {40, 4}, {1, 1}, 0, {1, 1}, 255, 0); },
        [](Texture& x, Picture* p) { x.PaintPicture(p, {1, 1}, {1, 1}, {4, -9}, {1, 1}, 0, {1, 1}, 255, 0); },
        [](Texture& x, Picture* p) { x.PaintPicture(p, {1, 1}, {1, 1}, {4, 4}, {1, 1}, 0, {0, 0}, 255, 0); },
        [](Texture& x, Picture* p) { x.PaintPicture(p, {1, 1}, {1, 1}, {1e30f, 1e30f}, {1, 1}, 0, {1, 1}, 255, 0); },
        [](Texture& x, Picture* p) { x.PaintPicture(p, {1, 1}, {1, 1}, {-1e30f, 4}, {1, 1}, 0, {1, 1}, 255, 0); },
        [](Texture& x, Picture* p) { x.PaintPicture(p, {1, 1}, {1, 1}, {4, 4}, {1, 1}, NAN, {1, 1}, 255, 0); },
        [](Texture& x, Picture* p) { x.PaintPicture(p, {1, 1}, {1, 1}, {4, 4}, {NAN, 1}, 0, {1, 1}, 255, 0); },
        [](Texture& x, Picture*) { x.PaintPicture(nullptr, {1, 1}, {1, 1}, {4, 4}, {1, 1}, 0, {1, 1}, 255, 0); },
    };
    for (size_t k = 0; k < std::size(misses); ++k)
    {
        Texture canvas;
        MakeCanvas(canvas, {9, 9, 9, 255});
        misses[k](canvas, &picture);
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(PixelAt(canvas, i % 8, i / 8), (Rgba{9, 9, 9, 255})) << k << " texel " << i;
        EXPECT_EQ(canvas.mDirtyRect, RectI()) << k;
    }
    Texture outside;
    MakeCanvas(outside, {9, 9, 9, 255});
    outside.mPixelsChanged = 0;
    outside.PaintPicture(&picture, {1, 1}, {1, 1}, {40, 40}, {1, 1}, 0, {1, 1}, 255, 0);
    EXPECT_EQ(outside.mPixelsChanged, 0);

    // A shared file texture keeps no pixels to paint; a one-channel texture is no RGBA block.
    Texture shared;
    shared.SetName(u"Crate.png");
    shared.mPicture = &picture;
    ASSERT_TRUE(shared.Load());
    shared.PaintPicture(&picture, {1, 1}, {1, 1}, {1, 1}, {1, 1}, 0, {1, 1}, 255, 0);
    EXPECT_EQ(shared.mPixelsChanged, 0);
    Texture grey;
    ASSERT_TRUE(grey.Create({8, 8}, true, 0));
    grey.PaintPicture(&picture, {1, 1}, {1, 1}, {4, 4}, {1, 1}, 0, {1, 1}, 255, 0);
    EXPECT_EQ(grey.mDirtyRect, RectI());
}

TEST_F(TextureEditTest, PaintingUsesTheTrimmedPictureAndPaintableCopies)
{
    // Transparent margins are trimmed away; the bounds keep the texels where they belong.
    Picture picture;
    ASSERT_TRUE(test::DecodeArt(picture, {"......", "......", "...R..", "......"}));
    ASSERT_NE(picture.mBounds.mP1.mX, 0);
    Picture canvasPicture;
    Texture t;
    MakePaintable(t, canvasPicture, {6, 4}, {0, 0, 0, 255});
    // Pivot at the red pixel's centre, in full-size coordinates (y up): (3.5, 1.5).
    t.PaintPicture(&picture, {3.5f, 1.5f}, {1, 1}, {1.5f, 2.5f}, {1, 1}, 0.0f, {1, 1}, 255, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(PixelAt(t, x, y), (x == 1 && y == 2 ? Rgba{254, 0, 0, 255} : Rgba{0, 0, 0, 255}))
                << x << "," << y;
    EXPECT_EQ(t.mPixelsChanged, 1);
    // Painting is not an edit: nothing recorded.
    EXPECT_EQ(t.mEditOps.count, 0);
}


// ---- with the managers and a picture file ----

class TextureEditFileTest : public test::TextureFolderTest
{
};

TEST_F(TextureEditFileTest, ReloadKeepsRecordedEditsAndLosesDecals)
{
    // Every pixel (200, 100, 0, 255).
    std::vector<uint8_t> orange;
    for (int i = 0; i < 4; ++i)
        orange.insert(orange.end(), {200, 100, 0, 255});
    Write("Crate.png", test::MakePng(2, 2, 4, orange));
    Texture* t = mTextures->AcquireTexture(Name("Crate.png") + u"|1", nullptr);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->mPaintable);

    Picture decal;
    MakePicture(decal, {1, 1}, {0, 0, 255, 255});
    t->PaintPicture(&decal, {0.5f, 0.5f}, {1, 1}, {0.5f, 0.5f}, {1, 1}, 0.0f, {1, 1}, 255, 0);
    ASSERT_EQ(PixelAt(*t, 0, 0), (Rgba{0, 0, 254, 255}));
    t->ScaleBrightness(0.5f);
    ASSERT_EQ(PixelAt(*t, 1, 1), (Rgba{100, 50, 0, 255}));

    mTextures->ReloadTextureFile(Name("Crate.png"));
    EXPECT_TRUE(t->mLoaded);
    EXPECT_EQ(PixelAt(*t, 0, 0), (Rgba{100, 50, 0, 255}));
    EXPECT_EQ(PixelAt(*t, 1, 1), (Rgba{100, 50, 0, 255}));
    EXPECT_EQ(t->mEditOps.count, 1);

    // Restoring reads the picture again even after its pixels were freed.
    t->mPicture->FreePixels();
    t->RestorePixels();
    EXPECT_EQ(PixelAt(*t, 1, 0), (Rgba{200, 100, 0, 255}));
    EXPECT_EQ(t->mEditOps.count, 0);
    mTextures->ReleaseTexture(t);
}

}  // namespace
}  // namespace SLV
