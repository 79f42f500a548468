// A small hidden SDL window with an OpenGL context, for the tests that draw
// (run under Xvfb). Open starts SDL's video; Close (or the destructor)
// destroys the window and quits SDL.
#pragma once

#include <gtest/gtest.h>

struct SDL_Window;

namespace SLV::test {

class HiddenGLWindow
{
public:
    HiddenGLWindow() = default;
    ~HiddenGLWindow() { Close(); }
    HiddenGLWindow(const HiddenGLWindow&) = delete;
    HiddenGLWindow& operator=(const HiddenGLWindow&) = delete;

    ::testing::AssertionResult Open(const char* title, int width, int height);
    void Close();
    SDL_Window* Window() const { return mWindow; }

private:
    SDL_Window* mWindow = nullptr;
    bool mSDLStarted = false;
};

}  // namespace SLV::test
