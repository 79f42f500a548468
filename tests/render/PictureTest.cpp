#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Paths.h"
#include "PictureFixtures.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "render/Picture.h"

namespace SLV {
namespace {

using test::ArtPng;
using test::DecodeArt;
using test::MakeJpeg;
using test::MakePng;
using test::ReadFixture;

bool DecodeBytes(Picture& picture, const std::string& bytes, const std::u16string& name = u"test.png")
{
    return picture.Decode(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()), name);
}

// Pixel at (x, y counted from the top of the file), through the stored block.
ColorRGBA TopPixel(const Picture& p, int x, int y)
{
    return p.GetPixel(x - p.mBounds.mP1.mX, p.mFullSize.mY - 1 - y - p.mBounds.mP1.mY);
}

class PictureTest : public ::testing::Test
{
protected:
    void SetUp() override { mLogger = std::make_unique<SLVLogger>(); }
    void TearDown() override { mLogger.reset(); }
    std::unique_ptr<SLVLogger> mLogger;
};

struct FixtureCase
{
    const char* file;
    int width;
    int height;
    struct Probe
    {
        int x, y;  // from the top of the file
        ColorRGBA color;
    };
    std::vector<Probe> probes;
    int tolerance;
};

TEST_F(PictureTest, FilesWrittenByOtherProgramsDecodeToBottomUpRGBA)
{
    const ColorRGBA dark{10, 20, 30, 255};
    const std::vector<FixtureCase> cases = {
        // The transparent pixel takes the mean colour of its eight neighbours.
        {"rgba.png", 4, 3,
         {{0, 0, {255, 0, 0, 255}}, {3, 0, {0, 255, 0, 255}}, {0, 2, {0, 0, 255, 128}},
          {3, 2, {200, 100, 50, 255}}, {2, 1, dark}, {1, 1, {39, 15, 54, 0}}},
         0},
        {"rgb.png", 3, 2, {{0, 0, {255, 0, 0, 255}}, {2, 1, {0, 0, 255, 255}}, {1, 0, dark}}, 0},
        {"palette.png", 4, 2, {{0, 0, {255, 0, 0, 255}}, {3, 1, {0, 255, 0, 255}}, {1, 1, dark}}, 0},
        {"palette_alpha.png", 4, 2, {{0, 0, {255, 0, 0, 255}}, {3, 1, {0, 255, 0, 255}}, {1, 1, {59, 16, 24, 0}}}, 0},
        {"rgba16.png", 2, 2,
         {{0, 0, {255, 0, 0, 255}}, {1, 0, {0, 255, 0, 255}}, {0, 1, {0, 0, 255, 128}}, {1, 1, {16, 32, 48, 255}}},
         0},
        {"progressive.jpg", 16, 16,
         {{3, 3, {255, 0, 0, 255}}, {12, 3, {0, 255, 0, 255}}, {3, 12, {0, 0, 255, 255}},
          {12, 12, {255, 255, 255, 255}}},
         8},
    };
    for (const FixtureCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        Picture p;
        ASSERT_TRUE(DecodeBytes(p, ReadFixture(c.file)));
        EXPECT_TRUE(p.mLoaded);
        EXPECT_FALSE(p.mLoadFailed);
        EXPECT_EQ(p.mChannels, 4);
        EXPECT_EQ(p.mFullSize, VectorI(c.width, c.height));
        EXPECT_EQ(p.mStoredSize, VectorI(c.width, c.height));
        EXPECT_EQ(p.mBounds, RectI(0, 0, c.width, c.height));
        EXPECT_EQ(p.mPixels.count, c.width * c.height * 4);
        for (const auto& probe : c.probes)
        {
            ColorRGBA got = TopPixel(p, probe.x, probe.y);
            SCOPED_TRACE(testing::Message() << "pixel " << probe.x << "," << probe.y);
            EXPECT_NEAR(got.mRed, probe.color.mRed, c.tolerance);
            EXPECT_NEAR(got.mGreen, probe.color.mGreen, c.tolerance);
            EXPECT_NEAR(got.mBlue, probe.color.mBlue, c.tolerance);
            EXPECT_EQ(got.mAlpha, probe.color.mAlpha);
        }
    }
}

// A picture is stored bottom row first, but the decoder's switch for it is
// shared: the other readers of PNGs (the page frames on their own thread, the
// window icon) still get the file's top row first after it.
TEST_F(PictureTest, ADecodeLeavesOtherReadersTheFilesRowOrder)
{
    const std::string png = MakePng(1, 2, 4, {255, 0, 0, 255, 0, 0, 255, 255});  // red over blue
    Picture p;
    ASSERT_TRUE(DecodeBytes(p, png));
    EXPECT_EQ(p.GetPixel(0, 0), ColorRGBA(0, 0, 255, 255)) << "the picture starts at its bottom row";
    auto firstRed = [&png] {
        int w = 0, h = 0, c = 0;
        stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), int(png.size()), &w,
                                                &h, &c, 4);
        const int red = pixels ? pixels[0] : -1;
        stbi_image_free(pixels);
        return red;
    };
    EXPECT_EQ(firstRed(), 255) << "on the decoding thread";
    int onOther = -1;
    std::thread([&] { onOther = firstRed(); }).join();
    EXPECT_EQ(onOther, 255) << "on another thread";
}

