#include "common/HiddenGLWindow.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace SLV::test {

namespace {

// SDL_Quit closes the display, and with it the GL driver is unloaded; a
// fixture's render thread that had a context current may exit after that and
// run the driver's per-thread clean-up from unloaded code. Every library loaded
// so far, the driver among them, stays loaded for the rest of the program.
void KeepLoadedLibraries()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    // Outside the iteration, which holds the loader's list lock.
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

::testing::AssertionResult HiddenGLWindow::Open(const char* title, int width, int height)
{
    // An earlier case of the program may have chosen the dummy driver for its
    // events; it has no OpenGL, so a drawing window never wants it.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && std::strcmp(driver, "dummy") == 0)
        unsetenv("SDL_VIDEODRIVER");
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
    if (mSDLStarted)
        KeepLoadedLibraries();
    if (mWindow)
        SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
    if (mSDLStarted)
        SDL_Quit();
    mSDLStarted = false;
}

}  // namespace SLV::test
