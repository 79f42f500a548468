// Lighting: one frame that casts and meshes 50 point lights and 10 spot lights
// through a terrain grid, and the day-light classification of one light map.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "physics/grid/WorldGrid.h"
#include "render/Texture.h"
#include "world/DayLightAnim.h"
#include "world/Light.h"
#include "world/RayGridTable.h"

namespace {

using namespace SLV;

// 40 wavy rings of 100 points over a 200 x 200 area: 4000 terrain lines.
WorldGrid& TerrainGrid()
{
    static std::unique_ptr<WorldGrid> grid;
    // Built on the first call and kept for the whole process, so later runs of the benchmark reuse
    // it.
    if (grid)
        return *grid;
    grid = std::make_unique<WorldGrid>();
    grid->Init();
    std::vector<VectorF> points(100);
    for (int ring = 0; ring < 40; ++ring)
    {
        // Eight columns and five rows: ring 39 is centred at (275, 240). With at most 8 units of
        // radius, rings 25 units apart never touch.
        const VectorF centre(100.0f + 25.0f * float(ring % 8), 100.0f + 35.0f * float(ring / 8));
        for (int i = 0; i < 100; ++i)
        {
            const float angle = float(i) * 6.2831853f / 100.0f;
            // Five waves around the ring, with the radius swinging between 4 and 8.
            const float radius = 6.0f + 2.0f * std::sin(5.0f * angle);
            points[size_t(i)] = VectorF(centre.mX + radius * std::cos(angle), centre.mY + radius * std::sin(angle));
        }
        const int32_t k = grid->mTerrainLines.AddObject(nullptr);
        grid->RegisterTerrainLines(k, points.data(), 100);
        // The lines can be indexed only after they are registered under the object's number.
        grid->IndexTerrainObjectLines(k);
    }
    return *grid;
}

void LightFrame(benchmark::State& state)
{
    WorldGrid& grid = TerrainGrid();
    RayGridTable t256;
    RayGridTable t1024;
    t256.Build(256, 0.25f);
    t1024.Build(1024, 0.25f);
    // A local that the lights borrow through raw pointers; it is declared before them, so it
    // outlives them.
    Texture texture;
    texture.mUVSize = VectorF(1.0f, 1.0f);
    texture.mUVCenter = VectorF(0.5f, 0.5f);
    std::vector<std::unique_ptr<Light>> lights;
    for (int i = 0; i < 60; ++i)
    {
        auto light = std::make_unique<Light>();
        light->mTexture = &texture;
        light->mRayLight = true;
        // Lights 0 to 49 are point lights, 50 to 59 spot lights.
        light->mSpotLight = i >= 50;
        light->mSpotLightConeAngle = 1.0f;
        light->mSpotLightAngle = float(i);
        light->mRadius = 15.0f;
        // The square of mRadius, set by hand here; change both together.
        light->mRadiusSq = 225.0f;
        light->mLightGlow = 100;
        // Three rows of 20 lights: light 59 stands at (168.9, 204).
        light->mPosition = VectorF(110.0f + 3.1f * float(i % 20), 110.0f + 47.0f * float(i / 20));
        lights.push_back(std::move(light));
    }
    float shift = 0.0f;
    int64_t cells = 0;
    for (auto _ : state)
    {
        // Every light moved, so every light casts and meshes.
        shift = shift > 1.0f ? 0.0f : shift + 0.01f;
        for (auto& light : lights)
        {
            // Moves the light 0.01 to the right per frame; after about a hundred frames shift
            // falls back to 0 and one step of -1 brings it back near its start. The lights thus
            // stay over the same terrain however long the run is.
            light->SetPosition(light->mPosition + VectorF(shift > 0.0f ? 0.01f : -1.0f, 0.0f));
            light->PrepareRays();
            // The casting sits between preparing the rays and building the mesh from them; the
            // 1024 table is passed before the 256 one.
            light->CastRays(&grid, &t1024, &t256);
            light->BuildRayMesh();
            cells += light->mCellsSearched;
        }
        benchmark::DoNotOptimize(lights.front()->mRayMesh.mVertices.data);
    }
    state.counters["cells/frame"] = benchmark::Counter(double(cells) / double(state.iterations()));
    for (auto& light : lights)
    {
        // Drops the borrowed texture from the light and both of its meshes before the lights are
        // destroyed.
        light->mRayMesh.mTexture = nullptr;
        light->mRayGlowMesh.mTexture = nullptr;
        light->mTexture = nullptr;
    }
}
BENCHMARK(LightFrame)->Unit(benchmark::kMicrosecond);

void ClassifyLightMap(benchmark::State& state)
{
    constexpr size_t side = 4096;
    // Light pools scattered over a dark map, as a low sun gives.
    std::vector<uint8_t> source(side * side, 0);
    for (size_t y = 0; y < side; ++y)
        for (size_t x = 0; x < side; ++x)
        {
            const float v = std::sin(float(x) * 0.004f) * std::sin(float(y) * 0.003f);
            // Full light above 0.5, darkness up to 0.3 and a ramp between them: v = 0.4 gives 0.1
            // * 1275, stored as 127. The ramp provides the partly lit areas at the pool edges.
            source[y * side + x] = v > 0.5f ? 255 : v > 0.3f ? uint8_t((v - 0.3f) * 1275.0f) : 0;
        }
    std::vector<uint8_t> map(side * side);
    DayLightAnimFrame frame;
    std::atomic<int32_t> dirty{0};
    for (auto _ : state)
    {
        state.PauseTiming();
        // The classification gets a writable pointer, so the map is restored from the source,
        // untimed, to give each iteration the same input.
        map = source;
        // Empties the fragment list but keeps its memory, so later iterations need not grow it
        // again.
        frame.mFragments.SetSize(0, frame.mFragments.capacity);
        state.ResumeTiming();
        frame.CreateFromLightMap(map.data(), 5, dirty, false);
        benchmark::DoNotOptimize(map.data());
    }
    // dirty is not reset between iterations, hence the division.
    state.counters["mixed"] = benchmark::Counter(double(dirty) / double(state.iterations()));
}
BENCHMARK(ClassifyLightMap)->Unit(benchmark::kMillisecond);

}  // namespace
