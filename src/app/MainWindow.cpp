/*
 * Starts SDL, opens the main window and moves it between windowed, borderless full-screen and
 * exclusive full-screen. The start placement comes from the stored layout, corrected when the
 * displays no longer fit it. InitSDL has to run before the window is created; if it fails, its
 * message is kept to explain why no window opened. Methods that change the size do not touch the
 * renderer: they file a resize request in the shared window state, and mFullScreen and mBorderless
 * there decide what the next switch does.
 */
#include "app/MainWindow.h"

#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "editor/WindowLayout.h"
#include "game/SLVGame.h"
#include "game/WindowState.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinIcon.h"
#include "render/Renderer.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <sys/stat.h>

namespace SLV {

namespace {

// The mappings file is a text of a few hundred kilobytes; far larger is not one.
constexpr int64_t MaxMappingsFileSize = 16 << 20;

void ReadControllerMappings()
{
    // The file is optional: only one that is there and cannot be used is said.
    const std::u16string drivePath = u"DATA:gamecontrollerdb.txt";
    std::string path = win::NativePath(ResolvePath(drivePath));
    struct stat st{};
    if (stat(path.c_str(), &st) != 0)
        return;
    const std::string shown = "Controller mapping file " + WStringToString(drivePath);
    const std::string keeps = ": the controllers keep SDL's own mappings";
    std::string problem = FileProblem(drivePath);
    // Each test runs only while no problem is known, so the first one found is reported. The limit
    // is 16 << 20 = 16777216 bytes; the shift by 20 in the message rounds down to whole megabytes.
    if (problem.empty() && st.st_size > MaxMappingsFileSize)
        problem = "is too large to be one (" + std::to_string(st.st_size >> 20) + " MB), not read";
    SDL_RWops* file = problem.empty() ? SDL_RWFromFile(path.c_str(), "rb") : nullptr;
    if (problem.empty() && !file)
        problem = "cannot be read";
    // SDL closes the stream.
    const int added = file ? SDL_GameControllerAddMappingsFromRW(file, 1) : -1;
    // A negative count means SDL could not use the stream, zero that it held no fitting mapping.
    // Asking for the file first keeps an earlier problem from being overwritten.
    if (file && added <= 0)
        problem = added < 0 ? "is damaged (" + std::string(SDL_GetError()) + ")" : "holds no mapping SDL takes";
    if (!problem.empty())
    {
        SLVLogger::Error(shown + " " + problem + keeps);
        SDL_JoystickEventState(SDL_ENABLE);
    }
}

std::string CommaText(const VectorI& v) { return IntToString(v.mX) + "," + IntToString(v.mY); }

// The window display's bounds; false when they cannot be read.
bool GetWindowDisplayBounds(SDL_Window* window, SDL_Rect& bounds)
{
    int display = SDL_GetWindowDisplayIndex(window);
    // When SDL cannot tell the display, the first one stands in.
    if (display < 0)
        display = 0;
    return SDL_GetDisplayBounds(display, &bounds) == 0;
}

bool SetIcon(SDL_Window* window, const std::string& file)
{
    // Icons are read from the program folder, where the boot file's names are relative to.
    std::vector<uint8_t> rgba;
    std::string error;
    if (file.empty())
        return false;
    if (!win::LoadIconFile(ResolvePath(u"DATA:" + StringToWString(file)), 32, rgba, error))
    {
        // An icon that fails without an error text is passed over silently; the caller may still
        // try another.
        if (!error.empty())
            SLVLogger::Error(error);
        return false;
    }
    // The surface borrows the pixels of rgba, so that vector must outlive it; a row is 32 * 4 =
    // 128 bytes. SDL keeps its own copy of a window icon, so both can go afterwards.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), 32, 32, 32, 32 * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return false;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
    return true;
}

// SDL's reason when its start failed; a window cannot open then, and SDL's
// later message would only say that video was never started.
std::string InitError;

}  // namespace

void InitSDL()
{
    // Hints come before SDL_Init(), because the joystick and controller parts read them as they
    // start.
    SDL_SetHint("SDL_XINPUT_ENABLED", "1");
    SDL_SetHint("SDL_GAMECONTROLLERCONFIG", "1");
    SDL_SetHint("SDL_XINPUT_USE_OLD_JOYSTICK_MAPPING", "0");
    SDL_SetHint("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "0");
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
    {
        // Copied at once, since later SDL calls can replace the message. The program goes on, and
        // CreateMainWindow() hands the text over when no window opens.
        InitError = SDL_GetError();
        std::fprintf(stderr, "\nUnable to initialize SDL:  %s\n", InitError.c_str());
    }
    SDL_JoystickEventState(SDL_ENABLE);
    ReadControllerMappings();
    SDL_DisableScreenSaver();
}

int FindDisplayContaining(const std::vector<SDL_Rect>& displays, const VectorI& point)
{
    for (size_t i = 0; i < displays.size(); ++i)
    {
        const SDL_Rect& d = displays[i];
        // Both edges count as inside, so a point on the border of two displays fits both and the
        // first in the list wins: with two 1920 wide displays side by side, x = 1920 gives index
        // 0.
        if (point.mX >= d.x && point.mX <= d.x + d.w && point.mY >= d.y && point.mY <= d.y + d.h)
            return int(i);
    }
    return -1;
}

WindowPlacement ChooseStartPlacement(const WindowPlacement* stored, const std::vector<SDL_Rect>& displays,
                                     const VectorI& primarySize)
{
    WindowPlacement p;
    if (stored)
        p = *stored;
    else
        p.mFullScreen = true;
    // The centre decides which display a window belongs to: a window at 100,100 sized 800 x 600 is
    // looked up at 500,400.
    VectorI centre = p.mPosition + p.mSize / 2;
    int display = FindDisplayContaining(displays, centre);
    if (!p.mFullScreen)
    {
        // A window whose display has gone would open out of sight, so it moves to the primary one:
        // 1920 x 1080 gives 1900 x 1000 at 10,30.
        if (display < 0)
        {
            p.mPosition = {10, 30};
            p.mSize = primarySize - VectorI(20, 80);
        }
    }
    else if (display >= 0)
    {
        // Full-screen covers the display that holds the centre, whatever size was stored. When no
        // display holds it, position and size stay as they were.
        const SDL_Rect& d = displays[size_t(display)];
        p.mPosition = {d.x, d.y};
        p.mSize = {d.w, d.h};
    }
    return p;
}

std::vector<SDL_Rect> GetDisplayBounds()
{
    std::vector<SDL_Rect> displays;
    int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i)
    {
        SDL_Rect bounds;
        // A display whose bounds cannot be read is left out, so an index into this list need not
        // be SDL's display index.
        if (SDL_GetDisplayBounds(i, &bounds) == 0)
            displays.push_back(bounds);
    }
    return displays;
}

void MainWindow::CreateMainWindow(const std::string& title, const std::string& bigIconFile,
                               const std::string& smallIconFile)
{
    MainWindowState& w = mGame.mWindow;
    WindowPlacement stored;
    bool fullScreen = false;
    bool haveStored = mLayout.ReadWindowsLayoutHeader(stored.mPosition, stored.mSize, fullScreen, stored.mBorderless);
    stored.mFullScreen = fullScreen;
    SDL_DisplayMode primary{};
    VectorI primarySize;
    if (SDL_GetDesktopDisplayMode(0, &primary) == 0)
        primarySize = {primary.w, primary.h};
    // Null stands for no stored layout and makes the first start full-screen.
    WindowPlacement p = ChooseStartPlacement(haveStored ? &stored : nullptr, GetDisplayBounds(), primarySize);

    // The drawing surface the renderer's context needs.
    GLContext::SetContextAttributes();

    LogLine("Creating main window");
    // The window opens as a plain resizable one in each mode; full-screen is entered below, by the
    // same methods that SwitchWindowMode() uses.
    SDL_Window* window = SDL_CreateWindow(title.c_str(), p.mPosition.mX, p.mPosition.mY, p.mSize.mX, p.mSize.mY,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL);
    if (!window)
    {
        LogLine("Error setting video mode (size: " + CommaText(p.mSize) + "  position: " + CommaText(p.mPosition));
        w.mWindowId = 0;
        // SDL's present message is used if video did start or no start-up error was kept;
        // otherwise the kept one names the real cause.
        w.mOpenError = SDL_WasInit(SDL_INIT_VIDEO) || InitError.empty() ? SDL_GetError() : InitError;
        return;
    }
    w.mWindow = window;
    w.mWindowId = SDL_GetWindowID(window);
    if (!p.mFullScreen)
    {
        LogLine("Go Windowed mode");
        mGame.mWindow.RequestResizeWindow(p.mSize.mX, p.mSize.mY);
    }
    else if (p.mBorderless)
    {
        LogLine("Go Borderless fullscreen");
        SetBorderlessFullscreen(true);
    }
    else
    {
        LogLine("Go FullHD fullscreen");
        SetFullHDFullscreen();
    }
    // Comes after the mode is chosen, because the branches above file the size that is applied
    // here.
    mLayout.ApplyPendingScreenSize();

    // X11 windows carry one icon: the big one, or the small one when the big one cannot be read.
    if (!SetIcon(window, bigIconFile))
        SetIcon(window, smallIconFile);
}

// Either switch leaves full-screen, whichever kind it is. Only from a normal window does the
// argument choose the kind to enter.
void MainWindow::SwitchWindowMode(bool borderless)
{
    MainWindowState& w = mGame.mWindow;
    // Both cases end in the same call because SetBorderlessFullscreen(false) toggles: it enters
    // from a window and goes back to one from borderless full-screen.
    if ((!w.mFullScreen && borderless) || (w.mFullScreen && w.mBorderless))
    {
        SetBorderlessFullscreen(false);
        return;
    }
    // A window that came out of borderless full-screen still carries this mark, so it is dropped
    // before exclusive mode is entered or left.
    w.mBorderless = 0;
    if (!w.mFullScreen)
    {
        SetFullHDFullscreen();
        return;
    }
    // Leaving exclusive full-screen: a window inset by 50 on its display.
    SDL_SetWindowFullscreen(w.mWindow, 0);
    SDL_Rect bounds;
    VectorI position(40, 40);
    VectorI size(800, 600);
    if (GetWindowDisplayBounds(w.mWindow, bounds))
    {
        // A 1920 x 1080 display at 0,0 gives a window of 1820 x 980 at 50,50. The values set above
        // serve when the bounds cannot be read.
        position = {bounds.x + 50, bounds.y + 50};
        size = {bounds.w - 100, bounds.h - 100};
    }
    SDL_SetWindowPosition(w.mWindow, position.mX, position.mY);
    SDL_SetWindowSize(w.mWindow, size.mX, size.mY);
    // The main loop compares this id with those in window events, so it is read again after each
    // change of mode.
    w.mWindowId = SDL_GetWindowID(w.mWindow);
    mGame.mWindow.RequestResizeWindow(size.mX, size.mY);
    w.mFullScreen = 0;
}

bool MainWindow::ResizeToAskedSize()
{
    MainWindowState& w = mGame.mWindow;
    const VectorI size = w.mWannaResizeSize;
    if (!w.mWindow)
        return false;
    // In full-screen the size follows from the display, so an asked size is refused before SDL is
    // called.
    if (w.mFullScreen)
    {
        SLVLogger::Error("Resize window: refused in full-screen");
        return false;
    }
    // Sides from 1 to MaxWindowSide are accepted, both ends included; a refused size leaves the
    // window as it is.
    if (size.mX < 1 || size.mY < 1 || size.mX > MaxWindowSide || size.mY > MaxWindowSide)
    {
        SLVLogger::Error("Resize window: the size " + std::to_string(size.mX) + " x " + std::to_string(size.mY) +
                         " is refused");
        return false;
    }
    SDL_SetWindowSize(w.mWindow, size.mX, size.mY);
    // The window manager may answer with a size of its own: its resize event
    // replaces the pending size.
    if (w.mResizePending)
        w.mPendingSize = size;
    else
        w.RequestResizeWindow(size.mX, size.mY);
    return true;
}

// With force it enters full-screen whatever mFullScreen says, as window creation needs; without
// it, each call toggles between full-screen and a window.
void MainWindow::SetBorderlessFullscreen(bool force)
{
    MainWindowState& w = mGame.mWindow;
    w.mBorderless = 1;
    SDL_Rect bounds;
    if (!GetWindowDisplayBounds(w.mWindow, bounds))
        return;
    if (!w.mFullScreen || force)
    {
        // This mode is an ordinary window without a border, laid over the whole display, so the
        // display's video mode does not change.
        SDL_SetWindowBordered(w.mWindow, SDL_FALSE);
        SDL_SetWindowPosition(w.mWindow, bounds.x, bounds.y);
        SDL_SetWindowSize(w.mWindow, bounds.w, bounds.h);
        w.mWindowId = SDL_GetWindowID(w.mWindow);
        mGame.mWindow.RequestResizeWindow(bounds.w, bounds.h);
        w.mFullScreen = 1;
    }
    else
    {
        SDL_SetWindowBordered(w.mWindow, SDL_TRUE);
        // On a 1920 x 1080 display at 0,0 the window comes back at 40,40 with 1840 x 1000.
        SDL_SetWindowPosition(w.mWindow, bounds.x + 40, bounds.y + 40);
        SDL_SetWindowSize(w.mWindow, bounds.w - 80, bounds.h - 80);
        w.mWindowId = SDL_GetWindowID(w.mWindow);
        mGame.mWindow.RequestResizeWindow(bounds.w - 80, bounds.h - 80);
        w.mFullScreen = 0;
    }
}

void MainWindow::SetFullHDFullscreen()
{
    MainWindowState& w = mGame.mWindow;
    int display = SDL_GetWindowDisplayIndex(w.mWindow);
    if (display < 0)
        display = 0;
    // The zeros for format and refresh rate leave both to SDL, which falls back on the desktop's
    // values.
    SDL_DisplayMode wanted{0, 1920, 1080, 0, nullptr};
    SDL_DisplayMode chosen{};
    // SDL finds no closest mode when all are smaller than the one wanted, as on a 1366 x 768
    // display; the current mode is taken then.
    if (!SDL_GetClosestDisplayMode(display, &wanted, &chosen) && SDL_GetCurrentDisplayMode(display, &chosen) != 0)
        return;
    SDL_DisplayMode current{};
    // The mode is set only when its size differs from the current one. If SDL refuses it, the
    // window stays out of full-screen.
    if (SDL_GetCurrentDisplayMode(display, &current) == 0 && (current.w != chosen.w || current.h != chosen.h) &&
        SDL_SetWindowDisplayMode(w.mWindow, &chosen) != 0)
        return;
    if (SDL_SetWindowFullscreen(w.mWindow, SDL_WINDOW_FULLSCREEN) != 0)
        return;
    w.mWindowId = SDL_GetWindowID(w.mWindow);
    int width = 0, height = 0;
    // The size is read back, because the window may have got another one than the mode asked for.
    SDL_GetWindowSize(w.mWindow, &width, &height);
    if (width != 0 || height != 0)
        mGame.mWindow.RequestResizeWindow(width, height);
    // Set only after SDL has agreed; the early returns above leave mFullScreen as it was.
    w.mFullScreen = 1;
    w.mBorderless = 0;
}

}  // namespace SLV
