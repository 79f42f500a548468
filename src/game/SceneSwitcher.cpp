/*
 * Carries the requests for switching, loading and restarting scenes through to the game and menu
 * scenes. UpdateSceneSwitch sets the order: finished transitions end first, then come the switches
 * to the menu and the game, then the menu load and the game load. A game scene named by a script
 * passes through mLoad twice: LoadGameScene turns the name into a file, which TakeSceneLoad hands
 * out once. DoSceneReset works on the game's current scene, so the load methods point
 * mCurrentScene at their target and put the previous scene back. They assign it directly because
 * SetCurrentScene could run the menu's activation hook.
 */
#include "game/SceneSwitcher.h"

#include <cmath>
#include <utility>

#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "game/FrameDriver.h"
#include "game/GameUpdate.h"
#include "game/SLVGame.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneDrawLists.h"
#include "gameplay/SceneUpdate.h"
#include "persistence/SceneFileIO.h"
#include "script/LuaMan.h"
#include "ui/EditWindowMan.h"
#include "world/SceneCameras.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneIdentity.h"
#include "world/SceneRequests.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

const char* const Restarting = "Restarting";
// The zoom a transition to the menu starts from, the farthest the camera goes.
constexpr float MostZoom = 100.0f;

// A Lua string literal of any text: every byte but letters and digits as a
// decimal escape, so nothing in it can end the literal.
std::string LuaLiteral(const std::string& text)
{
    std::string literal = "\"";
    // Unsigned, so that bytes above 127 give positive digits. An escape has three digits even for
    // small codes, so a digit that follows is not read as part of it: "A-1" becomes "A\0451".
    for (unsigned char c : text)
    {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            literal += char(c);
        else
            literal += "\\" + std::to_string(int(c) / 100) + std::to_string(int(c) / 10 % 10) + std::to_string(int(c) % 10);
    }
    return literal + "\"";
}

}  // namespace

// A cross-fade is over when the zoom has reached its target. Without one the transition camera
// follows the game camera, its zoom start and target pinned to the current zoom so that it does
// not travel, and the timer alone decides.
bool SceneSwitcher::TransitionDone(Scene& scene) const
{
    Camera& camera = scene.Cameras().mTransitionCamera;
    if (scene.Drawing().mTransitionCrossFade)
        return camera.mZoom == camera.mZoomTarget;
    camera.SetByCamera(scene.Cameras().mGameCamera);
    camera.mZoomStart = camera.mZoomTarget = camera.mZoom;
    return camera.mTransitionTimer.mTime >= camera.mTransitionTimer.mTimeLimit;
}

void SceneSwitcher::EndTransitions()
{
    SLVGame& game = mGame;
    Scene& scene = game.mGameScene;
    // Transitions run on the game scene, so nothing ends while the menu is current.
    if (game.mCurrentScene != &scene)
        return;
    if (scene.mStep->mTransitionIn && TransitionDone(scene))
        scene.mStep->mTransitionIn = false;
    if (scene.mStep->mTransitionOut && TransitionDone(scene))
    {
        scene.mStep->mTransitionOut = false;
        // Passing true runs the menu's activation hook, before the camera below is set.
        game.SetCurrentScene(&game.mMenuScene, true);
        Scene& menu = game.mMenuScene;
        const DefaultMan<Controller>& players = menu.mRuntime->mControllers->mControllers;
        // The selection is checked against the list before use, as it may be out of range or its
        // slot may be null. On a cross-fade the selected player's camera takes over the
        // orientation at which the game's transition camera stopped.
        if (menu.Drawing().mTransitionCrossFade && players.selected >= 0 && players.selected < players.count)
            if (Controller* player = players.data[players.selected])
            {
                player->mCamera.SetCurrentOrientation(scene.Cameras().mTransitionCamera.mOrientation);
                player->mCamera.mOrientation = 0.0f;
            }
        // Lowered once more after the menu's hook has run, so that the game scene is left with no
        // transition under way.
        scene.mStep->mTransitionIn = scene.mStep->mTransitionOut = false;
    }
}

