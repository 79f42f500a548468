// Particle update: about 100,000 live or sleeping particles in 13 full
// systems, the move and the emit phase of one step. Seven systems are plain
// movers (life time, fade, sizing, gravity, air friction, no collisions); six
// fall onto the terrain lines of a real world grid and bounce.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "particles/PS.h"
#include "particles/PSList.h"
#include "physics/grid/WorldGrid.h"
#include "world/SceneLists.h"
#include "world/scene/Scene.h"
#include "world/scene/SceneOwners.h"

namespace {

using namespace SLV;

constexpr float Dt = 1.0f / 60.0f;

// 40 rings of 100 points over a 200 x 200 area: 4000 terrain lines.
WorldGrid& TerrainGrid()
{
    static std::unique_ptr<WorldGrid> grid;
    if (grid)
        return *grid;
    grid = std::make_unique<WorldGrid>();
    grid->Init();
    std::vector<VectorF> points(100);
    for (int ring = 0; ring < 40; ++ring)
    {
        const VectorF centre(100.0f + 25.0f * float(ring % 8), 100.0f + 35.0f * float(ring / 8));
        for (int i = 0; i < 100; ++i)
        {
            const float angle = float(i) * 6.2831853f / 100.0f;
            const float radius = 6.0f + 2.0f * std::sin(5.0f * angle);
            points[size_t(i)] = VectorF(centre.mX + radius * std::cos(angle), centre.mY + radius * std::sin(angle));
        }
        const int32_t k = grid->mTerrainLines.AddObject(nullptr);
        grid->RegisterTerrainLines(k, points.data(), 100);
        grid->IndexTerrainObjectLines(k);
    }
    return *grid;
}

// Each system keeps about 7,700 particles: lives of 3 to 5 s, 32 new ones per step.
void Configure(PS* ps, Scene* scene, WorldGrid* grid, bool collide, int index)
{
    ps->mScene = scene;
    ps->mOffScene = true;
    ps->mWorldGrid = grid;
    ps->SetTimeStep(Dt);
    ps->mEmittingOnEveryFrame = true;
    ps->mEmittingCount = 32;
    ps->mScattering = 6.2831853f;
    ps->SetStartSpeed(collide ? 6.0f : 20.0f);
    ps->mSizeOnStartMin = 0.05f;
    ps->mSizeOnStartMax = 0.1f;
    ps->SetLifeTime(3.0f, 5.0f);
    ps->mFadeAlphaFadeInMin = 0.2f;
    ps->mFadeAlphaFadeInMax = 0.4f;
    ps->mFadeAlphaFadeOutMin = 4.0f;
    ps->mFadeAlphaFadeOutMax = 5.0f;
    ps->SetDoFadeAlpha(true);
    ps->SetSizingBy(true, 0.01f, 0.02f);
    ps->SetDoVectorGravity(true);
    ps->mGravityVector = VectorF(0.0f, -10.0f);
    ps->SetDoAirFriction(true, 0.01f, 0.05f);
    ps->mBounceOffTerrain = ps->mBounceOffMOs = collide;
    ps->mParticleStartPosition = 1;
    if (collide)
    {
        ps->mPosition = VectorF(100.0f + 30.0f * float(index), 290.0f);
        ps->mLine = VectorF(30.0f, 0.0f);
    }
    else
    {
        ps->mPosition = VectorF(600.0f + 40.0f * float(index), 700.0f);
        ps->mLine = VectorF(20.0f, 0.0f);
    }
    ps->SwitchOnEmitting();
}

struct Fixture
{
    Scene scene;
    PSList list;
    int64_t particles = 0;

    Fixture()
    {
        // The systems reach the scene's frame and camera through the list's links.
        list.mLinks = ListsOf(*CoreOf(&scene)).mPSs.mLinks;
        WorldGrid& grid = TerrainGrid();
        for (int i = 0; i < 13; ++i)
            Configure(list.AddPS(), &scene, &grid, i >= 7, i % 7);
        // Ten seconds: the systems reach their steady size and their pools stop growing.
        for (int step = 0; step < 600; ++step)
            Step();
    }

    void Step()
    {
        list.UpdateAll(false, false);
        particles = 0;
        for (int32_t i = 0; i < list.mActivePSs.count; ++i)
            particles += list.mActivePSs.data[i]->Update(true);
    }
};

void BM_ParticleStep(benchmark::State& state)
{
    static Fixture fixture;
    for (auto _ : state)
        fixture.Step();
    int64_t sleeping = 0;
    for (int32_t i = 0; i < fixture.list.mActivePSs.count; ++i)
        sleeping += fixture.list.mActivePSs.data[i]->mSleepingCount;
    state.counters["particles"] = double(fixture.particles);
    state.counters["sleeping"] = double(sleeping);
    state.counters["ns_per_particle"] =
        benchmark::Counter(double(fixture.particles), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleStep)->Unit(benchmark::kMillisecond);

// The move phase alone, plain movers only (the fast path). Each iteration
// also runs the emit phase, untimed, so that the systems keep their size.
void BM_PlainMoversMovePhase(benchmark::State& state)
{
    Scene scene;
    PSList list;
    list.mLinks = ListsOf(*CoreOf(&scene)).mPSs.mLinks;
    for (int i = 0; i < 13; ++i)
        Configure(list.AddPS(), &scene, nullptr, false, i % 7);
    for (int step = 0; step < 600; ++step)
    {
        list.UpdateAll(false, false);
        list.UpdateAll(false, true);
    }
    int64_t particles = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        list.UpdateAll(false, false);
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        list.UpdateAll(false, true);
    }
    for (int32_t i = 0; i < list.mActivePSs.count; ++i)
        particles += list.mActivePSs.data[i]->mLiveCount;
    state.counters["particles"] = double(particles);
}
BENCHMARK(BM_PlainMoversMovePhase)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