TEST_F(PictureTest, OversizePicturesAreScaledToTheLimitKeepingTheirShape)
{
    // Left half red, right half blue: a scaled picture keeps both, a cropped one would not.
    auto halves = [](int w, int h, int channels) {
        std::vector<uint8_t> pixels(size_t(w) * h * channels, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                uint8_t* p = &pixels[(size_t(y) * w + x) * channels];
                p[x < w / 2 ? 0 : 2] = 255;
                if (channels == 4)
                    p[3] = 255;
            }
        return pixels;
    };
    struct Case
    {
        std::string bytes;
        VectorI expected;
    };
    const Case cases[] = {
        {MakePng(4096, 1024, 4, halves(4096, 1024, 4)), {2048, 512}},
        {MakeJpeg(3000, 3000, halves(3000, 3000, 3)), {2048, 2048}},
        {MakePng(1000, 2600, 3, halves(1000, 2600, 3)), {788, 2048}},
    };
    for (const Case& c : cases)
    {
        Picture p;
        ASSERT_TRUE(DecodeBytes(p, c.bytes));
        EXPECT_EQ(p.mFullSize, c.expected);
        EXPECT_EQ(p.mStoredSize, c.expected);
        EXPECT_EQ(p.mPixels.count, c.expected.mX * c.expected.mY * 4);
        EXPECT_GT(p.GetPixel(c.expected.mX / 4, 10).mRed, 240);
        EXPECT_GT(p.GetPixel(c.expected.mX * 3 / 4, 10).mBlue, 240);
    }
}

