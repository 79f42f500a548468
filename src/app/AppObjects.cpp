#include "app/AppObjects.h"

#include "app/InputMan.h"
#include "app/SLVConfig.h"
#include "app/UserConfig.h"
#include "audio/AudioLib.h"
#include "audio/SoundMan.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/ThreadPool.h"
#include "game/SLVGame.h"
#include "render/Renderer.h"
#include "ui/CoherentUI.h"

#include <SDL2/SDL.h>

#include <new>

namespace SLV {

namespace {

// An object that cannot be allocated stays null and creation goes on.
template <typename T>
T* Create(const char* logText)
{
    LogLine(logText);
    return new (std::nothrow) T();
}

template <typename T>
void Destroy(T*& object)
{
    delete object;
    object = nullptr;
}

SLVLogger* gOwnedLogger = nullptr;
SLVConfig* gOwnedOptions = nullptr;
UserConfig* gOwnedUserConfig = nullptr;
ThreadPoolPair* gOwnedPools = nullptr;
InputMan* gOwnedInput = nullptr;
Renderer* gOwnedRenderer = nullptr;
AudioLib* gOwnedAudioLib = nullptr;
SoundMan* gOwnedSoundMan = nullptr;
CoherentUI* gOwnedUI = nullptr;
SLVGame* gOwnedGame = nullptr;

}  // namespace

void CreateAppObjects()
{
    gOwnedLogger = Create<SLVLogger>("Creating SLVLogger");
    gOwnedOptions = Create<SLVConfig>("Creating SLVOptions");
    gOwnedUserConfig = Create<UserConfig>("Creating UserConfig");
    gOwnedPools = Create<ThreadPoolPair>("Creating ThreadPool");
    gOwnedInput = Create<InputMan>("Creating InputMan");
    gOwnedRenderer = Create<Renderer>("Creating Renderer");
    gOwnedAudioLib = Create<AudioLib>("Creating AudioLib");
    gOwnedSoundMan = Create<SoundMan>("Creating SoundMan");
    gOwnedUI = Create<CoherentUI>("Creating Coherent UI");
    gCoherentUI = gOwnedUI;
    gOwnedGame = Create<SLVGame>("Creating SLVGame");
}

void DestroyAppObjects()
{
    Destroy(gOwnedGame);
    Destroy(gOwnedSoundMan);
    Destroy(gOwnedAudioLib);
    if (gOwnedUI)
        ShutdownCoherentUI(*gOwnedUI);
    gCoherentUI = nullptr;
    Destroy(gOwnedUI);
    if (gOwnedRenderer)
        gOwnedRenderer->Destroy();
    Destroy(gOwnedRenderer);
    Destroy(gOwnedInput);
    Destroy(gOwnedOptions);
    Destroy(gOwnedUserConfig);
    Destroy(gOwnedLogger);
    // Last: every object that could queue a task is gone.
    Destroy(gOwnedPools);
    SDL_Quit();
}

bool SLVGame::StartEngine(std::string)
{
    LogLine("Mobdebug disabled");
    mLuaDebugging = false;
    gSLVOptions->mAudioEnabled = true;
    mUserName = GetUserNameString();
    mComputerName = GetComputerNameString();
    mConfigName = mUserName + "-" + mComputerName;

    LogLine("Initializing Image Loading/Writing library");
    LogLine("Initializing SDL library");
    InitSDL();
    LogLine("Initializing main window");
    CreateMainWindow(gUserConfig->mWindowTitle, gUserConfig->mBigIconFile, gUserConfig->mSmallIconFile);
    LogLine("Loading mouse cursors");
    LoadCursors();

    LogLine("Initializing InputMan");
    gInputMan->DeleteAllKeyboards();
    gInputMan->DeleteAllMice();
    gInputMan->DeleteAllJoysticks();
    gInputMan->AddKeyboard();
    gInputMan->AddMouse();

    LogLine("Initializing Scenes");
    mCurrentScene->Init(mWindow.mWindowSize, mClock.mUpdateFrequency, mUserName, mComputerName);
    mLoadingScene.Init(mWindow.mWindowSize, mClock.mUpdateFrequency, mUserName, mComputerName);
    return true;
}

void SLVGame::InitUI()
{
    if (!gCoherentUI || gCoherentUI->mStarted)
        return;
    LogLine("Initializing Coherent UI");
    gRenderer->WaitForRenderJob(nullptr, nullptr, nullptr);
    // The UI starts on the renderer's context, so take it over on this thread.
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
    mCurrentScene = &mMenuScene;
}

}  // namespace SLV
