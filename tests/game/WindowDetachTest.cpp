// Switching an edit window of the game into a native window and back.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "common/HiddenGLWindow.h"
#include "common/SharedGame.h"
#include "foundation/settings/UserConfig.h"
#include "game/LibraryReloadScheduler.h"
#include "game/SLVGame.h"
#include "game/WindowDetach.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"

namespace SLV {
namespace {

// Toggles a blueprint library window between the game and a native SDL window and checks what each
// switch leaves behind. The same call goes both ways, so the order of the steps carries the
// meaning: an attempt before the agreement, an attempt with a window the game does not hold, then
// out and back. The test borrows the shared game and the global config pointer and puts them back
// at the end.
TEST(WindowDetach, OnlyTheGamesWindowsSwitchOnceTheAgreementIsAccepted)
{
    test::HiddenGLWindow main;
    ASSERT_TRUE(main.Open("main", 64, 64));
    SLVGame& game = test::SharedGame();
    UserConfig* saved = gUserConfig;
    UserConfig config;
    gUserConfig = &config;
    EditWindowMan& windows = game.mEditWindows;
    EditWindow* library = windows.AddWindow(VectorF(300, 200), VectorF(100, 500), true, true,
                                            EditWindow::KindBlueprintLibrary, "library", "page.html", "", false);
    ASSERT_TRUE(library);
    library->Show();
    // Without this, a reload timer started by adding or showing the window could satisfy the
    // pending check after the switch.
    game.mReloadScheduler->ClearLibraryReloadTimers();

    SwitchWindowExternal(game, *library);
    EXPECT_FALSE(library->mDetached);
    config.mEulaAccepted = true;
    EditWindow stranger;
    stranger.mNoPage = false;
    ASSERT_TRUE(stranger.Init(VectorF(300, 200), VectorF(100, 500), true, true, EditWindow::KindBlueprintLibrary, "",
                              false));
    SwitchWindowExternal(game, stranger);
    EXPECT_FALSE(stranger.mDetached);
    EXPECT_FALSE(game.mReloadScheduler->IsReloadPending(LibBlueprints));

    // Out into a native window, its page filled again; then back.
    SwitchWindowExternal(game, *library);
    EXPECT_TRUE(library->mDetached);
    ASSERT_TRUE(library->mNativeWindow);
    EXPECT_TRUE(SDL_GetWindowFlags(library->mNativeWindow->mWindow) & SDL_WINDOW_SHOWN);
    EXPECT_TRUE(game.mReloadScheduler->IsReloadPending(LibBlueprints));
    EXPECT_TRUE(windows.mLayoutChanged);
    SwitchWindowExternal(game, *library);
    EXPECT_FALSE(library->mDetached);
    // Coming back hides the native window but keeps the object, which is why it can still be
    // dereferenced here.
    EXPECT_FALSE(SDL_GetWindowFlags(library->mNativeWindow->mWindow) & SDL_WINDOW_SHOWN);

    library->Hide(false);
    library->mNativeWindow.reset();
    windows.mLayoutChanged = false;
    gUserConfig = saved;
}

}  // namespace
}  // namespace SLV
