/*
 * Supplies the application-shell tests with an SDL session that needs no display, helpers that
 * queue input events and hand them to InputMan, and the means to check the engine log. A test
 * pushes events with PushKey or PushEvent and then calls Drain, since nothing reaches the input
 * manager before that. For the log, ReadEngineLog returns the file as clean lines and LinesFollow
 * looks in them for an unbroken run such as CreationLines or ShutDownLines.
 */
#include "Fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/InputMan.h"
#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "platform/win/WinApi.h"

namespace SLV::test {

namespace fs = std::filesystem;

void SdlTest::SetUp()
{
    // The driver names have to be set before SDL_Init, which reads them from the environment; the
    // 1 replaces a value already set by the caller.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // Starting up can queue events of its own, such as arrivals of devices plugged into the
    // machine. They are dropped so that a test sees just what it pushes.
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
    // Only the key code is filled in; scancode, modifiers and repeat stay zero.
    event.key.keysym.sym = key;
    PushEvent(event);
}

void SdlTest::PushEvent(SDL_Event event)
{
    // SDL copies the event, so the local may go out of scope. A return of 0 means an event filter
    // dropped it, which counts as a failure here just like a negative error.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void SdlTest::Drain(InputMan& input)
{
    SDL_Event event;
    // Polling also pumps SDL, so changes made to virtual joysticks since the last call arrive here
    // as events.
    while (SDL_PollEvent(&event))
        input.HandleEvent(event);
}

std::vector<std::string> ReadEngineLog()
{
    // A log that can't be opened gives an empty list rather than an error, so a caller sees it as
    // missing lines.
    std::ifstream in(win::NativePath(ResolvePath(GetLogFilePath())), std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
    {
        // Binary mode keeps the carriage return of a CRLF line end, which would make comparisons
        // with the expected texts fail.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

const std::vector<std::string>& CreationLines()
{
    // Order matters, as LinesFollow compares line by line; a line logged between two of these
    // breaks the match.
    static const std::vector<std::string> lines = {
        "Creating SLVLogger",     "Creating SLVOptions",       "Creating UserConfig",
        "Creating ThreadPool",    "Creating DropFiles",        "Creating InputMan",
        "Creating LuaPresetMan",  "Creating LuaClassMan",      "Creating LuaMan",
        "Creating PictureMan",    "Creating TextureMan",       "Creating MaterialMan",
        "Creating BlueprintLib",  "Creating WorkshopBPLib",    "Creating DownloadedBPLib",
        "Creating SceneBPLib",    "Creating SceneLib",         "Creating WorkshopSceneLib",
        "Creating DownloadedSceneLib", "Creating SceneFragmentLib", "Creating Renderer",
        "Creating AudioLib",      "Creating SoundLib",         "Creating SoundMan",
        "Creating VideoMan",      "Creating Steam",            "Creating PSLib",
        "Creating MaterialPSLib", "Creating Coherent UI",      "Creating SLVGame",
    };
    return lines;
}

// Not the reverse of creation: the Steam service and the video front go right
// after the game, the HTML UI before the renderer, and the eight libraries in
// an order of their own.
const std::vector<std::string>& ShutDownLines()
{
    // ThreadPool comes last, after the logger, although it is created fourth.
    static const std::vector<std::string> lines = {
        "Stopping engine files watchers", "Deleting SLVGame",         "Deleting Steam",
        "Deleting VideoMan",              "Deleting MaterialPSLib",   "Deleting PSLib",
        "Deleting SoundMan",              "Deleting SoundLib",        "Deleting AudioLib",
        "Deleting Coherent UI",           "Deleting Renderer",        "Deleting SceneLib",
        "Deleting WorkshopSceneLib",      "Deleting SceneFragmentLib", "Deleting BlueprintLib",
        "Deleting WorkshopBPLib",         "Deleting DownloadedBPLib", "Deleting SceneBPLib",
        "Deleting DownloadedSceneLib",    "Deleting LuaMan",          "Deleting LuaClassMan",
        "Deleting LuaPresetMan",          "Deleting InputMan",        "Deleting MaterialMan",
        "Deleting TextureMan",            "Deleting PictureMan",      "Deleting DropFiles",
        "Deleting SLVOptions",            "Deleting UserConfig",      "Deleting SLVLogger",
        "Deleting ThreadPool",
    };
    return lines;
}

::testing::AssertionResult LinesFollow(const std::vector<std::string>& log, const std::vector<std::string>& wanted)
{
    // wanted must hold at least one line, because its front is read unchecked. Only the first
    // occurrence is tried: with the log A, X, A, B and wanted A, B, the match starts at the first
    // A and fails at X.
    auto at = std::find(log.begin(), log.end(), wanted.front());
    for (const std::string& line : wanted)
    {
        // The end test comes first so that a log that stops early is reported as "end of log" and
        // not read past its end.
        if (at == log.end() || *at != line)
            return ::testing::AssertionFailure() << "expected \"" << line << "\", found \""
                                                 << (at == log.end() ? "end of log" : *at) << "\"";
        ++at;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace SLV::test
