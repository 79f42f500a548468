#include "game/FrameDriver.h"

#include <algorithm>

#include "audio/SoundMan.h"

#include "game/GameInput.h"
#include "game/SLVGame.h"
#include "game/FrameDrawing.h"
#include "game/FrameClock.h"
#include "game/WindowState.h"
#include "render/Renderer.h"
#include "world/Scene.h"

#include <SDL2/SDL_timer.h>

namespace SLV {

void FrameDriver::Run()
{
    SLVGame& game = mGame;
    Scene* scene = game.mCurrentScene;
    AdvanceClock(SDL_GetTicks());
    if (game.mClock.mStepsDue > 0)
        game.mLuaDebugRequests.Apply(scene->mLuaMan);
    // The world has nothing to simulate yet: due steps are only counted.
    // Sounds follow each step; the listener stays at the origin until the scene has cameras.
    for (int32_t step = 0; step < int32_t(game.mClock.mStepsDue); ++step)
    {
        ++scene->mFrame;
        scene->UpdateSounds(VectorF(), Angle(), 1.0f, scene->mDt);
    }
    game.UpdateCursor();
    if (game.mWindowChangeCountdown > 0.0f)
        game.mWindowChangeCountdown -= game.mClock.mFrameSeconds * 1000.0f;
    game.ApplyFileChanges();
    game.CollectClosedEditors();
    game.ProcessLibraryReloads(false);
    if (gRenderer && gRenderer->mCreatedOk)
    {
        // A resize or a UI start may have left the renderer in instant mode.
        gRenderer->ApplyPreferredMode();
        DrawGameFrame(game, scene, false, scene == &game.mLoadingScene, std::string());
    }
    gGameInput->UpdateSteamControllers();
    gGameInput->EndFrame(game.mWindow.mWindowSize.GetVectorF());
}

void FrameDriver::UpdateSoundGains()
{
    if (!gSoundMan)
        return;
    Scene* current = mGame.mCurrentScene;
    Scene* other = current == &mGame.mGameScene ? &mGame.mMenuScene : &mGame.mGameScene;
    // No view mode cross-fades the two scenes yet.
    gSoundMan->UpdateGains(current, other, 0.0f);
}

float FrameDriver::AdvanceClock(uint32_t now)
{
    return mGame.mClock.Advance(now, mGame.mCurrentScene ? mGame.mCurrentScene->mFrame : 0);
}

}  // namespace SLV
