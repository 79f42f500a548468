// The players' input fixture: the one set-up scene of this program with two
// local players and a menu controller, fed by the real input manager from
// SDL events pushed per frame (keys, mouse, and pads as SDL's virtual
// joysticks).
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "app/InputMan.h"

namespace SLV {

class Controller;
class ScenePlayers;
class SLVLogger;
struct SceneCore;

namespace test {

class PlayersInputTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // SDL events into the manager.
    void Key(bool down, SDL_Keycode key);
    void Mouse(bool down, int button);
    void Wheel(int32_t y);
    void MouseMove(int32_t x, int32_t y);
    void Drain();
    // Attaches a virtual pad ("X360 Controller", 24 buttons, 6 axes, a hat); its engine id.
    int32_t AttachPad();
    void Button(int32_t pad, int button, bool down);
    // Axis 0..5: left x, left y, left trigger, right x, right y, right trigger; y up.
    void Axis(int32_t pad, int axis, float value);
    void Hat(int32_t pad, uint8_t value);
    void DetachPad(int32_t pad);

    // One frame: the mapping with steps due, the scene's input step per step, the end of the frame.
    void Map(int32_t steps);
    void Steps(int32_t steps);
    void EndFrame();
    void Frame(int32_t steps)
    {
        Drain();
        Map(steps);
        Steps(steps);
        EndFrame();
    }

    static SLVLogger* sLogger;
    std::unique_ptr<InputMan> mInput;
    // The shared scene's core and its players.
    SceneCore* mCore = nullptr;
    ScenePlayers* mPlayers = nullptr;
    Controller* mP1 = nullptr;
    Controller* mP2 = nullptr;
    Controller* mMenu = nullptr;
};

}  // namespace test
}  // namespace SLV
