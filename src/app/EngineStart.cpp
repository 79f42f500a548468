/*
 * Brings the engine up in two stages. StartEngine creates the window, cursors, libraries and input
 * devices, loads the user configuration and initialises two scenes; StartFirstFrame then starts
 * the UI and drag and drop and makes the menu scene current. The stages share the game object and
 * the global services, and the second relies on the window made by the first.
 */
#include "app/EngineStart.h"

#include "app/Cursors.h"
#include "app/InputMan.h"
#include "app/MainWindow.h"
#include "audio/AudioLib.h"
#include "audio/SoundLib.h"
#include "editor/DragItems.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/BootFile.h"
#include "game/FrameClock.h"
#include "game/SLVGame.h"
#include "game/StartupMarkers.h"
#include "game/WindowState.h"
#include "gameplay/SceneCameraFraming.h"
#include "gameplay/SceneDrawLists.h"
#include "gameplay/SceneUpdate.h"
#include "render/Renderer.h"
#include "render/TextureMan.h"
#include "script/LuaMan.h"
#include "steam/SteamService.h"
#include "ui/CoherentUI.h"
#include "world/SceneDrawing.h"
#include "world/SceneRuntime.h"
#include "world/scene/Scene.h"

#include <SDL2/SDL_video.h>

namespace SLV {

// Returns true on every path; a boot text that is cut short is logged and the start goes on.
bool EngineStart::StartEngine(std::string bootText, const std::u16string& bootFile)
{
    LogLine("Mobdebug disabled");
    mGame.mLuaDebugging = false;
    mGame.mCurrentScene->mRuntime->mLuaMan->mDebug = false;
    gSLVOptions->mAudioEnabled = true;
    mGame.InitEngineState();
    if (!ParseBootFile(std::move(bootText)))
        SLVLogger::Error("Boot file " + WStringToString(bootFile) + " is cut short: the lines it lacks are left empty");

    LogLine("Initializing Image Loading/Writing library");
    LogLine("Initializing SDL library");
    InitSDL();
    LogLine("Initializing main window");
    // The title and icons are read before gUserConfig->Load runs further down, so values from that
    // load come too late for this call.
    mWindow.CreateMainWindow(gUserConfig->mWindowTitle, gUserConfig->mBigIconFile, gUserConfig->mSmallIconFile);
    LogLine("Loading mouse cursors");
    mCursors.LoadCursors();
    LogLine("Initializing TextureMan");
    gTextureMan->Init();
    LogLine("Initializing SoundLib");
    gSoundLib->Init();
    LogLine("Initializing Audio library");
    gAudioLib->Init();

    LogLine("Initializing InputMan");
    // Leaves exactly one keyboard and one mouse, which matters because InputMan passes keys on
    // only while it has a single keyboard. Joysticks are added later through SDL's device events.
    gInputMan->DeleteAllKeyboards();
    gInputMan->DeleteAllMice();
    gInputMan->DeleteAllJoysticks();
    gInputMan->AddKeyboard();
    gInputMan->AddMouse();

    // Without Steam the game runs on local files only.
    LogLine("Initializing Steam");
    gSteamService->Init();

    LogLine("Loading config file");
    ResetUserConfigIfAsked(mGame.mMachineKey);
    gUserConfig->Load(mGame.mMachineKey);
    // Needs the loaded configuration, so it must stay below Load.
    mGame.mCurrentScene->DrawLists().SetEditWhat(gUserConfig->mLastEditMode);
    gUserConfig->mSaveEnabled = true;

    LogLine("Initializing Scenes");
    SLVGame& g = mGame;
    g.mCurrentScene->Init(g.mWindow.mWindowSize, g.mClock.mPhysicsFrequency, g.mUserName, g.mComputerName);
    g.mSceneForLoadingEngine.Init(g.mWindow.mWindowSize, g.mClock.mPhysicsFrequency, g.mUserName, g.mComputerName);
    return true;
}

void EngineStart::InitUI()
{
    if (!gCoherentUI || gCoherentUI->mStarted)
        return;
    // An OpenGL context can be current on only one thread at a time, so the render job has to
    // finish before the context is taken over here.
    gRenderer->Frames().WaitForRenderJob(nullptr, nullptr, nullptr);
    // The UI starts on the renderer's context, so take it over on this thread.
    if (gRenderer->Context().mWindow && gRenderer->Context().mContext)
        SDL_GL_MakeCurrent(gRenderer->Context().mWindow, static_cast<SDL_GLContext>(gRenderer->Context().mContext));
    // Instant mode is set for the UI start; ApplyPreferredMode chooses the mode anew afterwards.
    gRenderer->Frames().SetInstantMode(true);
    InitCoherentUI(*gCoherentUI);
    gRenderer->Frames().ApplyPreferredMode();
}

void EngineStart::StartFirstFrame()
{
    if (mFirstFrameDone)
        return;
    // Set before the work, so a nested call returns at once instead of starting everything twice.
    mFirstFrameDone = true;
    InitUI();
    LogLine("Initializing Drag and Drop");
    mDrag.InitDragAndDrop(mGame.mWindow.mWindow, mDropSink);
    // The scene is switched first, because the camera, layer and fade calls below all go through
    // mCurrentScene.
    mGame.mCurrentScene = &mGame.mMenuScene;
    mGame.DoSceneReset(false);
    mGame.mCurrentScene->CameraFraming().UpdateCameraFromControllers();
    mGame.mCurrentScene->Update().UpdateLayersForCamera();
    // The menu appears at once, without fading in.
    mGame.mCurrentScene->Drawing().mFullScrFadeColor = ColorRGBA(0, 0, 0, 0);
    // With its time at the limit the fade timer stands at its end from the start.
    mGame.mCurrentScene->Drawing().mFullScrFadeTimer.mTime = mGame.mCurrentScene->Drawing().mFullScrFadeTimer.mTimeLimit;
}

}  // namespace SLV
