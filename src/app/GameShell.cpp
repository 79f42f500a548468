#include "app/GameShell.h"

#include "game/SLVGame.h"

namespace SLV {

GameShell* gGameShell = nullptr;

GameShell::GameShell(SLVGame& game)
    : mEditorFrame(game),
      mLibraryReloads(game),
      mMainWindow(game, mEditorFrame.mLayout),
      mCursors(game),
      mStart(game, mMainWindow, mCursors, mEditorFrame.mDrag),
      mGame(game)
{
    // The layouts switch the main window's full-screen mode as the keys do.
    mEditorFrame.mLayout.mToggleFullScreen = [this](int32_t mode) { mMainWindow.SwitchWindowMode(mode != 0); };
    game.SetShellHooks(&mEditorFrame, &mLibraryReloads, &mCursors);
    SetSceneEditorHooks(&mSceneEditorCalls);
    gGameShell = this;
}

GameShell::~GameShell()
{
    mGame.SetShellHooks(nullptr, nullptr, nullptr);
    SetSceneEditorHooks(nullptr);
    if (gGameShell == this)
        gGameShell = nullptr;
}

}  // namespace SLV
