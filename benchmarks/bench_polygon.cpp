// Polygon creation and one deformation solve.
#include <benchmark/benchmark.h>

#include <cmath>

#include "foundation/BasicArray.h"
#include "geometry/Polygon.h"

using namespace SLV;

namespace {

// A 64-point wavy ring of radius about 8, like a traced body outline.
void MakeOutline(BasicArray<VectorF>& outline)
{
    // The count starts at 0, because the loop below appends the points.
    outline.SetSizeAligned(0, 64);
    for (int i = 0; i < 64; ++i)
    {
        const float a = float(i) * 6.2831853f / 64.0f;
        // Five waves around the ring, with r between 7.2 and 8.8; i = 0 gives the point (8, 0).
        const float r = 8.0f + 0.8f * std::sin(5.0f * a);
        outline.AddAligned({r * std::cos(a), r * std::sin(a)});
    }
}

void BM_CreateFull64(benchmark::State& state)
{
    BasicArray<VectorF> outline;
    MakeOutline(outline);
    // Benchmark arguments are integers, so the size is passed in tenths: 10 means 1.0 and 30 means
    // 3.0.
    const float size = float(state.range(0)) / 10.0f;
    int triangles = 0;
    for (auto _ : state)
    {
        // Made afresh in each pass, so its construction and destruction are timed along with
        // Create.
        Polygon polygon;
        uint8_t error = 0;
        benchmark::DoNotOptimize(polygon.Create(outline, size, error, true));
        triangles = polygon.mTriangles.count;
    }
    state.counters["triangles"] = triangles;
    outline.FreeAligned();
}
BENCHMARK(BM_CreateFull64)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_SolveDeformation(benchmark::State& state)
{
    BasicArray<VectorF> outline;
    MakeOutline(outline);
    Polygon polygon;
    uint8_t error = 0;
    polygon.Create(outline, float(state.range(0)) / 10.0f, error, true);
    polygon.mKeepAreaOnDeform = 1;
    for (auto _ : state)
    {
        // The polygon is created once, but this call is inside the loop, so the figure covers it
        // together with the impulse and the solve.
        polygon.AllocatePDeformStuff();
        polygon.ApplyDeformImpulse(0, {-0.02f, 0.01f});
        polygon.SolveDeformation();
    }
    state.counters["points"] = polygon.mPoints.count;
    outline.FreeAligned();
}
BENCHMARK(BM_SolveDeformation)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
