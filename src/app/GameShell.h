// The owners the editor and the application add to the game object. They lie
// above the game, so the game reaches them only through its hooks, which the
// shell points at its owners while it lives. One instance, made right after
// the game and destroyed right before it by the application objects.
#pragma once

#include "app/Cursors.h"
#include "app/DropIntake.h"
#include "app/EngineStart.h"
#include "app/MainWindow.h"
#include "editor/EditorFrame.h"
#include "editor/LibraryReloads.h"
#include "editor/SceneEditorCalls.h"
#include "editor/SceneFragments.h"

namespace SLV {

class SLVGame;

class GameShell
{
public:
    explicit GameShell(SLVGame& game);
    ~GameShell();
    GameShell(const GameShell&) = delete;
    GameShell& operator=(const GameShell&) = delete;

    EditorFrame mEditorFrame;
    LibraryReloads mLibraryReloads;
    SceneEditorCalls mSceneEditorCalls;
    SceneFragments mSceneFragments;
    MainWindow mMainWindow;
    Cursors mCursors;
    EngineStart mStart;
    DropIntake mDropIntake;

private:
    SLVGame& mGame;
};

// The one shell, set by its constructor and cleared by its destructor.
extern GameShell* gGameShell;

}  // namespace SLV
