/*
 * Runs FileList against a real folder tree in a temporary data folder and checks three lists that
 * must agree: folder names, file names and, for each folder, the range of its files. SetUp writes
 * the tree, a test scans it into mList, and the helpers look up folders and ranges in the result.
 * Names are relative to the scanned folder, so the same file has another name when the scan starts
 * elsewhere. Edits are checked by comparing the ranges before and after.
 */
#include "Fixtures.h"

#include "foundation/FileList.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace SLV {
namespace {

using test::TempDataFolder;

// A library folder: root "lib" with two sub-trees and a file at its top.
class FileListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mTmp.WriteFile("lib/top.png", "");
        mTmp.WriteFile("lib/A/a1.png", "");
        mTmp.WriteFile("lib/A/a2.PNG", "");
        mTmp.WriteFile("lib/A/notes.txt", "");
        mTmp.WriteFile("lib/A/X/x1.png", "");
        mTmp.WriteFile("lib/A/X/Y/y1.jpg", "");
        mTmp.WriteFile("lib/B/b1.jpg", "");
        mTmp.MakeFolder("lib/C");
    }

    int FolderIndex(const std::u16string& name)
    {
        for (int k = 0; k < mList.folders.count; ++k)
            if (mList.folders.strings[size_t(k)] == name)
                return k;
        return -1;
    }

    // The ranges follow the folders and tile the files without gaps.
    void ExpectTiled()
    {
        ASSERT_EQ(mList.folderRanges.count, mList.folders.count);
        int next = 0;
        for (int k = 0; k < mList.folderRanges.count; ++k)
        {
            EXPECT_EQ(mList.folderRanges.data[k].first, next) << k;
            EXPECT_GE(mList.folderRanges.data[k].end, next);
            // The end is exclusive, so an empty folder such as C has first == end and leaves next
            // unchanged.
            next = mList.folderRanges.data[k].end;
        }
        EXPECT_EQ(next, mList.files.count);
    }

    std::set<std::u16string> FilesOf(const std::u16string& folder)
    {
        // The result is used as an index unchecked, and FolderIndex gives -1 for an unknown name,
        // so pass only a folder that the last scan listed.
        int k = FolderIndex(folder);
        std::set<std::u16string> out;
        for (int i = mList.folderRanges.data[k].first; i < mList.folderRanges.data[k].end; ++i)
            out.insert(mList.files.strings[size_t(i)]);
        return out;
    }

    TempDataFolder mTmp;
    FileList mList;
};

TEST_F(FileListTest, ScanIsDepthFirstWithPerFolderRanges)
{
    // With false as the last argument the scan descends into subfolders and leaves out files
    // directly in lib. The later scan with true lists just the given folder, under an empty name.
    mList.Scan(mTmp.DrivePath() + u"\\", u"lib", {u"*.png", u"*.jpg"}, false);
    EXPECT_EQ(mList.subPath, u"lib");
    EXPECT_EQ(mList.folders.growStep, 1024);
    ASSERT_EQ(mList.folders.count, 5);
    for (const char16_t* name : {u"A", u"A\\X", u"A\\X\\Y", u"B", u"C"})
        EXPECT_GE(FolderIndex(name), 0) << WStringToString(name);
    // Each folder is directly followed by its own subfolders.
    EXPECT_EQ(FolderIndex(u"A\\X"), FolderIndex(u"A") + 1);
    // The offset is 2 because X is the only subfolder of A and Y the only one of X. The order of
    // A, B and C among themselves is not checked.
    EXPECT_EQ(FolderIndex(u"A\\X\\Y"), FolderIndex(u"A") + 2);
    ExpectTiled();
    // a2.PNG is matched by *.png, so patterns ignore case; notes.txt fits neither pattern.
    EXPECT_EQ(FilesOf(u"A"), (std::set<std::u16string>{u"A\\a1.png", u"A\\a2.PNG"}));
    EXPECT_EQ(FilesOf(u"A\\X\\Y"), (std::set<std::u16string>{u"A\\X\\Y\\y1.jpg"}));
    EXPECT_EQ(FilesOf(u"C"), (std::set<std::u16string>{}));
    EXPECT_FALSE(mList.Contains(u"top.png"));  // the scanned folder itself is not listed

    // Patterns are listed in turn within a folder.
    mList.Scan(mTmp.DrivePath() + u"\\lib", u"\\A", {u"*.txt", u"*.png"}, true);
    ASSERT_EQ(mList.folders.count, 1);
    EXPECT_EQ(mList.folders.strings[0], u"");
    // One match for *.txt and two for *.png; x1.png lies one level deeper and is not counted.
    ASSERT_EQ(mList.files.count, 3);
    EXPECT_EQ(mList.files.strings[0], u"notes.txt");
    ExpectTiled();
}

