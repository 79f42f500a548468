// Shared helpers of the application-shell tests.
#pragma once

#include "common/PrivateCopy.h"
#include "common/ScratchFolder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace SLV {
class InputMan;
}

namespace SLV::test {

// SDL with its dummy video driver (no display needed) and the event,
// joystick and game-controller subsystems, for one test.
class SdlTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Pushes a key event into SDL's queue.
    static void PushKey(bool down, SDL_Keycode key);
    static void PushEvent(SDL_Event event);
    // Drains SDL's queue into the input manager as the main loop does.
    static void Drain(InputMan& input);
};

// The engine log's lines of the application objects' creation and shut-down.
const std::vector<std::string>& CreationLines();
const std::vector<std::string>& ShutDownLines();
// True when the lines of wanted follow one another in the log, from the
// first occurrence of the first one on.
::testing::AssertionResult LinesFollow(const std::vector<std::string>& log, const std::vector<std::string>& wanted);

// The lines of this test program's engine log.
std::vector<std::string> ReadEngineLog();

}  // namespace SLV::test
