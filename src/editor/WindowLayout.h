// The window layout files: the place and size of every edit window, of their
// native windows and of the main window. One per-user file follows the user's
// arrangement; numbered ones hold layouts to switch between. It also keeps
// the main window's pending rectangle and applies the pending screen size.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/Vector.h"

namespace SLV {

class EditWindowMan;
class File;
struct MainWindowState;

class WindowLayout
{
public:
    static constexpr uint8_t Version = 7;

    // userComputerName: user name + "-" + computer name, read at each use.
    WindowLayout(EditWindowMan& windows, MainWindowState& mainWindow, const std::string& userComputerName)
        : mWindows(windows), mMainWindow(mainWindow), mUserComputerName(userComputerName)
    {
    }
    WindowLayout(const WindowLayout&) = delete;
    WindowLayout& operator=(const WindowLayout&) = delete;

    // "win_layout_<n>.slv" in the folder, or the per-user file for 0.
    std::u16string GetLayoutPath(int32_t n) const;
    // The main window's stored place of the per-user file, held to sizes a
    // window may have (said when it was not); false, with the outputs
    // unchanged, when there is none, it is older than version 4 or of an
    // unknown version (said), or its main-window fields are cut short.
    bool ReadWindowsLayoutHeader(VectorI& position, VectorI& size, bool& fullScreen, int32_t& fullScreenMode);
    void SaveWindowsLayout(int32_t n);
    // Applies layout n to the windows and, unless keepMainWindow, to the main
    // window. A damaged file applies what it holds.
    void LoadWindowsLayout(int32_t n, bool keepMainWindow);
    // The same for a layout archive read from its start; one of an unknown
    // version is said and not applied.
    void ApplyWindowsLayout(File& file, bool keepMainWindow);
    // The main window's place on the desktop; (0, 0) before it exists.
    VectorI GetMainWindowPosition() const;
    // Moves and sizes the main window as last requested, once.
    void ApplyPendingMainWindowRect();
    // Takes the pending size as the screen size and hands it to the scenes.
    void ApplyPendingScreenSize();

    // Set from above: the full-screen switch with its mode (1 borderless)
    // and the scenes' screen size.
    std::function<void(int32_t mode)> mToggleFullScreen;
    std::function<void(const VectorI& size)> mSetScreenSize;

    // The folder of the layout files.
    std::u16string mFolder = u"DATA:Editor";

    bool mPendingRect = false;
    VectorI mPendingPosition;
    VectorI mPendingSize;

private:
    EditWindowMan& mWindows;
    MainWindowState& mMainWindow;
    const std::string& mUserComputerName;
};

}  // namespace SLV
