/*
 * Runs one pass of the program at a time: events are drained, sound and window changes applied,
 * the loading flags moved on, and then either a loading frame or a game frame is drawn. Loading
 * bodies run on a pool thread and speak to this loop through the flags in mLoad. The start-up task
 * is queued at the end of the first loading frame, a scene load from a game frame; from then on
 * only loading frames are drawn until the task is done, its textures are dealt with and the fade
 * is over.
 */
#include "app/AppMain.h"

#include "app/GameShell.h"

#include "app/InputMan.h"
#include "app/LoadTasks.h"
#include "audio/AudioLib.h"
#include "audio/SoundMan.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/ThreadPool.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/FrameClock.h"
#include "game/FrameDrawing.h"
#include "game/FrameDriver.h"
#include "game/GameMusic.h"
#include "game/GameSceneFiles.h"
#include "game/SLVGame.h"
#include "game/SceneSwitcher.h"
#include "game/StartupLoading.h"
#include "game/VideoPlayback.h"
#include "game/WindowState.h"
#include "gameplay/SceneDrawLists.h"
#include "gameplay/ScenePlayers.h"
#include "render/Renderer.h"
#include "ui/EditWindowMan.h"
#include "ui/LoadingScreen.h"
#include "world/SceneRequests.h"
#include "world/SceneStep.h"
#include "world/scene/Scene.h"

#include <SDL2/SDL.h>

namespace SLV {

namespace {

// The main loop's own wait while there is nothing to preload: the loading task
// gets the processor.
constexpr uint32_t IdleLoadingFrameMs = 15;
// A window change restarts the countdown after which the window layout is saved.
constexpr float WindowChangeCountdownMs = 500.0f;

std::string SceneNameOf(const std::u16string& path)
{
    return RemoveExtension(WStringToString(path));
}

void DrawLoadingScene(bool preload)
{
    SLVGame& game = *gSLVGame;
    DrawGameFrame(game, &game.mSceneForLoadingEngine, false, true, std::string());
    // The lists are emptied after the drawing, so PreloadsLeft() called after a preloading frame
    // gives 0.
    if (preload)
    {
        // Textures reach the GPU with the texture manager; the lists only empty here.
        game.mGameScene.Requests().mPreloadList.count = 0;
        game.mMenuScene.Requests().mPreloadList.count = 0;
    }
}

void UpdateLoadingTexts(const LoadState& load)
{
    SLVGame& game = *gSLVGame;
    if (load.mShowStartupLoadingTexts.load())
        game.mLoadingScreen.UpdateLoadingScreen(game.mLuaDebugging, game.mStartupLoading->GetText(), game.mStartupLoading->GetStageText(),
                                               game.mStartupLoading->GetNoticeText());
    else
        game.mLoadingScreen.UpdateSceneLoadingScreen(SceneNameOf(load.mPendingSceneLoadPath), game.mStartupLoading->GetStageText());
}

// Both scenes are collected together, because PreloadsLeft() adds up both lists and
// DrawLoadingScene() empties both.
void CollectPreloads()
{
    SLVGame& game = *gSLVGame;
    game.mGameScene.DrawLists().CollectUsedTextures(game.mGameScene.Requests().mPreloadList);
    game.mMenuScene.DrawLists().CollectUsedTextures(game.mMenuScene.Requests().mPreloadList);
}

int32_t PreloadsLeft()
{
    return gSLVGame->mGameScene.Requests().mPreloadList.count + gSLVGame->mMenuScene.Requests().mPreloadList.count;
}

}  // namespace

void MainLoop::NoteResizeEvent(int32_t width, int32_t height)
{
    // The newest size wins: a burst of resize events ends at the window's real size.
    MainWindowState& w = gSLVGame->mWindow;
    // Only the first event of a burst files a request; later ones overwrite its size. If 800 x 600
    // is still waiting when 1024 x 768 arrives, only the latter is applied.
    if (w.mResizePending)
        w.mPendingSize = {width, height};
    else
        gSLVGame->mWindow.RequestResizeWindow(width, height);
}

void MainLoop::HandleEvent(const SDL_Event& event)
{
    SLVGame& game = *gSLVGame;
    // A case that returns keeps the event from gInputMan; a case that breaks lets it through to
    // the call at the end.
    switch (event.type)
    {
    case SDL_QUIT: mQuit = true; return;
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Only the main window's size matters here, while a resize of any window restarts the
            // layout countdown below.
            if (event.window.windowID == game.mWindow.mWindowId)
                NoteResizeEvent(event.window.data1, event.window.data2);
            // The start-up task loads the layout and clears this countdown on
            // its own thread; a size the window takes meanwhile is no change
            // of the player's to save.
            if (mLoad.mLoadingDone.load())
                game.mLayoutSaveCountdownMs = WindowChangeCountdownMs;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys let go while another window has the focus send no key-up here. Without this
            // reset, the Alt of an Alt+Tab would still count as held on return.
            SDL_SetModState(KMOD_NONE);
            gInputMan->ClearAll();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            SLVLogger::InfoF("SDL_WINDOWEVENT_CLOSE %d", int(event.window.windowID));
            if (event.window.windowID == game.mWindow.mWindowId)
                mQuit = true;
            break;
        default: break;
        }
        return;
    case SDL_KEYDOWN:
        // Auto-repeat is not filtered out, so a key kept down counts several times. Counting stops
        // once the main loop has seen the start-up loading end.
        if (!mLoad.mLoadingDone.load() && event.key.keysym.sym == SDLK_a)
            gSLVOptions->CountNoAssembliesKey();
        break;
    case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_SPACE)
            game.mVideo->Skip();
        break;
    case SDL_MOUSEBUTTONDOWN: gGameShell->mEditorFrame.mDrag.ClearAllDragItems(); break;
    case SDL_MOUSEBUTTONUP: game.mVideo->Skip(); break;
    case SDL_JOYBUTTONUP:
        if (event.jbutton.button != 4 && event.jbutton.button != 5)
            game.mVideo->Skip();
        break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE: gGameShell->mDropIntake.HandleEvent(event, game.mWindow.mWindow); return;
    case SDL_JOYDEVICEREMOVED:
    {
        // A player losing its controller pauses the game (never the menu).
        Scene* scene = game.GetCurrentScene();
        // The record is looked up before gInputMan gets the event below, since it may be gone
        // afterwards. SDL names the device by its instance id, while players know it by the engine
        // id.
        JoystickState* joystick = gInputMan->GetJoystickByInstance(event.jdevice.which);
        if (joystick && scene != &game.mMenuScene &&
            scene->Players().GetControllerWithGameControllerAttached(joystick->mEngineId))
            scene->mStep->mPaused = true;
        break;
    }
    default: break;
    }
    gInputMan->HandleEvent(event);
}

