// World grid: point sweeps over a terrain of a few thousand lines, ray casts, re-indexing moved MOs and set-up.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "world/TO.h"

namespace {

using SLV::VectorF;
using SLV::WorldGrid;

// 40 rings of 100 points scattered over a 200 x 200 area: 4000 terrain lines.
WorldGrid& TerrainGrid()
{
    // Built on the first call and then shared by the sweep, ray and re-index benchmarks, before
    // their timed loops start. A benchmark that adds objects has to take them out again, or the
    // next one measures a different grid.
    static std::unique_ptr<WorldGrid> grid;
    if (grid)
        return *grid;
    grid = std::make_unique<WorldGrid>();
    grid->Init();
    std::vector<VectorF> points(100);
    for (int ring = 0; ring < 40; ++ring)
    {
        // Eight columns 25 apart and five rows 35 apart: ring 0 is centred at (100, 100), ring 39
        // at (275, 240).
        const VectorF centre(100.0f + 25.0f * float(ring % 8), 100.0f + 35.0f * float(ring / 8));
        for (int i = 0; i < 100; ++i)
        {
            const float angle = float(i) * 6.2831853f / 100.0f;
            // The radius swings between 4 and 8 five times per ring. Neighbouring centres are at
            // least 25 apart, so the rings do not touch.
            const float radius = 6.0f + 2.0f * std::sin(5.0f * angle);
            points[size_t(i)] = VectorF(centre.mX + radius * std::cos(angle), centre.mY + radius * std::sin(angle));
        }
        // The index from AddObject names the object in both later calls, and its lines must be
        // registered before they can be indexed.
        const int32_t k = grid->mTerrainLines.AddObject(nullptr);
        grid->RegisterTerrainLines(k, points.data(), 100);
        grid->IndexTerrainObjectLines(k);
    }
    return *grid;
}

// 100,000 short sweeps as MO outline points and particles make them.
void BM_PointSweeps(benchmark::State& state)
{
    WorldGrid& grid = TerrainGrid();
    std::vector<VectorF> starts(100000);
    // A fixed seed gives the same start points in each run, so timings can be compared.
    uint32_t seed = 12345;
    for (VectorF& p : starts)
    {
        seed = seed * 1664525u + 1013904223u;
        // The shift keeps the upper 24 bits, which a float holds exactly; scaled, they spread x
        // from 90 to about 290. The multiplication above wraps at 32 bits, which is well defined
        // for unsigned values.
        const float x = 90.0f + float(seed >> 8) * (200.0f / 16777216.0f);
        seed = seed * 1664525u + 1013904223u;
        const float y = 90.0f + float(seed >> 8) * (190.0f / 16777216.0f);
        p = VectorF(x, y);
    }
    // About 0.25 units long, so a sweep is short beside the spacing of the rings.
    const VectorF step(0.11f, -0.23f);
    for (auto _ : state)
    {
        int hits = 0;
        for (const VectorF& a : starts)
        {
            SLV::TerrainLine* line = nullptr;
            float t;
            bool outside;
            hits += grid.FindNearestLineHit(a, a + step, nullptr, &t, &line, nullptr, nullptr, nullptr, nullptr,
                                            &outside, false, nullptr);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(starts.size()));
}
BENCHMARK(BM_PointSweeps)->Unit(benchmark::kMillisecond);

// Long ray casts across the terrain.
void BM_RayCasts(benchmark::State& state)
{
    WorldGrid& grid = TerrainGrid();
    for (auto _ : state)
    {
        int hits = 0;
        for (int i = 0; i < 1000; ++i)
        {
            SLV::TerrainLine* line = nullptr;
            // The start climbs from y = 90 to about 280 while the end sinks from 280 to about 90,
            // so the rays cross the field at many slopes; ray 500 is level at y = 185.
            const VectorF a(90.0f, 90.0f + 0.19f * float(i)), b(300.0f, 280.0f - 0.19f * float(i));
            hits += grid.RayCast(a, b, nullptr, nullptr, &line, nullptr, nullptr, nullptr, false);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RayCasts)->Unit(benchmark::kMicrosecond);

// Re-indexing 1,000 moved box outlines of 16 points, as the step's commit does.
void BM_ReIndexMOs(benchmark::State& state)
{
    WorldGrid& grid = TerrainGrid();
    std::vector<std::unique_ptr<SLV::MO>> mos;
    std::vector<int32_t> indexes;
    for (int b = 0; b < 1000; ++b)
    {
        auto mo = std::make_unique<SLV::MO>();
        // Spreads the boxes over the ring field: x from 95 to about 285, y from 95 to 215 in 25
        // rows.
        const VectorF low(95.0f + 0.19f * float(b % 1000), 95.0f + 5.0f * float(b / 40));
        mo->mOutline.SetSize(16, 17);
        for (int i = 0; i < 16; ++i)
        {
            // Four points per side, each side starting at its corner: i = 5 is side 1 with u =
            // 0.25, the point (1, 0.25) of a unit box.
            const float u = float(i % 4) * 0.25f;
            const int side = i / 4;
            mo->mOutline.data[i] = low + (side == 0   ? VectorF(u, 0.0f)
                                          : side == 1 ? VectorF(1.0f, u)
                                          : side == 2 ? VectorF(1.0f - u, 1.0f)
                                                      : VectorF(0.0f, 1.0f - u));
        }
        // The point after the 16 counted ones repeats the first and closes the outline. It has to
        // move with the others, which is why the loop below runs to 16 inclusive.
        mo->mOutline.data[16] = mo->mOutline.data[0];
        indexes.push_back(grid.AddMOObject(mo.get()));
        mos.push_back(std::move(mo));
    }
    float shift = 0.013f;
    for (auto _ : state)
    {
        for (size_t m = 0; m < mos.size(); ++m)
        {
            VectorF* points = mos[m]->mOutline.data;
            for (int i = 0; i <= 16; ++i)
                points[i] = points[i] + VectorF(shift, shift);
            // The old entries come out before the new ones go in, so no box is listed twice.
            grid.UnIndexMOObjectLines(indexes[m]);
            grid.IndexMOObjectLines(indexes[m]);
        }
        // Turning the shift around moves the boxes back and forth between two places instead of
        // letting them drift across the grid.
        shift = -shift;
    }
    // The grid is shared and outlives this function, while the MOs it points to die with the
    // vector.
    for (int32_t k : indexes)
        grid.DelMOObject(k);
    state.SetItemsProcessed(state.iterations() * int64_t(mos.size()));
}
BENCHMARK(BM_ReIndexMOs)->Unit(benchmark::kMicrosecond);

// The set-up of one grid, whose time the closing note reports.
void BM_Init(benchmark::State& state)
{
    auto grid = std::make_unique<WorldGrid>();
    for (auto _ : state)
        grid->Init();
    state.counters["bytes"] = double(grid->mMemoryEstimate);
}
BENCHMARK(BM_Init)->Unit(benchmark::kMillisecond)->Iterations(3);

// The worst case for the grid's memory: one terrain object over the whole
// grid, entered as a scene's terrain rebuild does it (every cell listed, then
// each one decided), with its bytes. Ten rings inside keep line cells in play.
void BM_WholeGridTerrain(benchmark::State& state)
{
    auto grid = std::make_unique<WorldGrid>();
    grid->Init();
    std::vector<std::unique_ptr<SLV::TO>> objects;
    // Needs at least one point, since the bounds start at points[0] and grow from there; starting
    // at zero would pull the origin into them.
    auto add = [&](const std::vector<VectorF>& points) {
        auto object = std::make_unique<SLV::TO>();
        const int32_t n = int32_t(points.size());
        object->mOutline.mPoints.SetSize(n, n);
        object->mOutlineBounds.mP1 = object->mOutlineBounds.mP2 = points[0];
        for (int32_t i = 0; i < n; ++i)
        {
            const VectorF& p = points[size_t(i)];
            object->mOutline.mPoints.data[i] = p;
            object->mOutlineBounds.mP1 = VectorF(std::fmin(object->mOutlineBounds.mP1.mX, p.mX), std::fmin(object->mOutlineBounds.mP1.mY, p.mY));
            object->mOutlineBounds.mP2 = VectorF(std::fmax(object->mOutlineBounds.mP2.mX, p.mX), std::fmax(object->mOutlineBounds.mP2.mY, p.mY));
        }
        objects.push_back(std::move(object));
    };
    add({{0.1f, 0.1f}, {1023.9f, 0.1f}, {1023.9f, 1023.9f}, {0.1f, 1023.9f}});
    for (int ring = 0; ring < 10; ++ring)
    {
        std::vector<VectorF> points(64);
        for (int i = 0; i < 64; ++i)
        {
            const float angle = float(i) * 6.2831853f / 64.0f;
            points[size_t(i)] = VectorF(100.0f + 90.0f * float(ring) + 30.0f * std::cos(angle), 512.0f + 30.0f * std::sin(angle));
        }
        add(points);
    }
    for (auto _ : state)
    {
        // Each round starts from an empty index. Hidden lines are removed once all objects are in,
        // and the cells are finished last.
        grid->ResetTerrainIndex();
        for (auto& object : objects)
            grid->AddTerrainObject(object.get());
        grid->RemoveHiddenTerrainLines();
        grid->FinishTerrainCells();
    }
    grid->UpdateMemoryEstimate();
    state.counters["bytes"] = double(grid->mMemoryEstimate);
    // This point lies in the large square but outside the ten rings, which reach only y = 542, so
    // it shows whether cells far from lines count as solid.
    state.counters["solid_inside"] = double(grid->IsPointInsideTerrain(VectorF(700.0f, 900.0f)));
}
BENCHMARK(BM_WholeGridTerrain)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
