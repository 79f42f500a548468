// Scene set-up: the world grid and the ray tables every scene builds once.
// Memory is the growth of the process's resident set over one set-up.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <unistd.h>

#include "world/RayGridTable.h"
#include "world/SceneLists.h"
#include "world/SceneSetUp.h"
#include "world/scene/Scene.h"

namespace {

// Takes the second field of statm, the resident page count, and converts it to MiB: 25600 pages of
// 4096 bytes give 100. A file that cannot be opened or parsed gives 0.
double ResidentMiB()
{
    long total = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(f, "%ld %ld", &total, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_SceneSetUp(benchmark::State& state)
{
    double grown = 0.0, gridBytes = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const double before = ResidentMiB();
        // Built with the clock stopped, as is the reset below, so only SetUp is timed.
        auto scene = std::make_unique<SLV::Scene>();
        state.ResumeTiming();
        scene->SetUp().SetUp();
        state.PauseTiming();
        // Read before the scene is freed. Each pass overwrites it, so the counter reports the last
        // of the three.
        grown = ResidentMiB() - before;
        gridBytes = double(scene->mLists->mWorldGrid.mMemoryEstimate);
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["resident_MiB"] = grown;
    state.counters["grid_estimate_MiB"] = gridBytes / (1024.0 * 1024.0);
}
BENCHMARK(BM_SceneSetUp)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GridInit(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto scene = std::make_unique<SLV::Scene>();
        state.ResumeTiming();
        // Runs on a newly constructed scene that has not been through SetUp, so the grid is timed
        // alone.
        scene->mLists->mWorldGrid.Init();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridInit)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RayGridTables(benchmark::State& state)
{
    // The tables outlive the loop, so the second and third passes build over tables already built.
    SLV::RayGridTable t256, t1024;
    for (auto _ : state)
    {
        t256.Build(256, 0.25f);
        t1024.Build(1024, 0.25f);
    }
}
BENCHMARK(BM_RayGridTables)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
