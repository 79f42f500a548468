/*
 * Exercises the backup, unique-copy and rename functions on real files in a temporary folder. Each
 * test writes its input through the shared folder object, calls a function with a drive-style
 * path, then reads the result back through the native path of the same folder. Listings of a
 * folder or of the whole tree show what was created and also that nothing else was. Small packed
 * blueprints supply the author name that ends up in backup names.
 */
#include "foundation/LibraryFiles.h"

#include "Fixtures.h"
#include "foundation/File.h"
#include "foundation/PackedFile.h"
#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace SLV;
namespace fs = std::filesystem;

namespace {

// A minimal packed blueprint last saved by author (no real picture needed).
std::string PackedBytes(const std::string& author)
{
    File file;
    file.SaveBytes("\x89PNG picture part", 17);
    // The block starts here, at offset 17, right behind the picture bytes. The trailer below
    // repeats this offset so that a reader can find the block from the end.
    const int start = file.GetPosition();
    file.WritePackedFileHeader(PackedTextBlueprint);
    // Header version 6 comes before all the optional fields, so the layout is just name, author
    // and four floats for the bounds.
    file.SaveChar(6);
    file.SaveString("Thing");
    file.SaveString(author);
    for (int i = 0; i < 4; ++i)
        file.SaveFloat(0);
    // Taken before the trailer is written, so the stored size covers the block alone.
    const int size = file.GetPosition() - start;
    file.SaveUInt(PackedFileMagic);
    file.SaveInt(start);
    file.SaveInt(size);
    return file.GetBufferAsString();
}

class LibraryFilesTest : public test::LoggerTest
{
protected:
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(Native(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Native paths use forward slashes and go to the standard library; the code under test gets
    // Drive paths with backslashes. Both name the same file.
    std::string Native(const std::string& relative) const { return mFolder.NativePath() + "/" + relative; }
    std::u16string Drive(const std::u16string& relative) const { return mFolder.DrivePath() + u"\\" + relative; }

    std::set<std::string> Listing(const std::string& relative) const
    {
        // A folder that does not exist gives an empty set instead of an exception. Subfolders are
        // listed by name as well, which the rename test relies on.
        std::set<std::string> names;
        if (fs::exists(Native(relative)))
            for (const auto& entry : fs::directory_iterator(Native(relative)))
                names.insert(entry.path().filename().string());
        return names;
    }

    // Every file below the temporary folder, and nothing beside it.
    std::set<std::string> AllFiles() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(mFolder.NativePath()))
            if (entry.is_regular_file())
                names.insert(fs::relative(entry.path(), mFolder.NativePath()).string());
        return names;
    }

    test::TempDataFolder mFolder;
};

}  // namespace

TEST_F(LibraryFilesTest, BackupsAreDatedAndLabelledByAuthor)
{
    const std::string packed = PackedBytes("Ana");
    mFolder.WriteFile("Scenes/X.png", packed);
    mFolder.WriteFile("Scenes/plain.png", "not packed at all");

    // The two timestamps bracket both backups of X. If they are equal, both calls ran in the same
    // second and had to want the same file name.
    const std::string before = GetDateTimeString();
    ASSERT_TRUE(BackupLibraryFile(Drive(u"Scenes\\X.png")));
    const bool second = BackupLibraryFile(Drive(u"Scenes\\X.png"));
    const std::string after = GetDateTimeString();
    ASSERT_TRUE(BackupLibraryFile(Drive(u"Scenes\\plain.png")));

    std::set<std::string> backups = Listing("Scenes/backups");
    const std::regex dated(R"(X\.\d{4}-\d\d-\d\d--\d\d-\d\d-\d\d\.Ana\.png)");
    int labelled = 0;
    for (const std::string& name : backups)
        if (std::regex_match(name, dated))
        {
            ++labelled;
            EXPECT_EQ(Read("Scenes/backups/" + name), packed);
        }
    // Within one second the name is taken, and the copy refuses to overwrite it.
    if (before == after)
    {
        EXPECT_FALSE(second);
        EXPECT_EQ(labelled, 1);
        EXPECT_EQ(backups.count("plain." + before + ".png"), 1u) << "no label for a file that is not packed";
    }
    // If the clock ticked between the timestamps, the second copy may or may not have had its own
    // name, so one labelled backup is all that can be demanded.
    EXPECT_GE(labelled, 1);
}

