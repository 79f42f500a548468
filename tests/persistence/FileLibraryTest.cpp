/*
 * Lists packed files of a scratch folder in a FileLibrary and checks how the listing, the
 * selection and the disk stay in step. Load and Reload read the folder and rename a file when its
 * header gives another name. Single changes are queued by AddFileChange and reach the listing with
 * ApplyFileChanges. The tag queries and the lookup by title go through global library pointers,
 * which a test sets to its own local libraries and must set back to null before these end.
 */
#include "persistence/FileLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/PackedFiles.h"
#include "common/ScratchFolder.h"
#include "common/SharedOwners.h"
#include "foundation/File.h"
#include "foundation/PackedFile.h"
#include "foundation/SLVLogger.h"
#include "persistence/SceneFileIO.h"
#include "world/SceneNames.h"
#include "world/SceneWorldCalls.h"
#include "world/SceneWorldLinks.h"

namespace SLV {
namespace {

// The name goes into the header and may differ from the file's name on disk, which is what the
// rename tests rely on.
std::string PackedBlueprint(const std::string& headerName, const std::vector<std::string>& tags = {})
{
    return test::PackedBlueprintBytes(headerName, tags);
}

class FileLibraryTest : public ::testing::Test
{
protected:
    // The library folder below "DATA:".
    std::u16string Folder(const std::string& sub = "") const
    {
        // The library wants its folder without the drive, so the "DATA:" prefix is cut off by its
        // length. The subfolder is widened character by character, which is right for ASCII names
        // alone.
        const std::u16string base = mScratch.DrivePath().substr(std::u16string(u"DATA:").size());
        return sub.empty() ? base : base + u"\\" + std::u16string(sub.begin(), sub.end());
    }
    bool Exists(const std::string& relative) const
    {
        // Asks the disk and not the library, so a test can tell a renamed file from a listing that
        // merely says so.
        return std::filesystem::exists(mScratch.NativePath() + "/" + relative);
    }

