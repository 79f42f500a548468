// Engine start, the HTML UI start and the first game frame.
#include "game/BootFile.h"
#include "app/InputMan.h"
#include "app/MainWindow.h"
#include "game/StartupMarkers.h"
#include "audio/AudioLib.h"
#include "audio/SoundLib.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/SLVGame.h"
#include "game/FrameClock.h"
#include "game/WindowState.h"
#include "render/Renderer.h"
#include "render/TextureMan.h"
#include "script/LuaMan.h"
#include "steam/SteamService.h"
#include "ui/CoherentUI.h"
#include "world/scene/Scene.h"

#include <SDL2/SDL_video.h>

namespace SLV {

bool SLVGame::StartEngine(std::string bootText)
{
    LogLine("Mobdebug disabled");
    mLuaDebugging = false;
    mCurrentScene->mLuaMan->mDebug = false;
    gSLVOptions->mAudioEnabled = true;
    InitEngineState();
    ParseBootFile(std::move(bootText));

    LogLine("Initializing Image Loading/Writing library");
    LogLine("Initializing SDL library");
    InitSDL();
    LogLine("Initializing main window");
    CreateMainWindow(gUserConfig->mWindowTitle, gUserConfig->mBigIconFile, gUserConfig->mSmallIconFile);
    LogLine("Loading mouse cursors");
    LoadCursors();
    LogLine("Initializing TextureMan");
    gTextureMan->Init();
    LogLine("Initializing SoundLib");
    gSoundLib->Init();
    LogLine("Initializing Audio library");
    gAudioLib->Init();

    LogLine("Initializing InputMan");
    gInputMan->DeleteAllKeyboards();
    gInputMan->DeleteAllMice();
    gInputMan->DeleteAllJoysticks();
    gInputMan->AddKeyboard();
    gInputMan->AddMouse();

    // Without Steam the game runs on local files only.
    LogLine("Initializing Steam");
    gSteamService->Init();

    LogLine("Loading config file");
    ResetUserConfigIfAsked(mMachineKey);
    gUserConfig->Load(mMachineKey);
    mCurrentScene->SetEditWhat(gUserConfig->mLastEditMode);
    gUserConfig->mSaveEnabled = true;

    LogLine("Initializing Scenes");
    mCurrentScene->Init(mWindow.mWindowSize, mClock.mPhysicsFrequency, mUserName, mComputerName);
    mSceneForLoadingEngine.Init(mWindow.mWindowSize, mClock.mPhysicsFrequency, mUserName, mComputerName);
    return true;
}

void SLVGame::InitUI()
{
    if (!gCoherentUI || gCoherentUI->mStarted)
        return;
    LogLine("Initializing Coherent UI");
    gRenderer->WaitForRenderJob(nullptr, nullptr, nullptr);
    // The UI starts on the renderer's context, so take it over on this thread.
    if (gRenderer->mWindow && gRenderer->mContext)
        SDL_GL_MakeCurrent(gRenderer->mWindow, static_cast<SDL_GLContext>(gRenderer->mContext));
    gRenderer->SetInstantMode(true);
    InitCoherentUI(*gCoherentUI);
    gRenderer->ApplyPreferredMode();
}

void SLVGame::StartFirstFrame()
{
    if (mFirstFrameDone)
        return;
    mFirstFrameDone = true;
    InitUI();
    LogLine("Initializing Drag and Drop");
    InitDragAndDrop();
    mCurrentScene = &mMenuScene;
    DoSceneReset(false);
    mCurrentScene->UpdateCameraFromControllers();
    mCurrentScene->UpdateLayersForCamera();
    // The menu appears at once, without fading in.
    mCurrentScene->mFullScrFadeColor = ColorRGBA(0, 0, 0, 0);
    mCurrentScene->mFullScrFadeTimer.mTime = mCurrentScene->mFullScrFadeTimer.mTimeLimit;
}

}  // namespace SLV
