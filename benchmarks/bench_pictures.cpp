// Picture work done while loading: decoding with trimming and colour
// bleeding, the region fill behind "file>x,y" textures, and outline tracing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "render/Picture.h"

using namespace SLV;

namespace {

// A filled disc of radius r in the middle of a transparent square, top-down RGBA.
std::vector<uint8_t> Disc(int size, int radius)
{
    // Zero fill leaves everything outside the disc transparent black. The size_t cast comes first
    // so that the whole product is computed in the wider type.
    std::vector<uint8_t> pixels(size_t(size) * size * 4, 0);
    int c = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x - c) * (x - c) + (y - c) * (y - c) <= radius * radius)
            {
                // Red and green follow the coordinates and wrap at 256 (x = 300 stores 44), so the
                // disc is not one flat colour.
                uint8_t* p = &pixels[(size_t(y) * size + x) * 4];
                p[0] = uint8_t(x);
                p[1] = uint8_t(y);
                p[2] = 90;
                p[3] = 255;
            }
    return pixels;
}

// Write callback for stb_image_write: context is the std::string being filled, and appending keeps
// the output whole if it arrives in several pieces.
void Append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

std::string DiscPng(int size, int radius)
{
    std::vector<uint8_t> pixels = Disc(size, radius);
    std::string png;
    // A stride of 0 tells the writer that the rows are tightly packed.
    stbi_write_png_to_func(Append, &png, size, size, 4, pixels.data(), 0);
    return png;
}

void BM_DecodeSprite(benchmark::State& state)
{
    int size = int(state.range(0));
    // Encoded once, outside the timed loop, so that only decoding is measured. A size of 256 gives
    // a disc of radius 85.
    std::string png = DiscPng(size, size / 3);
    Picture picture;
    for (auto _ : state)
        benchmark::DoNotOptimize(picture.Decode(reinterpret_cast<const uint8_t*>(png.data()), int(png.size()), u"disc.png"));
    // Items are pixels: 65,536 per iteration at size 256.
    state.SetItemsProcessed(state.iterations() * int64_t(size) * size);
}
BENCHMARK(BM_DecodeSprite)->Arg(256)->Arg(1024);

void BM_BleedTransparentColors(benchmark::State& state)
{
    int size = int(state.range(0));
    std::vector<uint8_t> pixels = Disc(size, size / 3);
    Picture picture;
    // Set once, so each later iteration starts from the pixels the previous call left.
    picture.SetPixels(pixels.data(), {size, size}, {});
    for (auto _ : state)
        picture.BleedTransparentColors();
    state.SetItemsProcessed(state.iterations() * int64_t(size) * size);
}
BENCHMARK(BM_BleedTransparentColors)->Arg(1024);

void BM_RegionFrame(benchmark::State& state)
{
    int size = int(state.range(0));
    std::vector<uint8_t> pixels = Disc(size, size / 3);
    Picture picture;
    picture.SetPixels(pixels.data(), {size, size}, {});
    for (auto _ : state)
    {
        // Empties the frame list so that no iteration finds the frame built by the one before.
        picture.mFrames.Clear();
        // The start point is the disc's centre, an opaque pixel: (256, 256) at size 512.
        benchmark::DoNotOptimize(picture.BuildRegionFrame({size / 2, size / 2}));
    }
}
BENCHMARK(BM_RegionFrame)->Arg(512)->Arg(2048);

void BM_TraceOutline(benchmark::State& state)
{
    int size = int(state.range(0));
    std::vector<uint8_t> pixels = Disc(size, size / 3);
    Picture picture;
    picture.SetPixels(pixels.data(), {size, size}, {});
    BasicArray<VectorF> points;
    for (auto _ : state)
    {
        // A fresh copy each time, so nothing the trace does to the rectangle carries over to the
        // next iteration.
        RectI rect = picture.mBounds;
        benchmark::DoNotOptimize(picture.TraceOutline(points, 1, rect, {-1, -1}));
    }
    state.counters["points"] = points.count;
}
BENCHMARK(BM_TraceOutline)->Arg(512)->Arg(2048);

}  // namespace