TEST_F(LibraryFilesTest, AuthorFromTheFileCannotChooseTheFolder)
{
    for (const std::string author : {"..\\..\\..\\escaped", "../../escaped", "C:evil", "a\nb", "x*?<>|\"y"})
    {
        mFolder.WriteFile("Scenes/X.png", PackedBytes(author));
        ASSERT_TRUE(BackupLibraryFile(Drive(u"Scenes\\X.png"))) << author;
        // Checks the whole tree rather than one expected name: whatever the author text turns
        // into, the backup must begin with X. inside the backups folder.
        for (const std::string& file : AllFiles())
            EXPECT_TRUE(file == "Scenes/X.png" || file.rfind("Scenes/backups/X.", 0) == 0) << file;
        // Each author starts with no backups, so a name left by the previous round cannot be taken
        // already within the same second.
        fs::remove_all(Native("Scenes/backups"));
    }
    // The tree listing stops at the temporary folder, so a file written one level above it needs
    // its own check.
    EXPECT_FALSE(fs::exists(mFolder.NativePath() + "/../escaped.png"));
}

TEST_F(LibraryFilesTest, CopyUniqueReusesEqualFilesAndNumbersOthers)
{
    // a009.png exists on both sides with different bytes, same.png with equal bytes. The first
    // must get a new number, the second must reuse the file already there.
    mFolder.WriteFile("in/a009.png", "new picture");
    mFolder.WriteFile("in/same.png", "same bytes");
    mFolder.WriteFile("Textures/Lib/a009.png", "another picture");
    mFolder.WriteFile("Textures/Lib/same.png", "same bytes");
    WStringArray list;
    std::u16string result;

    ASSERT_TRUE(CopyFileUnique(u"in\\same.png", result, list, u"Textures\\Lib\\", mFolder.DrivePath()));
    EXPECT_EQ(result, u"Textures\\Lib\\same.png");

    ASSERT_TRUE(CopyFileUnique(u"in\\a009.png", result, list, u"Textures\\Lib\\", mFolder.DrivePath()));
    // The number at the end of the name is counted up with its width kept: a009 is taken by other
    // content, so a010 is next.
    EXPECT_EQ(result, u"Textures\\Lib\\a010.png");
    EXPECT_EQ(Read("Textures/Lib/a010.png"), "new picture");
    EXPECT_EQ(Read("Textures/Lib/a009.png"), "another picture");
    // Again: a010 now holds the same bytes and is reused.
    ASSERT_TRUE(CopyFileUnique(u"in\\a009.png", result, list, u"Textures\\Lib\\", mFolder.DrivePath()));
    EXPECT_EQ(result, u"Textures\\Lib\\a010.png");
    // Three calls leave two entries, because the repeated copy that reused a010.png does not add
    // its name again.
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.strings[0], u"same.png");
    EXPECT_EQ(list.strings[1], u"a010.png");

    // A new subfolder is made on the way.
    ASSERT_TRUE(CopyFileUnique(u"in\\same.png", result, list, u"New\\Deep\\", mFolder.DrivePath()));
    EXPECT_EQ(Read("New/Deep/same.png"), "same bytes");
}

