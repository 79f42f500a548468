// Recording and executing one frame of 10,000 small meshes, in instant mode
// (each command runs as it is recorded) and in threaded mode (the render
// thread executes frame N while frame N+1 is recorded). Needs a display: run
// under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "common/GLBench.h"
#include "foundation/SLVLogger.h"
#include "foundation/ThreadPool.h"
#include "render/Renderer.h"

namespace {

using namespace SLV;

constexpr int MeshCount = 10000;
constexpr int Size = 256;

struct Bench
{
    std::unique_ptr<SLVLogger> logger;
    std::unique_ptr<ThreadPoolPair> pools;
    SDL_Window* window = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::vector<GLMesh*> meshes;
    bool ok = false;
};

// A 4 x 4 pixel quad with four vertex colours, at a place given by its index.
void FillMesh(GLMeshState& s, int index, float shift)
{
    float x = float(index % 100) * 2.5f + shift;
    float y = float(index / 100) * 2.5f;
    s.mPrimitive = 3;
    s.mPositions2D.SetSizeAligned(4, 4);
    s.mPositions2D.data[0] = {x, y};
    s.mPositions2D.data[1] = {x + 4.0f, y};
    s.mPositions2D.data[2] = {x + 4.0f, y + 4.0f};
    s.mPositions2D.data[3] = {x, y + 4.0f};
    s.mColors.SetSize(4, 4);
    for (int i = 0; i < 4; ++i)
        s.mColors.data[i] = ColorRGBA(uint8_t(index), uint8_t(i * 60), 128, 255);
    s.mChanged[StreamPositions2D] = 1;
    s.mChanged[StreamColors] = 1;
    if (s.mQuadPatternCount != 1)
        s.SetQuadIndices(1);
}

// Kept for the whole run and never destroyed: the GL driver's own clean-up
// at process exit must not meet a context still in use.
Bench& GetBench()
{
    static Bench& bench = *[] {
        Bench* made = new Bench;
        Bench& b = *made;
        b.logger = std::make_unique<SLVLogger>();
        b.pools = std::make_unique<ThreadPoolPair>();
        if (!OpenBenchWindow(Size, Size, b.window, b.renderer))
            return made;
        for (int i = 0; i < MeshCount; ++i)
        {
            GLMesh* mesh = b.renderer->Records().CreateGLMesh()->mMesh;
            FillMesh(mesh->mRecorded, i, 0.0f);
            b.meshes.push_back(mesh);
        }
        b.ok = true;
        return made;
    }();
    return bench;
}

// Records one frame; with moving meshes every mesh hands new vertex data over.
void RecordFrame(Bench& b, bool moving, int frame)
{
    Renderer& r = *b.renderer;
    GLRenderCom& com = *r.mCurrentCom;
    com.ResetState();
    com.SetViewport(0, 0, Size, Size);
    com.SetView(RectF(0.0f, 0.0f, float(Size), float(Size)), 0.0f, 0.0f, 0.0f);
    com.Clear(ColorRGBA(0, 0, 0, 255));
    for (int i = 0; i < MeshCount; ++i)
    {
        GLMesh* mesh = b.meshes[size_t(i)];
        if (moving)
            FillMesh(mesh->mRecorded, i, float(frame % 4));
        r.Records().TouchMesh(mesh);
        com.BindMesh(mesh);
        com.DrawMesh(mesh, false);
    }
}

void RunFrames(benchmark::State& state, bool threaded, bool moving)
{
    Bench& b = GetBench();
    if (!b.ok)
    {
        state.SkipWithError("no GL context or no shaders (run under xvfb-run; see the message above)");
        return;
    }
    Renderer& r = *b.renderer;
    if (threaded)
        r.Frames().StartThreadedMode();
    else
        r.Frames().SetInstantMode(true);
    // One frame first, so buffers exist and the first uploads are not timed.
    int frame = 0;
    RecordFrame(b, moving, frame++);
    r.Frames().EndFrame();
    r.Frames().WaitForRenderJob(nullptr, nullptr, nullptr);
    for (auto _ : state)
    {
        RecordFrame(b, moving, frame++);
        r.Frames().EndFrame();
    }
    // The last job belongs to this run's time.
    r.Frames().WaitForRenderJob(nullptr, nullptr, nullptr);
    if (!threaded)
        glFinish();
    state.SetItemsProcessed(state.iterations() * MeshCount);
}

void BM_FrameInstantStatic(benchmark::State& state) { RunFrames(state, false, false); }
void BM_FrameInstantMoving(benchmark::State& state) { RunFrames(state, false, true); }
void BM_FrameThreadedStatic(benchmark::State& state) { RunFrames(state, true, false); }
void BM_FrameThreadedMoving(benchmark::State& state) { RunFrames(state, true, true); }

BENCHMARK(BM_FrameInstantStatic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameInstantMoving)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameThreadedStatic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameThreadedMoving)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