void SceneSwitcher::SwitchToGame()
{
    SLVGame& game = mGame;
    // A load asked for in the same update comes first.
    if (!game.mSwitchToGameScene || !mLoad.Empty())
        return;
    // Taken before the edit mode is looked at: a switch asked for while editing is dropped, not
    // kept for later.
    game.mSwitchToGameScene = false;
    if (game.mCurrentScene->mMode->mEditMode)
        return;
    Scene& scene = game.mGameScene;
    game.SetCurrentScene(&scene, true);
    // A reset left waiting on the game scene is served now, after the scene has become current,
    // because DoSceneReset acts on the current scene. The message is drawn first so that it is on
    // screen meanwhile.
    if (scene.Requests().mResetRequest)
    {
        scene.Requests().mResetRequest = false;
        game.mFrameDriver->DrawMessageFrame(Restarting, "", 150);
        game.DoSceneReset(false);
    }
    // DoSceneReset puts the frame count back to 0, so a scene just reset, like one not yet
    // stepped, takes a step before its transition begins.
    if (scene.mStep->mFrame == 0)
        game.mUpdate->StepSimulation(false);
    // The variant without a fade-in sets up the cross-fade by hand, with its timer at 0 and the
    // outward transition cancelled; the other variant leaves this to BeginTransitionIn. The flag
    // is lowered below and so holds for one switch.
    if (game.mNoFadeInOnNextSwitchToGameScene)
    {
        scene.Cameras().mTransitionCamera.mTransitionTimer.mTime = 0.0f;
        scene.mStep->mTransitionIn = true;
        scene.Drawing().mTransitionCrossFade = true;
        scene.mStep->mTransitionOut = false;
    }
    else
        scene.Update().BeginTransitionIn(&game.mMenuScene);
    game.mNoFadeInOnNextSwitchToGameScene = false;
}

void SceneSwitcher::RequestSceneLoad(const SceneLoadRequest& request)
{
    if (!request.Empty())
        mLoad = request;
}

std::u16string SceneSwitcher::TakeSceneLoad()
{
    // A scene name must first pass through LoadGameScene, so it is left waiting here. The exchange
    // empties the request as the file is handed out, so that it is not loaded twice.
    if (!mLoad.mScene.empty())
        return std::u16string();
    return std::exchange(mLoad, SceneLoadRequest()).mFile;
}

void SceneSwitcher::RequestMenuSceneLoad(const std::string& scene, bool onlyIfDifferent)
{
    // Unlike RequestSceneLoad, this also takes an empty name, which cancels a menu load still
    // waiting.
    mMenuLoad = {.mScene = scene, .mOnlyIfDifferent = onlyIfDifferent};
}

void SceneSwitcher::LoadMenuScene()
{
    SLVGame& game = mGame;
    // Taken out before the load, so a request made while the scene loads or resets is kept for the
    // next update.
    const SceneLoadRequest request = std::exchange(mMenuLoad, SceneLoadRequest());
    if (request.mScene.empty())
        return;
    Scene* previous = game.mCurrentScene;
    Scene& menu = game.mMenuScene;
    // Current only for the load and the reset; the previous scene comes back below, whether or not
    // the load succeeded. A failed load is not followed by a reset.
    game.mCurrentScene = &menu;
    if (!(request.mOnlyIfDifferent && menu.Identity().GetSceneFileName() == request.mScene))
    {
        // Straight into the menu scene until the game's own scene loading comes.
        if (menu.FileIO().LoadScene(StringToWString(request.mScene + ".png"), {.mLookUp = true}))
            game.DoSceneReset(false);
    }
    game.mCurrentScene = previous;
}