TEST_F(FileListTest, ScanWithoutSubfoldersFindsNothing)
{
    mList.Scan(mTmp.DrivePath() + u"\\lib\\", u"C", {u"*"}, false);
    EXPECT_EQ(mList.folders.count, 0);
    EXPECT_EQ(mList.files.count, 0);
    // y1.jpg lies directly in the scanned folder, which this mode leaves out, so even * finds
    // nothing.
    mList.Scan(mTmp.DrivePath() + u"\\lib\\A\\X\\", u"Y", {u"*"}, false);
    EXPECT_EQ(mList.files.count, 0);
    mList.Scan(u"NOPE:", u"x", {u"*"}, false);
    EXPECT_EQ(mList.folders.count, 0);
}

TEST_F(FileListTest, ScanFolderTakesAFullPath)
{
    std::u16string full = win::EnginePath(mTmp.NativePath() + "/lib/A");
    mList.ScanFolder(full, {u"*.png"});
    EXPECT_EQ(mList.rootFolder, u"");
    EXPECT_EQ(mList.subPath, full);
    ASSERT_EQ(mList.folders.count, 1);
    EXPECT_EQ(mList.files.count, 2);
    EXPECT_TRUE(mList.Contains(u"a1.png"));
    ExpectTiled();
}

TEST_F(FileListTest, AddAndRemoveKeepRanges)
{
    mList.Scan(mTmp.DrivePath() + u"\\", u"lib", {u"*.png", u"*.jpg"}, false);
    // A copy is needed because AddFile and RemoveFile change the ranges in place.
    std::vector<FolderRange> before(mList.folderRanges.data, mList.folderRanges.data + mList.folderRanges.count);
    int b = FolderIndex(u"B");
    ASSERT_GE(b, 0);

    mList.AddFile(u"B\\new.png");
    EXPECT_TRUE(mList.Contains(u"B\\new.png"));
    EXPECT_EQ(mList.files.strings[size_t(mList.files.selected)], u"B\\new.png");
    for (int k = 0; k < mList.folderRanges.count; ++k)
    {
        // Folders after B move by one, while B keeps its start and only its end grows. If B held
        // [4, 5) and an empty C followed with [5, 5), they become [4, 6) and [6, 6).
        EXPECT_EQ(mList.folderRanges.data[k].first, before[size_t(k)].first + (k > b ? 1 : 0)) << k;
        EXPECT_EQ(mList.folderRanges.data[k].end, before[size_t(k)].end + (k >= b ? 1 : 0)) << k;
    }
    ExpectTiled();

    mList.RemoveFile(u"B\\new.png");
    EXPECT_FALSE(mList.Contains(u"B\\new.png"));
    for (int k = 0; k < mList.folderRanges.count; ++k)
    {
        EXPECT_EQ(mList.folderRanges.data[k].first, before[size_t(k)].first);
        EXPECT_EQ(mList.folderRanges.data[k].end, before[size_t(k)].end);
    }

    // Files of other folders are not found under a wrong folder.
    EXPECT_FALSE(mList.Contains(u"B\\a1.png"));
    EXPECT_FALSE(mList.Contains(u""));
    int count = mList.files.count;
    mList.AddFile(u"Nowhere\\z.png");
    mList.RemoveFile(u"Nowhere\\z.png");
    // Valid indexes run from 0 to count - 1, so both count and -1 must be ignored.
    mList.RemoveFileAt(count);
    mList.RemoveFileAt(-1);
    EXPECT_EQ(mList.files.count, count);

    EXPECT_TRUE(mList.SetFile(0, u"renamed"));
    EXPECT_EQ(mList.files.strings[0], u"renamed");
    EXPECT_FALSE(mList.SetFile(count, u"x"));

    mList.Clear();
    EXPECT_EQ(mList.files.count, 0);
    EXPECT_EQ(mList.folderRanges.count, 0);
}

TEST_F(FileListTest, RemoveLastSelectedMovesSelection)
{
    mList.Scan(mTmp.DrivePath() + u"\\lib\\", u"A", {u"*.png"}, true);
    ASSERT_EQ(mList.files.count, 2);
    // Index 1 is the last file. Once it is removed, one file is left and the selection must step
    // back to 0 to stay in range.
    mList.files.selected = 1;
    mList.RemoveFileAt(1);
    EXPECT_EQ(mList.files.selected, 0);
    EXPECT_EQ(mList.folderRanges.data[0].end, 1);
}

}  // namespace
}  // namespace SLV
