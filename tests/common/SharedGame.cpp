/*
 * Builds one game with its logger, settings and input manager on the first call, then on every
 * call points the globals at them and overwrites state an earlier case may have changed. The
 * globals only borrow: the static objects own everything. The first call goes through the same
 * resets as the later ones.
 */
#include "common/SharedGame.h"

#include <memory>

#include "app/InputMan.h"
#include "common/OwnOffWorldAssemblies.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "game/EngineTuning.h"
#include "game/FrameClock.h"
#include "game/FrameDriver.h"
#include "game/SLVGame.h"
#include "game/SceneSwitcher.h"
#include "script/LuaMan.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneStep.h"
#include "world/scene/Scene.h"

namespace SLV::test {

struct SharedGameObjects
{
    SharedGameObjects()
    {
        mGame.mGameScene.Init(VectorI(1280, 720), 120, "user", "computer");
        mGame.mGameScene.SetUp().SetUp();
        mInput.AddKeyboard();
        mInput.AddMouse();
    }

    // Declaration order matters: logger, settings and input exist before the game is constructed,
    // and the game is destroyed first.
    SLVLogger mLogger;
    SLVConfig mOptions;
    InputMan mInput;
    SLVGame mGame;
};

SLVGame& SharedGame()
{
    static std::unique_ptr<SharedGameObjects> objects;
    if (!objects)
        objects = std::make_unique<SharedGameObjects>();
    // Another case of the program may have made and dropped a game, a logger,
    // settings or an input manager of its own.
    gSLVGame = &objects->mGame;
    gSLVLogger = &objects->mLogger;
    gSLVOptions = &objects->mOptions;
    gGameInput = &objects->mInput;
    SLVGame& game = objects->mGame;
    SLVConfig& options = objects->mOptions;
    options.mSingleUpdateCall = true;
    options.mTestSwitch = true;
    options.mElasticity = 0.2f;
    options.mElasticityNew = 0.8f;

    game.mCurrentScene = &game.mGameScene;
    game.mTuning->SetPhysicsFrequency(120);
    FrameClock& clock = game.mClock;
    // A remainder or due steps left by an earlier case would change how many steps the next one
    // runs for the same time.
    clock.mShortFrames = 0;
    clock.mLastTimeMs = 0;
    clock.mStepRemainderMs = 0.0f;
    clock.mMicroPause = 0.0f;
    clock.mTimeScale = 1.0f;
    clock.mStepsDue = 0;
    clock.mSkipCount = 0;
    game.mQuit = false;
    game.mInLuaUpdate = false;
    game.mResetRequested = game.mResetGameSceneRequested = false;
    game.mSwitchToGameScene = game.mSwitchToMenuScene = false;
    ClearSceneLoads(game);
    game.mVideoToPlay.clear();
    game.mVideoPlaying = false;
    game.mCaptureFrames = false;
    game.mCaptureFrameNumber = 0;
    // An observer left set could be called with a user pointer whose object went with its case.
    game.mFrameDriver->mStepObserver = nullptr;
    game.mFrameDriver->mStepObserverUser = nullptr;

    Scene& scene = game.mGameScene;
    scene.mStep->mPaused = false;
    scene.mMode->mEditMode = false;
    scene.mStep->mFrame = 0;
    KeepOwnOffWorldAssemblies(scene);
    scene.mRuntime->mLuaMan->RunString("slv_update = nil", true);
    // Comes last, so that an error from the line above is dropped too.
    scene.mRuntime->mLuaMan->ClearErrors();
    return game;
}

void DeleteEditWindows(SLVGame& game)
{
    EditWindowMan& windows = game.mEditWindows;
    windows.mWindows.DeleteAll();
    windows.mZOrder.SetSize(0, windows.mZOrder.capacity);
    windows.mFocusedWindow = -1;
    windows.mCurrentWindow = nullptr;
}

void ClearSceneLoads(SLVGame& game)
{
    // The pending loads live in the switcher, so a new one holds none; pointers to the old
    // switcher are invalid afterwards.
    game.mSceneSwitcher = std::make_unique<SceneSwitcher>(game);
}

}  // namespace SLV::test
