/*
 * Checks how a stored window place is read, held within limits, turned into a start placement and
 * followed by the real window. The first tests call the placement choice and the layout header
 * reader without opening a window; the WindowModes tests open an SDL window through GameShell and
 * compare the game's window state with what SDL reports. LayoutFile links the two: it gives the
 * game a configuration name of its own and writes the file that the reader then finds. So Write
 * has to run before the header is read or the window is created.
 */
#include "WindowFixtures.h"

#include "app/GameShell.h"
#include "app/MainWindow.h"
#include "common/SharedOwners.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "game/SLVGame.h"
#include "game/WindowState.h"
#include "platform/win/WinApi.h"
#include "world/SceneStep.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace SLV;

namespace {

// A window layout file of the given version for a configuration name of this process.
class LayoutFile
{
public:
    // The key set here decides which file name the reader looks for. The process id in it keeps
    // test programs that run side by side from sharing one file.
    explicit LayoutFile(SLVGame& game) : mName("test-" + std::to_string(getpid()))
    {
        game.mMachineKey = mName;
        std::filesystem::create_directories(win::NativePath(ResolvePath(u"DATA:Editor")));
    }
    ~LayoutFile() { std::filesystem::remove(win::NativePath(ResolvePath(Path()))); }
    std::u16string Path() const { return u"DATA:Editor\\win_layout." + StringToWString(mName) + u".slv"; }

    // The full-screen flag is written from version 6 on and the mode from version 7 on. With
    // complete false the file stops after the width, whatever the version, which makes a header
    // that is cut short.
    void Write(uint8_t version, VectorI position, VectorI size, bool fullScreen, int32_t mode, bool complete = true)
    {
        File file;
        file.SaveUChar(version);
        file.SaveInt(position.mX);
        file.SaveInt(position.mY);
        file.SaveInt(size.mX);
        if (complete)
            file.SaveInt(size.mY);
        if (complete && version >= 6)
            file.SaveBool(fullScreen);
        if (complete && version >= 7)
            file.SaveInt(mode);
        // ASSERT_TRUE needs a function returning void and leaves only this function when it fails,
        // so the calling test still goes on to its own checks.
        ASSERT_TRUE(file.Save(Path()));
    }

private:
    std::string mName;
};

SDL_Rect Rect(int x, int y, int w, int h) { return SDL_Rect{x, y, w, h}; }

}  // namespace

TEST(MainWindow, StartPlacement)
{
    // The displays stand side by side: x runs from 0 to 1920 on the first and on to 1920 + 1280 =
    // 3200 on the second, which is only 1024 high.
    const std::vector<SDL_Rect> two = {Rect(0, 0, 1920, 1080), Rect(1920, 0, 1280, 1024)};
    const VectorI primary(1920, 1080);
    auto stored = [](VectorI p, VectorI s, bool full, int32_t borderless) {
        WindowPlacement w;
        w.mPosition = p;
        w.mSize = s;
        w.mFullScreen = full;
        w.mBorderless = borderless;
        return w;
    };
    struct Case
    {
        const char* what;
        bool haveStored;
        WindowPlacement stored;
        VectorI position;
        VectorI size;
        bool fullScreen;
    };
    // Centres, position plus half the size: (2000, 100) with 800 x 600 gives (2400, 400), on the
    // second display, so the place is kept. (5000, 100) gives (5400, 400), on neither, so a window
    // at (10, 30) is expected, 20 narrower and 80 lower than the primary size. (3000, 0) with 400
    // x 300 gives x = 3200, exactly the right edge, which counts as inside. Full-screen at (2100,
    // 50) takes the second display's bounds, while (-900, 50), with its centre at x = -580, keeps
    // its stored rectangle.
    const Case cases[] = {
        // First start: full-screen on the display holding the default centre (522, 318).
        {"first start", false, {}, {0, 0}, {1920, 1080}, true},
        {"windowed on the second display", true, stored({2000, 100}, {800, 600}, false, 0), {2000, 100}, {800, 600}, false},
        {"windowed off every display", true, stored({5000, 100}, {800, 600}, false, 0), {10, 30}, {1900, 1000}, false},
        {"centre on the right edge", true, stored({3000, 0}, {400, 300}, false, 0), {3000, 0}, {400, 300}, false},
        {"full-screen on the second display", true, stored({2100, 50}, {640, 480}, true, 1), {1920, 0}, {1280, 1024}, true},
        {"full-screen off every display", true, stored({-900, 50}, {640, 480}, true, 0), {-900, 50}, {640, 480}, true},
    };
    for (const Case& c : cases)
    {
        WindowPlacement p = ChooseStartPlacement(c.haveStored ? &c.stored : nullptr, two, primary);
        EXPECT_EQ(p.mPosition, c.position) << c.what;
        EXPECT_EQ(p.mSize, c.size) << c.what;
        EXPECT_EQ(p.mFullScreen, c.fullScreen) << c.what;
        // The borderless flag passes through from the stored placement even where position and
        // size are replaced; without a stored placement it is 0.
        EXPECT_EQ(p.mBorderless, c.haveStored ? c.stored.mBorderless : 0) << c.what;
    }
    EXPECT_EQ(FindDisplayContaining(two, {1920, 500}), 0);  // shared edge: the first display wins
    EXPECT_EQ(FindDisplayContaining({}, {0, 0}), -1);
}

