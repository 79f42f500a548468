/*
 * Brings up a hidden OpenGL window and its renderer for a benchmark, after refreshing the shaders
 * beside the program. OpenBenchWindow goes from shader files to SDL, window, renderer and context,
 * and finally checks that the programs were really built. On failure it returns false but leaves
 * in the caller's variables whatever was already made.
 */
#include "common/GLBench.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>

#include "foundation/Drives.h"
#include "platform/win/WinApi.h"
#include "render/Renderer.h"
#include "render/draw/WorldDraw.h"

namespace SLV {

namespace fs = std::filesystem;

void InstallBenchShaders()
{
    fs::path folder = fs::path(win::NativePath(GetExecutableFolder()));
    fs::path source = folder / ".." / "run" / "Shaders";
    // Without a source folder the copy is skipped, and shaders already beside the program stay in
    // use.
    fs::path target = folder / "Shaders";
    // Copied every run: shaders edited since the last one must not be measured stale.
    if (!fs::exists(source))
        return;
    fs::create_directories(target);
    for (const auto& entry : fs::directory_iterator(source))
        fs::copy_file(entry.path(), target / entry.path().filename(), fs::copy_options::overwrite_existing);
}

bool OpenBenchWindow(int width, int height, SDL_Window*& window, std::unique_ptr<Renderer>& renderer)
{
    InstallBenchShaders();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return false;
    }
    window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    renderer = std::make_unique<Renderer>();
    renderer->SetDrawer(std::make_unique<WorldDraw>(*renderer));
    // Frames are measured, not paced by the display.
    renderer->Context().mVerticalSync = 0;
    // SDL_CreateWindow returns null on failure, so the window is tested before the context is
    // created on it.
    if (!window || !renderer->Context().Create(window, VectorI(width, height)))
        return false;
    // The count is checked first, so the loop never indexes past the program list; it stops at the
    // first program without a fragment shader.
    bool shaders = renderer->Shaders().mPrograms.count >= ProgramCount;
    for (int i = 0; shaders && i < ProgramCount; ++i)
        shaders = renderer->Shaders().mPrograms.data[i].mFragmentShader != 0;
    if (!shaders)
        std::fprintf(stderr, "no shaders in %s (build the rundata target)\n",
                     win::NativePath(GetExecutableFolder()).c_str());
    return shaders;
}

}  // namespace SLV
