// The main window's and the cursors' state, held by the game object; the
// operations on them are the application's (app/MainWindow.cpp, app/Cursors.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"

struct SDL_Window;
struct SDL_Cursor;

namespace SLV {

// Passes of the main loop between noting a resize and applying it.
constexpr int ResizeCountdownPasses = 5;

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
};

struct CursorState
{
    SDL_Cursor* mCursors[19] = {};
    int32_t mCurrent = 0;
    bool mShown = false;
    float mHideTimer = 0.0f;   // seconds
    VectorI mRememberedMouse;  // where the hide rule last saw the mouse
};

}  // namespace SLV
