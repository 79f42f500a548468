#include "common/HiddenGLWindow.h"

#include <SDL2/SDL.h>

namespace SLV::test {

::testing::AssertionResult HiddenGLWindow::Open(const char* title, int width, int height)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return ::testing::AssertionFailure() << SDL_GetError() << " (the drawing tests need a display: run under xvfb-run)";
    mSDLStarted = true;
    mWindow = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!mWindow)
        return ::testing::AssertionFailure() << SDL_GetError();
    return ::testing::AssertionSuccess();
}

void HiddenGLWindow::Close()
{
    if (mWindow)
        SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
    if (mSDLStarted)
        SDL_Quit();
    mSDLStarted = false;
}

}  // namespace SLV::test
