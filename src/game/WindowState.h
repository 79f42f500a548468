// The main window's state, held by the game object; the application's
// MainWindow (app/MainWindow.h) changes it.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"

struct SDL_Window;

namespace SLV {

// Passes of the main loop between noting a resize and applying it.
constexpr int ResizeCountdownPasses = 5;
// The largest side of a main window; a larger one comes from a damaged file or a script's error.
constexpr int32_t MaxWindowSide = 16384;

struct MainWindowState
{
    SDL_Window* mWindow = nullptr;
    uint32_t mWindowId = 0;  // 0 when creation failed: window events then match nothing
    std::string mOpenError;  // why the window could not be created
    VectorI mWindowSize;     // as the scenes and the renderer see it
    uint8_t mFullScreen = 0;  // set in both full-screen modes
    // Set when the last switch went to borderless full-screen; kept after going back
    // to a window, cleared on the way to exclusive full-screen.
    int32_t mBorderless = 0;
    bool mResizePending = false;
    int32_t mResizeCountdown = 0;
    VectorI mPendingSize;
    // The size scripts ask for before they ask for a resize.
    VectorI mWannaResizeSize;

    // Notes a resize unless one is pending; the main loop applies it later.
    void RequestResizeWindow(int32_t width, int32_t height);
    // Counts the pending resize down one pass; false once it has run out.
    bool TakeResizeWindowRequest();
};

}  // namespace SLV
