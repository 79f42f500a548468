/*
 * Runs the game frame by frame: it moves time forward, lets the game update, and decides which
 * picture, if any, the frame draws. Run calls the steps in order, and Advance sits in the middle
 * of it, turning the clock's due steps into a game update. The world, preload and bake pictures go
 * through DrawScene, which completes a request, hands it to the renderer and applies the report to
 * the game. The current scene is shared state that several steps may replace, so it is read again
 * after them. Most exclusive cases, such as a video or a reset, are settled by flags tested just
 * before the step they replace.
 */
#include "game/FrameDriver.h"
#include "game/FrameDrawing.h"

#include <algorithm>
#include <optional>

#include "audio/SoundMan.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "game/BlueprintScriptEditing.h"
#include "game/EditingSwitches.h"
#include "game/EngineFileWatchers.h"
#include "game/FrameClock.h"
#include "game/GameHooks.h"
#include "game/GameStats.h"
#include "game/GameUpdate.h"
#include "game/GameUserChoices.h"
#include "game/LibraryReloadScheduler.h"
#include "game/PendingActions.h"
#include "game/SLVGame.h"
#include "game/SceneSwitcher.h"
#include "game/VideoPlayback.h"
#include "gameplay/SceneUpdate.h"
#include "render/Renderer.h"
#include "script/LuaMan.h"
#include "ui/EditWindowMan.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneIdentity.h"
#include "world/SceneRequests.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/scene/Scene.h"

#include <SDL2/SDL_timer.h>