void MainLoop::StartRenderer()
{
    SLVGame& game = *gSLVGame;
    LogLine("");
    LogLine("Initializing SLV Renderer...");
    // The context is created at the window's current size, so the pending mark is cleared to keep
    // this pass from resizing it again.
    game.mWindow.mResizePending = false;
    gRenderer->Context().Create(game.mWindow.mWindow, game.mWindow.mWindowSize);
    LogLine("...SLV Renderer initialized");
    LogLine("");
    LogLine("Starting loading...");
    game.mLoadingScreen.UpdateLoadingScreen(game.mLuaDebugging, game.mStartupLoading->GetText(), game.mStartupLoading->GetStageText(),
                                           game.mStartupLoading->GetNoticeText());
    LogLine("Starting loading, first render of loading.");
    // A loading picture is put up before InitUI(), so that the window shows something while the UI
    // is prepared.
    DrawLoadingScene(false);
    gGameShell->mStart.InitUI();
}

void MainLoop::RunLoadingFrame(bool pendingTextures)
{
    SLVGame& game = *gSLVGame;
    // Read before the flag is set further down, so the first loading frame asks for the instant
    // mode and later ones, drawn beside the task, for the threaded mode.
    bool started = mLoad.mLoadTaskStarted.load();
    gRenderer->Frames().mPreferredThreaded = started;
    gRenderer->Frames().mPreferredInstant = !started;
    gRenderer->Frames().ApplyPreferredMode();

    // While neither load is running the flag keeps its value, so a frame that only preloads or
    // fades goes on showing the kind of texts of the load before it.
    if (mLoad.mInitialLoading.load())
        SetFlag(mLoad.mShowStartupLoadingTexts, true);
    if (mLoad.mSceneLoadRunning.load())
        SetFlag(mLoad.mShowStartupLoadingTexts, false);
    UpdateLoadingTexts(mLoad);
    DrawLoadingScene(pendingTextures);

    // Starts as true, so a load that brings no textures can end without a preloading frame.
    bool done = true;
    if (pendingTextures)
    {
        // Counted after the drawing above, which has already emptied the lists.
        int32_t remaining = PreloadsLeft();
        done = remaining == 0;
        if (done)
        {
            DrawGameFrame(game, &game.mGameScene, false, false, std::string());
            game.mLoadingScreen.mLoadingFade = 1.0f;
            // RunPass() picks loading frames for as long as this is set, so the game does not run
            // until the fade has ended.
            game.mLoadingScreen.mLoadingFading = true;
        }
        // The total is a divisor below; with nothing counted the text stays as it is.
        if (game.mPreloadTotal > 0)
        {
            int32_t percent = done ? 100 : 100 - remaining * 100 / game.mPreloadTotal;
            game.mStartupLoading->SetText("Preloading textures... " + IntToString(percent) + "%");
        }
    }
    else
        SDL_Delay(IdleLoadingFrameMs);

    // The task may finish after RunPass() has looked at the textures flag in this pass. Testing
    // that flag again keeps the load open for one more pass, in which the textures are collected.
    if (mLoad.mSceneLoadRunning.load() && mLoad.mSceneLoadTaskDone.load() && done && !mLoad.mSceneLoadTexturesDue.load())
    {
        SetFlag(mLoad.mSceneLoadRunning, false);
        SetFlag(mLoad.mSceneLoadTaskDone, false);
        // What was asked for during the load is dropped with the input.
        game.mSceneSwitcher->TakeSceneLoad();
        gInputMan->ClearAll();
    }
    if (!mLoad.mLoadTaskStarted.load())
    {
        // Set before the task is queued, so WaitForTasks() knows of the task from the moment it
        // can run, and a second loading frame cannot queue it again.
        SetFlag(mLoad.mLoadTaskStarted, true);
        SetFlag(mLoad.mInitialLoading, true);
        LogLine("Creating load thread");
        TaskNoArguments(gThreadPoolPair->mMainPool, [this] { mLoad.RunStartupTask(); });
    }
}

