/*
 * Runs one frame of the game, from pending scene resets to the delayed saves of window layout and
 * user settings. Update first brings the pointer, windows and editor up to date, then makes a step
 * count from the clock and the speed factor. RunSteps calls StepSimulation for these steps, and
 * that moves the scene, then its activity, then the Lua hooks. Cameras, overlay texts and the end
 * of the input frame follow. The window and edit code reads the pointer members that UpdatePointer
 * writes, so that call has to come early in the frame.
 */
#include "game/GameUpdate.h"
#include "assembly/Activity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/FrameClock.h"
#include "game/GameHooks.h"
#include "game/GameInput.h"
#include "game/GameKeys.h"
#include "game/GameMusic.h"
#include "game/GameStats.h"
#include "game/SLVGame.h"
#include "game/SceneSwitcher.h"
#include "game/WindowInput.h"
#include "game/WindowState.h"
#include "gameplay/SceneCameraFraming.h"
#include "gameplay/SceneDrawLists.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/SceneServices.h"
#include "gameplay/SceneUpdate.h"
#include "persistence/SceneFileIO.h"
#include "platform/steamworks/Steamworks.h"
#include "render/Renderer.h"
#include "script/LuaMan.h"
#include "steam/SteamService.h"
#include "ui/CoherentUI.h"
#include "ui/EditWindowMan.h"
#include "ui/SceneTextLayer.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneStatusLine.h"
#include "world/SceneStep.h"
#include "world/scene/Scene.h"

#include <SDL2/SDL_keycode.h>

