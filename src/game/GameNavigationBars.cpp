// The navigation bars of the shown windows, run once per frame, and what
// their clicks ask of the game: addresses in the system's browser or the
// Steam overlay, the reset of the user configuration, quitting, and the
// save of a changed volume five seconds after the last change.
#include "game/GameUpdate.h"

#include "foundation/Drives.h"
#include "game/FrameClock.h"
#include "game/GameInput.h"
#include "game/SLVGame.h"
#include "game/SceneSwitcher.h"
#include "game/WindowState.h"
#include "platform/steamworks/Steamworks.h"
#include "platform/win/WinApi.h"
#include "steam/SteamService.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"

namespace SLV {

namespace {

constexpr float UserConfigSaveDelay = 5.0f;

void OpenInBrowser(const std::string& address)
{
    // The result is not reported: the system's handler shows its own errors.
    if (!address.empty())
        OpenWithShell(win::Utf8ToUtf16(address));
}

}  // namespace

void GameUpdate::RunNavigationBars(const GameInput* input, float seconds)
{
    if (!input)
        return;
    SLVGame& game = mGame;
    EditWindowMan& windows = game.mEditWindows;
    const EditWindow* focused = windows.GetFocusedWindow();
    for (int32_t i = windows.mWindows.count - 1; i >= 0; --i)
    {
        EditWindow& window = *windows.mWindows.data[i];
        if (!window.mVisible || !window.mHasNavigationBar)
            continue;
        window.UpdateNavigationButtons(mWindowMouse, seconds);
        const NavigationBarRequest request = window.HandleNavigationBar(*input, &window == focused);
        if (request.mVolumeChanged)
            mUserConfigSaveCountdown = UserConfigSaveDelay;
        CarryOut(window, request);
    }
}

void GameUpdate::CarryOut(EditWindow& window, const NavigationBarRequest& request)
{
    SLVGame& game = mGame;
    const EditPageAddresses& at = gEditPageAddresses;
    const bool steam = IsSteamRunning();
    switch (request.mAction)
    {
    case NavigationBarRequest::None:
        break;
    case NavigationBarRequest::Guides:
        if (!game.mWindow.mFullScreen)
            OpenInBrowser(at.mGuides);
        else if (steam)
            steamworks::ActivateGameOverlayToWebPage(at.mGuides);
        else
            window.LoadURLDeferred(window.GetListURL(1));
        break;
    case NavigationBarRequest::Store:
        OpenInBrowser(at.mStore);
        break;
    case NavigationBarRequest::Workshop:
        if (steam)
            steamworks::ActivateGameOverlayToWebPage(at.mWorkshop);
        else
            OpenInBrowser(at.mWorkshop);
        break;
    case NavigationBarRequest::OpenAddress:
        OpenInBrowser(request.mAddress);
        break;
    case NavigationBarRequest::Restart:
        game.mSceneSwitcher->RequestRestart();
        break;
    case NavigationBarRequest::Quit:
        game.mQuit = true;
        break;
    }
}

}  // namespace SLV
