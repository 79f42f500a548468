/*
 * Checks how a numbered series of pictures is joined into one sheet, first the layout arithmetic
 * alone and then whole runs on real PNG files. A run starts from the selected texture, looks for
 * the frames that belong to it and reports its outcome, good or bad, only as a message. The tests
 * therefore write and register the frames, select one, run, and compare the message before
 * decoding the sheet from disk. Runs within one test share the folder and the texture list, so
 * each sees the sheets and frames left by those before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PictureFixtures.h"
#include "foundation/Strings.h"
#include "render/MultiTexture.h"
#include "render/Picture.h"
#include "render/Texture.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

TEST(MultiTextureLayoutTest, SheetsWasteLeastAndPreferSquareThenWide)
{
    // Waste is the sheet's area not covered by frames: five frames of 64 x 64 leave 12288 pixels
    // free in 256 x 128. In the case of seven frames, two columns of 100 fit into 256 and need
    // four rows of 50, which gives 200 x 200. A 2048 x 2048 sheet holds just four frames of 1024 x
    // 1024, so five are refused.
    const struct
    {
        VectorI frame;
        int count;
        bool fits;
        int columns;
        VectorI sheet;
    } cases[] = {
        {{64, 64}, 2, true, 2, {128, 64}},
        // 128 x 128 and 256 x 64 waste the same: the squarer one.
        {{64, 64}, 3, true, 2, {128, 128}},
        {{64, 64}, 4, true, 2, {128, 128}},
        // 256 x 128 and 128 x 256 tie: the wider one.
        {{64, 64}, 5, true, 4, {256, 128}},
        {{64, 64}, 6, true, 4, {256, 128}},
        // Chosen from 256 x 256, then cut to the rows in use.
        {{100, 50}, 7, true, 2, {200, 200}},
        {{1024, 1024}, 5, false, 0, {}},
        {{4096, 1}, 2, false, 0, {}},
        {{0, 64}, 2, false, 0, {}},
        {{64, 64}, 0, false, 0, {}},
    };
    for (const auto& c : cases)
    {
        // Starting at -1 makes an output that was never filled in stand out in the comparisons.
        VectorI sheet{-1, -1};
        int columns = -1;
        const bool fits = ComputeMultiTextureLayout(c.frame, c.count, sheet, columns);
        EXPECT_EQ(fits, c.fits) << c.frame.mX << "x" << c.frame.mY << " n=" << c.count;
        if (!fits || !c.fits)
            continue;
        EXPECT_EQ(columns, c.columns) << c.frame.mX << "x" << c.frame.mY << " n=" << c.count;
        EXPECT_EQ(sheet, c.sheet) << c.frame.mX << "x" << c.frame.mY << " n=" << c.count;
    }
}

class MultiTextureTest : public test::TextureFolderTest
{
protected:
    // A size x size frame as a file and a texture: the top half in colour, the bottom half dark.
    void AddFrame(const std::string& file, int size, std::vector<uint8_t> colour)
    {
        std::vector<uint8_t> topDown;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                // The dark lower half makes the frame's direction visible: a sheet with
                // upside-down frames would show dark pixels where the colour is expected.
                if (y < size / 2)
                    topDown.insert(topDown.end(), colour.begin(), colour.end());
                else
                    topDown.insert(topDown.end(), {10, 10, 10, 255});
            }
        Write(file, test::MakePng(size, size, 4, topDown));
        ASSERT_NE(mTextures->AddTexture(Name(file)), nullptr);
    }

    std::string Read(const std::string& file) const
    {
        // Binary mode keeps the PNG bytes unchanged. A file that can't be opened gives an empty
        // string.
        std::ifstream in(mNative + "/" + file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::string Run()
    {
        std::string message;
        mTextures->CreateMultiTexture(message);
        return message;
    }
};

TEST_F(MultiTextureTest, ASeriesBecomesOneSheetWithUprightFrames)
{
    AddFrame("Walk01.png", 64, {255, 0, 0, 255});
    AddFrame("Walk02.png", 64, {0, 255, 0, 255});
    AddFrame("Walk03.png", 64, {0, 0, 255, 255});
    mTextures->mSelectedTexture = Name("Walk01.png");

    EXPECT_EQ(Run(), "Picture successfully created: " + WStringToString(Name("Walk01_mt")));
    const std::string sheet = Read("Walk01_mt.png");
    Picture picture;
    ASSERT_TRUE(picture.Decode(reinterpret_cast<const uint8_t*>(sheet.data()), int(sheet.size()), u"sheet"));
    ASSERT_EQ(picture.mFullSize, VectorI(128, 128));
    ASSERT_EQ(picture.mBounds.mP1, VectorI(0, 0));
    // Rows count up from the bottom: frame 1 top-left, frame 2 top-right, frame 3 below frame 1.
    const struct
    {
        int x, y;
        ColorRGBA colour;
    } samples[] = {
        {10, 120, {255, 0, 0, 255}}, {10, 70, {10, 10, 10, 255}},  {80, 120, {0, 255, 0, 255}},
        {80, 70, {10, 10, 10, 255}}, {10, 56, {0, 0, 255, 255}},   {10, 10, {10, 10, 10, 255}},
    };
    // At y = 120 the sample is 56 rows up in a top frame, in its coloured half; at y = 70 it is 6
    // rows up, in the dark half.
    for (const auto& s : samples)
        EXPECT_EQ(picture.GetPixel(s.x, s.y), s.colour) << s.x << "," << s.y;
    // Three frames leave the lower right cell of the 2 x 2 layout unused, and it must stay fully
    // transparent.
    EXPECT_EQ(picture.GetPixel(80, 56).mAlpha, 0);
    EXPECT_EQ(picture.GetPixel(120, 5).mAlpha, 0);

    // A second run leaves the first sheet and writes the next number.
    EXPECT_EQ(Run(), "Picture successfully created: " + WStringToString(Name("Walk01_mt1")));
    EXPECT_EQ(Read("Walk01_mt.png"), sheet);
    // Equal bytes also show that the sheet written before was not picked up as another frame.
    EXPECT_EQ(Read("Walk01_mt1.png"), sheet);
    EXPECT_EQ(Run(), "Picture successfully created: " + WStringToString(Name("Walk01_mt2")));

    // A gap in the numbers is crossed.
    AddFrame("Walk09.png", 64, {9, 9, 9, 255});
    EXPECT_EQ(Run(), "Picture successfully created: " + WStringToString(Name("Walk01_mt3")));
    const std::string four = Read("Walk01_mt3.png");
    Picture second;
    ASSERT_TRUE(second.Decode(reinterpret_cast<const uint8_t*>(four.data()), int(four.size()), u"sheet"));
    EXPECT_EQ(second.mFullSize, VectorI(128, 128));
    // Frame 9 takes the fourth cell, which was transparent before, so the sheet needs no more
    // room.
    EXPECT_EQ(second.GetPixel(80, 56), ColorRGBA(9, 9, 9, 255));
}

TEST_F(MultiTextureTest, FailuresAreReportedInTheMessage)
{
    EXPECT_EQ(Run(), "No texture selected!");

    mTextures->mSelectedTexture = Name("Missing01.png");
    EXPECT_EQ(Run(), "Error loading selected picture!");
    // Registering succeeds without a file behind the name, so the run gets further but fails when
    // it loads the picture, with the same message.
    ASSERT_NE(mTextures->AddTexture(Name("Missing01.png")), nullptr);
    EXPECT_EQ(Run(), "Error loading selected picture!");

    AddFrame("Lone01.png", 8, {1, 2, 3, 255});
    mTextures->mSelectedTexture = Name("Lone01.png");
    // A single picture is no series: at least two frames are needed.
    EXPECT_EQ(Run(), "Found no frames for this picture!");

    AddFrame("Run1.png", 8, {1, 2, 3, 255});
    AddFrame("Run2.png", 8, {1, 2, 3, 255});
    AddFrame("Run3.png", 16, {1, 2, 3, 255});
    mTextures->mSelectedTexture = Name("Run1.png");
    EXPECT_EQ(Run(), "Pictures must be the same size! Wrong size found in picture: " + WStringToString(Name("Run3.png")));
    // The wrong size turns up only at the third frame, and no partial sheet may be left on disk.
    EXPECT_FALSE(fs::exists(mNative + "/Run1_mt.png"));
    // Failed runs leave no texture counted as loaded.
    EXPECT_EQ(mTextures->mLoadedCount, 0);
    EXPECT_FALSE(mTextures->FindTexture(Name("Run1.png"))->mLoaded);
}

}  // namespace
}  // namespace SLV
