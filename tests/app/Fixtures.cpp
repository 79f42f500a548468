#include "Fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/InputMan.h"
#include "foundation/Drives.h"
#include "platform/win/WinApi.h"

namespace SLV::test {

namespace fs = std::filesystem;

void SdlTest::SetUp()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void SdlTest::TearDown()
{
    SDL_Quit();
}

void SdlTest::PushKey(bool down, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    PushEvent(event);
}

void SdlTest::PushEvent(SDL_Event event)
{
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void SdlTest::Drain(InputMan& input)
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        input.HandleEvent(event);
}

TempDataFolder::TempDataFolder()
{
    // Each test process gets its own name: ctest runs tests side by side.
    std::string name = "tmp_app_" + std::to_string(getpid()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    mDrivePath = u"DATA:" + win::Utf8ToUtf16(name);
    mNative = win::NativePath(ResolvePath(mDrivePath));
    fs::remove_all(mNative);
    fs::create_directories(mNative);
}

TempDataFolder::~TempDataFolder()
{
    std::error_code ec;
    fs::remove_all(mNative, ec);
}

void TempDataFolder::WriteFile(const std::string& name, const std::string& content) const
{
    std::ofstream(fs::path(mNative) / name, std::ios::binary) << content;
}

std::string TempDataFolder::ReadFile(const std::string& name) const
{
    std::ifstream in(fs::path(mNative) / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace SLV::test
