// One whole play frame of the shipped demo scene "Roduriv" at 1280 x 720: the
// scene's steps of one 60 Hz frame (two steps of 1/120 s: bodies, joints,
// particles, scripts), then the recording and execution of the world drawing
// with the camera on the player; in instant, deferred and threaded mode.
// Needs a display: run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <memory>

#include "assembly/Assembly.h"
#include "common/DemoBench.h"
#include "common/GLBench.h"
#include "foundation/ThreadPool.h"
#include "game/FrameDrawing.h"
#include "gameplay/SceneServices.h"
#include "gameplay/SceneUpdate.h"
#include "render/Renderer.h"
#include "world/SceneCameras.h"
#include "world/SceneSetUp.h"
#include "world/scene/Scene.h"

namespace {

using namespace SLV;

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr int StepsPerFrame = 2;

struct Bench
{
    std::unique_ptr<ThreadPoolPair> pools;
    std::unique_ptr<DemoBench> demo;
    SDL_Window* window = nullptr;
    std::unique_ptr<Renderer> renderer;
    bool ok = false;
};

Bench& GetBench()
{
    static Bench& bench = *[] {
        Bench* made = new Bench;
        made->pools = std::make_unique<ThreadPoolPair>();
        made->demo = std::make_unique<DemoBench>();
        if (!OpenBenchWindow(Width, Height, made->window, made->renderer))
            return made;
        made->ok = made->demo->Load();
        return made;
    }();
    return bench;
}

// Back to the start of play, past the first fall, with the camera on the player.
void StartPlay(Scene& scene)
{
    scene.Lifecycle().Reset();
    scene.Lifecycle().SetViewport(VectorI(Width, Height));
    for (int i = 0; i < 240; ++i)
        scene.Stepping().Update();
}

void FollowPlayer(Scene& scene)
{
    Camera& camera = scene.Cameras().mGameCamera;
    if (Assembly* player = scene.Services().GetSelectedAssembly())
        camera.mPosition = camera.mPositionTarget = player->GetApproxPos();
    camera.ComputeViewRect();
    scene.Stepping().UpdateLayersForCamera();
}

void PlayFrame(Bench& b)
{
    Scene& scene = b.demo->GetScene();
    for (int i = 0; i < StepsPerFrame; ++i)
        scene.Stepping().Update();
    FollowPlayer(scene);
    const FrameScene frame = MakeFrameScene(scene);
    FrameRequest request;
    request.mScene = &frame;
    request.mGame.mMainWindow = b.window;
    request.mGame.mGameSceneRequests = &frame.mRequests;
    request.mCleanView = true;
    request.mStreamTextures = true;
    b.renderer->Draw().DrawFrame(request);
}

void RunFrames(benchmark::State& state, bool threaded, bool instant)
{
    Bench& b = GetBench();
    if (!b.ok)
    {
        state.SkipWithError("no GL context, no shaders or no demo scene (run under xvfb-run after building "
                            "the solvane target)");
        return;
    }
    Renderer& r = *b.renderer;
    r.Frames().mPreferredThreaded = threaded;
    r.Frames().mPreferredInstant = instant;
    Scene& scene = b.demo->GetScene();
    StartPlay(scene);
    // Warm-up: buffers and textures exist before the timing starts.
    PlayFrame(b);
    PlayFrame(b);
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
}

void BM_DemoFrameInstant(benchmark::State& state) { RunFrames(state, false, true); }
void BM_DemoFrameDeferred(benchmark::State& state) { RunFrames(state, false, false); }
void BM_DemoFrameThreaded(benchmark::State& state) { RunFrames(state, true, false); }

BENCHMARK(BM_DemoFrameInstant)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DemoFrameDeferred)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DemoFrameThreaded)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
