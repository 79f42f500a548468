/*
 * Checks how PictureMan lists pictures by name, counts their pixel bytes and decides what to load
 * or free. Each test writes small files into its private folder, requests them by path and
 * compares pointers, flags and mByteTotal. Pointers are compared because a picture stays the same
 * object while its pixels are freed and loaded again.
 */
#include <gtest/gtest.h>

#include <string>

#include "PictureFixtures.h"
#include "render/Picture.h"

namespace SLV {
namespace {

using test::ArtPng;

class PictureManTest : public test::TextureFolderTest
{
protected:
    // The manager is asked with the "Textures" prefix, which Name leaves out: "a.png" becomes
    // Textures, the test's folder and the file, joined by backslashes.
    std::u16string Path(const std::string& file) const { return u"Textures\\" + Name(file); }
};

TEST_F(PictureManTest, OnePicturePerNameCountedOnce)
{
    Write("a.png", ArtPng({"##", "##"}));
    Picture* first = mPictures->GetPicture(Path("a.png"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mPictures->GetPicture(Path("a.png")), first);
    EXPECT_EQ(mPictures->mPictures.count, 1);
    // 2 x 2 pixels at 4 bytes each; the 3 x 2 version written below takes 24.
    EXPECT_EQ(mPictures->mByteTotal, 16);
    EXPECT_EQ(mPictures->FindPicture(Path("a.png")), first);
    EXPECT_EQ(mPictures->FindPicture(u""), nullptr);

    // Reloading replaces the pixels; they are not counted twice.
    Write("a.png", ArtPng({"###", "###"}));
    ASSERT_TRUE(first->Load(first->mName, true));
    EXPECT_EQ(mPictures->mByteTotal, 24);

    // Freed pixels come back on the next request.
    first->FreePixels();
    EXPECT_EQ(mPictures->mByteTotal, 0);
    EXPECT_EQ(mPictures->GetPicture(Path("a.png")), first);
    EXPECT_TRUE(first->mLoaded);
    EXPECT_EQ(mPictures->mByteTotal, 24);
}

TEST_F(PictureManTest, MissingFilesLeaveNoEntryAndAreTriedAgain)
{
    EXPECT_EQ(mPictures->GetPicture(Path("later.png")), nullptr);
    EXPECT_EQ(mPictures->mPictures.count, 0);
    Write("later.png", ArtPng({"#"}));
    EXPECT_NE(mPictures->GetPicture(Path("later.png")), nullptr);

    // A listed picture whose reload failed is not retried on request.
    Picture* p = mPictures->FindPicture(Path("later.png"));
    Write("later.png", "garbage");
    // The failure stays with the listed picture, so GetPicture gives null even after the file is
    // good again. An explicit Load is what clears it.
    EXPECT_FALSE(p->Load(p->mName, false));
    Write("later.png", ArtPng({"#"}));
    EXPECT_EQ(mPictures->GetPicture(Path("later.png")), nullptr);
    EXPECT_TRUE(p->Load(p->mName, false));
    EXPECT_EQ(mPictures->GetPicture(Path("later.png")), p);
}

TEST_F(PictureManTest, MarkedPicturesAreFreedUnlessKept)
{
    Write("a.png", ArtPng({"#"}));
    Write("b.png", ArtPng({"#"}));
    Write("c.png", ArtPng({"#"}));
    Picture* marked = mPictures->GetPicture(Path("a.png"));
    Picture* unmarked = mPictures->GetPicture(Path("b.png"));
    Picture* kept = mPictures->GetPicture(Path("c.png"));
    ASSERT_TRUE(marked && unmarked && kept);
    // The frame is made while the pixels are loaded, so that the same pointer can be expected
    // after the sweep has freed them.
    PictureFrame* frame = marked->GetFrame({0, 0});
    marked->mSweepMark = 1;
    kept->mSweepMark = 1;
    // Marked like the first one, but mFreeable at 0 overrides the mark.
    kept->mFreeable = 0;
    int before = mPictures->mByteTotal;
    mPictures->FreeMarkedPictures();
    EXPECT_FALSE(marked->mLoaded);
    EXPECT_EQ(marked->mPixels.count, 0);
    EXPECT_EQ(marked->GetFrame({0, 0}), frame);
    EXPECT_TRUE(unmarked->mLoaded);
    EXPECT_TRUE(kept->mLoaded);
    // Three 1 x 1 pictures hold 12 bytes; the sweep frees one of them and leaves 8.
    EXPECT_EQ(mPictures->mByteTotal, before - 4);
}

TEST_F(PictureManTest, PreloadedFoldersStayInMemory)
{
    mTextures->Init();
    // The folder holds one PNG and one JPEG, as preloading has to pick up both kinds.
    Write("UI/Button.png", ArtPng({"#"}));
    Write("UI/Icon.jpg", test::MakeJpeg(1, 1, {9, 9, 9}));
    mPictures->PreloadFolder(Path("UI"));
    Picture* button = mPictures->FindPicture(Path("UI/Button.png"));
    Picture* icon = mPictures->FindPicture(Path("UI/Icon.jpg"));
    ASSERT_TRUE(button && icon);
    EXPECT_FALSE(button->mFreeable);
    EXPECT_FALSE(icon->mFreeable);
}

TEST_F(PictureManTest, StatisticsText)
{
    std::string text;
    mPictures->GetStatsText(text);
    // No picture has been requested from this test's own manager, so the counters are zero. The
    // whole text is compared, including its "\r\n" line ends.
    EXPECT_EQ(text, "PICTURES: \r\n\r\n loaded 0 of 0\r\n pixels: 0\r\n cache: 0\r\n parameters: 0\r\n");
}

}  // namespace
}  // namespace SLV