void SceneSwitcher::LoadGameScene()
{
    SLVGame& game = mGame;
    // A request that holds only a file is left for TakeSceneLoad.
    if (mLoad.mScene.empty())
        return;
    const SceneLoadRequest request = std::exchange(mLoad, SceneLoadRequest());
    Scene* previous = game.mCurrentScene;
    Scene& scene = game.mGameScene;
    game.mCurrentScene = &scene;
    const bool same = scene.Identity().GetSceneFileName() == request.mScene;
    // With mOnlyIfDifferent unset the scene is loaded again even when it is the same one. With it
    // set, the same scene is reset if mResetIfSame is set and otherwise left alone.
    if (!request.mOnlyIfDifferent || !same)
    {
        // The main loop loads it with its loading screen.
        mLoad.mFile = StringToWString(request.mScene + ".png");
        scene.Identity().mLoadedFromMetaGame = true;
    }
    else if (request.mResetIfSame)
    {
        game.mFrameDriver->DrawMessageFrame(Restarting, "", 150);
        game.DoSceneReset(false);
    }
    game.mCurrentScene = previous;
}

void SceneSwitcher::UpdateSceneSwitch()
{
    SLVGame& game = mGame;
    // Ending transitions first lets the requests below see the scene that is current afterwards.
    // SwitchToGame must come before LoadGameScene, which empties mLoad when the scene is only
    // reset or left alone; the switch then follows at the next update.
    EndTransitions();
    if (game.mSwitchToMenuScene)
    {
        game.mSwitchToMenuScene = false;
        if (!game.mCurrentScene->mMode->mEditMode)
            game.mGameScene.Update().BeginTransitionOut(&game.mMenuScene);
    }
    SwitchToGame();
    LoadMenuScene();
    LoadGameScene();
}

std::string SceneSwitcher::GetPendingSceneName() const
{
    const SLVGame& game = mGame;
    // The game scene's request goes before the menu's. A name that would load nothing, because
    // that scene is already there, is not pending, and neither is a request already turned into a
    // file.
    if (!mLoad.mScene.empty() &&
        !(mLoad.mOnlyIfDifferent && game.mGameScene.Identity().GetSceneFileName() == mLoad.mScene))
        return mLoad.mScene;
    if (!mMenuLoad.mScene.empty() &&
        !(mMenuLoad.mOnlyIfDifferent && game.mMenuScene.Identity().GetSceneFileName() == mMenuLoad.mScene))
        return mMenuLoad.mScene;
    return std::string();
}

float SceneSwitcher::GetFadeToMenuAmount() const
{
    const SLVGame& game = mGame;
    const Scene& scene = game.mGameScene;
    if (game.mCurrentScene != &scene || scene.mMode->mEditMode)
        return 0.0f;
    const bool moving = scene.mStep->mTransitionIn || scene.mStep->mTransitionOut;
    // During a transition the transition camera gives the zoom, otherwise the game camera.
    const float z = moving ? scene.Cameras().mTransitionCamera.mZoom : scene.Cameras().mGameCamera.mZoom;
    if (z <= 50.0f)
        return 0.0f;
    // Both forms give the same amounts: zoom 50 gives 0, zoom 75 gives 0.5 and zoom 100 gives 1.
    if (scene.mStep->mTransitionOut)
        return (z - 50.0f) * 0.02f;
    return (z - 50.0f) / (MostZoom - 50.0f);
}

bool SceneSwitcher::GetGameSceneLoadedAndPlaying(const std::string& name) const
{
    const Scene& scene = mGame.mGameScene;
    // A reset puts the frame count to 0, so this is false until the scene has stepped again. It
    // does not ask whether the game scene is the current one.
    return scene.Identity().GetSceneFileName() == name && scene.mStep->mFrame > 0 && scene.mStep->mTime > 0.0f;
}

namespace {

// A paused scene takes one step (none while its activity is edited) and the
// three-frame resume countdown.
void Unpause(Scene& scene)
{
    if (!scene.mStep->mPaused)
        return;
    scene.mStep->mPaused = false;
    scene.mStep->mStepOnce = !scene.mMode->mEditMode || scene.mMode->mEditWhat != 8;
    scene.mStep->mResumeFrames = 3;
}

}  // namespace

