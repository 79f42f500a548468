// The main window: SDL start, the window's placement at creation and its
// three modes (windowed, exclusive full-screen at full HD, borderless
// full-screen). The window state lives in the game object; the operations are
// the game's (SLVGame::CreateMainWindow, SwitchWindowMode and the two mode
// changes) and are defined in MainWindow.cpp.
//
// A size change is never applied at once: it is noted as a pending resize that
// the main loop applies a few passes later, so a burst of window-manager
// events leads to a single resize of the renderer and the scenes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Vector.h"

struct SDL_Window;
struct SDL_Cursor;
struct SDL_Rect;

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

// Where and how the main window opens.
struct WindowPlacement
{
    VectorI mPosition{10, 30};
    VectorI mSize{1024, 576};
    bool mFullScreen = false;
    int32_t mBorderless = 0;
};

// Starts SDL with the engine's hints and subsystems and reads the game
// controller mappings. A failure is printed and start-up goes on.
void InitSDL();

// Index of the first display whose bounds contain the point, edges included; -1 when none.
int FindDisplayContaining(const std::vector<SDL_Rect>& displays, const VectorI& point);

// The placement at creation. stored is the placement of the window layout
// file, null when there is none (a first start opens full-screen).
// primarySize is the size of the primary screen.
WindowPlacement ChooseStartPlacement(const WindowPlacement* stored, const std::vector<SDL_Rect>& displays,
                                     const VectorI& primarySize);

// The bounds of every display SDL knows.
std::vector<SDL_Rect> GetDisplayBounds();

}  // namespace SLV