void MainLoop::RunGameFrame()
{
    SLVGame& game = *gSLVGame;
    gGameShell->mStart.StartFirstFrame();
    game.mFrameDriver->Run();

    // The file is taken out of the switcher, and an empty one means no scene was asked for.
    // Everything the task reads is written before it is queued at the end of this block.
    if (std::u16string file = game.mSceneSwitcher->TakeSceneLoad(); !file.empty())
    {
        game.mSceneFiles->PrepareSceneLoad();
        mLoad.mPendingSceneLoadPath = file;
        SetFlag(mLoad.mSceneLoadRunning, true);
        // Must be cleared before the task is queued. Done later, it could wipe out the task's own
        // signal, and the load would never end.
        SetFlag(mLoad.mSceneLoadTaskDone, false);
        LoadingScreen& loading = game.mLoadingScreen;
        loading.mLoadingFadeCounter = 0;
        loading.mLoadingFade = -1.0f;
        loading.mLoadingFading = false;
        game.mStartupLoading->SetText("Loading data");
        LogLine("Loading scene: " + WStringToString(mLoad.mPendingSceneLoadPath));
        loading.UpdateSceneLoadingScreen(SceneNameOf(mLoad.mPendingSceneLoadPath), "");
        // The hook runs on this thread and returns before the task is queued, so it does not
        // overlap with the loading.
        if (!game.mStayInMenu)
            game.mSceneFiles->RunHookOnSceneUnload();
        TaskNoArguments(gThreadPoolPair->mMainPool, [this] { mLoad.RunSceneLoadTask(); });
    }

    DragItems& drag = gGameShell->mEditorFrame.mDrag;
    const std::u16string dragged = drag.GetDragOutPath();
    if (!dragged.empty())
    {
        // Cleared before the drag begins, so the next frame does not start the same drag again.
        drag.SetDragOutPath(u"");
        drag.DoDragItemOut(WStringToString(dragged));
    }
}

