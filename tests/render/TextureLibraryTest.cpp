/*
 * Checks how library textures are marked and picked for placing, how a full path becomes a texture
 * name, and how a dropped picture is stored on disk. The tests drive the mTextures manager
 * inherited from the folder fixture. Marks live on the textures, the selected name on the manager,
 * and the random switch and turn index on an options object made for each test. A selection
 * changes marks and turn, and a later pick reads them, so the steps within a test depend on each
 * other. The import tests fill a DroppedFile in memory, import it and read the stored file back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "PictureFixtures.h"
#include "editor/DropFiles.h"
#include "foundation/Drives.h"
#include "foundation/settings/SLVConfig.h"
#include "platform/win/WinApi.h"
#include "render/Picture.h"
#include "render/Texture.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// Adds the placing options to the folder fixture. They are made after the base set-up and
// destroyed before the base tear-down, so they exist only while the fixture's folder and managers
// do.
class TextureLibraryTest : public test::TextureFolderTest
{
protected:
    void SetUp() override
    {
        TextureFolderTest::SetUp();
        mOptions = std::make_unique<SLVConfig>();
    }
    void TearDown() override
    {
        mOptions.reset();
        TextureFolderTest::TearDown();
    }

    // File textures a.png ... in the test folder, in list order; only records, no files.
    void AddTextures(const std::string& names)
    {
        // A failed ASSERT ends this helper, not the calling test, which would then go on with
        // fewer textures than it named.
        for (char c : names)
            ASSERT_NE(mTextures->AddTexture(Name(std::string(1, c) + ".png")), nullptr);
    }
    // Gives null for a letter that was not added, and Marks dereferences the result, so pass only
    // letters given to AddTextures before.
    Texture* Get(char c) const { return mTextures->FindTexture(Name(std::string(1, c) + ".png")); }
    std::string Marks(const std::string& names) const
    {
        // One character for each letter asked for: the letter itself when marked, a dot when not.
        // With a, c and e marked, "abcde" gives "a.c.e".
        std::string marks;
        for (char c : names)
            marks += Get(c)->mSelected ? c : '.';
        return marks;
    }
    std::u16string Folder() const { return win::Utf8ToUtf16(mFolder); }

    std::unique_ptr<SLVConfig> mOptions;
};

TEST_F(TextureLibraryTest, SelectingMarksTogglesAndRanges)
{
    AddTextures("abcde");
    ASSERT_NE(mTextures->AddTexture(u"Other\\x.png"), nullptr);
    // Marked by hand as a witness: selecting in the test folder must leave this mark alone.
    mTextures->FindTexture(u"Other\\x.png")->mSelected = 1;

    // An unknown name and a name in the wrong letter case are both refused, and a refused call
    // leaves the selected name as it was, here still empty.
    EXPECT_FALSE(mTextures->SelectTexture(Name("zz.png"), false, false));
    EXPECT_FALSE(mTextures->SelectTexture(Name("A.png"), false, false));
    EXPECT_TRUE(mTextures->mSelectedTexture.empty());

    ASSERT_TRUE(mTextures->SelectTexture(Name("b.png"), false, false));
    EXPECT_EQ(mTextures->mSelectedTexture, Name("b.png"));
    // The third argument asks for a range. It runs from the selected texture b to d with both ends
    // marked, and b stays selected, so a further range would start there again.
    ASSERT_TRUE(mTextures->SelectTexture(Name("d.png"), false, true));
    EXPECT_EQ(Marks("abcde"), ".bcd.");
    EXPECT_EQ(mTextures->mSelectedTexture, Name("b.png"));

    // A plain selection clears the folder's marks, not those of other folders.
    ASSERT_TRUE(mTextures->SelectTexture(Name("e.png"), false, false));
    // The plain selection makes e the selected texture without marking it, which is why no letter
    // shows here.
    EXPECT_EQ(Marks("abcde"), ".....");
    EXPECT_TRUE(mTextures->FindTexture(u"Other\\x.png")->mSelected);
    // A range also runs backwards: from the selected e up to c it marks c, d and e.
    ASSERT_TRUE(mTextures->SelectTexture(Name("c.png"), false, true));
    EXPECT_EQ(Marks("abcde"), "..cde");

    // The second argument toggles one mark and leaves the selected name alone. From "..cde",
    // toggling a sets it and toggling d clears it, which gives "a.c.e" with e still selected.
    ASSERT_TRUE(mTextures->SelectTexture(Name("a.png"), true, false));
    ASSERT_TRUE(mTextures->SelectTexture(Name("d.png"), true, false));
    EXPECT_EQ(Marks("abcde"), "a.c.e");
    EXPECT_EQ(mTextures->mSelectedTexture, Name("e.png"));

    // A range without a known selected texture marks nothing.
    mTextures->mSelectedTexture = u"gone.png";
    // The call still succeeds, because b.png itself is known; only the start of the range is
    // missing.
    ASSERT_TRUE(mTextures->SelectTexture(Name("b.png"), false, true));
    EXPECT_EQ(Marks("abcde"), "a.c.e");
}

TEST_F(TextureLibraryTest, PicksGoInTurnOrAtRandomAmongTheMarks)
{
    AddTextures("abcde");
    ASSERT_NE(mTextures->AddTexture(u"Other\\x.png"), nullptr);
    mTextures->FindTexture(u"Other\\x.png")->mSelected = 1;
    // The mark in the other folder does not count here: the test folder has none of its own, so
    // its first texture gets one.
    mTextures->SetCurrentFolder(Folder());
    // Nothing was marked: the first texture is selected and marked.
    EXPECT_EQ(mTextures->mSelectedTexture, Name("a.png"));
    EXPECT_EQ(Marks("abcde"), "a....");

    ASSERT_TRUE(mTextures->SelectTexture(Name("c.png"), true, false));
    ASSERT_TRUE(mTextures->SelectTexture(Name("e.png"), true, false));
    mOptions->mTOsPlacingRandom = false;
    std::vector<std::u16string> picks;
    // Four picks over three marks show the wrap: a, c, e, then a again, in list order whatever
    // order the marks were set in.
    for (int i = 0; i < 4; ++i)
        picks.push_back(mTextures->PickLibraryTexture());
    EXPECT_EQ(picks, (std::vector<std::u16string>{Name("a.png"), Name("c.png"), Name("e.png"), Name("a.png")}));
    // A new selection starts the turn again; a negative turn counts as 0.
    ASSERT_TRUE(mTextures->SelectTexture(Name("e.png"), true, false));
    // Toggling e off and on leaves the same three marks, so only the restarted turn can explain
    // the next pick: going on from the fourth pick would have given c.
    ASSERT_TRUE(mTextures->SelectTexture(Name("e.png"), true, false));
    EXPECT_EQ(mTextures->PickLibraryTexture(), Name("a.png"));
    mOptions->mTOsPlacingNextIndex = -7;
    EXPECT_EQ(mTextures->PickLibraryTexture(), Name("a.png"));
    // The index left behind is the one for the next pick: -7 was taken as 0, a was picked, and 1
    // remains.
    EXPECT_EQ(mOptions->mTOsPlacingNextIndex, 1);

    mOptions->mTOsPlacingRandom = true;
    // No order can be expected of random picks, so each one is only checked to be among the marked
    // textures. The unmarked b and d, or the other folder's x, would fail.
    for (int i = 0; i < 20; ++i)
    {
        const std::u16string pick = mTextures->PickLibraryTexture();
        EXPECT_TRUE(pick == Name("a.png") || pick == Name("c.png") || pick == Name("e.png"));
    }

    // Showing the folder again selects its first marked texture; without marks the pick is the selection.
    mTextures->SetCurrentFolder(u"Other");
    EXPECT_EQ(mTextures->mSelectedTexture, u"Other\\x.png");
    mTextures->SetCurrentFolder(Folder());
    EXPECT_EQ(mTextures->mSelectedTexture, Name("a.png"));
    // Clearing the marks keeps the selected name, and the next pick falls back on it.
    mTextures->DeselectFolder(Folder());
    EXPECT_EQ(Marks("abcde"), ".....");
    EXPECT_EQ(mTextures->PickLibraryTexture(), Name("a.png"));
    // An empty folder changes no selection.
    mTextures->SetCurrentFolder(u"Nothing here");
    EXPECT_EQ(mTextures->mSelectedTexture, Name("a.png"));
}

TEST_F(TextureLibraryTest, TextureNamesFromFullPaths)
{
    // Texture names are relative to the Textures folder beside the executable, so the valid path
    // is built from that folder at run time instead of being written out.
    const std::u16string root = AddTrailingBackslash(GetExecutableFolder());
    EXPECT_EQ(mTextures->GetTextureNameFromPath(root + u"Textures\\Rocks\\Stone.png"), u"Rocks\\Stone.png");
    EXPECT_EQ(mTextures->GetTextureNameFromPath(root + u"Scenes\\Stone.png"), u"");
    // TexturesX begins with the right letters but is another folder. The match has to include the
    // separator after Textures, or this path would pass.
    EXPECT_EQ(mTextures->GetTextureNameFromPath(root + u"TexturesX\\Stone.png"), u"");
    EXPECT_EQ(mTextures->GetTextureNameFromPath(u"C:\\Elsewhere\\Textures\\Stone.png"), u"");
    EXPECT_EQ(mTextures->GetTextureNameFromPath(u""), u"");
}

// ---- importing dropped pictures ----

class TextureImportTest : public TextureLibraryTest
{
protected:
    void TearDown() override
    {
        // Other test processes may use the import folder at the same time: only
        // this test's files go, and the folder only when it is empty.
        std::error_code ec;
        // The error_code form keeps a file that was never made, or a folder other tests still
        // fill, from throwing out of the tear-down.
        for (const std::string& title : mTitles)
            fs::remove(ImportFolder() + "/" + title + ".png", ec);
        fs::remove(ImportFolder(), ec);
        TextureLibraryTest::TearDown();
    }

    // Where an import goes when neither an item name nor a usable current folder names a place. It
    // lies outside the test's own folder, hence the unique titles and the separate tidying.
    static std::string ImportFolder() { return win::NativePath(ResolvePath(u"DATA:Textures\\!-Import-")); }
    // A title no other test process uses in the shared import folder.
    std::string Unique(const std::string& title)
    {
        // The process id keeps parallel runs apart and the test name keeps tests within one
        // process apart. In process 4711, "Photo" becomes
        // "Photo_4711_APhotoBecomesAPngInTheImportFolder". The title is noted so that TearDown can
        // remove its file.
        mTitles.push_back(title + "_" + std::to_string(getpid()) + "_" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        return mTitles.back();
    }

    // Replaces path and content but leaves mItemName as it is, so a test that reuses the object
    // after setting an item name has to clear that itself.
    static void Drop(DroppedFile& file, const std::u16string& path, const std::string& bytes)
    {
        file.mFullPath = path;
        file.mContent.Clear();
        file.mContent.SaveBytes(bytes.data(), int(bytes.size()));
    }

    // Reads in binary mode so that the bytes compare exactly. A file that cannot be opened gives
    // an empty string, which then fails the caller's comparison.
    static std::string ReadNative(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Three bytes for each pixel, as MakeJpeg takes them: Grey(8, 4, 128) is 96 bytes of 128.
    static std::vector<uint8_t> Grey(int w, int h, uint8_t value)
    {
        return std::vector<uint8_t>(size_t(w) * h * 3, value);
    }

    // Titles without extension. TearDown adds ".png", since that is how an accepted picture is
    // stored, whatever it was dropped as.
    std::vector<std::string> mTitles;
};

TEST_F(TextureImportTest, APhotoBecomesAPngInTheImportFolder)
{
    const std::string title = Unique("Photo");
    DroppedFile file;
    Drop(file, u"C:\\Users\\me\\Pictures\\" + win::Utf8ToUtf16(title) + u".JPG",
         test::MakeJpeg(8, 4, Grey(8, 4, 128)));
    // With false the current folder is not asked for, and the item name is empty, so the picture
    // goes to the import folder.
    ASSERT_TRUE(mTextures->ImportDroppedTexture(file, false));

    const std::string stored = ImportFolder() + "/" + title + ".png";
    ASSERT_TRUE(fs::exists(stored));
    EXPECT_FALSE(fs::exists(ImportFolder() + "/" + title + ".JPG"));
    // The import also changes the extension in the caller's DroppedFile, so later steps see the
    // name the picture was stored under.
    EXPECT_EQ(file.mFullPath, u"C:\\Users\\me\\Pictures\\" + win::Utf8ToUtf16(title) + u".png");
    const std::string bytes = ReadNative(stored);
    // Checked before the bytes are cut up: substr(1, 3) throws on an empty string. A PNG begins
    // with one non-text byte, followed by the letters "PNG".
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    Picture check;
    // Decoding the stored file shows that the conversion wrote a whole picture in the photo's own
    // size.
    ASSERT_TRUE(check.Decode(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()), u"check"));
    EXPECT_EQ(check.mFullSize, VectorI(8, 4));
}

TEST_F(TextureImportTest, TheCurrentFolderOrTheItemNameChoosesTheTarget)
{
    const std::string png = test::ArtPng({"RG", "BW"});
    DroppedFile file;
    Drop(file, u"D:\\Art\\Tile.png", png);
    mTextures->mCurrentFolder = Folder();
    ASSERT_TRUE(mTextures->ImportDroppedTexture(file, true));
    // A PNG is stored byte for byte.
    EXPECT_EQ(ReadNative(mNative + "/Tile.png"), png);

    // An item name names a file below the texture folder, in folders that are made.
    file.mItemName = Folder() + u"\\Sub\\Deeper\\Named.png";
    // The first import left the content in place, so the same object can be stored again. The item
    // name now supplies both folder and file name, and Tile.png from the dropped path is not used.
    ASSERT_TRUE(mTextures->ImportDroppedTexture(file, false));
    EXPECT_EQ(ReadNative(mNative + "/Sub/Deeper/Named.png"), png);

    // A current folder that does not exist is not used.
    file.mItemName.clear();
    // The missing folder does not make the import fail; it falls back to the shared import folder,
    // which is why this title has to be unique.
    mTextures->mCurrentFolder = u"No such folder " + Folder();
    const std::u16string title = win::Utf8ToUtf16(Unique("Tile"));
    Drop(file, u"D:\\Art\\" + title + u".png", png);
    ASSERT_TRUE(mTextures->ImportDroppedTexture(file, true));
    EXPECT_TRUE(fs::exists(ImportFolder() + "/" + win::Utf16ToUtf8(title) + ".png"));
}

TEST_F(TextureImportTest, AnExistingTextureIsBackedUpBeforeItIsReplaced)
{
    const std::string old = test::ArtPng({"RR", "RR"});
    const std::string fresh = test::ArtPng({"GG", "GG"});
    Write("Tile.png", old);
    mTextures->mCurrentFolder = Folder();
    DroppedFile file;

    // The same content: left alone, no backup.
    Drop(file, u"D:\\Art\\Tile.png", old);
    ASSERT_TRUE(mTextures->ImportDroppedTexture(file, true));
    EXPECT_FALSE(fs::exists(mNative + "/backups"));

    Drop(file, u"D:\\Art\\Tile.png", fresh);
    ASSERT_TRUE(mTextures->ImportDroppedTexture(file, true));
    EXPECT_EQ(ReadNative(mNative + "/Tile.png"), fresh);
    std::vector<std::string> backups;
    for (const auto& entry : fs::directory_iterator(mNative + "/backups"))
        backups.push_back(entry.path().filename().string());
    ASSERT_EQ(backups.size(), 1u);
    // rfind with position 0 tests for a prefix. The rest of the backup's name is left open, so
    // only "Tile." is expected.
    EXPECT_EQ(backups[0].rfind("Tile.", 0), 0u);
    EXPECT_EQ(ReadNative(mNative + "/backups/" + backups[0]), old);

    // A converted picture replaces a PNG of its new name, after a backup too.
    Write("Shot.png", old);
    Drop(file, u"D:\\Art\\Shot.jpg", test::MakeJpeg(4, 4, Grey(4, 4, 60)));
    ASSERT_TRUE(mTextures->ImportDroppedTexture(file, true));
    // The converted bytes depend on the encoder, so the test only asks that the old content is
    // gone.
    EXPECT_NE(ReadNative(mNative + "/Shot.png"), old);
    int shotBackups = 0;
    // The Tile backup from above is still in this folder, so only names beginning with "Shot." are
    // counted.
    for (const auto& entry : fs::directory_iterator(mNative + "/backups"))
        shotBackups += entry.path().filename().string().rfind("Shot.", 0) == 0 ? 1 : 0;
    EXPECT_EQ(shotBackups, 1);
}

TEST_F(TextureImportTest, BadNamesAndBadPicturesAreRefused)
{
    const std::string png = test::ArtPng({"RG", "BW"});
    // Half the file still begins like a PNG, so this case is refused only if the import looks
    // further than the signature.
    std::string truncated = png.substr(0, png.size() / 2);
    // Each row is one refused drop. An empty itemName leaves the naming to the dropped path, and
    // name appears only in failure messages.
    const struct
    {
        const char* name;
        std::u16string path;
        std::u16string itemName;
        std::string bytes;
    } cases[] = {
        {"item name climbing out", u"D:\\a.png", u"..\\..\\Escaped.png", png},
        {"item name with dots inside", u"D:\\a.png", u"Rocks\\..\\..\\Escaped.png", png},
        {"item name with a slash", u"D:\\a.png", u"Rocks/../../Escaped.png", png},
        {"item name with a drive", u"D:\\a.png", u"C:\\Escaped.png", png},
        {"item name rooted", u"D:\\a.png", u"\\Escaped.png", png},
        {"item name with an empty folder", u"D:\\a.png", u"Rocks\\\\Escaped.png", png},
        {"file name of dots", u"D:\\Art\\..", u"", png},
        {"file name with a slash", u"D:/Art/../Escaped.png", u"", png},
        {"no file name", u"D:\\Art\\", u"", png},
        {"no title", u"D:\\Art\\.png", u"", png},
        {"not a picture", u"D:\\Art\\Notes.png", u"", "just some text, no picture here"},
        {"not a picture, other extension", u"D:\\Art\\Notes.txt", u"", "just some text, no picture here"},
        {"cut-off PNG", u"D:\\Art\\Half.png", u"", truncated},
        {"empty file", u"D:\\Art\\Empty.png", u"", ""},
    };
    for (const auto& c : cases)
    {
        DroppedFile file;
        Drop(file, c.path, c.bytes);
        file.mItemName = c.itemName;
        // Cleared for each case, so that the error read below comes from this import and not from
        // the row before.
        gSLVLogger->errors.Clear();
        EXPECT_FALSE(mTextures->ImportDroppedTexture(file, false)) << c.name;
        EXPECT_EQ(SLVLogger::GetLastError().rfind("Dropped picture not imported: ", 0), 0u) << c.name;
    }
    // The current folder is held to the same rule.
    DroppedFile file;
    Drop(file, u"D:\\Art\\Escaped.png", png);
    // This folder leads back to itself: for a folder T, T\..\T is T again. It is refused for the
    // ".." in it, not for where it ends.
    mTextures->mCurrentFolder = Folder() + u"\\..\\" + Folder();
    EXPECT_FALSE(mTextures->ImportDroppedTexture(file, true));
    EXPECT_FALSE(fs::exists(mNative + "/Escaped.png"));

    // Places the refused names could have reached: Rocks\..\..\Escaped.png, taken from the texture
    // folder, ends in the data folder, and \Escaped.png could end in the texture folder itself.
    EXPECT_FALSE(fs::exists(win::NativePath(ResolvePath(u"DATA:Escaped.png"))));
    EXPECT_FALSE(fs::exists(win::NativePath(ResolvePath(u"DATA:Textures\\Escaped.png"))));
    EXPECT_FALSE(fs::exists(ImportFolder() + "/Notes.png"));
    EXPECT_FALSE(fs::exists(ImportFolder() + "/Half.png"));
}

}  // namespace
}  // namespace SLV
