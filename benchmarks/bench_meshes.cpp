// Mesh work done every frame or on every rebuild, without GL: rebuilding a
// line of outlined text in place, sorting a terrain-sized mesh into culling
// cells, and recording the culled draw of such a mesh with a quarter of it
// in view (the command buffer is emptied between iterations, never executed).
#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/SLVLogger.h"
#include "render/Mesh.h"
#include "render/Renderer.h"
#include "render/TextureMan.h"

namespace {

using namespace SLV;

// A 100 x 100 grid of quads over 2000 x 2000 units: 20,000 triangles.
void FillTerrain(Mesh& mesh)
{
    mesh.BeginQuads(nullptr, 100 * 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            mesh.AddQuad(RectF(20.0f * float(x), 20.0f * float(y), 20.0f * float(x + 1), 20.0f * float(y + 1)),
                         ColorRGBA(255, 255, 255, 255));
}

void BM_OutlinedTextRebuild(benchmark::State& state)
{
    SLVLogger logger;
    TextureMan textures;
    Mesh mesh;
    mesh.SetTexture(textures.CreateTexture(VectorI(640, 240), false, false, 0));
    const std::string text = "Frame 12345  bodies 678  particles 90123";
    for (auto _ : state)
    {
        mesh.UseDefaultFont();
        VectorF pen(10, 10);
        mesh.AddOutlinedText(text, pen, 8, ColorRGBA(255, 255, 255, 255), ColorRGBA(0, 0, 0, 255));
        benchmark::DoNotOptimize(mesh.mVertices.data);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_OutlinedTextRebuild);

void BM_CellsBuild(benchmark::State& state)
{
    Mesh mesh;
    FillTerrain(mesh);
    mesh.ComputeBounds();
    for (auto _ : state)
    {
        MeshCells::Build(&mesh.mRanges, 100.0f, mesh.mBounds, &mesh.mVertices, &mesh.mTriangles, &mesh.mTriangles);
        benchmark::DoNotOptimize(mesh.mRanges.data);
    }
    state.SetItemsProcessed(state.iterations() * mesh.mTriangles.count);
}
BENCHMARK(BM_CellsBuild)->Unit(benchmark::kMicrosecond);

void BM_DrawCulledTerrain(benchmark::State& state)
{
    SLVLogger logger;
    Renderer renderer;
    renderer.mCurrentCom->mInstant = 0;
    Mesh mesh;
    FillTerrain(mesh);
    mesh.Compact();
    renderer.SetViewRect(RectF(0, 0, 1000, 1000));
    for (auto _ : state)
    {
        renderer.mCurrentCom->Empty();
        renderer.DrawMesh(&mesh);
    }
    state.counters["ranges"] = double(mesh.mRanges.count);
    state.counters["commands"] = double(renderer.mCurrentCom->mCommandCount);
}
BENCHMARK(BM_DrawCulledTerrain);

}  // namespace

BENCHMARK_MAIN();