MainLoop::PassResult MainLoop::RunPass()
{
    SLVGame& game = *gSLVGame;
    // Comes before the events are read, so a clear asked for earlier does not swallow this pass's
    // input.
    gInputMan->ApplyRequestedClear();
    SDL_Event event;
    gGameShell->mDropIntake.BeginDrain(game.mWindow.mWindow, gGameShell->mEditorFrame.mDropOverlay.mZonesBuilt);
    while (SDL_PollEvent(&event))
        HandleEvent(event);

    // Sound and saving wait until the start-up loading has been seen to end. A quit before that
    // falls through to the last line and leaves with Exit, so no save is asked for.
    if (mLoad.mLoadingDone.load())
    {
        if (game.mQuit || mQuit)
            return PassResult::ExitWithSave;
        gSoundMan->SetFxVolume(gUserConfig->mFXVolume);
        gSoundMan->SetMusicVolume(game.mMusic->GetMusicGain());
        gSoundMan->mVoiceVolume = gUserConfig->mVoiceVolume;
        game.mFrameDriver->UpdateSoundGains();
        gAudioLib->Update();
    }

    if (!gRenderer->Context().mCreatedOk)
        StartRenderer();

    // Both switches are read before either runs: a switch ends the input frame.
    bool exclusive = gInputMan->IsChordPressed(0, SDLK_LALT, SDLK_RETURN, 0) ||
                     gInputMan->IsChordPressed(0, SDLK_RALT, SDLK_RETURN, 0);
    // Left and right keys need a question each because a chord must match exactly. SDLK_MODE is
    // AltGr on layouts that report it as a mode switch, and counts like Ctrl here.
    bool borderless = gInputMan->IsChordPressed(0, SDLK_LCTRL, SDLK_RETURN, 0) ||
                      gInputMan->IsChordPressed(0, SDLK_RCTRL, SDLK_RETURN, 0) ||
                      gInputMan->IsChordPressed(0, SDLK_MODE, SDLK_RETURN, 0);
    if (exclusive)
    {
        LogLine("Switching to full-screen.");
        gInputMan->EndFrame(VectorF());
        gGameShell->mMainWindow.SwitchWindowMode(false);
    }
    if (borderless)
    {
        LogLine("Switching to borderless full-screen.");
        gInputMan->EndFrame(VectorF());
        gGameShell->mMainWindow.SwitchWindowMode(true);
    }

    gGameShell->mEditorFrame.mLayout.ApplyPendingMainWindowRect();

    if (game.mResizeWindowRequested)
    {
        // Cleared first, as the request is used up even if the size is refused. A size that is
        // accepted becomes a pending resize, which the next block can handle in this same pass.
        game.mResizeWindowRequested = false;
        gGameShell->mMainWindow.ResizeToAskedSize();
    }
    if (game.mWindow.mResizePending && !game.mWindow.TakeResizeWindowRequest())
    {
        LogLine("Resizing main window.");
        // The new size has to be settled first: the context below is resized to mWindowSize.
        gGameShell->mEditorFrame.mLayout.ApplyPendingScreenSize();
        // Before the renderer exists there is no context to resize.
        if (gRenderer->Context().mCreatedOk)
            gRenderer->Context().Resize(game.mWindow.mWindowSize);
        game.mEditWindows.RelayoutFrames();
        gGameShell->mCursors.LoadCursors();
    }

    // The task sets mLoadTaskFinished on its own thread; mLoadingDone is this loop's answer, given
    // once. The scenes' textures are collected only now, when the task no longer works on them.
    if (!mLoad.mLoadingDone.load() && mLoad.mLoadTaskFinished.load())
    {
        LogLine("...finished loading thread");
        SetFlag(mLoad.mLoadingDone, true);
        LogLine("");
        CollectPreloads();
    }
    if (mLoad.mSceneLoadTexturesDue.load())
    {
        SetFlag(mLoad.mSceneLoadTexturesDue, false);
        CollectPreloads();
        // The count at the start is kept as the whole against which the preloading percentage is
        // measured.
        game.mPreloadTotal = PreloadsLeft();
    }
    // Follows the block that sets mLoadingDone, so both run in the same pass. From here on, only
    // waiting textures or the fade keep the start-up in loading frames.
    if (mLoad.mLoadingDone.load() && mLoad.mInitialLoading.load())
    {
        game.mPreloadTotal = PreloadsLeft();
        SetFlag(mLoad.mInitialLoading, false);
    }

    // Asked after both collections above, so textures found in this pass lead straight to a
    // loading frame. With none waiting, no load running and no fade, the game frame starts at
    // once.
    bool pendingTextures = PreloadsLeft() > 0;
    if (mLoad.mInitialLoading.load() || mLoad.mSceneLoadRunning.load() || game.mLoadingScreen.mLoadingFading || pendingTextures ||
        !mLoad.mLoadTaskStarted.load())
        RunLoadingFrame(pendingTextures);
    else
        RunGameFrame();

    // A quit seen during start-up still lets this pass finish its frame.
    return mQuit ? PassResult::Exit : PassResult::Continue;
}

}  // namespace SLV