TEST_F(LibraryFilesTest, CopyUniqueReportsFailure)
{
    WStringArray list;
    // Starts with a value so that the empty result below proves it was overwritten.
    std::u16string result = u"old";
    EXPECT_FALSE(CopyFileUnique(u"", result, list, u"Lib\\", mFolder.DrivePath()));
    EXPECT_EQ(result, u"");

    // A source that cannot be read is not a copy.
    EXPECT_FALSE(CopyFileUnique(u"in\\missing.png", result, list, u"Lib\\", mFolder.DrivePath()));
    // On this failure the result holds the source path as passed in, unlike the empty source
    // above, which clears it.
    EXPECT_EQ(result, u"in\\missing.png");
    EXPECT_EQ(list.count, 0);
    EXPECT_FALSE(fs::exists(Native("Lib/missing.png")));

    // The target folder cannot be made: a file stands in its way.
    mFolder.WriteFile("in/p.png", "p");
    mFolder.WriteFile("Blocked", "a file, not a folder");
    EXPECT_FALSE(CopyFileUnique(u"in\\p.png", result, list, u"Blocked\\", mFolder.DrivePath()));
    EXPECT_EQ(list.count, 0);
}

TEST_F(LibraryFilesTest, RenameMovesAndBacksUpWhatItReplaces)
{
    // The library path carries its own trailing backslash; the subfolder is passed separately
    // without one.
    const std::u16string library = mFolder.DrivePath() + u"\\Blueprints\\";
    mFolder.WriteFile("Blueprints/Mine/Old.png", PackedBytes("Ana"));
    mFolder.WriteFile("Blueprints/Mine/Taken.png", PackedBytes("Ben"));
    std::u16string title;

    EXPECT_FALSE(RenameLibraryFile(library, u"Mine", "Old", u"Old.png", title)) << "same title";
    ASSERT_TRUE(RenameLibraryFile(library, u"Mine", "New One", u"Old.png", title));
    EXPECT_EQ(title, u"New One");
    // The listing would also show a backups folder, so this proves that a rename onto a free name
    // makes no backup.
    EXPECT_EQ(Listing("Blueprints/Mine"), (std::set<std::string>{"New One.png", "Taken.png"}));

    ASSERT_TRUE(RenameLibraryFile(library, u"Mine", "Taken", u"New One.png", title));
    EXPECT_EQ(Read("Blueprints/Mine/Taken.png"), PackedBytes("Ana"));
    std::set<std::string> backups = Listing("Blueprints/Mine/backups");
    ASSERT_EQ(backups.size(), 1u);
    // The label comes from the file that was replaced, not from the one moved over it.
    EXPECT_NE(backups.begin()->find(".Ben.png"), std::string::npos);
    EXPECT_EQ(Read("Blueprints/Mine/backups/" + *backups.begin()), PackedBytes("Ben"));

    // A move that fails is reported.
    EXPECT_FALSE(RenameLibraryFile(library, u"Mine", "Other", u"Gone.png", title));
}

TEST_F(LibraryFilesTest, RenameRefusesTitlesThatLeaveTheFolder)
{
    const std::u16string library = mFolder.DrivePath() + u"\\Blueprints\\";
    mFolder.WriteFile("Blueprints/Mine/Old.png", "x");
    const std::set<std::string> before = AllFiles();
    // Covers separators, a drive prefix, double dots, an empty title and control characters. The
    // explicit length 5 keeps the characters after the embedded null, which a plain literal would
    // cut off.
    const std::vector<std::string> titles = {"..\\Escaped", "../Escaped", "sub\\name", "sub/name", "C:name", "a..b", "",
                                    "line\nbreak", std::string("nul\0x", 5), "tab\tname"};
    for (const std::string& title : titles)
    {
        std::u16string out = u"untouched";
        // The count is taken anew for each title, so every single refusal has to log an error of
        // its own.
        const int errors = mLogger->errors.count;
        EXPECT_FALSE(RenameLibraryFile(library, u"Mine", title, u"Old.png", out)) << title;
        EXPECT_EQ(out, u"untouched") << title;
        EXPECT_EQ(AllFiles(), before) << title;
        EXPECT_GT(mLogger->errors.count, errors) << title;
    }
}
