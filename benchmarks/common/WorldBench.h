// The set-up of the benchmarks that draw the small world the drawing tests
// build: the managers, a hidden window with its renderer, and the world.
#pragma once

#include <SDL2/SDL.h>

#include <memory>

#include "WorldFixtures.h"
#include "common/GLBench.h"
#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"
#include "render/PictureMan.h"
#include "render/Renderer.h"
#include "render/TextureMan.h"

namespace SLV {

// Kept for the whole run and never destroyed: the GL driver's own clean-up
// at process exit must not meet a context still in use.
struct WorldBench
{
    std::unique_ptr<SLVLogger> logger;
    std::unique_ptr<ThreadPoolPair> pools;
    std::unique_ptr<PictureMan> pictures;
    std::unique_ptr<TextureMan> textures;
    SDL_Window* window = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<test::WorldFixture> world;
    bool ok = false;
};

// The managers and the window; false as OpenBenchWindow says.
inline bool OpenWorldBench(WorldBench& b, int width, int height)
{
    b.logger = std::make_unique<SLVLogger>();
    b.pools = std::make_unique<ThreadPoolPair>();
    b.pictures = std::make_unique<PictureMan>();
    b.textures = std::make_unique<TextureMan>();
    return OpenBenchWindow(width, height, b.window, b.renderer);
}

}  // namespace SLV