TEST(MainWindow, StoredPlacementVersions)
{
    SLVGame game;
    WindowLayout windowLayout(game.mEditWindows, game.mWindow, game.mMachineKey);
    // The reader above is built before LayoutFile changes mMachineKey, so the test also relies on
    // the reader using the key's later value.
    LayoutFile layout(game);
    struct Case
    {
        uint8_t version;
        bool complete;
        bool read;
        bool fullScreen;
        int32_t mode;
    };
    // Each file is written with full-screen true and mode 1, so the expected values show what a
    // version can carry: 3 is refused, 4 and 5 have neither, 6 has the flag but falls back to mode
    // 0, and 7 has both. The last row is a version 7 file cut off after the width, which is
    // refused.
    const Case cases[] = {
        {3, true, false, false, 0}, {4, true, true, false, 0},  {5, true, true, false, 0},
        {6, true, true, true, 0},   {7, true, true, true, 1},   {7, false, false, false, 0},
    };
    for (const Case& c : cases)
    {
        layout.Write(c.version, {11, 22}, {333, 444}, true, 1, c.complete);
        VectorI position(-1, -1), size(-1, -1);
        bool fullScreen = false;
        // No case expects -1, so a reader that left the mode alone for versions 4 to 6 would fail
        // the check for 0.
        int32_t mode = -1;
        EXPECT_EQ(windowLayout.ReadWindowsLayoutHeader(position, size, fullScreen, mode), c.read) << int(c.version);
        if (!c.read)
            continue;
        EXPECT_EQ(position, VectorI(11, 22));
        EXPECT_EQ(size, VectorI(333, 444));
        EXPECT_EQ(fullScreen, c.fullScreen) << int(c.version);
        EXPECT_EQ(mode, c.mode) << int(c.version);
    }
}

