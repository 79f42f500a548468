#include "WindowFixtures.h"

#include "app/AppObjects.h"
#include "game/SLVGame.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "foundation/Drives.h"
#include "platform/win/WinApi.h"

namespace SLV::test {

namespace {

namespace fs = std::filesystem;

// The shaders and the font, so that frames draw as in the shipped program.
void InstallShippedData()
{
    const fs::path source = fs::path(SLV_TEST_SOURCE_DIR) / "data";
    const fs::path target = fs::path(win::NativePath(GetExecutableFolder()));
    std::vector<fs::path> files = {fs::path("Textures") / "Fonts" / "FontWhite32.png"};
    for (const auto& entry : fs::directory_iterator(source / "Shaders"))
        files.push_back(fs::path("Shaders") / entry.path().filename());
    for (const fs::path& file : files)
    {
        const fs::path from = source / file;
        const fs::path to = target / file;
        fs::create_directories(to.parent_path());
        if (fs::exists(to) && fs::file_size(to) == fs::file_size(from) &&
            fs::last_write_time(to) >= fs::last_write_time(from))
            continue;
        // Test processes run side by side: write aside, then rename into place.
        const fs::path temp = to.string() + "." + std::to_string(getpid());
        fs::copy_file(from, temp, fs::copy_options::overwrite_existing);
        fs::rename(temp, to);
    }
}

}  // namespace

bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

void AppObjectsTest::SetUp()
{
    if (!HaveDisplay())
        GTEST_SKIP() << "needs a display: run under xvfb-run";
    // Other tests of this process may have chosen SDL's dummy drivers.
    unsetenv("SDL_VIDEODRIVER");
    InstallShippedData();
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
        gSLVGame->StartEngine("");
}

void AppObjectsTest::Destroy()
{
    if (mAlive)
        DestroyAppObjects();
    mAlive = false;
}

void AppObjectsTest::Push(const SDL_Event& event)
{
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
    event.window.windowID = gSLVGame->mWindow.mWindowId;
    event.window.data1 = data1;
    event.window.data2 = data2;
    Push(event);
}

}  // namespace SLV::test