namespace SLV {

namespace {


// Must stay at 20 or below: last times start at slot 76 and averages at slot 96, so a part 20
// would write its last time into the average of part 0.
constexpr int32_t LuaHookParts = 18;
constexpr float LayoutSaveDelayMs = 500.0f;
constexpr float WindowCheckIntervalMs = 1000.0f;
constexpr int32_t EditModeActivity = 8;
constexpr int32_t NoEditModeChange = 11;
constexpr int32_t EditModeWindowKind = 0;
constexpr int32_t LuaErrorsWindowKind = 8;

// The per-step hook texts, made once: they run every step.
const std::string& SingleHookText()
{
    static const std::string text = "if slv_update then if slv_update.update then slv_update.update(-1) end end";
    return text;
}

const std::string& PartHookText(int32_t part)
{
    // Built on the first call and kept, so the returned reference stays valid. The index is not
    // checked: part must lie from 0 to LuaHookParts - 1.
    static const auto texts = [] {
        std::array<std::string, LuaHookParts> t;
        for (int32_t i = 0; i < LuaHookParts; ++i)
            t[size_t(i)] =
                "if slv_update then if slv_update.update then slv_update.update(" + IntToString(i) + ") end end";
        return t;
    }();
    return texts[size_t(part)];
}

// One fixed step of the scene's world; false when the scene is paused.
bool StepScene(Scene& scene)
{
    // The scene's own step handles pause, the frame count and the listener.
    return scene.Update().Update(gGameInput, true);
}

}  // namespace

void GameUpdate::Update()
{
    SLVGame& game = mGame;
    FrameClock& clock = game.mClock;
    GameInput* input = gGameInput;

    // Resets asked for since the last update.
    if (game.mResetRequested)
    {
        // Cleared before the reset, so that a request raised while the reset runs is not wiped
        // here and is served by the next update.
        game.mResetRequested = false;
        game.DoSceneReset(false);
    }
    if (game.mResetGameSceneRequested)
    {
        game.mResetGameSceneRequested = false;
        Scene* previous = game.mCurrentScene;
        // DoSceneReset is not told which scene to reset, so the game scene is made current for the
        // call. The former scene is put back afterwards, and a reset asked for from the menu does
        // not leave the menu.
        game.mCurrentScene = &game.mGameScene;
        game.DoSceneReset(false);
        game.mCurrentScene = previous;
    }
    Scene& scene = *game.mCurrentScene;
    // The resume phase of a pause ends a frame at a time; a resume later in
    // this frame starts it afresh.
    scene.SetUp().CountDownResume();

    // Lua debugger.
    game.mLuaDebugRequests.Apply(scene.mRuntime->mLuaMan);

    // The clean-picture countdown.
    if (game.mCleanPictureTime > 0.0f)
        game.mCleanPictureTime -= clock.mFrameTime;

    // Setting statistics, the pointer and Escape in edit mode.
    WriteSettingStatistics();
    UpdatePointer(scene);
    // Comes before the hold-to-quit check because handling the press disarms it. Otherwise the
    // Escape that closes a window or leaves edit mode would also start charging the quit timer.
    HandleEscapeInEditMode(scene);

    // Hold to quit.
    if (game.mHoldToQuitArmed && input && input->IsKeyDown(0, SDLK_ESCAPE))
        game.mHoldToQuitTimer.Update(clock.mFrameTimeMs);
    else
        game.mHoldToQuitTimer.mTime = 0.0f;
    // A frame without Escape held sets the timer back to 0, so only an unbroken hold reaches the
    // limit. Once mQuit is set, from here or elsewhere, the rest of the frame is skipped,
    // including the steps and the pending save countdowns.
    if (game.mHoldToQuitTimer.mTime >= game.mHoldToQuitTimer.mTimeLimit)
        game.mQuit = true;
    if (game.mQuit)
        return;

    // The help window, dragged items and dropped files.
    if (!game.mVideoPlaying)
        UpdateHelpWindow();
    if (input && input->IsMouseButtonPressed(0, 3))
        game.EditorFrame().ClearAllDragItems();
    game.EditorFrame().HandleDrop();
    // mFrameTime already contains the time scale; dividing it out gives real seconds. At scale 0.5
    // a frame time of 0.008 stands for 0.016 real seconds, so editor effects keep their pace in
    // slow motion.
    game.EditorFrame().UpdateDropOverlay(clock.mFrameTime / clock.mTimeScale);
    if (scene.mMode->mEditMode)
        game.EditorFrame().UpdateEditHighlights(scene, clock.mFrameTime / clock.mTimeScale);

    // The text layer and the edit windows.
    EditWindowMan& windows = game.mEditWindows;
    EditWindow* textLayer =
        &scene == &game.mMenuScene ? windows.GetMenuTextLayerWindow() : windows.GetGameTextLayerWindow();
    if (textLayer)
        SendSceneHTMLToTextLayer(scene.HTMLElements(), *textLayer);
    game.EditorFrame().PollEditWindows(true, &scene != &game.mMenuScene);
    if (gCoherentUI)
        AdvanceCoherentUI(*gCoherentUI);
    if (textLayer && textLayer->mVisible)
        textLayer->Update(clock.mFrameTime);
    UpdateEditWindows(scene);
    for (int32_t i = 0; i < windows.mWindows.count; ++i)
        windows.FitWindowToScreen(*windows.mWindows.data[i], game.mWindow.mWindowSize);
    game.EditorFrame().PollEditWindows(false, false);

    // Edit mode: the save and undo keys.
    if (scene.mMode->mEditMode)
    {
        // The builder works on the page of the mode being edited.
        game.mEditModePages.SelectPageOfMode(scene.mMode->mEditWhat);
        UpdateEditInput(scene);
        GameKeys(game).HandleEditSaveUndoKeys();
        game.EditorFrame().UpdateSceneEditing(scene);
        // The blueprint editor.
        const float scaled = clock.mTimeScale > 0.0f ? clock.mTimeScale : 1.0f;
        // The blueprint editor gets real time twice, as whole milliseconds and as seconds. A frame
        // of 16 ms at scale 0.5 is passed as 32 ms; a scale of 0 or below counts as 1, which
        // avoids a division by zero.
        game.EditorFrame().UpdateBlueprintEditor(scene, mWindowMouse,
                                                 int32_t(std::lround(float(clock.mFrameTimeMs) / scaled)),
                                                 clock.mFrameTime / scaled);
    }
    RunNavigationBars(input, clock.mTimeScale > 0.0f ? clock.mFrameTime / clock.mTimeScale : clock.mFrameTime);

    // Steam and the keys.
    if (!game.mVideoPlaying)
    {
        PumpSteam(scene);
        GameKeys(game).HandleFunctionKeys();
        GameKeys(game).HandleLayoutKeys();
        GameKeys(game).HandleMeasureLineKeys();
        if (!windows.mHelpShown && !windows.mAgreementShown && gUserConfig && gUserConfig->mDebugKeysEnabled &&
            input && input->IsChordPressed(0, SDLK_LCTRL, SDLK_LSHIFT, SDLK_F5))
            game.mReloadShadersRequested = true;
        GameKeys(game).HandleEditorViewKeys();
    }
    // Runs after the edit input, which may have changed the mode by key, so the page follows in
    // the same frame.
    ShowModePageOfEditMode(scene);

    // Pause, single step and game speed.
    mSingleStepRequested = false;
    GameKeys(game).HandlePauseStepKeys();
    GameKeys(game).HandleGameSpeedKeys();
    // A speed factor below 1 still counts as 1. Factor 4 with 2 steps due gives 8 steps, and no
    // step due gives none. A single step request while paused replaces the product with exactly 1,
    // even if the clock has nothing due.
    int32_t steps = std::max(1, mSpeedFactor) * int32_t(clock.mStepsDue);
    if (scene.mStep->mPaused && mSingleStepRequested)
        steps = 1;

    // The players read their devices while no edit window holds the
    // input; otherwise what they held is released once.
    scene.Players().mGameHasInput = !scene.mMode->mEditMode && !game.mEditWindows.GetInputWindow();
    if (input && scene.Players().mGameHasInput)
        scene.Players().MapControllersInput(input, steps);
    else if (!scene.Services().mHUDFlags[1])
        scene.Update().ReleaseLocalPlayersInput();

    // The steps.
    if (!scene.mStep->mPaused || mSingleStepRequested)
        mStepsRun = RunSteps(scene, steps);
    else
        mStepsRun = 0;
    // Can be lower than the number of steps asked for, since RunSteps may break off early, and is
    // 0 while paused.
    SetGameStat(StatFramesComputed, mStepsRun);

    // The frame rate and the edit camera keys.
    SetGameStat(StatFPSRendered, game.mClock.GetCurrentFPS());
    GameKeys(game).HandleEditCameraKeys();

    // Music and the cursor.
    if (game.mVideoPlaying)
        game.mMusic->HoldForVideo();
    else
        game.mMusic->Update(clock.mFrameTime, clock.mFrameTimeMs);
    game.Cursor().UpdateCursor();

    // Game keys and cameras.
    Scene& current = *game.mCurrentScene;
    // From here on the current scene is read anew instead of reusing the one taken at the top, so
    // a change of scene made by the keys or the steps is followed.
    if (!game.mVideoPlaying)
    {
        GameKeys(game).HandleGameKeys();
        current.CameraFraming().UpdateEditCamera(clock.mFrameTime / clock.mTimeScale);
        current.CameraFraming().UpdateCameraFromControllers();
        current.CameraFraming().UpdateTransitionCamera(steps);
        // Layers and the visible meshes depend on the camera, so they are brought up to date only
        // after the edit keys, the controllers and the transition have all moved it.
        current.Update().UpdateLayersForCamera();
        if (current.mRuntime->mDrawOptions.mDoRenderScene)
            current.DrawLists().RefreshVisibleMOMeshes(current.Cameras().GetFinalCamera());
        StatTimerPair texts(StatPreRenderPart2, StatPreRenderPart2 + 1);
        texts.Start();
        game.EditorFrame().BuildOverlayTexts(current, clock.mFrameTime);
        const float seconds = clock.mFrameTime / clock.mTimeScale;
        game.EditorFrame().DrawEditHUD(current);
        texts.Stop();
        Timer& status = current.StatusLine().mStatusMessageTimer;
        // Both message timers count real seconds and stop once they reach their limit, so slow
        // motion does not keep a message on screen longer.
        if (status.mTime < status.mTimeLimit)
            status.Update(seconds);
        if (current.FileIO().mSavedMessageTimer.mTime < current.FileIO().mSavedMessageTimer.mTimeLimit)
            current.FileIO().mSavedMessageTimer.Update(seconds);
    }

    // The end of the input frame.
    if (input)
    {
        // The input frame is closed only now, after the windows, the key handlers and the steps
        // have read its presses and releases.
        input->UpdateSteamControllers();
        input->EndFrame(game.mWindow.mWindowSize.GetVectorF());
    }

    // The Lua errors window follows the scene's error ring.
    if (const EditWindow* errors = game.mEditWindows.GetWindowOfKind(LuaErrorsWindowKind); errors && errors->mVisible)
    {
        // The call receives the revision of the previous call; storing the new count first would
        // hide a change. While the window is hidden the stored number stays as it is, so errors
        // raised meanwhile still show as a difference when it opens.
        game.EditorFrame().UpdateLuaErrorsPage(mLuaErrorsRevisionSent);
        mLuaErrorsRevisionSent = current.mRuntime->mLuaMan ? current.mRuntime->mLuaMan->mErrorsChanged : 0;
    }

    // The window layout.
    UpdateWindowLayout();
    UpdateUserConfigSave();
}

// Returns the number of steps begun, including the one that broke off: with 4 steps asked for and
// a reset requested during the second, the result is 2. Steps of a frozen scene are counted too,
// although the world does not move in them.
int32_t GameUpdate::RunSteps(Scene& scene, int32_t steps)
{
    SLVGame& game = mGame;
    // The activity's editing and a frozen scene edit stop the world.
    const bool frozen = scene.mMode->mEditMode && scene.mMode->mEditWhat == EditModeActivity;
    int32_t run = 0;
    for (int32_t j = 0; j < steps; ++j)
    {
        GameKeys(game).HandleStepKeys(j == 0);
        ++run;
        if (!frozen)
        {
            if (j == 0)
                GameKeys(game).CheckZoomOutToMenu();
            StepSimulation(j == 0);
            if (game.mCurrentScene == &game.mMenuScene)
                game.EditorFrame().PollEditWindows(true, false);
            // A pending scene switch, scene load or video ends the loop at once, so the old scene
            // is not stepped further. The reset test below stands outside this block because the
            // step keys can be handled in a frozen scene as well.
            if (game.mSwitchToGameScene || game.mSwitchToMenuScene ||
                !game.mSceneSwitcher->PendingSceneLoad().mScene.empty() || !game.mVideoToPlay.empty())
                break;
        }
        if (game.IsResetRequested())
            break;
    }
    return run;
}

// Reads the current scene afresh on each step. The full timer covers the scene's step, the
// activity and the hooks; the layer update at the end lies outside it.
void GameUpdate::StepSimulation(bool)
{
    SLVGame& game = mGame;
    Scene& scene = *game.mCurrentScene;
    StatTimerPair full(StatFrameFull, StatFrameFull + 1);
    full.Start();
    const bool ran = StepScene(scene);

    // The activity's step runs inside this guard, as the hooks do.
    game.mInLuaUpdate = true;
    StatTimerPair activity(StatLuaActivity, StatLuaActivity + 1);
    activity.Start();
    // The activity moves only if the scene really stepped, and after it. Its timer runs either
    // way, so a step refused by a paused scene still adds a tiny sample to the average, whereas
    // the hooks below are not timed at all in that case.
    if (ran && scene.mRuntime->mActivity)
        scene.mRuntime->mActivity->Step(scene.mStep->mDt, scene.mStep->mDt);
    activity.Stop();
    game.mInLuaUpdate = false;

    if (ran)
    {
        StatTimerPair hooks(StatLuaSLV, StatLuaSLV + 1);
        hooks.Start();
        RunUpdateHooks();
        hooks.Stop();
    }
    full.Stop();
    scene.Update().UpdateLayersForCamera();
}

// Calls the same Lua function in one of two ways: once with -1, or once for each part number with
// a timer around each call. Without options the single call is used. A missing or closed Lua state
// skips the hooks before the guard flag is touched.
void GameUpdate::RunUpdateHooks()
{
    SLVGame& game = mGame;
    LuaMan* lua = game.mCurrentScene->mRuntime->mLuaMan;
    if (!lua || !lua->IsOpen())
        return;
    game.mInLuaUpdate = true;
    if (!gSLVOptions || gSLVOptions->mSingleUpdateCall)
        lua->RunKeptString(SingleHookText());
    else
    {
        for (int32_t part = 0; part < LuaHookParts; ++part)
        {
            // The averages have a block of their own here instead of the next slot: part 3 writes
            // its last time to slot 79 and its average to slot 99.
            StatTimerPair timer(StatLuaPartFirst + part, StatLuaPartAverageFirst + part);
            timer.Start();
            lua->RunKeptString(PartHookText(part));
            timer.Stop();
        }
    }
    game.mInLuaUpdate = false;
}

void GameUpdate::WriteSettingStatistics()
{
    // SetGameStat tests the logger by itself, but the direct writes to items below do not. Without
    // options the four option slots keep what they held before.
    if (!gSLVLogger)
        return;
    const VectorI size = mGame.mWindow.mWindowSize;
    SetGameStatPair(StatPictureResolution, size.mX, size.mY);
    SetGameStat(StatPhysicsFrequency, mGame.mClock.mPhysicsFrequency);
    if (const SLVConfig* settings = gSLVOptions)
    {
        gSLVLogger->items[StatParallelismEnabled].Byte() = settings->mParallelismEnabled;
        gSLVLogger->items[StatTOQuadTreeEnabled].Byte() = settings->mTOQuadTreeEnabled;
        gSLVLogger->items[StatPSQuadTreeEnabled].Byte() = settings->mPSQuadTreeEnabled;
        gSLVLogger->items[StatLightsQuadTreeEnabled].Byte() = settings->mLightsQuadTreeEnabled;
    }
    gSLVLogger->items[StatInstantRender].Byte() = gRenderer && gRenderer->Frames().mInstant;
}

void GameUpdate::UpdatePointer(Scene& scene)
{
    SLVGame& game = mGame;
    GameInput* input = gGameInput;
    const VectorI size = game.mWindow.mWindowSize;
    mPreviousMouse = mMouse;
    const VectorI mouse = input ? input->GetMousePosition(0) : VectorI();
    if (mouse.mX != mMouse.mX || mouse.mY != mMouse.mY)
    {
        // Counts frames in which the position changed, whatever the distance: from a countdown of
        // 3, the third such frame ends the resting pointer.
        if (--game.mMouseMoveCountdown <= 0)
            game.mMouseNotMoved = false;
    }
    mMouse = mouse;
    mPreviousWindowMouse = mWindowMouse;
    // Turns y from downwards to upwards: in a window 1080 high, mouse y 0 becomes 1079 and 1079
    // becomes 0.
    mWindowMouse = VectorI(mouse.mX, size.mY - mouse.mY - 1);
    // Until the mouse has moved, the pointer rests at a fixed point of the window.
    VectorI pointer = mWindowMouse;
    // A window of 1920 by 1080 gives (1097, 498). The product is taken before the division, since
    // 4 / 7 alone would be 0 in integers. Only the statistic below uses this point; the world
    // point and the players' aim use the real position.
    if (game.mMouseNotMoved)
        pointer = VectorI(size.mX * 4 / 7, size.mY * 6 / 13);
    // While a button is held, the previous positions are set to the current ones, so their
    // difference reads as no movement. Window dragging needs that movement, which is why
    // UpdateEditWindows keeps mGesturePointer for itself.
    if (input && (input->IsMouseButtonDown(0, 1) || input->IsMouseButtonDown(0, 2) ||
                  input->IsMouseButtonDown(0, 3) || input->IsMouseButtonDown(0, 4)))
    {
        mPreviousMouse = mMouse;
        mPreviousWindowMouse = mWindowMouse;
    }
    SetGameStatPair(StatMouseInWindow, pointer.mX, pointer.mY);
    // Where the pointer is in the scene, for the players' aim as for the editor.
    const VectorF window(float(std::max(size.mX, 1)), float(std::max(size.mY, 1)));
    // The position as a fraction of the window: 960 of 1920 gives 0.5. The sizes were raised to at
    // least 1, so a window of size 0 causes no division by zero.
    const VectorF view(float(mWindowMouse.mX) / window.mX, float(mWindowMouse.mY) / window.mY);
    scene.EditorState().mMouseWorldPoint = scene.mLists->mLayers.ApplyLayerTransform(view, 0);
    scene.Players().mMouseScreenPoint[0] = float(mWindowMouse.mX);
    scene.Players().mMouseScreenPoint[1] = float(mWindowMouse.mY);
}

void GameUpdate::UpdateEditInput(Scene& scene)
{
    EditInputState& input = scene.EditorState().mEditInput;
    const VectorI size = mGame.mWindow.mWindowSize;
    // Done before the window test, so the edit pointer stays current even while a window holds the
    // keys.
    input.UpdatePointer(gGameInput, size, scene.EditorState().mMouseWorldPoint);
    // Keys typed into an edit window are not the editor's.
    if (mGame.mEditWindows.GetInputWindow())
        return;
    const int32_t mode = input.UpdateKeys(gGameInput, scene.mMode->mEditWhat);
    // The key of the mode already in use changes nothing, so its sub-mode survives; only a real
    // change of mode starts again at sub-mode 0.
    if (mode != NoEditModeChange && mode != scene.mMode->mEditWhat)
    {
        scene.DrawLists().SetEditWhat(mode);
        input.mSubMode = 0;
    }
}

void GameUpdate::ShowModePageOfEditMode(Scene& scene)
{
    EditWindowMan& windows = mGame.mEditWindows;
    if (!scene.mMode->mEditMode || windows.mWindowsHidden)
        return;
    // The page is chosen only if an edit mode window is already visible; this never opens one.
    for (int32_t i = 0; i < windows.mWindows.count; ++i)
    {
        const EditWindow* w = windows.mWindows.data[i];
        if (w->mKind == EditModeWindowKind && w->mVisible)
        {
            windows.SelectEditPage(scene.mMode->mEditWhat);
            return;
        }
    }
}

// Peels away one layer for each press. If a window holds the input, that window closes and the
// focus passes to the next suitable one; when none is left, or no window held the input, edit mode
// ends and the windows are hidden.
void GameUpdate::HandleEscapeInEditMode(Scene& scene)
{
    SLVGame& game = mGame;
    GameInput* input = gGameInput;
    if (!input || !input->IsKeyPressed(0, SDLK_ESCAPE) || !scene.mMode->mEditMode)
        return;
    EditWindowMan& windows = game.mEditWindows;
    bool leave = true;
    if (windows.GetInputWindow())
    {
        windows.CloseWindow(windows.mFocusedWindow);
        // The topmost remaining window that is shown takes the focus; the
        // always-shown text layers and the master panel never do.
        for (int32_t z = windows.mZOrder.count - 1; z >= 0 && leave; --z)
        {
            // Walks from the top of the z-order down and stops at the first match. The entry is
            // checked against the window list before use, and one outside it is passed over.
            const int32_t i = windows.mZOrder.data[z];
            const EditWindow* w = i >= 0 && i < windows.mWindows.count ? windows.mWindows.data[i] : nullptr;
            if (w && w->mVisible && !w->mMinimised && w->mKind != EditWindow::KindMasterEditPanel &&
                w->mKind != EditWindow::KindGameTextLayer && w->mKind != EditWindow::KindMenuTextLayer)
            {
                windows.FocusWindow(i);
                leave = false;
            }
        }
    }
    if (leave)
    {
        scene.DrawLists().LeaveEditMode();
        windows.HideWindows();
    }
    game.mHoldToQuitArmed = false;
}

void GameUpdate::UpdateHelpWindow()
{
    SLVGame& game = mGame;
    // Releasing F1 sets a delay of 0.1 seconds, counted down from the next frame on; with frames
    // of 0.016 the help opens on the seventh. A value of 0 or below means that nothing is pending.
    if (mHelpOpenDelay > 0.0f)
    {
        mHelpOpenDelay -= game.mClock.mFrameTime;
        if (mHelpOpenDelay <= 0.0f)
            game.EditorFrame().ShowHelpPage("");
    }
    if (mHelpPageRequest != "none")
    {
        game.EditorFrame().OpenHelpPage(mHelpPageRequest);
        mHelpPageRequest = "none";
        // A requested page cancels a pending F1 opening, which would otherwise replace that page a
        // moment later.
        mHelpOpenDelay = -1.0f;
    }
    if (gGameInput && gGameInput->IsChordReleased(0, SDLK_F1, 0, 0))
        mHelpOpenDelay = 0.1f;
    // The music steps back while the help window is open.
    const EditWindow* help = game.mEditWindows.GetHelpWindow();
    game.mMusic->SetDuckingTarget(help && help->mVisible);
}

void GameUpdate::SendKeysToFocusedWindow(const GameInput& input)
{
    EditWindowMan& windows = mGame.mEditWindows;
    // In the order they were typed: a frame can hold a key's text and the
    // next key (Enter), and the page must see the text first.
    const BasicArray<SDL_Event>& keys = input.GetKeyEvents();
    const BasicArray<SDL_TextInputEvent>& texts = input.GetTextEvents();
    const BasicArray<int32_t>& before = input.GetTextEventKeyCounts();
    // k runs on across both loops, so each key is sent once. With the keys A and Enter and one
    // text recorded after 1 key, the order is A, the text, Enter. A text without a recorded count
    // sends no further keys ahead of itself.
    int32_t k = 0;
    for (int32_t t = 0; t < texts.count; ++t)
    {
        const int32_t keysBefore = t < before.count ? before.data[t] : 0;
        for (; k < keys.count && k < keysBefore; ++k)
            windows.SendKeyEvent(keys.data[k].key);
        windows.SendTextInput(texts.data[t]);
    }
    for (; k < keys.count; ++k)
        windows.SendKeyEvent(keys.data[k].key);
}

// Settles the focus first, then updates the windows, then handles the focused frame's buttons and
// drags, and last passes input to the pages. With the windows hidden it serves the text layer
// alone and returns early.
void GameUpdate::UpdateEditWindows(Scene& scene)
{
    SLVGame& game = mGame;
    EditWindowMan& windows = game.mEditWindows;
    const float frameTime = game.mClock.mFrameTime;
    GameInput* input = gGameInput;
    // The pointer's movement since the last frame, y up, for the frame gestures.
    const VectorI movement = mWindowMouse - mGesturePointer;
    mGesturePointer = mWindowMouse;
    if (windows.mWindowsHidden)
    {
        // Only the text layer works: it gets the page input, which may quit the game.
        windows.UpdateFrameGestures(false, false, VectorI());
        const int32_t layer = windows.IndexOf(&scene == &game.mMenuScene ? windows.GetMenuTextLayerWindow()
                                                                          : windows.GetGameTextLayerWindow());
        if (layer != windows.mFocusedWindow)
            windows.FocusWindow(layer);
        game.mInLuaUpdate = true;
        if (input)
        {
            SendKeysToFocusedWindow(*input);
            windows.RouteInputToFocusedWindow(ReadWindowInput(*input, game.mWindow.mWindowSize.mY), mWindowMouse, false,
                                              frameTime);
        }
        game.mInLuaUpdate = false;
        return;
    }
    // A press goes to the window where it was made, though a slow frame may
    // also hold the move away from it.
    VectorI pressPoint = mWindowMouse;
    // The lowest pressed button decides the point. If the press was made at x 100 and the pointer
    // has reached 140 by now, the window at 100 gets the focus.
    for (int button = 1; button <= 3; ++button)
        if (input && input->IsMouseButtonPressed(0, button))
        {
            const VectorI at = input->GetMousePressPosition(0, button);
            pressPoint = VectorI(at.mX, game.mWindow.mWindowSize.mY - at.mY - 1);
            break;
        }
    if (input && (input->IsMouseButtonDown(0, 1) || input->IsMouseButtonDown(0, 2) || input->IsMouseButtonDown(0, 3) ||
                  input->GetMouseWheel(0) != 0))
        windows.FocusWindowAt(pressPoint);
    // The text layers are left out because Update has already advanced the one of the current
    // scene.
    for (int32_t i = 0; i < windows.mWindows.count; ++i)
    {
        EditWindow* w = windows.mWindows.data[i];
        if (w->mVisible && w->mKind != EditWindow::KindGameTextLayer && w->mKind != EditWindow::KindMenuTextLayer)
            w->Update(frameTime);
    }
    windows.KeepMaximizedWindowsFilled(game.mWindow.mWindowSize);
    // Real milliseconds, so window animations keep their speed when the game is slowed down.
    const int32_t animationMs = int32_t(std::lround(game.mClock.mFrameTimeMs / game.mClock.mTimeScale));
    for (int32_t i = 0; i < windows.mWindows.count; ++i)
        windows.mWindows.data[i]->UpdateAnimations(animationMs);
    // The windows that show a scene glide their cameras to the targets, as
    // the blueprint editor's does from its wide start onto a blueprint just
    // opened. The other windows' cameras are never used.
    const float cameraSeconds = game.mClock.mFrameTime / game.mClock.mTimeScale;
    for (int32_t i = 0; i < windows.mWindows.count; ++i)
        if (EditWindow* w = windows.mWindows.data[i]; w->mKind == EditWindow::KindBlueprintEditor)
            w->mCamera.Update(cameraSeconds, 1.0f, 0, nullptr);

    // The focused window's frame: its buttons, then dragging and resizing.
    EditWindow* focused = windows.GetFocusedWindow();
    const bool leftPressed = input && input->IsMouseButtonPressed(0, 1);
    if (focused)
        focused->HitTestFrame(leftPressed ? pressPoint : mWindowMouse);
    if (focused && leftPressed && !windows.IsDraggingOrResizing())
    {
        if (focused->mCloseBoxUnderMouse)
            CloseFocusedWindow(scene, *focused);
        else if (focused->mSecondButtonUnderMouse || focused->mThirdButtonUnderMouse)
            windows.ToggleMaximize();
    }
    // Fetched again because the click may just have closed the window or moved the focus, and the
    // old pointer must not be relied on.
    focused = windows.GetFocusedWindow();
    windows.UpdateFrameGestures(leftPressed && focused && focused->mVisible, input && input->IsMouseButtonDown(0, 1),
                                movement);

    // The window under the pointer hears it move; the focused one takes the input.
    if (EditWindow* hover = windows.FindWindowAt(mWindowMouse, 15); hover && hover != focused)
    {
        hover->HitTestFrame(mWindowMouse);
        if (hover->mView)
        {
            const VectorI at = hover->PagePoint(mWindowMouse);
            hover->mView->MouseMove(at.mX, at.mY);
        }
    }
    // During a drag or resize neither keys nor mouse input reach the page.
    if (input && !windows.IsDraggingOrResizing())
    {
        SendKeysToFocusedWindow(*input);
        windows.RouteInputToFocusedWindow(ReadWindowInput(*input, game.mWindow.mWindowSize.mY), mWindowMouse,
                                          focused && focused->mTitleBarUnderMouse, frameTime);
    }
    // The master panel gives the focus up once the pointer leaves it.
    focused = windows.GetFocusedWindow();
    // An index of -1 leaves no window focused. This comes after the routing, so the panel has
    // still received this frame's input.
    if (focused && focused->mKind == EditWindow::KindMasterEditPanel && !focused->ContainsPoint(mWindowMouse, 0))
        windows.mFocusedWindow = -1;
}

// The window must be open: help and agreement are closed by their toggles, which switch the state.
// Closing the master panel ends edit mode as Escape does, and other kinds are closed by their
// index.
void GameUpdate::CloseFocusedWindow(Scene& scene, EditWindow& window)
{
    SLVGame& game = mGame;
    EditWindowMan& windows = game.mEditWindows;
    switch (window.mKind)
    {
    case EditWindow::KindHelp: windows.ToggleHelpWindow(game.mWindow.mWindowSize); break;
    case EditWindow::KindMasterEditPanel:
        scene.DrawLists().LeaveEditMode();
        windows.HideWindows();
        break;
    case EditWindow::KindAgreement: windows.ToggleAgreementWindow(game.mWindow.mWindowSize); break;
    default: windows.CloseWindow(windows.IndexOf(&window)); break;
    }
}

void GameUpdate::PumpSteam(Scene& scene)
{
    SLVGame& game = mGame;
    if (!gSteamService || !IsSteamRunning())
        return;
    game.mSteamPumpTime -= game.mClock.mFrameTime;
    // Most frames only run the callbacks. When the countdown drops below zero, the service gets
    // its full update and the wait starts again, at 1 in edit mode or 20 in play. The countdown
    // uses scaled time, so at scale 0.5 a wait of 20 takes 40 real seconds.
    if (game.mSteamPumpTime >= 0.0f)
    {
        steamworks::RunCallbacks();
        return;
    }
    gSteamService->Update();
    game.mSteamPumpTime = scene.mMode->mEditMode ? 1.0f : 20.0f;
}

void GameUpdate::UpdateWindowLayout()
{
    SLVGame& game = mGame;
    const float elapsedMs = game.mClock.mFrameTimeMs / game.mClock.mTimeScale;
    // Each change restarts the 500 ms wait, so a long drag ends in one save after it settles
    // rather than a save per frame.
    if (game.mEditWindows.mLayoutChanged)
    {
        game.mEditWindows.mLayoutChanged = false;
        game.mLayoutSaveCountdownMs = LayoutSaveDelayMs;
    }
    mWindowCheckMs += elapsedMs;
    // The main window's position is polled about once a second, so a move is saved up to roughly
    // 1.5 seconds later through the same countdown.
    if (mWindowCheckMs >= WindowCheckIntervalMs)
    {
        mWindowCheckMs = 0.0f;
        const VectorI position = game.EditorFrame().GetMainWindowPosition();
        if (position.mX != mSavedMainWindowPosition.mX || position.mY != mSavedMainWindowPosition.mY)
        {
            mSavedMainWindowPosition = position;
            game.mLayoutSaveCountdownMs = LayoutSaveDelayMs;
        }
    }
    if (game.mLayoutSaveCountdownMs > 0.0f)
    {
        game.mLayoutSaveCountdownMs -= elapsedMs;
        if (game.mLayoutSaveCountdownMs <= 0.0f)
            game.EditorFrame().SaveWindowsLayout(0);
    }
}

void GameUpdate::UpdateUserConfigSave()
{
    SLVGame& game = mGame;
    // A countdown at 0 or below is idle. The save happens once, on the frame that crosses zero,
    // and whoever wants another must set the countdown again.
    if (mUserConfigSaveCountdown <= 0.0f)
        return;
    mUserConfigSaveCountdown -= game.mClock.mFrameTime / game.mClock.mTimeScale;
    if (mUserConfigSaveCountdown <= 0.0f)
        game.SaveUserConfig(true);
}

}  // namespace SLV
