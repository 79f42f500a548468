// Opening a blueprint for editing: the choice is remembered and reported,
// the library windows step aside, and the blueprint editor's camera starts
// wide on the blueprint and closes in; the versions glide to it.
#include "game/BlueprintEditorLoads.h"

#include <gtest/gtest.h>

#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/FrameClock.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"

namespace SLV {
namespace {

// Runs BlueprintEditorLoads on a game shared by the cases, with a configuration of the fixture's
// own in gUserConfig. Windows and cameras outlast a case, so SetUp puts them into a known state:
// editor hidden at zoom 1, library shown and attached.
class BlueprintEditorLoadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = gUserConfig;
        gUserConfig = &mConfig;
        mConfig.mEulaAccepted = true;
        // The shared game keeps its windows from case to case.
        EditWindowMan& windows = mGame.mEditWindows;
        mEditor = windows.GetBlueprintEditorWindow();
        if (!mEditor)
            mEditor = windows.AddWindow(VectorF(800, 600), VectorF(0, 600), true, true,
                                        EditWindow::KindBlueprintEditor, "BLUEPRINT EDITOR (F4)", "", "", false);
        mLibrary = windows.GetBlueprintLibraryWindow();
        if (!mLibrary)
            mLibrary = windows.AddWindow(VectorF(300, 200), VectorF(0, 200), true, true,
                                         EditWindow::KindBlueprintLibrary, "BLUEPRINT LIBRARY (F6)", "", "", false);
        // A fatal failure in SetUp skips the test body, which uses both pointers unchecked.
        // TearDown still runs, hence its null test.
        ASSERT_TRUE(mEditor && mLibrary);
        mEditor->mVisible = false;
        // With all three zooms equal no glide is left over from an earlier case.
        mEditor->mCamera.mZoom = mEditor->mCamera.mZoomStart = mEditor->mCamera.mZoomTarget = 1.0f;
        mLibrary->mVisible = true;
        mLibrary->mDetached = false;
    }
    void TearDown() override
    {
        for (EditWindow* w : {mLibrary, mEditor})
            if (w)
                w->mVisible = false;
        gUserConfig = mSaved;
    }

    SLVGame& mGame = test::SharedGame();
    UserConfig mConfig;
    UserConfig* mSaved = nullptr;
    EditWindow* mEditor = nullptr;
    EditWindow* mLibrary = nullptr;
};

TEST_F(BlueprintEditorLoadsTest, LoadingRemembersReportsAndStartsTheCameraWide)
{
    mGame.mClock.mShortFrames = 0;
    // The name arrives percent-encoded, and the decoded My Rover is what both the configuration
    // and the action texts receive. With true as the second argument the zoom starts at 2.0, the
    // wide view, and has 0.15 as its target.
    BlueprintEditorLoads(mGame).LoadBlueprintForEditing("My%20Rover", true, 0, true);
    EXPECT_EQ(mConfig.mLastBlueprint, "My Rover");
    EXPECT_EQ(mConfig.mLastAction, "Loaded BP to editor: My Rover");
    EXPECT_EQ(gSLVOptions->mLastActionString, "Loaded blueprint My Rover");
    EXPECT_FALSE(mLibrary->mVisible);
    EXPECT_TRUE(mEditor->mVisible);
    const Camera& camera = mEditor->mCamera;
    EXPECT_EQ(camera.mZoom, 2.0f);
    EXPECT_EQ(camera.mZoomStart, 2.0f);
    EXPECT_EQ(camera.mZoomTarget, 0.15f);
    EXPECT_EQ(mGame.mClock.mShortFrames, 3);

    // With false there is no glide, so all three zooms are 0.15 at once. camera refers to the
    // window's own camera and shows the new state.
    BlueprintEditorLoads(mGame).LoadBlueprintForEditing("My%20Rover", false, 0, true);
    EXPECT_EQ(camera.mZoom, 0.15f);
    EXPECT_EQ(camera.mZoomStart, 0.15f);
    EXPECT_EQ(camera.mZoomTarget, 0.15f);
}

