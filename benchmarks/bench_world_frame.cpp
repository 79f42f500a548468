// One whole world frame (every pass recorded by WorldDraw::DrawFrame and
// executed) of a world built in code at 1280 x 720: four layers of each
// lighting type with 300 terrain objects each, 400 movable objects, 60 sprite
// lights and 8 particle systems of 200 particles; in instant, deferred and
// threaded mode. Needs a display: run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <memory>

#include "WorldFixtures.h"
#include "common/WorldBench.h"
#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "world/SceneDrawing.h"
#include "world/SceneLists.h"

namespace {

using namespace SLV;

constexpr int Width = 1280;
constexpr int Height = 720;

using Bench = WorldBench;

void BuildWorld(Bench& b)
{
    b.world = std::make_unique<test::WorldFixture>();
    test::WorldFixture& w = *b.world;
    w.Build(*b.textures, {3, 2, 1, 0});
    const FrameScene& s = w.Frame();
    s.mDrawing.mDiscoveryMapReset = false;
    // One tenth of the window size in each direction, so the view keeps the window's shape.
    const RectF view(0.0f, 0.0f, 128.0f, 72.0f);
    for (int32_t index = s.mLists.mLayers.mLowest; index <= s.mLists.mLayers.mHighest; ++index)
    {
        Layer& layer = *s.mLists.mLayers.GetLayer(index);
        layer.mViewRect = view;
        layer.mCullRect = view;
        // Thirty columns by ten rows; the last quad ends at (127.7, 66.9), still inside the 128 x
        // 72 view, so culling by the view leaves every one to be drawn.
        for (int k = 0; k < 300; ++k)
        {
            auto to = std::make_unique<TO>();
            to->mLayer = index;
            const float x = float(k % 30) * 4.3f;
            const float y = float(k / 30) * 7.1f;
            to->mMainMesh.SetQuad(w.mWhite, RectF(x, y, x + 3.0f, y + 3.0f), ColorRGBA(200, 180, 160, 255), false,
                                  false);
            // The layer list gets the bare pointer while the fixture takes ownership below. Moving
            // the unique_ptr does not move the TO itself, so the pointer stays valid.
            s.mLists.mLayers.AddTO(to.get());
            w.mTOs.push_back(std::move(to));
        }
    }
    // Forty columns by ten rows, also inside the view: the last quad ends at (122.4, 64.6).
    for (int k = 0; k < 400; ++k)
    {
        MO* mo = s.mLists.mMOs.AddNew();
        const float x = float(k % 40) * 3.1f;
        const float y = float(k / 40) * 6.9f + 1.0f;
        mo->mMeshes[0].SetQuad(w.mWhite, RectF(x, y, x + 1.5f, y + 1.5f), ColorRGBA(120, 200, 255, 255), false,
                               false);
    }
    for (int k = 0; k < 60; ++k)
        w.AddLight(VectorF(float(k % 12) * 10.0f + 5.0f, float(k / 12) * 14.0f + 5.0f), 8.0f);
    for (int k = 0; k < 8; ++k)
    {
        PS* ps = w.AddPS(VectorF(float(k) * 15.0f + 5.0f, 40.0f), 0);
        for (int p = 1; p < 200; ++p)
            ps->AddParticle(VectorF(float(k) * 15.0f + float(p % 20) * 0.5f, 30.0f + float(p / 20)), 0.5f,
                            ColorRGBA(255, 220, 100, 255));
        // Called once the particles are in, so that the bounds can take them into account.
        ps->ComputeBounds();
    }
}

// The lambda runs on the first call only. When the window or the shaders fail, ok stays false and
// each later benchmark skips without a second attempt.
Bench& GetBench()
{
    static Bench& bench = *[] {
        Bench* made = new Bench;
        if (OpenWorldBench(*made, Width, Height))
        {
            BuildWorld(*made);
            made->ok = true;
        }
        return made;
    }();
    return bench;
}

void DrawOneFrame(Bench& b)
{
    FrameRequest request;
    request.mScene = &b.world->Frame();
    request.mGame.mMainWindow = b.window;
    request.mDrawSceneTexts = true;
    request.mPresent = true;
    b.renderer->Draw().DrawFrame(request);
}

void RunFrames(benchmark::State& state, bool threaded, bool instant)
{
    Bench& b = GetBench();
    if (!b.ok)
    {
        state.SkipWithError("no GL context or no shaders (run under xvfb-run; see the message above)");
        return;
    }
    Renderer& r = *b.renderer;
    // Set before the warm-up, so that its frames already ask for the mode to be measured.
    r.Frames().mPreferredThreaded = threaded;
    r.Frames().mPreferredInstant = instant;
    // Warm-up: buffers and textures exist before the timing starts.
    DrawOneFrame(b);
    // In threaded mode a frame executes while the next is recorded, so the first may still be
    // unfinished until a second is drawn.
    DrawOneFrame(b);
    for (auto _ : state)
        DrawOneFrame(b);
    // Asks for instant mode before glFinish, which acts only on the context current on the calling
    // thread. Both come after the loop, so they are not timed.
    r.Frames().SetInstantMode(true);
    glFinish();
}

void BM_WorldFrameInstant(benchmark::State& state) { RunFrames(state, false, true); }
void BM_WorldFrameDeferred(benchmark::State& state) { RunFrames(state, false, false); }
void BM_WorldFrameThreaded(benchmark::State& state) { RunFrames(state, true, false); }

// Wall time, because in threaded mode part of the work runs on a thread that the main thread's CPU
// time leaves out.
BENCHMARK(BM_WorldFrameInstant)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldFrameDeferred)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldFrameThreaded)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
