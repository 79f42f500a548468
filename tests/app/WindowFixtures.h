// Fixtures of the window and main-loop tests: the application objects on the
// real display of the test run (the tests run under xvfb-run).
#pragma once

#include <gtest/gtest.h>

#include <string>

union SDL_Event;

namespace SLV::test {

// The application objects and the engine started as the program starts them,
// without the log headers (the test program's log is shared).
class AppObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the objects; with startEngine also SDL, the window and the input devices.
    void Create(bool startEngine);
    // Destroys what is still alive.
    void Destroy();
    static void Push(const SDL_Event& event);
    static void PushKey(bool down, int key);
    static void PushWindowEvent(int windowEvent, int data1, int data2);

    bool mAlive = false;
};

// Skips the test when there is no display.
bool HaveDisplay();

}  // namespace SLV::test
