// Painting a material decal into a movable object's texture, as contacts do:
// a 32 x 32 picture, turned and scaled, into a 512 x 512 RGBA texture, in
// each blend mode. Only the covered box is touched, so the cost follows the
// decal's size, not the texture's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "render/Picture.h"
#include "render/Texture.h"

using namespace SLV;

namespace {

void PaintDecal(benchmark::State& state)
{
    const int side = 32;
    std::vector<uint8_t> block(size_t(side) * side * 4);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uint8_t(i * 7);
    Picture decal;
    decal.SetPixels(block.data(), {side, side}, {});
    Texture canvas;
    canvas.Create({512, 512}, false, 0);
    const uint8_t mode = uint8_t(state.range(0));
    float angle = 0.0f;
    for (auto _ : state)
    {
        angle += 0.1f;
        canvas.PaintPicture(&decal, {16.0f, 16.0f}, {1.0f, 1.0f}, {256.0f, 256.0f}, {1.5f, 1.5f}, angle, {1.0f, 1.0f},
                            200, mode);
        benchmark::DoNotOptimize(canvas.mRGBAPixels.data);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PaintDecal)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
