#include "game/SLVGame.h"

#include "app/InputMan.h"
#include "game/BlueprintScriptEditing.h"
#include "editor/LibraryReloadScheduler.h"
#include "game/EngineFileWatchers.h"
#include "game/StartupLoading.h"
#include "foundation/settings/UserConfig.h"
#include "render/Renderer.h"
#include "world/Scene.h"

#include <SDL2/SDL_timer.h>

namespace SLV {

SLVGame* gSLVGame = nullptr;

SLVGame::SLVGame()
    : mGameSceneStore(std::make_unique<Scene>()),
      mMenuSceneStore(std::make_unique<Scene>()),
      mLoadingSceneStore(std::make_unique<Scene>()),
      mGameScene(*mGameSceneStore),
      mMenuScene(*mMenuSceneStore),
      mLoadingScene(*mLoadingSceneStore),
      mCurrentScene(&mGameScene),
      mFileWatchers(std::make_unique<EngineFileWatchers>(*this)),
      mReloadScheduler(std::make_unique<LibraryReloadScheduler>()),
      mScriptEditing(std::make_unique<BlueprintScriptEditing>()),
      mStartupLoading(std::make_unique<StartupLoading>(*this))
{
    gSLVGame = this;
    mMenuScene.mIsMenuScene = true;
}

SLVGame::~SLVGame()
{
    SetFileWatchersActive(false);
    if (gSLVGame == this)
        gSLVGame = nullptr;
}

void SLVGame::RequestWindowResize(int32_t width, int32_t height)
{
    if (mWindow.mResizePending)
        return;
    mWindow.mResizePending = true;
    mWindow.mResizeCountdown = ResizeCountdownPasses;
    mWindow.mPendingSize = {width, height};
}

void SLVGame::SetFileWatchersActive(bool active)
{
    mFileWatchers->SetActive(active);
}

void SLVGame::ApplyFileChanges()
{
    mFileWatchers->ApplyChanges();
}

void SLVGame::RunStartupLoading()
{
    mStartupLoading->Run();
}

void SLVGame::LoadStartupScenes()
{
    mStartupLoading->LoadStartupScenes();
}

void SLVGame::SetLoadingText(std::string text)
{
    mStartupLoading->SetText(std::move(text));
}

std::string SLVGame::GetLoadingText()
{
    return mStartupLoading->GetText();
}

void SLVGame::SetLoadingStageText(std::string text)
{
    mStartupLoading->SetStageText(std::move(text));
}

std::string SLVGame::GetLoadingStageText()
{
    return mStartupLoading->GetStageText();
}

void SLVGame::SetLoadingNoticeText(std::string text)
{
    mStartupLoading->SetNoticeText(std::move(text));
}

std::string SLVGame::GetLoadingNoticeText()
{
    return mStartupLoading->GetNoticeText();
}

std::string SLVGame::GetMenuSceneName() const
{
    return mMenuScene.mName;
}

bool SLVGame::TickResizeCountdown()
{
    if (mWindow.mResizeCountdown <= 0)
        return false;
    --mWindow.mResizeCountdown;
    return true;
}

void SLVGame::RunFrame()
{
    Scene* scene = mCurrentScene;
    AdvanceClock(SDL_GetTicks());
    if (mClock.mStepsDue > 0)
        mLuaDebugRequests.Apply(scene->mLuaMan);
    // The world has nothing to simulate yet: due steps are only counted.
    scene->mUpdateCount += int32_t(mClock.mStepsDue);
    UpdateCursor();
    if (mWindowChangeCountdown > 0.0f)
        mWindowChangeCountdown -= mClock.mFrameSeconds * 1000.0f;
    ApplyFileChanges();
    CollectClosedEditors();
    ProcessLibraryReloads(false);
    if (gRenderer && gRenderer->mCreatedOk)
    {
        // A resize or a UI start may have left the renderer in instant mode.
        gRenderer->ApplyPreferredMode();
        gRenderer->DrawFrame(scene, scene == &mLoadingScene ? FrameKind::Loading : FrameKind::Scene);
    }
    gInputMan->UpdateSteamControllers();
    gInputMan->EndFrame(mWindow.mWindowSize.GetVectorF());
}

float SLVGame::GetMusicVolume()
{
    return gUserConfig->mMusicVolume;
}

void SLVGame::UpdateSoundGains()
{
    // No sounds play yet.
}

void SLVGame::RunHookOnGameQuit()
{
    // No Lua state yet, so no hook to run.
}

void SLVGame::RunHookOnSceneUnload()
{
    // No Lua state yet, so no hook to run.
}

void SLVGame::AbortPlayingVideo()
{
    // No video plays yet.
}

void SLVGame::LoadSceneByPath(const std::u16string&, bool)
{
    // Scene files are not read yet.
}

void SLVGame::UpdateMusic()
{
    // No music plays yet.
}

bool SLVGame::SpawnSceneFragment(const std::u16string&, bool, bool, bool)
{
    // Scene fragments are not read yet.
    return false;
}

std::string SLVGame::GetStandardKelvanFN()
{
    return gUserConfig->mStandardKelvanPicture;
}

}  // namespace SLV
