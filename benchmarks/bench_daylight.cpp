// One day-light bake frame's light map (16 MiB cleared, up to ~8,200 rays
// through the world grid) and one radar scan of 17 rays, over a world with
// one terrain block.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "physics/grid/WorldGrid.h"
#include "world/Radar.h"
#include "world/SceneDayLight.h"
#include "world/SceneLists.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"
#include "world/scene/Scene.h"

namespace {

using namespace SLV;

// Times the light map for three angles and the radar update, each in a world of its own, so no run
// sees state left by another. BlockWorld sets the outline and its bounds first, then resets the
// grid's terrain index, adds the block, enters it into the cells and finishes them.
std::unique_ptr<Scene> BlockWorld()
{
    auto scene = std::make_unique<Scene>();
    scene->mLists->mWorldGrid.Init();
    TO* to = scene->Terrain().mTOs.AddNew();
    to->mOutline.mPoints.SetSize(4, 5);
    to->mOutline.mPoints.data[0] = {400.0f, 400.0f};
    to->mOutline.mPoints.data[1] = {600.0f, 400.0f};
    to->mOutline.mPoints.data[2] = {600.0f, 450.0f};
    to->mOutline.mPoints.data[3] = {400.0f, 450.0f};
    // Set by hand, so it has to follow the four corners above when they change.
    to->mOutlineBounds = RectF(400.0f, 400.0f, 600.0f, 450.0f);
    WorldGrid& grid = scene->mLists->mWorldGrid;
    grid.ResetTerrainIndex();
    grid.AddTerrainObject(to);
    grid.AddTerrainObjectToCells(to);
    grid.FinishTerrainCells();
    return scene;
}

void BM_RenderDayLightFrame(benchmark::State& state)
{
    auto scene = BlockWorld();
    // Allocated once outside the loop, so only the clearing and the rays are timed.
    std::vector<uint8_t> map(size_t(4096) * 4096);
    // The factor is a quarter of pi: the arguments 0, 1 and 3 give 0, 45 and 135 degrees.
    const float angle = float(state.range(0)) * 0.7853982f;
    for (auto _ : state)
    {
        scene->DayLight().RenderDayLightFrame(map.data(), angle);
        benchmark::DoNotOptimize(map.data());
    }
}
BENCHMARK(BM_RenderDayLightFrame)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_RadarScan(benchmark::State& state)
{
    auto scene = BlockWorld();
    Radar* radar = scene->mLists->mRadars.AddRadar();
    // The radar stands 30 units from the block's edge at y = 450; 6.2831855 is a full turn in
    // radians.
    radar->SetUpCone({500.0f, 480.0f}, -1.5707964f, 6.2831855f, 60.0f);
    radar->SetRaysCount(17);
    radar->SetUpCheck({.mAssemblies = true, .mMOs = true, .mTerrain = true, .mResources = true});
    for (auto _ : state)
    {
        radar->Update(1.0f / 210.0f);
        benchmark::DoNotOptimize(radar->GetSignalsCount());
    }
}
BENCHMARK(BM_RadarScan)->Unit(benchmark::kMicrosecond);

}  // namespace
