#include "game/VideoPlayback.h"

#include <algorithm>

#include "audio/SoundMan.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/EngineTuning.h"
#include "game/FrameClock.h"
#include "game/GameMusic.h"
#include "game/SLVGame.h"
#include "game/WindowState.h"
#include "ui/EditWindowMan.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneStep.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

constexpr int32_t EditModeActivity = 8;
constexpr float VideoEndZoom = 1.28f;

}  // namespace

EditWindow* VideoPlayback::Window() const
{
    return mGame.mEditWindows.GetWindowOfKind(EditWindow::KindPage1080);
}

void VideoPlayback::CoverMainWindow(EditWindow& window) const
{
    const VectorI size = mGame.mWindow.mWindowSize;
    const int32_t dw = size.mX - window.mWidth, dh = size.mY - window.mHeight;
    const int32_t dx = -window.mLeft, dy = size.mY - window.mTop;
    if (dw != 0 || dh != 0 || dx != 0 || dy != 0)
        window.MoveAndResize(dw, dh, dx, dy, false);
}

void VideoPlayback::RequestVideo(const std::string& name, float skipSeconds)
{
    if (mGame.mCurrentScene && mGame.mCurrentScene->mMode->mEditMode)
        return;
    // The name picks a file of the video folder and nothing else.
    if (!IsPlainFileName(StringToWString(name)))
    {
        std::string shown = name;
        for (char& c : shown)
            if (uint8_t(c) < 0x20)
                c = '?';
        SLVLogger::Error("PlayVideo: \"" + shown + "\" is not a file name of the Video folder");
        return;
    }
    mGame.mVideoToPlay = StringToWString(name);
    mGame.mVideoSkipTime = std::max(FiniteOrZero(skipSeconds, "PlayVideo"), 0.0f);
    if (EditWindow* window = Window())
        CoverMainWindow(*window);
}

void VideoPlayback::Update(float seconds)
{
    mGame.mVideoTime += seconds;
    // The game update, which holds the music while a video plays, does not run meanwhile.
    mGame.mMusic->HoldForVideo();
    EditWindow* window = Window();
    if (window)
    {
        CoverMainWindow(*window);
        window->UpdateVideo();
    }
    // An ended video (or one that never started) ends the playback as a click
    // does: not before the least time has passed.
    if (!window || !window->IsVideoPlaying())
        Skip();
}

bool VideoPlayback::MaySkipNow() const
{
    if (mGame.mVideoTime >= LeastSecondsBeforeSkip)
        return true;
    return gUserConfig && gSLVOptions && gUserConfig->mName == gSLVOptions->mDeveloperMachineName;
}

void VideoPlayback::Skip()
{
    if (!mGame.mVideoPlaying || !MaySkipNow())
        return;
    End();
}

void VideoPlayback::End()
{
    if (!mGame.mVideoPlaying)
        return;
    EditWindow* window = Window();
    if (window)
        window->StopVideo();

    // The end of the playback: the window closes, the edit windows are put
    // away and the next two frames are short.
    EditWindowMan& windows = mGame.mEditWindows;
    if (window && window->mVisible)
        window->Hide(true);
    if (!windows.mWindowsHidden)
        windows.HideWindows();
    mGame.mClock.mShortFrames = 2;

    if (gSoundMan)
        gSoundMan->StopStreams();
    mGame.mMusic->mCurrentSong.clear();
    mGame.mVideoPlaying = false;

    if (Scene* scene = mGame.mCurrentScene; scene && scene->mStep->mPaused)
    {
        if (!scene->mMode->mEditMode || scene->mMode->mEditWhat != EditModeActivity)
            scene->mStep->mStepOnce = true;
        scene->mStep->mResumeFrames = 3;
        scene->mStep->mPaused = false;
    }
    mGame.mClock.mStepsDue = 1;

    Scene& game = mGame.mGameScene;
    game.mStep->mTransitionOut = false;
    game.mStep->mTransitionIn = false;
    Camera& camera = game.Cameras().mGameCamera;
    camera.mZoom = camera.mZoomTarget = camera.mZoomStart = VideoEndZoom;
    camera.ComputeViewRect();
}

}  // namespace SLV
