/*
 * Toggles an edit window between the game window and a native window of its own, then restarts the
 * reload timer of the library whose page was moved.
 */
#include "game/WindowDetach.h"

#include "foundation/settings/UserConfig.h"
#include "game/GameHooks.h"
#include "game/LibraryReloadScheduler.h"
#include "game/SLVGame.h"
#include "game/WindowState.h"
#include "ui/EditWindowMan.h"

namespace SLV {

void SwitchWindowExternal(SLVGame& game, EditWindow& window)
{
    EditWindowMan& windows = game.mEditWindows;
    // The toggle works by index, so a negative one has to be turned away before it, together with
    // a missing user configuration.
    const int32_t index = windows.IndexOf(&window);
    if (!gUserConfig || !gUserConfig->mEulaAccepted || index < 0)
        return;
    windows.ToggleDetachWindow(index, game.EditorFrame().GetMainWindowPosition(), game.mWindow.mWindowSize);
    // The page in its new place starts empty.
    switch (window.mKind)
    {
    case EditWindow::KindBlueprintLibrary: game.mReloadScheduler->RestartReloadTimer(LibBlueprints); break;
    case EditWindow::KindPSLibrary: game.mReloadScheduler->RestartReloadTimer(LibPSs); break;
    case EditWindow::KindTextureLibrary: game.mReloadScheduler->RestartReloadTimer(LibTextures); break;
    default: break;
    }
}

}  // namespace SLV
