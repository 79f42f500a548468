// The main window: SDL start, the window's placement at creation and its
// three modes (windowed, exclusive full-screen at full HD, borderless
// full-screen). The window state lives in the game object; the operations are
// the game's (SLVGame::CreateMainWindow, SwitchWindowMode and the two mode
// changes) and are defined in MainWindow.cpp; the state itself is in
// game/WindowState.h.
//
// A size change is never applied at once: it is noted as a pending resize that
// the main loop applies a few passes later, so a burst of window-manager
// events leads to a single resize of the renderer and the scenes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Vector.h"
#include "game/WindowState.h"

struct SDL_Rect;

namespace SLV {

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
