/*
 * Brings the application objects up and down around each test and puts made-up input into SDL's
 * event queue. Create and Destroy are a pair guarded by mAlive, so a test may destroy early and
 * the call from TearDown then does nothing. The Push helpers only queue events, which wait until
 * something polls SDL.
 */
#include "WindowFixtures.h"

#include "common/ShippedData.h"
#include "app/AppObjects.h"
#include "app/GameShell.h"
#include "game/SLVGame.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "foundation/Drives.h"
#include "platform/win/WinApi.h"
#include "game/FrameClock.h"
#include "game/WindowState.h"

namespace SLV::test {

namespace {

namespace fs = std::filesystem;

}  // namespace

bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    // A DISPLAY that is set but empty counts as no display.
    return display && *display;
}

void AppObjectsTest::SetUp()
{
    // The skip returns from SetUp at once; TearDown still runs, but mAlive is false then.
    if (!HaveDisplay())
        GTEST_SKIP() << "needs a display: run under xvfb-run";
    // Other tests of this process may have chosen SDL's dummy drivers.
    unsetenv("SDL_VIDEODRIVER");
    // The shaders and the font, so that frames draw as in the shipped program.
    InstallShippedData({"Shaders", "Textures/Fonts/FontWhite32.png"});
}

void AppObjectsTest::TearDown()
{
    Destroy();
}

void AppObjectsTest::Create(bool startEngine)
{
    CreateAppObjects();
    mAlive = true;
    if (startEngine)
        gGameShell->mStart.StartEngine("");
}

void AppObjectsTest::Destroy()
{
    if (mAlive)
        DestroyAppObjects();
    mAlive = false;
}

void AppObjectsTest::Push(const SDL_Event& event)
{
    // SDL_PushEvent takes a non-const pointer. It returns 1 when queued, 0 when filtered out.
    SDL_Event copy = event;
    ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
}

void AppObjectsTest::PushKey(bool down, int key)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    Push(event);
}

void AppObjectsTest::PushWindowEvent(int windowEvent, int data1, int data2)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = uint8_t(windowEvent);
    // Read from the live game object, so Create must have run first.
    event.window.windowID = gSLVGame->mWindow.mWindowId;
    event.window.data1 = data1;
    event.window.data2 = data2;
    Push(event);
}

}  // namespace SLV::test
