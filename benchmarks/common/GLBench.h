// Set-up shared by the benchmarks that draw in a real window: the shaders
// beside the program and a hidden window with its renderer.
#pragma once

#include <memory>

struct SDL_Window;

namespace SLV {

class Renderer;

// Copies the built shaders to "DATA:Shaders" beside the program.
void InstallBenchShaders();

// A hidden OpenGL window of the size with a renderer that draws unpaced; false
// (with a message) when there is no display, no context or no shaders: without
// them GL draws fixed-function and the figures mean nothing.
bool OpenBenchWindow(int width, int height, SDL_Window*& window, std::unique_ptr<Renderer>& renderer);

}  // namespace SLV