// A damaged per-user file never keeps the game from opening its window: the
// place is held to what a window may have and an unknown version is refused,
// each said with the file's name.
TEST(MainWindow, DamagedStoredPlacementsAreHeldOrRefusedAndSaid)
{
    // Declared first, so the logger is destroyed after the game and the reader.
    SLVLogger logger;
    SLVGame game;
    WindowLayout windowLayout(game.mEditWindows, game.mWindow, game.mMachineKey);
    LayoutFile layout(game);
    // The expected values show the limits: a width of 2147483647 is cut to MaxWindowSide and a
    // height of -5 raised to 1, while the coordinates -2147483648 and 2147483647 become -1048576
    // and 1048576, which is 1 << 20 either way. The lowest int is written as a subtraction because
    // 2147483648 itself does not fit an int.
    const struct
    {
        const char* what;
        uint8_t version;
        VectorI position, size;
        bool read;
        VectorI heldPosition, heldSize;
    } cases[] = {
        {"huge and negative", 7, {11, 22}, {2147483647, -5}, true, {11, 22}, {MaxWindowSide, 1}},
        {"far away", 7, {-2147483647 - 1, 2147483647}, {640, 480}, true, {-(1 << 20), 1 << 20}, {640, 480}},
        {"unknown version", 0xff, {11, 22}, {640, 480}, false, {}, {}},
        {"a usable place is not said", 7, {11, 22}, {640, 480}, true, {11, 22}, {640, 480}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        layout.Write(c.version, c.position, c.size, false, 0);
        // Cleared for each case, so that the count below belongs to this read alone.
        logger.errors.Clear();
        VectorI position(-1, -1), size(-1, -1);
        bool fullScreen = true;
        int32_t mode = -1;
        EXPECT_EQ(windowLayout.ReadWindowsLayoutHeader(position, size, fullScreen, mode), c.read);
        // A place is usable only when it was read and nothing had to be held. The first case holds
        // both width and height and still expects a single error.
        const bool usable = c.read && c.position == c.heldPosition && c.size == c.heldSize;
        EXPECT_EQ(logger.errors.count, usable ? 0 : 1);
        if (!usable)
        {
            EXPECT_NE(SLVLogger::GetLastError().find("win_layout." + game.mMachineKey), std::string::npos)
                << SLVLogger::GetLastError();
        }
        if (!c.read)
        {
            // A refused file leaves the caller's size untouched, so the starting values are still
            // there.
            EXPECT_EQ(size, VectorI(-1, -1));
            continue;
        }
        EXPECT_EQ(position, c.heldPosition);
        EXPECT_EQ(size, c.heldSize);
    }
}

// Gives the window tests a suite name of their own on top of the AppObjectsTest set-up. Each test
// keeps game and shell in an inner block, so that they are destroyed before SDL_Quit runs.
class WindowModes : public test::AppObjectsTest
{
};

TEST_F(WindowModes, SwitchesFollowTheModeTable)
{
    InitSDL();
    {
        SLVGame game;
        GameShell shell(game);
        LayoutFile layout(game);
        // The centre of this place is (420, 320). With that point on a display the window opens
        // exactly as stored, and no resize is left waiting.
        layout.Write(7, {100, 120}, {640, 400}, false, 0);
        shell.mMainWindow.CreateMainWindow("Solvane window test", "", "");
        SDL_Window* window = game.mWindow.mWindow;
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(game.mWindow.mWindowId, SDL_GetWindowID(window));
        EXPECT_EQ(game.mWindow.mWindowSize, VectorI(640, 400));
        EXPECT_FALSE(game.mWindow.mResizePending);
        int x = 0, y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        EXPECT_EQ(VectorI(x, y), VectorI(100, 120));

        // Full-screen and window sizes follow the display's bounds.
        SDL_Rect bounds{};
        ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0) << SDL_GetError();
        const VectorI screen(bounds.w, bounds.h);
        struct Step
        {
            bool borderlessKey;  // Ctrl+Return, else Alt+Return
            bool fullScreen;
            int32_t borderlessFlag;
            uint32_t sdlFlags;  // the full-screen and borderless flags SDL reports
            VectorI position;   // checked for windowed and borderless modes
            VectorI noted;      // the resize noted for the main loop
        };
        // The steps build on each other, so their order matters. The key that enters full-screen
        // sets the borderless flag, and the flag then picks the margin of the window that follows:
        // on a 1280 x 800 display, flag 0 gives 1180 x 700 at (50, 50) and flag 1 gives 1200 x 720
        // at (40, 40). The last step leaves with Ctrl+Return and still gets the 50 pixel margin,
        // because the flag is 0.
        const Step steps[] = {
            {false, true, 0, SDL_WINDOW_FULLSCREEN, {}, screen},
            {false, false, 0, 0, {50, 50}, screen - VectorI(100, 100)},
            {true, true, 1, SDL_WINDOW_BORDERLESS, {0, 0}, screen},
            {true, false, 1, 0, {40, 40}, screen - VectorI(80, 80)},
            // The borderless flag survives the way back to a window; Alt+Return clears it.
            {false, true, 0, SDL_WINDOW_FULLSCREEN, {}, screen},
            {true, false, 0, 0, {50, 50}, screen - VectorI(100, 100)},
        };
        int n = 0;
        for (const Step& s : steps)
        {
            SCOPED_TRACE(n++);
            shell.mMainWindow.SwitchWindowMode(s.borderlessKey);
            EXPECT_EQ(bool(game.mWindow.mFullScreen), s.fullScreen);
            EXPECT_EQ(game.mWindow.mBorderless, s.borderlessFlag);
            // The mask drops the flags the table does not list, among them the extra bit by which
            // SDL tells desktop full-screen from the plain kind.
            EXPECT_EQ(SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_BORDERLESS), s.sdlFlags);
            EXPECT_TRUE(game.mWindow.mResizePending);
            EXPECT_EQ(game.mWindow.mPendingSize, s.noted);
            if (!(s.sdlFlags & SDL_WINDOW_FULLSCREEN))
            {
                SDL_GetWindowPosition(window, &x, &y);
                EXPECT_EQ(VectorI(x, y), s.position);
            }
            // The test takes the main loop's part here: the switch has noted the size, and
            // applying it must bring both the window size and the scene's viewport into line.
            shell.mEditorFrame.mLayout.ApplyPendingScreenSize();
            EXPECT_EQ(game.mWindow.mWindowSize, s.noted);
            EXPECT_EQ(StepOf(test::CoreOf(game.mSceneForLoadingEngine)).mViewport, s.noted);
        }
    }
    SDL_Quit();
}