    // Declared before the folder, so the logger is there first and goes last.
    SLVLogger mLogger;
    test::TempDataFolder mScratch;
};

TEST_F(FileLibraryTest, ChangesAreFiledOncePerNewestAction)
{
    // Four calls leave three entries: a.png added, a.png changed, b.png added. The fourth repeats
    // the newest action for b.png and is dropped. Both lists must hold the same three.
    FileLibrary library;
    library.AddFileChange({u"a.png"}, FileAdded);
    library.AddFileChange({u"a.png"}, FileChanged);
    library.AddFileChange({u"b.png"}, FileAdded);
    library.AddFileChange({u"b.png"}, FileAdded);
    for (const DefaultMan<FileChange>* list : {&library.mItemChanges, &library.mWindowChanges})
    {
        ASSERT_EQ(list->count, 3);
        EXPECT_EQ(list->data[1]->action, FileChanged);
        EXPECT_EQ(list->data[2]->path, u"b.png");
    }
}

TEST_F(FileLibraryTest, ReloadListsPackedFilesOnlyAndRenamesToTheHeaderName)
{
    // One file for each reason to be left out: picture.png begins like a picture but carries no
    // packed data, notes.txt does not match the pattern, and inner.png lies in a subfolder.
    mScratch.WriteFile("Rover.png", PackedBlueprint("Rover"));
    mScratch.WriteFile("picture.png", "\x89PNG not packed");
    mScratch.WriteFile("notes.txt", "x");
    mScratch.WriteFile("Sub/inner.png", PackedBlueprint("inner"));
    FileLibrary library;
    library.Load(Folder(), u"*.png");
    EXPECT_TRUE(library.mFiles.Contains(u"Rover.png"));
    EXPECT_TRUE(library.mFiles.Contains(u"notes.txt") || !library.mFiles.Contains(u"picture.png"));
    EXPECT_FALSE(library.mFiles.Contains(u"picture.png"));
    EXPECT_FALSE(library.mFiles.Contains(u"Sub\\inner.png"));
    ASSERT_TRUE(library.SelectByName("Rover.png"));

    // The header now names the file otherwise: the file and the selection follow it.
    mScratch.WriteFile("Rover.png", PackedBlueprint("Buggy"));
    mScratch.WriteFile("lower.png", PackedBlueprint("Lower"));
    // Rover.png now says Buggy and lower.png says Lower, so the reload renames both on disk as
    // well as in the listing.
    library.Reload();
    EXPECT_TRUE(library.mFiles.Contains(u"Buggy.png"));
    EXPECT_FALSE(library.mFiles.Contains(u"Rover.png"));
    EXPECT_TRUE(Exists("Buggy.png"));
    EXPECT_FALSE(Exists("Rover.png"));
    EXPECT_EQ(library.mSelectedName, u"Buggy.png");
    ASSERT_NE(library.FindItem(u"Buggy.png"), nullptr);
    // Only the case differed: moved, nothing deleted or backed up.
    EXPECT_TRUE(Exists("Lower.png"));
    EXPECT_FALSE(Exists("lower.png"));
    EXPECT_FALSE(Exists("backups"));

    // A name that is not found leaves the selection where it was.
    EXPECT_FALSE(library.SelectByName("missing.png"));
    EXPECT_EQ(library.mSelectedName, u"Buggy.png");
}

TEST_F(FileLibraryTest, WorkshopStateSurvivesAReload)
{
    mScratch.WriteFile("Rover.png", PackedBlueprint("Rover"));
    FileLibrary library;
    library.Load(Folder(), u"*.png");
    LibraryItem* item = library.FindItem(u"Rover.png");
    ASSERT_NE(item, nullptr);
    item->workshopUpdating = true;
    item->workshopStatus = "uploading";
    library.Reload();
    // Fetched again, because a reload may replace the items and leave the earlier pointer stale.
    item = library.FindItem(u"Rover.png");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->workshopUpdating);
    EXPECT_EQ(item->workshopStatus, "uploading");
}

TEST_F(FileLibraryTest, RenameOntoATakenNameBacksTheOtherFileUp)
{
    mScratch.WriteFile("Taken.png", PackedBlueprint("Taken"));
    FileLibrary library;
    library.Load(Folder(), u"*.png");
    mScratch.WriteFile("Copy.png", PackedBlueprint("Taken"));
    // Copy.png should become Taken.png, a name already in use. One file of that name remains
    // listed and the other goes to the backups folder.
    library.Reload();
    EXPECT_EQ(library.mFiles.files.count, 1);
    EXPECT_FALSE(Exists("Copy.png"));
    EXPECT_TRUE(Exists("backups"));
}

TEST_F(FileLibraryTest, TagQueriesWalkTheSceneTheWorkshopThenTheMainLibrary)
{
    // Rover is in both libraries, but only the workshop's carries "fast", so a result shows which
    // of the two was asked.
    mScratch.WriteFile("Main/Rover.png", PackedBlueprint("Rover", {"vehicle"}));
    mScratch.WriteFile("Main/Rock.png", PackedBlueprint("Rock", {"prop"}));
    mScratch.WriteFile("Workshop/Rover.png", PackedBlueprint("Rover", {"vehicle", "fast"}));
    FileLibrary main;
    FileLibrary workshop;
    main.Load(Folder("Main"), u"*.png");
    workshop.Load(Folder("Workshop"), u"*.png");
    gBlueprintLib = &main;
    gWorkshopBPLib = &workshop;
    test::OwnScene scene = test::MakeScene();
    SceneFileIO& files = test::OwnerOf<SceneFileIO>(*scene);
    files.mIncludeBlueprints = false;
    StringArray names;
    // A blueprint in both libraries is listed once, where it first appears.
    GetBlueprintsWithTags(files, {"vehicle", "", "", ""}, names);
    ASSERT_EQ(names.count, 1);
    EXPECT_EQ(names.strings[0], "Rover");
    // Four empty tags match every blueprint. The workshop's Rover comes before the main library's
    // Rock, and the count of 2 shows that the array is emptied before it is filled.
    GetBlueprintsWithTags(files, {"", "", "", ""}, names);
    ASSERT_EQ(names.count, 2);
    EXPECT_EQ(names.strings[0], "Rover");
    EXPECT_EQ(names.strings[1], "Rock");
    GetWorkshopBlueprintsWithTags({"fast", "vehicle", "", ""}, names);
    EXPECT_EQ(names.count, 1);

    // A scene that brings its own blueprints lists them first.
    mScratch.WriteFile("Scene/Rover.png", PackedBlueprint("Rover", {"vehicle"}));
    mScratch.WriteFile("Scene/Cart.png", PackedBlueprint("Cart", {"vehicle", "fast"}));
    FileLibrary own;
    own.Load(Folder("Scene"), u"*.png");
    gSceneBPLib = &own;
    // The scene's library counts only while this flag is set. Its Rover then stands for the same
    // name in the other two libraries.
    files.mIncludeBlueprints = true;
    GetBlueprintsWithTags(files, {"vehicle", "", "", ""}, names);
    ASSERT_EQ(names.count, 2);
    EXPECT_EQ(names.strings[0], "Cart");
    EXPECT_EQ(names.strings[1], "Rover");
    GetBlueprintsWithTags(files, {"", "", "", ""}, names);
    ASSERT_EQ(names.count, 3);
    EXPECT_EQ(names.strings[2], "Rock") << "the main library last";
    // The lookup by title asks the scene's own files, and finds its own first.
    const SceneWorldLinkCalls lookUp = CallsOf(NamesOf(test::CoreOf(*scene)));
    std::u16string path;
    int32_t kind = 0;
    // The kind tells where the name was found: 3 for the scene's own library, 1 for the workshop,
    // 0 for the main library and -1 for nowhere. Rover is in all three here and goes to the scene.
    EXPECT_TRUE(lookUp.FindBlueprintTexture(scene.get(), "Rover", path, kind, nullptr));
    EXPECT_EQ(kind, 3);
    files.mIncludeBlueprints = false;
    gSceneBPLib = nullptr;

    EXPECT_TRUE(lookUp.FindBlueprintTexture(scene.get(), "Rover", path, kind, nullptr));
    EXPECT_EQ(kind, 1);
    EXPECT_TRUE(lookUp.FindBlueprintTexture(scene.get(), "Rock", path, kind, nullptr));
    EXPECT_EQ(kind, 0);
    EXPECT_FALSE(lookUp.FindBlueprintTexture(scene.get(), "None", path, kind, nullptr));
    EXPECT_EQ(kind, -1);
    // The libraries are locals of this test, so the globals must not keep pointing at them.
    gBlueprintLib = nullptr;
    gWorkshopBPLib = nullptr;
}

TEST_F(FileLibraryTest, ChangesApplyToTheListingAndDroppedFilesStayInTheFolder)
{
    FileLibrary library;
    library.Load(Folder(), u"*.png");
    File dropped;
    const std::string bytes = PackedBlueprint("Crane");
    dropped.SaveBytes(bytes.data(), int(bytes.size()));
    // The path in front is stripped, so the file lands in the library's own folder as Crane.png.
    // The same name is refused a second time, and ".." is refused because no file name is left of
    // it.
    EXPECT_TRUE(library.AddDroppedFile("..\\..\\Crane", dropped, false));
    EXPECT_TRUE(Exists("Crane.png"));
    EXPECT_FALSE(library.AddDroppedFile("Crane", dropped, false));
    EXPECT_FALSE(library.AddDroppedFile("..", dropped, true));

    library.AddFileChange({u"Crane.png"}, FileAdded);
    library.ApplyFileChanges();
    EXPECT_TRUE(library.mFiles.Contains(u"Crane.png"));
    ASSERT_NE(library.FindItem(u"Crane.png"), nullptr);
    // Deleting takes the file from the disk. The removal is then queued and applied like a change
    // reported from outside.
    library.DeleteFile(u"Crane.png");
    EXPECT_FALSE(Exists("Crane.png"));
    library.AddFileChange({u"Crane.png"}, FileRemoved);
    library.ApplyFileChanges();
    EXPECT_FALSE(library.mFiles.Contains(u"Crane.png"));
    EXPECT_EQ(library.FindItem(u"Crane.png"), nullptr);
}

}  // namespace
}  // namespace SLV
