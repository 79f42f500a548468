/*
 * Ties the editor and application owners to the game: the constructor builds them on the game
 * object and registers them as its hooks, and the destructor takes the hooks away again.
 */
#include "app/GameShell.h"

#include "app/InputMan.h"
#include "game/GameSceneFiles.h"
#include "game/LibraryReloadScheduler.h"
#include "game/SLVGame.h"

namespace SLV {

GameShell* gGameShell = nullptr;

// The game's mReloadScheduler and mSceneFiles must already exist, as both are dereferenced here.
// Members are built in the header's order, so mStart has to stay declared after the owners it
// refers to.
GameShell::GameShell(SLVGame& game)
    : mEditorFrame(game),
      mLibraryReloads(game.mCurrentScene, game.mEditModePages, *game.mReloadScheduler),
      mSceneFragments(game),
      mMainWindow(game, mEditorFrame.mLayout),
      mCursors(game),
      mStart(game, mMainWindow, mCursors, mEditorFrame.mDrag, mEditorFrame.mDropOverlay),
      mGame(game)
{
    // The layouts switch the main window's full-screen mode as the keys do.
    mEditorFrame.mLayout.mToggleFullScreen = [this](int32_t mode) { mMainWindow.SwitchWindowMode(mode != 0); };
    // The first mouse follows a drag over the window; several are left alone.
    mEditorFrame.mDropOverlay.mFollowDrag = [](const VectorI& point) {
        if (!gInputMan)
            return;
        if (gInputMan->mMice.count == 0)
            gInputMan->AddMouse();
        if (gInputMan->mMice.count == 1)
            gInputMan->SetMousePosition(0, point.mX, point.mY);
    };
    game.SetShellHooks(&mEditorFrame, &mLibraryReloads, &mCursors);
    game.mSceneFiles->SetFragmentHooks(&mSceneFragments);
    SetSceneEditorHooks(&mSceneEditorCalls);
    gGameShell = this;
}

GameShell::~GameShell()
{
    // The hooks are cleared in the destructor's body, while the members they point to are still
    // alive.
    mGame.SetShellHooks(nullptr, nullptr, nullptr);
    mGame.mSceneFiles->SetFragmentHooks(nullptr);
    SetSceneEditorHooks(nullptr);
    if (gGameShell == this)
        gGameShell = nullptr;
}

}  // namespace SLV