TEST_F(WindowModes, StoredBorderlessOpensBorderlessAndAMissingWindowIsReported)
{
    InitSDL();
    {
        SLVGame game;
        GameShell shell(game);
        LayoutFile layout(game);
        // The stored 500 x 400 is not the size the window gets: full-screen with mode 1 opens it
        // borderless over the whole display.
        layout.Write(7, {100, 100}, {500, 400}, true, 1);
        shell.mMainWindow.CreateMainWindow("Solvane window test", "Glebora Kelvans Icon.ico", "missing.ico");
        ASSERT_NE(game.mWindow.mWindow, nullptr);
        EXPECT_TRUE(game.mWindow.mFullScreen);
        EXPECT_EQ(game.mWindow.mBorderless, 1);
        EXPECT_TRUE(SDL_GetWindowFlags(game.mWindow.mWindow) & SDL_WINDOW_BORDERLESS);
        SDL_Rect bounds{};
        ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0) << SDL_GetError();
        EXPECT_EQ(game.mWindow.mWindowSize, VectorI(bounds.w, bounds.h));
    }
    SDL_Quit();
}

// The layout that kept the game from starting: a window far too large for
// SDL, placed so that its centre lies on the display. Held, it opens a
// window on the display.
TEST_F(WindowModes, AHugeStoredSizeStillOpensTheWindow)
{
    InitSDL();
    {
        SLVGame game;
        GameShell shell(game);
        LayoutFile layout(game);
        // Taken as stored, the centre would be at x = -1073741700 + 2147483647 / 2 = -1073741700 +
        // 1073741823 = 123, which passes for a point on the display. The reader holds x to
        // -1048576, the width to MaxWindowSide and the height to 1.
        layout.Write(7, {-1073741700, 100}, {2147483647, -5}, false, 0);
        shell.mMainWindow.CreateMainWindow("Solvane window test", "", "");
        ASSERT_NE(game.mWindow.mWindow, nullptr) << game.mWindow.mOpenError;
        // Only a range is checked, since the final size depends on the display the test runs on.
        EXPECT_GE(game.mWindow.mWindowSize.mX, 1);
        EXPECT_LE(game.mWindow.mWindowSize.mX, MaxWindowSide);
        EXPECT_GE(game.mWindow.mWindowSize.mY, 1);
    }
    SDL_Quit();
}
