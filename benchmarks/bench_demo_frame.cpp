// One whole play frame of the shipped demo scene "Roduriv" at 1280 x 720: the
// scene's steps of one 60 Hz frame (two steps of 1/120 s: bodies, joints,
// particles, scripts), then the recording and execution of the world drawing
// with the camera on the player; in instant, deferred and threaded mode. The
// same for the shipped menu scene with its own camera. The "Passes" runs give,
// per pass of the frame, its fragments and cleared pixels (thousands), its
// draw calls and the time until GL finished it, each per frame; GL is waited
// on at every pass, so their sum is above the plain frame's time.
// With SLV_BENCH_FRAME_DUMP=<folder> the "Passes" runs write their last frame
// there as a PPM picture, so two builds' pictures can be compared pixel for pixel.
// Needs a display: run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "assembly/Assembly.h"
#include "common/DemoBench.h"
#include "common/GLBench.h"
#include "foundation/ThreadPool.h"
#include "game/FrameDrawing.h"
#include "gameplay/SceneServices.h"
#include "gameplay/SceneUpdate.h"
#include "render/Renderer.h"
#include "render/gl/FramePasses.h"
#include "world/SceneCameras.h"
#include "world/SceneLists.h"
#include "world/SceneSetUp.h"
#include "world/SceneStep.h"
#include "world/scene/Scene.h"

