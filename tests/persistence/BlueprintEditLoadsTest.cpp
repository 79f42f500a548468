/*
 * Checks how blueprints get into the editor, from the library, the Workshop folder, a backup or
 * the empty template, and how the drop assembly, save label, carried blueprints and camera behave
 * around it. The loads work on real files in the data folder. A load replaces the edited assembly,
 * so Edited() is asked anew after it, and an unchanged pointer shows that nothing was loaded. A
 * blueprint marked as changed holds the next load back once, which is why many tests call Settle()
 * before a load that has to go ahead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "common/PrivateCopy.h"
#include "common/ShippedData.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/LibraryFiles.h"
#include "gameplay/SceneContent.h"
#include "persistence/BlueprintEditLoads.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/SceneFileIO.h"
#include "persistence/UndoFixture.h"
#include "physics/MO.h"
#include "platform/win/WinApi.h"
#include "render/PictureFixtures.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/scene/Scene.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// Blueprint files under the shared "Blueprints" folders carry the process id
// and the test's number, so parallel runs never meet; all of them go at the end.
class BlueprintEditLoadsTest : public test::UndoFixture
{
protected:
    void SetUp() override
    {
        test::InstallShippedData({"Lua/slv_empty_blueprint_template.lua"});
        UndoFixture::SetUp();
        mData = win::NativePath(ResolvePath(u"DATA:"));
        static int sCount = 0;
        mName = "UR" + std::to_string(getpid()) + "x" + std::to_string(++sCount);
        // A process id can come round again, so files left by a run that broke off are cleared
        // first.
        RemoveFiles();
    }
    void TearDown() override
    {
        RemoveFiles();
        UndoFixture::TearDown();
    }
    void RemoveFiles() const
    {
        std::error_code ec;
        // The walk does not descend, so a folder has to be listed here to be cleaned; the empty
        // entry is the data folder itself. Matching by prefix also catches backups, which have
        // more text after the name. UR7x1 is a prefix of UR7x10 too, but both belong to one
        // process, which runs its tests one after the other.
        for (const char* folder : {"Blueprints", "Blueprints/Workshop", "Blueprints/backups", "Scripts/Blueprints",
                                   "Scripts/Blueprints/Workshop", "Textures/Blueprints", "Textures/Blueprints/Workshop",
                                   "Audio/Blueprints", "Audio/Blueprints/Workshop", ""})
            for (const auto& entry : fs::directory_iterator(mData + "/" + folder, ec))
                if (entry.path().filename().string().rfind(mName, 0) == 0)
                    fs::remove_all(entry.path(), ec);
    }
    BlueprintMO& Entry(int32_t index) const { return *Edited().mBlueprint.mMOs.data[index]; }
    std::string Native(const std::string& relative) const { return mData + "/" + relative; }
    // The edited blueprint saved as folder\<mName>.png.
    void SaveAs(const std::string& folder)
    {
        // The file is named after the blueprint, so the name is set before saving. A failing
        // ASSERT below leaves just this helper, and the calling test goes on.
        Edited().mBlueprint.mName = mName;
        File picture;
        const std::string png = test::ArtPng({"#"});
        picture.SaveBytes(png.data(), int(png.size()));
        ASSERT_TRUE(Own<BlueprintFileIO>().SaveBlueprintFile(win::Utf8ToUtf16(folder), &Edited(), picture, false,
                                                             "Solvane Blueprint", false, false, RectF()));
    }
    // The edited blueprint as the editor leaves it after a frame: rebuilt, no unsaved changes.
    void Settle() const
    {
        // Clears two flags and nothing else: the MOs and the undo history stay as they are.
        Edited().mBlueprintChanged = false;
        Edited().mScriptObject.mScriptFileChanged = false;
    }
    // The dot after the name keeps UR7x1 from counting the backups of UR7x10. A missing folder
    // counts as no backups, since the error code takes the place of an exception.
    int BackupsOf(const std::string& name) const
    {
        int count = 0;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(Native("Blueprints/backups"), ec))
            count += entry.path().filename().string().rfind(name + ".", 0) == 0;
        return count;
    }

    std::string mData;
    std::string mName;
};

TEST_F(BlueprintEditLoadsTest, WorkshopBlueprintIsEditedAsACopyInTheMainLibrary)
{
    SaveAs("Blueprints\\Workshop");
    const std::string workshop = "Blueprints\\Workshop\\" + mName + ".png";
    const std::string copy = Native("Blueprints/" + mName + ".png");
    ASSERT_FALSE(fs::exists(copy));
    Settle();

    ASSERT_TRUE(Own<BlueprintEditLoads>().LoadBlueprintForEditing(workshop));
    EXPECT_TRUE(fs::exists(copy));
    // The edited path is that of the copy, so a later save goes to the main library and not over
    // the Workshop file. The last action still names the path that was asked for.
    EXPECT_EQ(Edited().mFilePath, u"Blueprints\\" + win::Utf8ToUtf16(mName) + u".png");
    EXPECT_EQ(Edited().mMOs.count, 2);
    EXPECT_EQ(gUserConfig->mLastAction, "Loaded BP to editor: " + workshop);

    // The same bytes again: no backup, no copy.
    const auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(copy, stamp);
    Settle();
    ASSERT_TRUE(Own<BlueprintEditLoads>().LoadBlueprintForEditing(workshop));
    EXPECT_EQ(fs::last_write_time(copy), stamp);
    EXPECT_EQ(BackupsOf(mName), 0);
}

TEST_F(BlueprintEditLoadsTest, UnsavedChangesHoldTheFirstLoadBack)
{
    SaveAs("Blueprints");
    const std::string name = "Blueprints\\" + mName + ".png";
    Assembly* before = mCore->mMode->mEditAssembly;
    // The first call remembers the name and returns false. The second call with the same name
    // counts as the answer and loads, although this flag was not cleared in between.
    before->mBlueprintChanged = true;

    EXPECT_FALSE(Own<BlueprintEditLoads>().LoadBlueprintForEditing(name));
    EXPECT_TRUE(Own<BlueprintEditLoads>().mPendingBlueprintLoad);
    EXPECT_EQ(Own<BlueprintEditLoads>().mPendingBlueprintName, name);
    EXPECT_EQ(mCore->mMode->mEditAssembly, before) << "nothing loaded";

    EXPECT_TRUE(Own<BlueprintEditLoads>().LoadBlueprintForEditing(name));
    EXPECT_FALSE(Own<BlueprintEditLoads>().mPendingBlueprintLoad);
    EXPECT_TRUE(Own<BlueprintEditLoads>().mPendingBlueprintName.empty());
    EXPECT_EQ(Edited().mBlueprint.mName, mName);
}

// Reading a file or starting empty marks the blueprint for a rebuild only:
// the next load goes ahead without asking to save what nobody touched, while
// an edit still holds it back.
TEST_F(BlueprintEditLoadsTest, AnUntouchedBlueprintHoldsNoLoadBack)
{
    SaveAs("Blueprints");
    const std::string name = "Blueprints\\" + mName + ".png";
    BlueprintEditLoads& loads = Own<BlueprintEditLoads>();
    // There is no Settle() in this test: the flags have to be clear just as the clearing and the
    // loads leave them.
    loads.ClearBlueprintForEditing();
    EXPECT_FALSE(Edited().mBlueprintChanged) << "the empty blueprint counts as edited";
    ASSERT_TRUE(loads.LoadBlueprintForEditing(name));
    EXPECT_FALSE(Edited().mBlueprintChanged) << "the blueprint just loaded counts as edited";
    ASSERT_TRUE(loads.LoadBlueprintForEditing(name));
    EXPECT_FALSE(loads.mPendingBlueprintLoad);

    Edited().SetChangedAndUndoAutoSave("Delete MO", "bp2");
    EXPECT_FALSE(loads.LoadBlueprintForEditing(name));
    EXPECT_TRUE(loads.mPendingBlueprintLoad);
}

// A scene starts with an empty blueprint in its editor: the first load into
// it (the last edited blueprint, at start-up) is not held back by a question.
TEST_F(BlueprintEditLoadsTest, ANewScenesEmptyBlueprintHoldsNoLoadBack)
{
    SaveAs("Blueprints");
    Scene scene;
    // A scene of its own, so no earlier load or Settle() on the fixture's scene can have changed
    // its flags.
    scene.Init(VectorI(640, 480), 210, "user", "computer");
    scene.SetUp().SetUp();
    ASSERT_NE(scene.mMode->mEditAssembly, nullptr);
    EXPECT_FALSE(scene.mMode->mEditAssembly->mBlueprintChanged);
    EXPECT_TRUE(scene.BlueprintEditLoads().LoadBlueprintForEditing("Blueprints\\" + mName + ".png"));
    EXPECT_FALSE(scene.BlueprintEditLoads().mPendingBlueprintLoad);
}

TEST_F(BlueprintEditLoadsTest, NameWithoutAFolderAndNamesOutsideTheData)
{
    SaveAs("Blueprints");
    fs::copy_file(Native("Blueprints/" + mName + ".png"), Native(mName + ".png"));
    Settle();
    ASSERT_TRUE(Own<BlueprintEditLoads>().LoadBlueprintForEditing(mName + ".png"));
    EXPECT_EQ(Edited().mFilePath, win::Utf8ToUtf16(mName) + u".png");

    Settle();
    Assembly* kept = mCore->mMode->mEditAssembly;
    // A way up out of the data folder, another drive, an absolute path and an empty name are
    // refused before the edited assembly is touched.
    for (const std::string& bad : std::vector<std::string>{"..\\" + mName + ".png", "USER:" + mName + ".png", "\\etc\\passwd", ""})
    {
        EXPECT_FALSE(Own<BlueprintEditLoads>().LoadBlueprintForEditing(bad)) << bad;
        EXPECT_EQ(mCore->mMode->mEditAssembly, kept) << bad;
        EXPECT_EQ(Edited().mBlueprint.mName, mName) << bad;
    }
    // The third argument is a file name too and is held to the same rule: the blueprint's own path
    // is fine here, and the load is still refused.
    EXPECT_FALSE(
        Own<BlueprintEditLoads>().LoadBlueprintForEditing("Blueprints\\" + mName + ".png", 0, "..\\..\\x.png", true));
    EXPECT_EQ(mCore->mMode->mEditAssembly, kept);

    // A file that cannot be read leaves the empty blueprint.
    Edited().mBlueprint.mName = "kept";
    EXPECT_FALSE(Own<BlueprintEditLoads>().LoadBlueprintForEditing("Blueprints\\" + mName + "-none.png"));
    EXPECT_TRUE(Edited().mBlueprint.mName.empty());
    EXPECT_EQ(Edited().mMOs.count, 0);
}

TEST_F(BlueprintEditLoadsTest, SelectedBackupLoadsAsAChangeOfTheCurrentFile)
{
    SaveAs("Blueprints");
    const std::string name = "Blueprints\\" + mName + ".png";
    Settle();
    ASSERT_TRUE(Own<BlueprintEditLoads>().LoadBlueprintForEditing(name));
    // The saved file becomes the backup; the current file gets a third MO.
    ASSERT_TRUE(BackupLibraryFile(u"DATA:" + win::Utf8ToUtf16(name)));
    AddMO(Edited().mBlueprint, "Extra", "box.png", VectorF(4.0f, 0.0f));
    RebuildEdited();
    SaveAs("Blueprints");
    Settle();
    ASSERT_TRUE(Own<BlueprintEditLoads>().LoadBlueprintForEditing(name));
    ASSERT_EQ(Edited().mMOs.count, 3);
    // Adds an undo step, which Settle() does not remove, so the zero count after the backup load
    // shows that the load dropped the history.
    Edited().SetChangedAndUndoAutoSave("edit", "bp1");
    Settle();

    Own<BlueprintEditLoads>().LoadBlueprintPrevVersionSelected();
    EXPECT_EQ(Edited().mMOs.count, 2) << "the backup's content";
    EXPECT_EQ(Edited().mFilePath, win::Utf8ToUtf16(name)) << "a save overwrites the current file";
    // The content no longer matches the file at mFilePath, so it has to count as unsaved.
    EXPECT_TRUE(Edited().mBlueprintChanged);
    EXPECT_EQ(Edited().mUndoHistory.GetCount(), 0);

    Settle();
    Own<BlueprintEditLoads>().LoadBlueprintCurrentVersion();
    EXPECT_EQ(Edited().mMOs.count, 3);
    EXPECT_TRUE(Edited().mBlueprintChanged);
    EXPECT_EQ(Edited().mUndoHistory.GetCount(), 0);

    // Without backups the previous-version load does nothing.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Native("Blueprints/backups"), ec))
        if (entry.path().filename().string().rfind(mName + ".", 0) == 0)
            fs::remove(entry.path(), ec);
    Settle();
    Assembly* kept = mCore->mMode->mEditAssembly;
    Own<BlueprintEditLoads>().LoadBlueprintPrevVersionSelected();
    EXPECT_EQ(mCore->mMode->mEditAssembly, kept);
    EXPECT_FALSE(Edited().mBlueprintChanged);
}

TEST_F(BlueprintEditLoadsTest, ClearingGivesAnEmptyBlueprintWithTheTemplateScript)
{
    Own<BlueprintEditLoads>().ClearBlueprintForEditing();
    ASSERT_NE(mCore->mMode->mEditAssembly, nullptr);
    EXPECT_TRUE(Edited().mBlueprint.mName.empty());
    EXPECT_EQ(Edited().mBlueprint.mMOs.count, 0);
    const std::string& script = Edited().mBlueprint.mScript;
    for (const char* hook : {"Build", "Update", "Assembled"})
        EXPECT_NE(script.find(std::string("function Blueprint.") + hook), std::string::npos) << hook;

    Own<BlueprintEditLoads>().ResetDropAssembly();
    ASSERT_NE(mCore->mMode->mDropAssembly, nullptr);
    // The name tells the old assembly from its replacement: a failed load still leaves a fresh,
    // empty drop assembly behind.
    mCore->mMode->mDropAssembly->mBlueprint.mName = "old drop";
    EXPECT_FALSE(
        Own<BlueprintEditLoads>().LoadIntoDropAssembly(u"Blueprints", u"missing-" + win::Utf8ToUtf16(mName) + u".png"));
    ASSERT_NE(mCore->mMode->mDropAssembly, nullptr);
    EXPECT_TRUE(mCore->mMode->mDropAssembly->mBlueprint.mName.empty()) << "replaced on every load";
}

// Run by the case below in a private copy of the program, whose data folder
// holds no script template.
using BlueprintTemplatePrivate = test::UndoFixture;

// The DISABLED_ prefix makes a normal run skip this case, whose first check needs a data folder
// without the template.
TEST_F(BlueprintTemplatePrivate, DISABLED_ClearingWithoutTheTemplateGivesAnEmptyScript)
{
    ASSERT_FALSE(FileExists(u"DATA:Lua\\slv_empty_blueprint_template.lua"));
    // Text is put in first, since a script that was empty before the call would prove nothing.
    Edited().mBlueprint.mScript = "left from the last blueprint";
    Own<BlueprintEditLoads>().ClearBlueprintForEditing();
    ASSERT_NE(mCore->mMode->mEditAssembly, nullptr);
    EXPECT_TRUE(Edited().mBlueprint.mName.empty());
    EXPECT_EQ(Edited().mBlueprint.mMOs.count, 0);
    EXPECT_EQ(Edited().mBlueprint.mScript, "");
}

TEST(BlueprintTemplate, MissingTemplateGivesAnEmptyScript)
{
    // The string has to match the fixture and case name above exactly, so a rename there must be
    // carried over here.
    EXPECT_TRUE(test::RunInPrivateCopy("BlueprintTemplatePrivate.DISABLED_ClearingWithoutTheTemplateGivesAnEmptyScript"));
}

TEST_F(BlueprintEditLoadsTest, SaveButtonFollowsTheScenesOwnFolder)
{
    mCore->mNames->mName = "Moon Base";
    // The folder right below Blueprints has to equal the scene's name, case included. A Scenes
    // folder in between, "moon base" in small letters or no folder gives the plain label.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"Blueprints\\Moon Base\\Cart.png", "Save BP and Scene"},
        {u"Blueprints\\Scenes\\Moon Base\\Cart.png", "Save Blueprint"},
        {u"Blueprints\\moon base\\Cart.png", "Save Blueprint"},
        {u"Blueprints\\Cart.png", "Save Blueprint"},
    };
    for (const auto& [path, label] : cases)
    {
        Edited().mFilePath = path;
        EXPECT_EQ(Own<BlueprintEditLoads>().GetSaveBlueprintButtonLabel(), label);
    }
    // With no edited assembly the answer has to be false. The pointer is cleared by hand, or it
    // would still refer to the deleted assembly.
    Own<SceneContent>().DeleteAssembly(mCore->mMode->mEditAssembly);
    mCore->mMode->mEditAssembly = nullptr;
    EXPECT_FALSE(Own<BlueprintEditLoads>().GetEditedBlueprintBelongsToCurrentScene());
}

TEST_F(BlueprintEditLoadsTest, CarriedBlueprintsAgainstTheirFiles)
{
    mCore->mNames->mName = mName;
    SaveAs("Blueprints\\Scenes\\" + mName);
    const std::u16string folder = u"Blueprints\\Scenes\\" + win::Utf8ToUtf16(mName);
    Own<SceneFileIO>().mEmbeddedBlueprints.Clear();
    // Takes the file just saved into the set the scene carries, so the two agree until the file is
    // deleted.
    ASSERT_TRUE(Own<SceneFileIO>().mEmbeddedBlueprints.AddFile(mName, folder));

    Own<SceneFileIO>().mIncludeBlueprints = false;
    EXPECT_FALSE(Own<SceneFileIO>().HaveEmbeddedBlueprintsChanged()) << "a scene that does not carry them";
    Own<SceneFileIO>().mIncludeBlueprints = true;
    EXPECT_FALSE(Own<SceneFileIO>().HaveEmbeddedBlueprintsChanged());
    fs::remove(Native("Blueprints/Scenes/" + mName + "/" + mName + ".png"));
    EXPECT_TRUE(Own<SceneFileIO>().HaveEmbeddedBlueprintsChanged()) << "its file was deleted";
    std::error_code ec;
    // RemoveFiles() does not look into Blueprints/Scenes, so this folder is removed here.
    fs::remove_all(Native("Blueprints/Scenes/" + mName), ec);
}

TEST_F(BlueprintEditLoadsTest, CameraAndObjectPositionFromTheSelection)
{
    Camera& camera = Own<SceneCameras>().mEditCamera;
    camera.mPosition = VectorF(1.0f, 1.0f);
    Own<BlueprintEditLoads>().FocusEditCameraToSelectedActivityBP();
    EXPECT_NE(camera.mPositionTarget, VectorF(40.0f, 8.0f)) << "no entry selected";
    ActivityBlueprint* entry = mCore->mRuntime->mActivity->mBlueprints.AddNew();
    entry->mPosition = VectorF(40.0f, 8.0f);
    mCore->mRuntime->mActivity->mBlueprints.selected = 0;
    Own<BlueprintEditLoads>().FocusEditCameraToSelectedActivityBP();
    EXPECT_EQ(camera.mPositionTarget, VectorF(40.0f, 8.0f));
    EXPECT_EQ(camera.mPositionStart, VectorF(1.0f, 1.0f));

    Edited().mBlueprint.mMOs.selected = 1;
    const VectorF origin = Edited().mMOs.data[1]->GetTextureRectOrigin();
    // Puts the entry (9, 9) away from the origin of its MO's texture rectangle. The call takes it
    // back there as one closed undo step; later, with selected at -1, the same call adds none.
    Entry(1).mPosition = origin + VectorF(9.0f, 9.0f);
    Own<BlueprintEditLoads>().EditBlueprintSetObjectPosByTexture();
    EXPECT_EQ(Entry(1).mPosition, origin);
    EXPECT_EQ(Edited().mUndoHistory.GetCount(), 1);
    EXPECT_FALSE(Edited().mUndoSerieOpen);
    Edited().mBlueprint.mMOs.selected = -1;
    Own<BlueprintEditLoads>().EditBlueprintSetObjectPosByTexture();
    EXPECT_EQ(Edited().mUndoHistory.GetCount(), 1);
}

}  // namespace
}  // namespace SLV
