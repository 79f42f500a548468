// The edit windows' frames in the game update, driven by SDL mouse events
// pushed into the real input manager of the shared game.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "app/InputMan.h"
#include "common/GameEvents.h"
#include "common/SharedGame.h"
#include "game/FrameClock.h"
#include "game/GameUpdate.h"
#include "game/WindowState.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"

namespace SLV {
namespace {

class EditWindowFramesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame = &test::SharedGame();
        mEvents.emplace(*mGame);
        ASSERT_TRUE(mEvents->Started()) << SDL_GetError();
        ASSERT_EQ(gGameInput, static_cast<GameInput*>(&Input()));
        mSavedSize = mGame->mWindow.mWindowSize;
        mGame->mWindow.mWindowSize = VectorI(1280, 720);
        EditWindowMan& windows = mGame->mEditWindows;
        mWindow = windows.AddWindow(VectorF(300, 200), VectorF(100, 500), true, true, 0, "frame", "", "", false);
        ASSERT_TRUE(mWindow);
        mWindow->Show();
        windows.mWindowsHidden = 0;
        mGame->mLayoutSaveCountdownMs = 0.0f;
        // A frame's time, so the windows' eased moves advance.
        mSavedFrameTime = mGame->mClock.mFrameTime;
        mSavedFrameTimeMs = mGame->mClock.mFrameTimeMs;
        mGame->mClock.mFrameTime = 0.016f;
        mGame->mClock.mFrameTimeMs = 16.0f;
    }
    void TearDown() override
    {
        EditWindowMan& windows = mGame->mEditWindows;
        if (mWindow)
            mWindow->Hide(true);
        windows.mWindowsHidden = 1;
        windows.mFocusedWindow = -1;
        mGame->mWindow.mWindowSize = mSavedSize;
        mGame->mClock.mFrameTime = mSavedFrameTime;
        mGame->mClock.mFrameTimeMs = mSavedFrameTimeMs;
        mEvents.reset();
    }
    InputMan& Input() { return static_cast<InputMan&>(*gGameInput); }

    // One update with the mouse at x and y up from the bottom of the main window.
    void Frame(int x, int yUp, int button = 0, bool down = false)
    {
        mEvents->MouseMove(x, yUp);
        if (button)
            mEvents->Button(button, down);
        mEvents->Update();
    }

    SLVGame* mGame = nullptr;
    std::optional<test::GameEvents> mEvents;
    EditWindow* mWindow = nullptr;
    VectorI mSavedSize;
    float mSavedFrameTime = 0.0f;
    float mSavedFrameTimeMs = 0.0f;
};

TEST_F(EditWindowFramesTest, TheTitleBarDragsTheWindowUntilTheButtonIsLetGo)
{
    Frame(150, 400);
    Frame(200, 510, SDL_BUTTON_LEFT, true);  // on the title bar
    EXPECT_EQ(mGame->mEditWindows.GetFocusedWindow(), mWindow);
    EXPECT_EQ(mWindow->GetPosition(), VectorI(100, 500));
    Frame(230, 490);
    EXPECT_EQ(mWindow->GetPosition(), VectorI(130, 480));
    // Letting go ends it, with the release's own movement.
    Frame(240, 470, SDL_BUTTON_LEFT, false);
    Frame(300, 300);
    EXPECT_EQ(mWindow->GetPosition(), VectorI(130, 480));
    EXPECT_GT(mGame->mLayoutSaveCountdownMs, 0.0f);
}

TEST_F(EditWindowFramesTest, TheCornerResizesAndTheTitleButtonsMaximiseAndClose)
{
    // The bottom-right corner: right grows the width, down the height.
    Frame(405, 295, SDL_BUTTON_LEFT, true);
    Frame(425, 285);
    Frame(425, 285, SDL_BUTTON_LEFT, false);
    EXPECT_EQ(mWindow->GetPlacement(), (EditWindowRect{100, 500, 320, 210}));

    // The middle title button maximises over the main window, again restores.
    const int right = 100 + 320;
    Frame(right - 30, 510, SDL_BUTTON_LEFT, true);
    Frame(right - 30, 510, SDL_BUTTON_LEFT, false);
    for (int i = 0; i < 20; ++i)
        Frame(5, 5);
    EXPECT_EQ(mWindow->GetPlacement(), (EditWindowRect{2, 692, 1276, 690}));
    Frame(1278 - 30, 700, SDL_BUTTON_LEFT, true);
    Frame(1278 - 30, 700, SDL_BUTTON_LEFT, false);
    for (int i = 0; i < 20; ++i)
        Frame(5, 5);
    EXPECT_EQ(mWindow->GetPlacement(), (EditWindowRect{100, 500, 320, 210}));

    // The close button hides it.
    Frame(right - 10, 510, SDL_BUTTON_LEFT, true);
    Frame(right - 10, 510, SDL_BUTTON_LEFT, false);
    EXPECT_FALSE(mWindow->mVisible);
}

TEST_F(EditWindowFramesTest, AWindowsCameraGlidesToItsTargetsFrameByFrame)
{
    // The blueprint editor's after a load: wide at first, closing in.
    EditWindow* editor = mGame->mEditWindows.AddWindow(VectorF(300, 200), VectorF(500, 500), true, true,
                                                       EditWindow::KindBlueprintEditor, "bp", "", "", false);
    ASSERT_TRUE(editor);
    Camera& camera = editor->mCamera;
    camera.mPosition = camera.mPositionStart = VectorF(4.0f, -2.0f);
    camera.mPositionTarget = VectorF();
    camera.mZoom = camera.mZoomStart = 2.0f;
    camera.mZoomTarget = 0.15f;
    Frame(5, 5);
    EXPECT_LT(camera.mZoom, 2.0f) << "one frame moves it";
    EXPECT_GT(camera.mZoom, 0.15f) << "a glide, not a jump";
    for (int i = 0; i < 600 && (camera.mZoom != 0.15f || camera.mPosition.GetLength() > 0.01f); ++i)
        Frame(5, 5);
    EXPECT_EQ(camera.mZoom, 0.15f);
    EXPECT_LT(camera.mPosition.GetLength(), 0.01f);
    EXPECT_EQ(camera.mViewRect, ComputeViewRect(camera.mViewportSize, camera.mPosition, camera.mZoom));
    // A page window shows no scene: its camera is left as it is.
    mWindow->mCamera.mZoomTarget = 3.0f;
    Frame(5, 5);
    EXPECT_EQ(mWindow->mCamera.mZoom, 1.28f);
    mWindow->mCamera.mZoomTarget = 1.28f;
}

}  // namespace
}  // namespace SLV