namespace SLV {

namespace {

// Switches the current scene for the length of one draw and back.
class CurrentSceneFor
{
public:
    CurrentSceneFor(SLVGame& game, Scene* scene) : mGame(game), mPrevious(game.mCurrentScene)
    {
        mGame.mCurrentScene = scene;
    }
    // Restores the scene on every way out of the block, an early return included, so the code
    // after it sees the scene that was current before.
    ~CurrentSceneFor() { mGame.mCurrentScene = mPrevious; }
    CurrentSceneFor(const CurrentSceneFor&) = delete;
    CurrentSceneFor& operator=(const CurrentSceneFor&) = delete;

private:
    SLVGame& mGame;
    Scene* mPrevious;
};

// Both tests are needed: the renderer object can exist while its context was not created.
bool RendererReady()
{
    return gRenderer && gRenderer->Context().mCreatedOk;
}

// A save request first, then a load request; true when one was taken. The
// file's own step reports a failure.
bool RunDiscoveryMapRequest(Scene& scene)
{
    // A request that is taken counts as this frame's work even when the renderer is not ready, so
    // the result is true in both cases. A load asked for together with a save is left for a later
    // frame.
    if (scene.Requests().TakeSaveDiscoveryMapRequest())
    {
        if (RendererReady())
        {
            const FrameScene frame = MakeFrameScene(scene);
            gRenderer->Draw().SaveDiscoveryMap(&frame);
        }
        return true;
    }
    if (scene.Requests().TakeLoadDiscoveryMapRequest())
    {
        if (RendererReady())
        {
            const FrameScene frame = MakeFrameScene(scene);
            gRenderer->Draw().LoadDiscoveryMap(&frame);
        }
        return true;
    }
    return false;
}

void AddTagOnce(Scene& scene, const std::string& tag)
{
    if (!scene.Identity().HasTag(tag))
        scene.Identity().mTags.Add(tag);
}

}  // namespace

// Multiplying before dividing keeps the milliseconds: at 10,000,000 counts a second, a counter of
// 25,000,000 gives 2500, while dividing first would give 2000. The 32-bit result wraps after about
// 49.7 days; the frame clock sees a smaller value than last time and starts over without steps. A
// frequency of zero gives 0 instead of a division by zero.
uint32_t ReadFrameClockMs()
{
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t counter = SDL_GetPerformanceCounter();
    return frequency ? uint32_t(counter * 1000u / frequency) : 0u;
}

void FrameDriver::Run()
{
    SLVGame& game = mGame;
    // A restart ends the frame.
    Note(FrameStep::Restart);
    if (game.mSceneSwitcher->RestartIfRequested())
        return;

    // Statistics.
    Note(FrameStep::Statistics);
    if (gSLVLogger)
        gSLVLogger->ResetFrameStats();
    if (game.mCurrentScene)
        game.mCurrentScene->Update().ResetFullStatistics();
    StatTimerPair gameUpdate(StatGameUpdate, StatGameUpdate + 1);
    gameUpdate.Start();

    // Loading message.
    Note(FrameStep::LoadingMessage);
    // The name is read and the message drawn before the switch below, so the player already sees
    // the text while the switch holds the frame.
    const std::string pending = game.mSceneSwitcher->GetPendingSceneName();
    if (!pending.empty())
        DrawMessageFrame("Loading " + pending, "", 150);

    // Scene switch.
    Note(FrameStep::SceneSwitch);
    game.mSceneSwitcher->UpdateSceneSwitch();

    // Preloading: these draws upload the pictures of a scene the player does not see.
    Note(FrameStep::Preloading);
    // Applying the draw report shortens these lists, so the extra draws stop by themselves once a
    // list is empty. Each guard ends with its block, which puts the real current scene back before
    // the clock runs.
    if (game.mMenuScene.Requests().mPreloadList.count > 0)
    {
        CurrentSceneFor menu(game, &game.mMenuScene);
        FrameRequest request = DefaultRequest();
        request.mClosing = false;
        request.mShowLogo = false;
        request.mDrawSceneTexts = true;
        DrawScene(&game.mMenuScene, request);
    }
    if (game.mGameScene.Requests().mPreloadList.count > 0)
    {
        CurrentSceneFor gameScene(game, &game.mGameScene);
        FrameRequest request = DefaultRequest();
        request.mClosing = false;
        request.mShowLogo = false;
        request.mDrawSceneTexts = true;
        request.mToSceneTexture = true;
        DrawScene(&game.mGameScene, request);
    }

    // Clock and update.
    Note(FrameStep::Clock);
    // While daylight is baking neither the clock nor the update runs, so the scene stands still
    // under the bake.
    if (!game.mCurrentScene->mStep->mDayLightBaking)
        Advance(ReadFrameClockMs());

    // A playing video shows only the windows.
    Note(FrameStep::Video);
    // Tested after Advance because a queued video starts there; its first frame already takes this
    // branch. The return also leaves out the pending actions, file changes and library reloads.
    if (game.mVideoPlaying)
    {
        FrameRequest request = DefaultRequest();
        request.mClosing = false;
        request.mShowLogo = false;
        request.mEditWindowsOnly = true;
        request.mCleanView = true;
        request.mPresent = true;
        DrawScene(game.mCurrentScene, request);
        return;
    }

    // Pending actions and the drawing.
    if (Scene* scene = game.mCurrentScene)
    {
        Note(FrameStep::CaptureOrGroupA);
        if (game.mCaptureFrames)
        {
            FrameRequest request;
            request.mGamma = game.mUserChoices->GetGammaCorrection();
            request.mLightGamma = game.mUserChoices->GetGammaCorrectionLights();
            request.mPresent = true;
            DrawScene(scene, request);
            // Raised after the draw, so a file name built during the draw still carries this
            // frame's number.
            ++game.mCaptureFrameNumber;
        }
        else
            game.mPendingActions->RunGroupA();
        Note(FrameStep::GroupB);
        game.mPendingActions->RunGroupB();
        Note(FrameStep::GroupC);
        game.mPendingActions->RunGroupC();

        Note(FrameStep::Drawing);
        // Read again in case one of the action groups changed the current scene. The chain below
        // then picks a single outcome: the restart message, a discovery map file, the world, or
        // nothing while a bake is on. The game scene's map request goes before the menu's, and the
        // menu's is not even looked at when the first was taken.
        scene = game.mCurrentScene;
        if (game.IsResetRequested())
            DrawMessageFrame("Restarting", "", 180);
        else if (RunDiscoveryMapRequest(game.mGameScene) || RunDiscoveryMapRequest(game.mMenuScene))
        {
            // The frame went to the discovery map file instead of drawing.
        }
        else if (!scene->mStep->mDayLightBaking && !(gUserConfig && gUserConfig->mBakeMode))
        {
            // The world is drawn before the due fields are recomputed, so this frame's picture
            // still uses the old fields.
            DrawWorld();
            Note(FrameStep::FieldRecomputation);
            game.mCurrentScene->Fields().RecomputeGravityFieldIfDue();
            game.mCurrentScene->Fields().RecomputeHeatingFieldIfDue();
            game.mCurrentScene->Fields().RecomputeZonesGridIfDue();
        }

        // The extra script after a blueprint's script changed on disk.
        Note(FrameStep::ExtraScript);
        scene = game.mCurrentScene;
        std::string script;
        // Swapping with an empty string clears the request before the script runs. The script
        // therefore runs once, and one that is queued while it runs is kept for a later frame.
        // Without a Lua manager the text is dropped.
        script.swap(scene->Requests().mPendingScript);
        if (!script.empty() && scene->mRuntime->mLuaMan)
        {
            scene->mRuntime->mLuaMan->RunString(script, true);
            scene->mRuntime->mLuaMan->CollectErrors(
                "a script that is run after blueprint's script file change is detected", -1, false);
        }
    }

    // File changes.
    Note(FrameStep::FileChanges);
    // A video that was playing at the earlier test has already ended the frame, so this skips the
    // changes only when one was started since then.
    if (!game.mVideoPlaying)
        game.mFileWatchers->ApplyChanges();
    game.mScriptEditing->CollectClosedEditors();

    // Library reloads.
    Note(FrameStep::LibraryReloads);
    game.mReloadScheduler->ProcessLibraryReloads(game.mClock.mFrameTime, false);
    game.EditorFrame().UpdateLibraryPages();

    // Baking asked for by the boot file.
    Note(FrameStep::BootBaking);
    // Runs in one frame only, because the bake clears the mode flag that is tested here.
    if (gUserConfig && gUserConfig->mBakeMode)
        BakeFromBootFile();

    // The frame ends.
    gameUpdate.Stop();
    Note(FrameStep::End);
}

void FrameDriver::DrawWorld()
{
    SLVGame& game = mGame;
    Scene* scene = game.mCurrentScene;
    if (scene->mRuntime->mLuaMan)
        scene->mRuntime->mLuaMan->CollectErrors("undefined", -1, false);
    game.EditorFrame().DrawLuaErrorNotice();
    const std::string status = game.mReloadScheduler->GetLibraryReloadingText();

    // The transition to and from the menu.
    float k = 0.0f;
    // k stays 0 for the menu, in edit mode and outside a transition, which leads to the plain draw
    // at the end. In a transition it is the fade amount when cross-fading and 1 otherwise; a
    // cross-fade whose amount is still 0 also gets the plain draw.
    if (scene == &game.mGameScene && !scene->mMode->mEditMode &&
        (scene->mStep->mTransitionOut || scene->mStep->mTransitionIn))
        k = scene->Drawing().mTransitionCrossFade ? game.mSceneSwitcher->GetFadeToMenuAmount() : 1.0f;
    FrameRequest request = DefaultRequest();
    if (k > 0.0f && scene->Drawing().mTransitionCrossFade)
    {
        DrawScene(&game.mGameScene, request);
        // The menu is made current only for its own draw, after the game scene's. DrawScene takes
        // the request by value, so the texture target set here applies to the menu's picture
        // alone.
        CurrentSceneFor menu(game, &game.mMenuScene);
        request.mToSceneTexture = true;
        DrawScene(&game.mMenuScene, request);
        return;
    }
    // Reached only without a cross-fade: the scene is presented without the scene texts and the
    // reload status.
    if (k > 0.0f)
    {
        request.mPresent = true;
        DrawScene(scene, request);
        return;
    }
    request.mDrawSceneTexts = true;
    request.mText = status;
    // The shader reload request is taken only on this path, so one made during a transition waits
    // until the plain draw returns.
    request.mReloadShaders = game.mEditingSwitches->TakeShaderReloadRequest();
    request.mPresent = true;
    DrawScene(scene, request);
}

FrameRequest FrameDriver::DefaultRequest() const
{
    FrameRequest request;
    request.mClosing = mGame.IsHoldingToQuit();
    request.mShowLogo = mGame.mShowLogo;
    request.mCleanView = mGame.IsCleanPicture();
    request.mGamma = mGame.mUserChoices->GetGammaCorrection();
    request.mLightGamma = mGame.mUserChoices->GetGammaCorrectionLights();
    return request;
}

// The request is a copy: what is filled in here does not reach the caller, who may reuse its own
// for a second scene. The scene view and the report are locals the request points at, so the
// request must not be kept after the draw.
void FrameDriver::DrawScene(Scene* scene, FrameRequest request)
{
    if (!scene || !RendererReady())
        return;
    // A resize or a UI start may have left the renderer in instant mode.
    gRenderer->Frames().ApplyPreferredMode();
    FrameDrawReport report;
    const FrameScene frame = MakeFrameScene(*scene);
    request.mScene = &frame;
    request.mGame = MakeFrameGame(mGame);
    // The loading screen is chosen by which scene is drawn, not by a flag from the caller, so any
    // value the caller set is overwritten.
    request.mLoading = scene == &mGame.mSceneForLoadingEngine;
    if (request.mLoading)
        request.mLoadingScreen = &mGame.mLoadingScreen;
    request.mStreamTextures = true;
    request.mReport = &report;
    gRenderer->Draw().DrawFrame(request);
    // Has to follow the draw, which fills the report. Without it the preload lists would keep
    // their entries and Run would repeat the preloading draws every frame.
    ApplyFrameDrawReport(mGame, report);
}

void FrameDriver::DrawMessageFrame(const std::string& title, const std::string& subtitle, uint8_t alpha)
{
    if (RendererReady())
    {
        // Works without a current scene too: the renderer then gets null and only the texts.
        std::optional<FrameScene> frame;
        if (mGame.mCurrentScene)
            frame.emplace(MakeFrameScene(*mGame.mCurrentScene));
        gRenderer->Draw().DrawMessageFrame(frame ? &*frame : nullptr, title, subtitle, alpha);
    }
}

// Needs the user config, which Run tests before calling. The game scene stays current afterwards.
// The draw uses a bare request, without the user's gamma, and the save is only requested here,
// after the tags and the name are in place.
void FrameDriver::BakeFromBootFile()
{
    SLVGame& game = mGame;
    UserConfig& config = *gUserConfig;
    if (RendererReady())
        gRenderer->Frames().SetInstantMode(true);
    game.mCurrentScene = &game.mGameScene;
    DrawScene(&game.mGameScene, FrameRequest());
    Scene& scene = *game.mCurrentScene;
    for (int32_t i = 0; i < config.mBakeSceneTags.count; ++i)
        AddTagOnce(scene, config.mBakeSceneTags.strings[size_t(i)]);
    config.mBakeMode = false;
    if (!config.mSaveAsName.empty())
        scene.Identity().SetName(config.mSaveAsName);
    scene.Requests().mSaveRequested = true;
}

void FrameDriver::Advance(uint32_t now)
{
    SLVGame& game = mGame;
    FrameClock& clock = game.mClock;
    // Quitting leaves the clock untouched as well, so no steps become due.
    if (game.mQuit)
        return;
    AdvanceClock(now);
    // A queued video waits while a reset is requested. Clearing the name at the end makes it start
    // once, and has to come after PlayVideo has read it.
    if (!game.mVideoToPlay.empty() && !game.IsResetRequested())
    {
        game.mVideoPlaying = true;
        if (game.mCurrentScene != &game.mMenuScene)
            game.mCurrentScene->mStep->mPaused = true;
        game.mEditWindows.PlayVideo(game.mVideoToPlay);
        game.mVideoTime = 0.0f;
        // The next two frames count as 1 ms each, so the time spent opening the video does not
        // turn into a burst of steps.
        clock.mShortFrames = 2;
        game.mVideoToPlay.clear();
    }
    if (game.mVideoPlaying)
        game.mVideo->Update(clock.mFrameTime);
    // A captured frame always advances the game by 1/30 s.
    if (game.mCaptureFrames)
        clock.mStepsDue = uint32_t(std::max(clock.mPhysicsFrequency, 0)) / 30u;
    // When capturing, the count was just replaced by frequency / 30 in whole steps, 4 at 120 Hz,
    // however long the frame really took. Without a due step the window clocks stand still too;
    // during a video they go on while the game update is left out.
    if (clock.mStepsDue > 0)
    {
        if (!game.mVideoPlaying)
            game.mUpdate->Update();
        game.mEditWindows.AdvanceWindowClocks(clock.mFrameTime);
    }
}

std::u16string FrameDriver::BuildCaptureFileName() const
{
    const int32_t number = mGame.mCaptureFrameNumber;
    // Widened to 64 bits first, because the lowest 32-bit number has no positive counterpart in 32
    // bits.
    const int64_t magnitude = number < 0 ? -int64_t(number) : int64_t(number);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 5)
        digits.insert(0, 5 - digits.size(), '0');
    // The sign is added after the padding, so it does not count as a digit: 42 becomes 00042, -7
    // becomes -00007, and 123456 keeps its six digits. The folder is joined as it stands, so a
    // separator has to be part of it.
    if (number < 0)
        digits.insert(0, 1, '-');
    return mGame.mCaptureFolder + u"slv_rec_frm_" + StringToWString(digits) + u".jpg";
}

void FrameDriver::UpdateSoundGains()
{
    if (!gSoundMan)
        return;
    gSoundMan->UpdateGains(mGame.mCurrentScene, &mGame.mMenuScene, GetSoundMixWeight());
}

float FrameDriver::GetSoundMixWeight() const
{
    // While the game scene's camera leaves for or comes back from the menu,
    // its sounds fade against the menu scene's as the picture does.
    const Scene* current = mGame.mCurrentScene;
    // The first comparison also covers a missing current scene, since null is not the game scene,
    // and the steps after the || are then not read.
    if (current != &mGame.mGameScene || !(current->mStep->mTransitionOut || current->mStep->mTransitionIn))
        return 0.0f;
    return current->Update().mMappableWorld ? mGame.mSceneSwitcher->GetFadeToMenuAmount() : 1.0f;
}

float FrameDriver::AdvanceClock(uint32_t now)
{
    // The count of updates lets the clock show the raw frame rate during a scene's first 10
    // updates; without a scene, 0 keeps it unsmoothed.
    return mGame.mClock.Advance(now, mGame.mCurrentScene ? mGame.mCurrentScene->mStep->mFrame : 0);
}

}  // namespace SLV
