// The holder's own work on scene files: Clear and CleanUp, and the clear a
// load runs through its hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assembly/Activity.h"
#include "common/SharedScene.h"
#include "foundation/File.h"
#include "foundation/PackedFile.h"
#include "persistence/SceneFileFixture.h"
#include "persistence/SceneFileIO.h"
#include "persistence/SceneUndo.h"
#include "persistence/UndoFixture.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneIdentity.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/scene/Scene.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

using test::SceneFileTest;

TEST_F(SceneFileTest, ClearAndCleanUpLeaveTheirStartValues)
{
    Scene& scene = test::SharedScene();
    scene.FileIO().mIncludeBlueprints = true;
    scene.Fields().mGravityCenter = VectorF(3.0f, 3.0f);
    scene.Undo().mUndoLabel = "x";
    scene.Clear();
    EXPECT_EQ(scene.Fields().mGravityCenter, VectorF(0.0f, 0.0f));
    EXPECT_FALSE(scene.FileIO().mIncludeBlueprints);
    EXPECT_FALSE(scene.Fields().mRadialGravity);
    EXPECT_EQ(scene.Undo().mUndoLabel, "");

    // The old scene's activity goes too: a scene made after it carries none
    // of its entries or its script.
    ASSERT_NE(scene.mRuntime->mActivity, nullptr);
    scene.mRuntime->mActivity->AddBlueprint("Crate", -1);
    scene.mRuntime->mActivity->mScript = "x = 1";
    scene.mRuntime->mActivity->mChanged = scene.mRuntime->mActivity->mUnsaved = true;
    // A scene loaded from another author's file: the new scene is no longer it.
    scene.mNames->mFileName = "Roduriv";
    scene.Identity().mAuthor = "solvane-demo";
    scene.CleanUp();
    EXPECT_EQ(scene.Identity().GetSceneFileName(), "Untitled");
    EXPECT_EQ(scene.Identity().mAuthor, scene.Identity().mAuthorId);
    EXPECT_EQ(scene.mRuntime->mActivity->mBlueprints.count, 0);
    EXPECT_EQ(scene.mRuntime->mActivity->mScript, "");
    EXPECT_FALSE(scene.mRuntime->mActivity->mChanged || scene.mRuntime->mActivity->mUnsaved);
    EXPECT_EQ(scene.mNames->mName, "Untitled");
    EXPECT_TRUE(scene.Fields().mRadialGravity);
    EXPECT_EQ(scene.Fields().mGravityCenter, VectorF(512.0f, 512.0f));
    EXPECT_TRUE(scene.mRuntime->mDrawOptions.mCircleGrid);
}

// Scene files of their own on the shared scene's owners, whose clear hook
// counts its calls and notes the goal the scene had at each: a load empties
// the scene once before it reads, again when it refuses the body, never when
// it refuses the header or finds no file.
TEST_F(SceneFileTest, ALoadEmptiesTheSceneThroughItsClearHook)
{
    struct Clears
    {
        Scene* scene = nullptr;
        std::vector<std::string> goalsSeen;
    };
    Scene& scene = test::SharedScene();
    Clears clears{&scene, {}};
    const SceneFilePeers peers{scene.Identity(), scene.Terrain(), scene.Sounds(),      scene.Fields(),
                               scene.DayLight(), scene.Drawing(), scene.EditorState(), scene.SetUp(),
                               scene.Services(), scene.Undo()};
    const SceneFileHooks hooks{&clears, [](void* context) {
                                   Clears& c = *static_cast<Clears*>(context);
                                   c.goalsSeen.push_back(c.scene->Identity().mGoal);
                                   c.scene->Clear();
                               }};
    SceneFileIO files(scene, peers, hooks);

    scene.mNames->mName = mName;
    scene.Identity().mGoal = "saved";
    File preview;
    preview.SaveBytes("\x89PNG", 4);
    ASSERT_TRUE(files.SaveScene(preview, false, FileTypeScene));
    EXPECT_TRUE(clears.goalsSeen.empty()) << "a save never empties the scene";
    fs::remove(Native("Scenes/backups/" + mName + ".png"));
    const std::string good = Bytes("Scenes\\" + mName + ".png");

    // The picture, the data block's start and the header up to the name's end.
    const size_t header = 4 + 4 + 7 + 4 + 17 + 1 + 4 + mName.size() + 2;
    struct Case
    {
        const char* what;
        size_t keep;  // bytes of the saved file kept; 0: no file at all
        bool loaded;
        size_t clears;
    };
    const Case cases[] = {{"intact", good.size(), true, 1},
                          {"body cut", good.size() - 40, false, 2},
                          {"header cut", header, false, 0},
                          {"no file", 0, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove(Native("Scenes/" + mName + ".png"));
        if (c.keep > 0)
        {
            File cut;
            cut.SaveBytes(good.data(), int(c.keep));
            if (c.keep < good.size())
            {
                // A trailer that still points at the data block after the 4-byte picture.
                cut.SaveUInt(PackedFileMagic);
                cut.SaveInt(4);
                cut.SaveInt(int32_t(c.keep - 4));
            }
            ASSERT_TRUE(cut.Save(ScenePath()));
        }
        clears.goalsSeen.clear();
        scene.Identity().mGoal = "before";
        EXPECT_EQ(files.LoadScene(win::Utf8ToUtf16(mName)), c.loaded);
        ASSERT_EQ(clears.goalsSeen.size(), c.clears);
        if (c.clears > 0)
        {
            EXPECT_EQ(clears.goalsSeen[0], "before") << "emptied before the file is read";
        }
        if (c.loaded)
        {
            EXPECT_EQ(scene.Identity().mGoal, "saved");
        }
    }
}

// The holder's clear, and the load that calls it, empty the scene's undo
// history on the undo fixture's own scene.
class SceneUndoClearTest : public test::UndoFixture
{
protected:
    void SetUp() override
    {
        UndoFixture::SetUp();
        mCore->mMode->mEditWhat = EditWhatScene;
    }
    UndoHistory& History() const { return mScene->Undo().mUndo; }
};

TEST_F(SceneUndoClearTest, ClearAndLoadEmptyTheHistory)
{
    Scene& scene = *mScene;
    scene.Undo().UndoAutoSave("one");
    scene.Undo().UndoAutoSaveStartSerie("drag");
    scene.Undo().UndoAutoSaveEndSerie();
    History().SetMaxSize(4096000);
    scene.Clear();
    EXPECT_EQ(History().GetCount(), 0);
    EXPECT_EQ(History().mPendingSnapshot, nullptr);
    EXPECT_EQ(History().mTotalSize, 0);
    EXPECT_EQ(History().mMaxSize, 4096000) << "the limit stays";
    EXPECT_TRUE(scene.Undo().mUndoLabel.empty());
    EXPECT_FALSE(scene.mMode->mSceneChanged);

    scene.Undo().UndoAutoSave("two");
    EXPECT_FALSE(scene.FileIO().LoadScene(u"No Such Scene Here"));
    EXPECT_EQ(History().GetCount(), 0) << "emptied before the lookup";
}

}  // namespace
}  // namespace SLV
