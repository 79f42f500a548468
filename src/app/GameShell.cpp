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