TEST_F(BlueprintEditorLoadsTest, ADetachedLibraryStaysAndAShownEditorIsLeftAlone)
{
    mLibrary->mDetached = true;
    mEditor->mVisible = true;
    // Taken before the load, to show that loading into an editor already shown does not move the
    // focus.
    const EditWindow* focused = mGame.mEditWindows.GetFocusedWindow();
    BlueprintEditorLoads(mGame).LoadBlueprintForEditing("Rover", true, 0, true);
    EXPECT_TRUE(mLibrary->mVisible);
    EXPECT_TRUE(mEditor->mVisible);
    EXPECT_EQ(mGame.mEditWindows.GetFocusedWindow(), focused);
}

TEST_F(BlueprintEditorLoadsTest, NamesOutsideTheDataFolderOrMalformedDoNothing)
{
    // The first name decodes to ..\secret and leads out of the folder, the second ends inside an
    // escape, the third has no hex digits, and the last is empty.
    for (const char* name : {"%2E%2E%5Csecret", "My%2", "%ZZ", ""})
    {
        SCOPED_TRACE(name);
        mConfig.mLastBlueprint = "Kept";
        BlueprintEditorLoads(mGame).LoadBlueprintForEditing(name, true, 0, true);
        EXPECT_EQ(mConfig.mLastBlueprint, "Kept");
        EXPECT_TRUE(mLibrary->mVisible);
    }
}

TEST_F(BlueprintEditorLoadsTest, AVersionLoadGlidesToTheBlueprintFromWhereTheCameraIs)
{
    Camera& camera = mEditor->mCamera;
    // Position and target start equal, so the checks can tell a moved target from a moved camera:
    // only the target may jump to the origin.
    camera.mPosition = camera.mPositionTarget = VectorF(50.0f, 40.0f);
    BlueprintEditorLoads(mGame).EdyLoadBlueprintCurrentVersion();
    EXPECT_EQ(camera.mPosition, VectorF(50.0f, 40.0f));
    EXPECT_EQ(camera.mPositionTarget, VectorF());
    EXPECT_EQ(camera.mZoom, 2.0f);
    EXPECT_EQ(camera.mZoomTarget, 0.15f);
}

TEST_F(BlueprintEditorLoadsTest, TheStartUpPlacesTheCameraNearOnTheBlueprintToStay)
{
    Camera& camera = mEditor->mCamera;
    // Targets left at (50, 40) or 1.28 would draw the camera away again in the Update below.
    camera.mPosition = camera.mPositionTarget = camera.mPositionStart = VectorF(50.0f, 40.0f);
    camera.mZoom = camera.mZoomStart = camera.mZoomTarget = 1.28f;
    BlueprintEditorLoads(mGame).PlaceEditorCameraOnEditedBlueprint();
    // Its targets go there too: the frames' glide keeps it where it was put.
    camera.Update(1.0f, 1.0f, 0, nullptr);
    EXPECT_EQ(camera.mPosition, VectorF());
    EXPECT_EQ(camera.mZoom, 0.15f);
    EXPECT_EQ(camera.mZoomTarget, 0.15f);
    EXPECT_FALSE(mEditor->mVisible) << "placing does not open the window";
}

TEST_F(BlueprintEditorLoadsTest, AFailedSaveLeavesTheConfigurationAsItWas)
{
    // Mode 4 differs from the configured 1, so a failed save that still recorded the mode would
    // show.
    EditModeOf(test::CoreOf(*mGame.mCurrentScene)).mEditWhat = 4;
    mConfig.mLastEditMode = 1;
    BlueprintEditorLoads(mGame).SaveEditedBlueprint();
    EXPECT_EQ(mConfig.mLastEditMode, 1);
    // The scene belongs to the shared game, so mode 4 must not stay behind for later cases.
    EditModeOf(test::CoreOf(*mGame.mCurrentScene)).mEditWhat = 1;
}

}  // namespace
}  // namespace SLV
