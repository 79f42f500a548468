// Off-screen pictures of a world built in code (four layers of 300 terrain
// objects over 128 x 72 units): the 1024 x 1024 scene thumbnail a library
// save writes (two renders, read-back, alpha, PNG) and the 4096 x 4096
// scene-map bake (two renders, read-back, alpha, upload). Needs a display:
// run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <memory>

#include "WorldFixtures.h"
#include "common/WorldBench.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "render/draw/WorldDraw.h"
#include "world/SceneDrawing.h"
#include "world/SceneLists.h"
#include "world/SceneTerrain.h"

namespace {

using namespace SLV;

using Bench = WorldBench;

// Builds a populated world once and times two kinds of off-screen picture of it. GetBench opens
// the display and calls BuildWorld on first use; both benchmarks share the result and skip
// themselves if opening failed. BuildWorld spreads quads over the layers, then adds the rectangle
// that frames the pictures and a texture for the preview mesh. The layers receive raw pointers,
// while the fixture's list keeps the objects alive.
void BuildWorld(Bench& b)
{
    b.world = std::make_unique<test::WorldFixture>();
    test::WorldFixture& w = *b.world;
    w.Build(*b.textures, {3, 2, 1, 0});
    const FrameScene& s = w.Frame();
    // mHighest is included.
    for (int32_t index = s.mLists.mLayers.mLowest; index <= s.mLists.mLayers.mHighest; ++index)
        for (int k = 0; k < 300; ++k)
        {
            auto to = std::make_unique<TO>();
            to->mLayer = index;
            // 30 columns and 10 rows: the last quad ends at (127.7, 66.9), so the grid fits the
            // 128 x 72 frame.
            const float x = float(k % 30) * 4.3f;
            const float y = float(k / 30) * 7.1f;
            to->mMainMesh.SetQuad(w.mWhite, RectF(x, y, x + 3.0f, y + 3.0f), ColorRGBA(200, 180, 160, 255), false,
                                  false);
            s.mLists.mLayers.AddTO(to.get());
            w.mTOs.push_back(std::move(to));
        }
    // The terrain rectangle the pictures frame.
    TO& frame = *s.mTerrain.AddTO();
    frame.mQuad.SetRect(RectF(0.0f, 0.0f, 128.0f, 72.0f));
    s.mDrawing.mPreviewMesh.mTexture = b.textures->CreateTexture(VectorI(16, 16), false, true, 0);
}

Bench& GetBench()
{
    // Made on the first call and deliberately never deleted, so no graphics objects are destroyed
    // during static destruction at exit.
    static Bench& bench = *[] {
        Bench* made = new Bench;
        if (OpenWorldBench(*made, 1280, 720))
        {
            BuildWorld(*made);
            // Set only after the world is complete; if opening fails it is not set here and the
            // benchmarks check it before touching b.world.
            made->ok = true;
        }
        return made;
    }();
    return bench;
}

void BM_SceneThumbnail1024(benchmark::State& state)
{
    Bench& b = GetBench();
    if (!b.ok)
    {
        state.SkipWithError("no GL context or no shaders (run under xvfb-run; see the message above)");
        return;
    }
    // The cast is unchecked and relies on the renderer's draw object being a WorldDraw.
    OffscreenDraw& offscreen = static_cast<WorldDraw&>(b.renderer->Draw()).Offscreen();
    const FrameScene* scene = &b.world->Frame();
    for (auto _ : state)
    {
        // A new File per iteration, so one picture is not appended to the last.
        File file;
        offscreen.RenderSceneThumbnail(scene, VectorI(SceneThumbnailSide, SceneThumbnailSide), &file, false, nullptr,
                                       false);
        benchmark::DoNotOptimize(file.GetSize());
    }
}

void BM_SceneMapBake4096(benchmark::State& state)
{
    Bench& b = GetBench();
    if (!b.ok)
    {
        state.SkipWithError("no GL context or no shaders (run under xvfb-run; see the message above)");
        return;
    }
    SceneTextures& textures = static_cast<WorldDraw&>(b.renderer->Draw()).Textures();
    const FrameScene* scene = &b.world->Frame();
    for (auto _ : state)
    {
        FrameDrawReport report;
        textures.BakeSceneMap(scene, report);
        // GL may still be working through queued commands when the bake returns; waiting here puts
        // that work inside the measured time.
        glFinish();
    }
}

// Wall time is used because the CPU time of this thread would miss work done by driver threads or
// the GPU.
BENCHMARK(BM_SceneThumbnail1024)->Unit(benchmark::kMillisecond)->UseRealTime();
// A fixed three iterations keeps this slow case from being repeated to find a count.
BENCHMARK(BM_SceneMapBake4096)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