TEST_F(PictureTest, BadFilesAreRefusedWithTheFileNamed)
{
    std::string png = ReadFixture("rgba.png");
    std::string jpeg = ReadFixture("progressive.jpg");
    // IHDR width and height are the big-endian words at bytes 16 and 20.
    auto withSize = [&](uint32_t w, uint32_t h) {
        std::string bytes = png;
        for (int i = 0; i < 4; ++i)
        {
            bytes[size_t(16 + i)] = char((w >> (24 - 8 * i)) & 0xFF);
            bytes[size_t(20 + i)] = char((h >> (24 - 8 * i)) & 0xFF);
        }
        return bytes;
    };
    // A huffman table claiming more than 256 codes (the first count byte of the first table).
    std::string bigTable = jpeg;
    size_t dht = bigTable.find("\xFF\xC4");
    ASSERT_NE(dht, std::string::npos);
    for (size_t k = 0; k < 16; ++k)
        bigTable[dht + 5 + k] = char(0x20);
    // A scan that names huffman tables no segment defined.
    std::string undefinedTable = jpeg;
    size_t sos = undefinedTable.find("\xFF\xDA");
    ASSERT_NE(sos, std::string::npos);
    undefinedTable[sos + 6] = char(0x33);
    // A data chunk whose length claims 2 GB in a file of a few hundred bytes.
    std::string hugeChunk = png;
    size_t idat = hugeChunk.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    for (int i = 0; i < 4; ++i)
        hugeChunk[idat - 4 + size_t(i)] = "\x7F\xFF\xFF\xF0"[i];
    // Any chunk one byte longer than what is left.
    std::string longText = png.substr(0, 33);
    longText += std::string("\0\0\0\x10tEXt", 8) + std::string(15, 'x');
    std::string corrupt = png;
    for (size_t i = 40; i < corrupt.size(); i += 3)
        corrupt[i] = char(corrupt[i] ^ 0x5A);
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* reason;  // part of the message, or null
    };
    const Case cases[] = {
        {"empty", "", nullptr},
        {"not a picture", "GIF89a this is not a picture at all", nullptr},
        {"truncated png", png.substr(0, png.size() / 2), nullptr},
        {"truncated jpeg", jpeg.substr(0, jpeg.size() * 3 / 4), nullptr},
        {"corrupt png", corrupt, nullptr},
        {"jpeg table too big", bigTable, "JPEG tables"},
        {"jpeg table too big after fill bytes", "\xFF\xFF" + bigTable, "JPEG tables"},
        {"jpeg table undefined", undefinedTable, "JPEG tables"},
        {"png data chunk claiming 2 GB", hugeChunk, "PNG chunk"},
        {"png chunk one byte too long", longText, "PNG chunk"},
        {"claims 16000 x 16000", withSize(16000, 16000), "too large"},
        {"claims 100000 x 100000", withSize(100000, 100000), nullptr},
        {"claims 0 x 5", withSize(0, 5), nullptr},
        {"grey", ReadFixture("grey.png"), "RGB"},
    };
    int number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Picture p;
        ASSERT_TRUE(DecodeBytes(p, ReadFixture("rgb.png"), u"earlier.png"));
        // A file is refused with a message once; each case is a file of its own.
        const std::string name = "Textures\\bad file " + std::to_string(++number) + ".png";
        EXPECT_FALSE(DecodeBytes(p, c.bytes, StringToWString(name)));
        EXPECT_FALSE(p.mLoaded);
        EXPECT_TRUE(p.mLoadFailed);
        EXPECT_EQ(p.mPixels.count, 0);
        std::string message = SLVLogger::GetLastError();
        EXPECT_NE(message.find(name), std::string::npos) << message;
        if (c.reason)
        {
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

// A bad picture asked for again and again (by a scene's every frame) is said
// once; another bad file is said too.
TEST_F(PictureTest, ARefusedFileIsSaidOnce)
{
    for (int i = 0; i < 600; ++i)
    {
        Picture p;
        EXPECT_FALSE(DecodeBytes(p, "not a picture", u"Textures\\again.png"));
    }
    EXPECT_EQ(mLogger->errors.count, 1);
    Picture other;
    EXPECT_FALSE(DecodeBytes(other, "not a picture", u"Textures\\other.png"));
    EXPECT_EQ(mLogger->errors.count, 2);
    EXPECT_NE(SLVLogger::GetLastError().find("other.png"), std::string::npos);
}

TEST_F(PictureTest, TrimmingKeepsTheOpaqueBoxWithAOnePixelMargin)
{
    std::vector<uint8_t> pixels(100 * 100 * 4, 0);
    for (int y = 45; y <= 54; ++y)
        for (int x = 45; x <= 54; ++x)
        {
            uint8_t* p = &pixels[(size_t(y) * 100 + x) * 4];
            p[0] = 200;
            p[3] = 255;
        }
    Picture p;
    ASSERT_TRUE(DecodeBytes(p, MakePng(100, 100, 4, pixels)));
    EXPECT_EQ(p.mFullSize, VectorI(100, 100));
    EXPECT_EQ(p.mStoredSize, VectorI(12, 12));
    EXPECT_EQ(p.mBounds, RectI(44, 44, 56, 56));
    EXPECT_EQ(p.mPixels.count, 12 * 12 * 4);
    EXPECT_EQ(p.GetPixel(1, 1), ColorRGBA(200, 0, 0, 255));
    // The margin took the colour of its opaque neighbours, alpha 0.
    EXPECT_EQ(p.GetPixel(0, 5), ColorRGBA(200, 0, 0, 0));
    EXPECT_EQ(p.GetPixel(0, 0), ColorRGBA(200, 0, 0, 0));

    // A transparent picture keeps its whole block, all zero (its colour is dropped).
    std::vector<uint8_t> clear(8 * 6 * 4, 0);
    for (size_t i = 0; i < clear.size(); i += 4)
        clear[i] = 90;
    Picture t;
    ASSERT_TRUE(DecodeBytes(t, MakePng(8, 6, 4, clear)));
    EXPECT_EQ(t.mBounds, RectI(0, 0, 8, 6));
    EXPECT_EQ(t.mStoredSize, VectorI(8, 6));
    ASSERT_EQ(t.mPixels.count, 8 * 6 * 4);
    for (int i = 0; i < t.mPixels.count; ++i)
        ASSERT_EQ(t.mPixels.data[i], 0) << "byte " << i;
}

TEST_F(PictureTest, BleedingAveragesOnlyOpaqueNeighboursByOnePixel)
{
    Picture p;
    ASSERT_TRUE(DecodeArt(p, {"R.B...#"}));
    // Between red and blue: the mean with integer division; two steps away: untouched.
    EXPECT_EQ(TopPixel(p, 1, 0), ColorRGBA(127, 0, 127, 0));
    EXPECT_EQ(TopPixel(p, 3, 0), ColorRGBA(0, 0, 255, 0));
    EXPECT_EQ(TopPixel(p, 4, 0), ColorRGBA(0, 0, 0, 0));
    EXPECT_EQ(TopPixel(p, 5, 0), ColorRGBA(255, 255, 255, 0));
}

TEST_F(PictureTest, FirstOpaquePixelIsCountedFromTheTopOfTheFullPicture)
{
    Picture p;
    ASSERT_TRUE(DecodeArt(p, {"#...", "....", "...."}));
    EXPECT_EQ(p.mBounds, RectI(0, 1, 2, 3));
    EXPECT_EQ(p.GetFirstOpaquePixel(), VectorI(0, 0));

    ASSERT_TRUE(DecodeArt(p, {"....", "....", "..#."}));
    EXPECT_EQ(p.GetFirstOpaquePixel(), VectorI(2, 2));

    ASSERT_TRUE(DecodeArt(p, {"...", "..."}));
    EXPECT_EQ(p.GetFirstOpaquePixel(), VectorI(-1, -1));
}

TEST_F(PictureTest, UniformPixels)
{
    const uint8_t same[] = {1, 2, 3, 4, 1, 2, 3, 4};
    const uint8_t differ[] = {1, 2, 3, 4, 1, 2, 3, 5};
    const uint8_t rgb[] = {7, 8, 9, 7, 8, 9, 1, 1};
    EXPECT_FALSE(IsUniformPixels(same, {1, 1}, true));
    EXPECT_TRUE(IsUniformPixels(same, {2, 1}, true));
    EXPECT_TRUE(IsUniformPixels(same, {1, 2}, true));
    EXPECT_FALSE(IsUniformPixels(differ, {2, 1}, true));
    EXPECT_TRUE(IsUniformPixels(rgb, {2, 1}, false));
    EXPECT_FALSE(IsUniformPixels(nullptr, {2, 1}, false));
}

TEST_F(PictureTest, BlitCopiesOnlyWhatOverlapsAndBlends)
{
    // Source 2 x 2, stored bottom-up: a b / c d with c, d the bottom row.
    const uint8_t block[] = {1, 0, 0, 255, 2, 0, 0, 255, 3, 0, 0, 255, 4, 0, 0, 255};
    Picture source;
    ASSERT_TRUE(source.SetPixels(block, {2, 2}, {}));

    Picture dest;
    ASSERT_TRUE(dest.CreateBlank({4, 4}));
    VectorI at{-1, -1};
    dest.Blit(at, source, false);
    // Rows land reversed below row -1 from the top: only source row 1, column 1 reaches (0, 3).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dest.GetPixel(x, y).mRed, x == 0 && y == 3 ? 4 : 0) << x << "," << y;

    ASSERT_TRUE(dest.CreateBlank({4, 4}));
    at = {3, 2};
    dest.Blit(at, source, false);
    EXPECT_EQ(dest.GetPixel(3, 1).mRed, 1);
    EXPECT_EQ(dest.GetPixel(3, 0).mRed, 3);
    EXPECT_EQ(dest.GetPixel(2, 1).mRed, 0);

    // Blending: half-transparent over opaque, anything over transparent, and alpha 0.
    const uint8_t under[] = {100, 100, 100, 200, 0, 0, 0, 0, 9, 9, 9, 9};
    const uint8_t over[] = {200, 0, 0, 128, 50, 60, 70, 80, 1, 1, 1, 0};
    Picture a, b;
    ASSERT_TRUE(a.SetPixels(under, {3, 1}, {}));
    ASSERT_TRUE(b.SetPixels(over, {3, 1}, {}));
    at = {0, 0};
    a.Blit(at, b, true);
    EXPECT_EQ(a.GetPixel(0, 0), ColorRGBA(150, 49, 49, 200));
    EXPECT_EQ(a.GetPixel(1, 0), ColorRGBA(50, 60, 70, 80));
    EXPECT_EQ(a.GetPixel(2, 0), ColorRGBA(9, 9, 9, 9));

    // A source's bounds origin moves the position: trimmed sources land where their full picture would.
    Picture trimmed;
    ASSERT_TRUE(DecodeArt(trimmed, {"....", "....", "...R"}));
    ASSERT_EQ(trimmed.mBounds, RectI(2, 0, 4, 2));
    ASSERT_TRUE(dest.CreateBlank({4, 3}));
    at = {0, 0};
    dest.Blit(at, trimmed, false);
    EXPECT_EQ(at, VectorI(2, 0));
}

TEST_F(PictureTest, WrittenPngsDecodeToTheSameBlock)
{
    // Bottom-up RGBA 3 x 2.
    const uint8_t block[] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 255};
    File file;
    bool uniform = true;
    ASSERT_TRUE(EncodePNG(block, {3, 2}, true, {}, &file, &uniform));
    EXPECT_FALSE(uniform);
    Picture p;
    ASSERT_TRUE(p.Decode(file.GetData(), file.GetSize(), u"round.png"));
    ASSERT_EQ(p.mStoredSize, VectorI(3, 2));
    EXPECT_EQ(std::memcmp(p.mPixels.data, block, sizeof(block)), 0);

    // Resized on the way, and as RGB.
    File scaled;
    ASSERT_TRUE(EncodePNG(block, {3, 2}, true, {6, 4}, &scaled, nullptr));
    ASSERT_TRUE(p.Decode(scaled.GetData(), scaled.GetSize(), u"scaled.png"));
    EXPECT_EQ(p.mFullSize, VectorI(6, 4));
    const uint8_t rgb[] = {5, 5, 5, 5, 5, 5};
    File rgbFile;
    ASSERT_TRUE(EncodePNG(rgb, {2, 1}, false, {}, &rgbFile, &uniform));
    EXPECT_TRUE(uniform);
    ASSERT_TRUE(p.Decode(rgbFile.GetData(), rgbFile.GetSize(), u"rgb.png"));
    EXPECT_EQ(p.GetPixel(1, 0), ColorRGBA(5, 5, 5, 255));

    // A trimmed picture writes its stored block only.
    Picture art;
    ASSERT_TRUE(DecodeArt(art, {"......", ".R....", "......", "......"}));
    File saved;
    ASSERT_TRUE(art.SaveToFile(&saved));
    ASSERT_TRUE(p.Decode(saved.GetData(), saved.GetSize(), u"saved.png"));
    EXPECT_EQ(p.mFullSize, art.mStoredSize);
    EXPECT_EQ(TopPixel(p, 1, 1), ColorRGBA(255, 0, 0, 255));

    Picture empty;
    EXPECT_FALSE(empty.SaveToFile(&saved));
    EXPECT_FALSE(art.SaveToFile(nullptr));
}

