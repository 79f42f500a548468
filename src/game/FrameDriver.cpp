#include "game/FrameDriver.h"

#include "game/GameInput.h"
#include "game/SLVGame.h"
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
    scene->mFrame += int32_t(game.mClock.mStepsDue);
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
        gRenderer->DrawFrame(scene, scene == &game.mLoadingScene ? FrameKind::Loading : FrameKind::Scene);
    }
    gGameInput->UpdateSteamControllers();
    gGameInput->EndFrame(game.mWindow.mWindowSize.GetVectorF());
}

float FrameDriver::AdvanceClock(uint32_t now)
{
    return mGame.mClock.Advance(now, mGame.mCurrentScene ? mGame.mCurrentScene->mFrame : 0);
}

}  // namespace SLV
