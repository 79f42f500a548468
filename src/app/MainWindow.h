// The main window: SDL start, the window's placement at creation and its
// three modes (windowed, exclusive full-screen at full HD, borderless
// full-screen). The window state lives in the game object (game/WindowState.h),
// where the scenes and the frame read it; this class changes it.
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

class SLVGame;
class WindowLayout;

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

class MainWindow
{
public:
    MainWindow(SLVGame& game, WindowLayout& layout) : mGame(game), mLayout(layout) {}
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Opens the window where the layout file placed it last (full-screen on a
    // first start); on failure the window id stays 0 with the reason kept.
    void CreateMainWindow(const std::string& title, const std::string& bigIconFile, const std::string& smallIconFile);
    void SwitchWindowMode(bool borderless);
    void SetBorderlessFullscreen(bool force);
    void SetFullHDFullscreen();
    // Sets the window to the size scripts asked for (its resize noted for the
    // main loop); false, with a message, in full-screen or for a size that
    // is no window size.
    bool ResizeToAskedSize();

private:
    SLVGame& mGame;
    WindowLayout& mLayout;
};

}  // namespace SLV