TEST_F(PictureTest, InMemoryBlocks)
{
    Picture p;
    EXPECT_FALSE(p.CreateBlank({0, 4}));
    EXPECT_FALSE(p.CreateBlank({4, -1}));
    ASSERT_TRUE(p.CreateBlank({3, 2}));
    EXPECT_FALSE(p.mLoaded);
    EXPECT_EQ(p.mPixels.count, 24);
    EXPECT_EQ(p.GetPixel(3, 1), ColorRGBA());
    EXPECT_EQ(p.GetPixel(0, 2), ColorRGBA());
    EXPECT_EQ(p.GetPixel(-1, 0), ColorRGBA());

    const uint8_t block[] = {10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255, 40, 0, 0, 255};
    ASSERT_TRUE(p.SetPixels(block, {2, 2}, {}));
    EXPECT_TRUE(p.mLoaded);
    EXPECT_TRUE(p.mName.empty());
    EXPECT_EQ(p.mBounds, RectI(0, 0, 2, 2));
    p.FlipVertical();
    EXPECT_EQ(p.GetPixel(0, 0).mRed, 30);
    EXPECT_EQ(p.GetPixel(1, 1).mRed, 20);
    ASSERT_TRUE(p.SetPixels(block, {2, 2}, {4, 6}));
    EXPECT_EQ(p.mFullSize, VectorI(4, 6));
    EXPECT_EQ(p.mPixels.count, 4 * 6 * 4);
}

// The fuzz target starts from the fixtures: real files of every kind it reads.
TEST_F(PictureTest, FixturesSeedTheFuzzCorpus)
{
    namespace fs = std::filesystem;
    fs::path source = fs::path(SLV::test::SourceDir()) / "tests" / "render" / "data";
    fs::path corpus = fs::path(SLV::test::BinaryDir()) / "fuzz-corpus" / "fuzz_pictures";
    fs::create_directories(corpus);
    int copied = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(source))
    {
        fs::copy_file(entry.path(), corpus / entry.path().filename(), fs::copy_options::overwrite_existing);
        ++copied;
    }
    EXPECT_GE(copied, 7);
}

}  // namespace
}  // namespace SLV
