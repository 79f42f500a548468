// The shipped demo scene "Roduriv": one Scene::Update after its reset (bodies,
// joints, particles, scripts), per step; and the load of the scene with its
// activity assemblies built. The data comes from the run folder beside this
// program's folder (build/run, a copy of data/).
#include <benchmark/benchmark.h>

#include <memory>

#include "common/DemoBench.h"
#include "gameplay/SceneUpdate.h"
#include "persistence/SceneFileIO.h"
#include "physics/grid/WorldGrid.h"
#include "world/SceneLists.h"
#include "world/SceneSetUp.h"
#include "world/scene/Scene.h"

namespace {

using namespace SLV;

struct Demo
{
    Demo() { ok = bench.Load(); }

    DemoBench bench;
    Scene& scene = bench.GetScene();
    bool ok = false;
};

Demo& Shared()
{
    static std::unique_ptr<Demo> demo = std::make_unique<Demo>();
    return *demo;
}

void BM_DemoSceneStep(benchmark::State& state)
{
    Demo& demo = Shared();
    if (!demo.ok)
    {
        state.SkipWithError("Roduriv could not be loaded: build the solvane target first");
        return;
    }
    demo.scene.SetUp().Reset();
    // Past the first fall, the bodies rest on the ground and the particle systems run full.
    for (int i = 0; i < 240; ++i)
        demo.scene.Update().Update();
    int steps = 0;
    for (auto _ : state)
    {
        demo.scene.Update().Update();
        // Keep measuring a scene in play, not one that ran for minutes.
        if (++steps == 1200)
        {
            state.PauseTiming();
            demo.scene.SetUp().Reset();
            for (int i = 0; i < 240; ++i)
                demo.scene.Update().Update();
            steps = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DemoSceneStep)->Unit(benchmark::kMicrosecond);

void BM_DemoSceneLoad(benchmark::State& state)
{
    Demo& demo = Shared();
    for (auto _ : state)
    {
        const bool loaded = demo.scene.FileIO().LoadScene(u"Roduriv", {.mCreateActivityAssemblies = true});
        if (!loaded)
        {
            state.SkipWithError("Roduriv could not be loaded");
            return;
        }
    }
    // What the grid holds with the demo scene in it.
    state.counters["grid_bytes"] = double(demo.scene.mLists->mWorldGrid.mMemoryEstimate);
}
BENCHMARK(BM_DemoSceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