namespace {

using namespace SLV;

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr int StepsPerFrame = 2;
constexpr const char* DemoScene = "Roduriv";
constexpr const char* MenuScene = "Zeredodu Dudu Z79E";

struct Bench
{
    std::unique_ptr<ThreadPoolPair> pools;
    std::unique_ptr<DemoBench> demo;
    SDL_Window* window = nullptr;
    std::unique_ptr<Renderer> renderer;
    bool ok = false;
    std::string loaded;
};

Bench& GetBench()
{
    static Bench& bench = *[] {
        Bench* made = new Bench;
        made->pools = std::make_unique<ThreadPoolPair>();
        made->demo = std::make_unique<DemoBench>();
        made->ok = OpenBenchWindow(Width, Height, made->window, made->renderer);
        return made;
    }();
    return bench;
}

// The scene the run measures, loaded in place of the last one when it differs.
bool UseScene(Bench& b, const char* name)
{
    if (!b.ok)
        return false;
    if (b.loaded != name)
    {
        b.loaded = b.demo->Load(name) ? name : "";
        b.demo->GetScene().mStep->mIsMenuScene = b.loaded == MenuScene;
    }
    return b.loaded == name;
}

// Back to the start of play, past the first fall, with the camera on the player.
void StartPlay(Scene& scene)
{
    scene.SetUp().Reset();
    scene.SetUp().SetViewport(VectorI(Width, Height));
    for (int i = 0; i < 240; ++i)
        scene.Update().Update();
}

void FollowPlayer(Scene& scene)
{
    Camera& camera = scene.Cameras().mGameCamera;
    if (Assembly* player = scene.Services().GetSelectedAssembly())
        camera.mPosition = camera.mPositionTarget = player->GetApproxPos();
    camera.ComputeViewRect();
    scene.Update().UpdateLayersForCamera();
}

void PlayFrame(Bench& b)
{
    Scene& scene = b.demo->GetScene();
    for (int i = 0; i < StepsPerFrame; ++i)
        scene.Update().Update();
    if (scene.mStep->mIsMenuScene)
    {
        scene.Cameras().mGameCamera.ComputeViewRect();
        scene.Update().UpdateLayersForCamera();
    }
    else
    {
        FollowPlayer(scene);
    }
    const FrameScene frame = MakeFrameScene(scene);
    FrameRequest request;
    request.mScene = &frame;
    request.mGame.mMainWindow = b.window;
    request.mGame.mGameSceneRequests = &frame.mRequests;
    request.mCleanView = true;
    request.mStreamTextures = true;
    b.renderer->Draw().DrawFrame(request);
}

void RunFrames(benchmark::State& state, const char* sceneName, bool threaded, bool instant,
               FramePassStats* passes = nullptr, bool pooledPhysics = false)
{
    Bench& b = GetBench();
    if (!UseScene(b, sceneName))
    {
        state.SkipWithError("no GL context, no shaders or no demo scene (run under xvfb-run after building "
                            "the solvane target)");
        return;
    }
    Renderer& r = *b.renderer;
    r.Frames().mPreferredThreaded = threaded;
    r.Frames().mPreferredInstant = instant;
    Scene& scene = b.demo->GetScene();
    scene.mLists->mMOs.mParallelMinActive = pooledPhysics ? 0 : MOList::ParallelMinActive;
    StartPlay(scene);
    // Warm-up: buffers and textures exist before the timing starts.
    PlayFrame(b);
    PlayFrame(b);
    r.mComs[0].mPassStats = r.mComs[1].mPassStats = passes;
    int frames = 0;
    for (auto _ : state)
    {
        PlayFrame(b);
        // Keep measuring a scene in play, not one that ran for minutes.
        if (++frames == 600)
        {
            state.PauseTiming();
            StartPlay(scene);
            frames = 0;
            state.ResumeTiming();
        }
    }
    r.Frames().SetInstantMode(true);
    glFinish();
    r.mComs[0].mPassStats = r.mComs[1].mPassStats = nullptr;
    scene.mLists->mMOs.mParallelMinActive = MOList::ParallelMinActive;
    if (passes)
        passes->mFrames = int32_t(state.iterations());
}

// The frame in the window's back buffer as "<folder>/<name>.ppm", top row first.
void DumpFrame(const char* name)
{
    const char* folder = std::getenv("SLV_BENCH_FRAME_DUMP");
    if (!folder || !*folder)
        return;
    std::vector<unsigned char> rgb(size_t(Width) * Height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    const std::string path = std::string(folder) + "/" + name + ".ppm";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fprintf(file, "P6\n%d %d\n255\n", Width, Height);
    for (int y = Height - 1; y >= 0; --y)
        std::fwrite(rgb.data() + size_t(y) * Width * 3, 1, size_t(Width) * 3, file);
    std::fclose(file);
}

// Per pass and frame: fragments and cleared pixels in thousands, draw calls, milliseconds.
void RunPasses(benchmark::State& state, const char* sceneName)
{
    FramePassStats passes;
    RunFrames(state, sceneName, false, false, &passes);
    if (passes.mFrames <= 0)
        return;
    DumpFrame(sceneName);
    const double frames = passes.mFrames;
    for (int i = 0; i < FramePassCount; ++i)
    {
        const std::string name = FramePassName(FramePass(i));
        if (passes.mDrawCalls[i] == 0 && passes.mClearedPixels[i] == 0 && passes.mMilliseconds[i] < 0.05 * frames)
            continue;
        state.counters[name + "_kpx"] = double(passes.mPixels[i]) / frames / 1000.0;
        state.counters[name + "_clear_kpx"] = double(passes.mClearedPixels[i]) / frames / 1000.0;
        state.counters[name + "_draws"] = double(passes.mDrawCalls[i]) / frames;
        state.counters[name + "_ms"] = passes.mMilliseconds[i] / frames;
    }
}

void BM_DemoFrameInstant(benchmark::State& state) { RunFrames(state, DemoScene, false, true); }
void BM_DemoFrameDeferred(benchmark::State& state) { RunFrames(state, DemoScene, false, false); }
void BM_DemoFrameThreaded(benchmark::State& state) { RunFrames(state, DemoScene, true, false); }
void BM_DemoFramePasses(benchmark::State& state) { RunPasses(state, DemoScene); }
// The anchor: the demo's few MOs stepped on the pool, as every step was before
// small steps stayed on the caller.
void BM_DemoFrameThreadedPooledPhysics(benchmark::State& state)
{
    RunFrames(state, DemoScene, true, false, nullptr, true);
}
void BM_MenuFrameInstant(benchmark::State& state) { RunFrames(state, MenuScene, false, true); }
void BM_MenuFrameThreaded(benchmark::State& state) { RunFrames(state, MenuScene, true, false); }
void BM_MenuFramePasses(benchmark::State& state) { RunPasses(state, MenuScene); }

// The CPU column is the whole process's: our threads and the rasteriser's.
BENCHMARK(BM_DemoFrameInstant)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_DemoFrameDeferred)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_DemoFrameThreaded)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_DemoFrameThreadedPooledPhysics)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
// A fixed count: the first frames of a new GL state compile the rasteriser's code.
BENCHMARK(BM_DemoFramePasses)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(60);
BENCHMARK(BM_MenuFrameInstant)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_MenuFrameThreaded)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_MenuFramePasses)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(60);

}  // namespace