void SceneSwitcher::RequestRestart()
{
    // Only raises the flag; the work is done in RestartIfRequested.
    mGame.mRestartRequested = true;
    Unpause(*mGame.mCurrentScene);
}

void SceneSwitcher::SettleScene()
{
    Scene* scene = mGame.mCurrentScene;
    if (!scene || !mGame.mUpdate)
        return;
    const float frequency = scene->mStep->mPhysicsFrequency;
    // A frequency of 59.94 gives 60 steps. Zero, negative, NaN and very large values fail the test
    // and give none, which also keeps the conversion within int32_t.
    const int32_t steps = frequency > 0.0f && frequency < 1e6f ? int32_t(std::lround(frequency)) : 0;
    scene->Update().mSettling = true;
    for (int32_t i = 0; i < steps; ++i)
        mGame.mUpdate->StepSimulation(false);
    scene->Update().mSettling = false;
}

void SceneSwitcher::ActivityPreview()
{
    Scene* scene = mGame.mCurrentScene;
    if (!scene)
        return;
    // The activity's editing is left before Unpause, which reads the edit state to decide whether
    // the scene takes a step.
    scene->DrawLists().SetEditWhat(0);
    Unpause(*scene);
    // The reset itself waits for the next update.
    mGame.mResetRequested = true;
}

void SceneSwitcher::DeleteSceneSaveData(Scene& scene)
{
    LuaMan& lua = *scene.mRuntime->mLuaMan;
    // A closed Lua state has no save functions to call, so nothing is deleted.
    if (!lua.IsOpen())
        return;
    // The name goes in as an escaped literal, never as code.
    lua.RunString("if save and save.delete then save.delete(" + LuaLiteral(scene.Identity().GetSceneFileName()) + ") end", true);
}

bool SceneSwitcher::RestartIfRequested()
{
    SLVGame& game = mGame;
    if (!game.mRestartRequested)
        return false;
    game.mRestartRequested = false;
    game.mRestarted = true;
    if (gUserConfig)
        gUserConfig->Reset();
    EditWindowMan& windows = game.mEditWindows;
    for (int32_t i = 0; i < windows.mWindows.count; ++i)
        windows.mWindows.data[i]->mRestoreOnShow = false;
    // The call toggles, so it is made only when the help is open; otherwise it would open it.
    if (windows.mHelpShown)
        windows.ToggleHelpWindow(VectorI());
    for (Scene* scene : {&game.mGameScene, &game.mMenuScene})
        scene->DrawLists().LeaveEditMode();
    // Each deletion runs in the Lua state of the scene passed in, while DoSceneReset takes the
    // current scene: here it resets the menu. The game scene is not reset but loaded anew through
    // the request below, which names a file and so can be taken without passing through
    // LoadGameScene.
    game.mCurrentScene = &game.mGameScene;
    DeleteSceneSaveData(game.mGameScene);
    game.mCurrentScene = &game.mMenuScene;
    DeleteSceneSaveData(game.mMenuScene);
    game.DoSceneReset(false);
    game.mCurrentScene = &game.mGameScene;
    DeleteSceneSaveData(game.mGameScene);
    RequestSceneLoad({.mFile = u"Roduriv"});
    return true;
}

void SceneSwitcher::RunHookOnActivateMenuScene()
{
    // Uses the current scene, which is why SetCurrentScene makes the menu current before it calls
    // this. A script without the hook is passed over by the guards in the Lua text.
    Scene* scene = mGame.mCurrentScene;
    if (!scene || !scene->mRuntime->mLuaMan->IsOpen())
        return;
    LuaMan& lua = *scene->mRuntime->mLuaMan;
    lua.RunString("if slv_update and slv_update.on_activate_menu_scene then slv_update.on_activate_menu_scene() end",
                  false);
    lua.CollectErrors("slv_update.on_activate_menu_scene", scene->mStep->mFrame, false);
}

}  // namespace SLV
