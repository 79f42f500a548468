// Particle vertices: the sprite and trail builders over 100,000 particles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "particles/PS.h"
#include "render/Texture.h"

namespace {

using namespace SLV;

// A PS holds at most 8000 particles: 13 systems of 7693 make 100,009.
constexpr int32_t Systems = 13;
constexpr int32_t PerSystem = 7693;

// Owns one texture and the systems that point to it. Members are destroyed in reverse order, so
// the systems go before the texture they share.
struct Fixture
{
    explicit Fixture(bool trails)
    {
        const VectorF corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        std::copy(corners, corners + 4, texture.mUVCorners);
        for (int32_t k = 0; k < Systems; ++k)
            Fill(systems.emplace_back(std::make_unique<PS>()).get(), trails);
    }
    void Fill(PS* ps, bool trails)
    {
        ps->mParticleTexture = ps->mTrailTexture = &texture;
        ps->mParticleRotationStyle = 2;
        ps->mParticleStretch = 0.5f;
        // Trails are switched on before the first AddParticle; the loop below writes a ring just
        // for slots that fall inside mTrails.
        if (trails)
            ps->SetAllowTrail(true);
        for (int32_t i = 0; i < PerSystem; ++i)
        {
            // Lays the particles out in rows of 1000, 0.1 apart: the last one, i = 7692, lands at
            // x = 69.2, y = 0.7.
            const int32_t s = ps->AddParticle({float(i % 1000) * 0.1f, float(i / 1000) * 0.1f}, 0.2f,
                                              ColorRGBA(255, 200, 100, 200));
            // A negative slot means the particle was not added; the system then stays shorter,
            // which shows in the reported counters.
            if (s < 0)
                break;
            // Unit-length velocities, each turned one radian from the last, so the directions
            // spread over the whole circle.
            ps->mVelocities.data[s] = VectorF(std::cos(float(i)), std::sin(float(i)));
            if (trails && s < ps->mTrails.count)
            {
                TrailRing& ring = ps->mTrails.data[s];
                ring.mLength = 8.5f;
                ring.mPointCount = 9;
                ring.mValidPoints = 9;
                ring.mWriteIndex = 8;
                // The points run towards the particle from the left: k = 0 lies 0.18 away and k =
                // 8, the slot mWriteIndex names, 0.02 away.
                for (int32_t k = 0; k < 9; ++k)
                    ring.mPoints[k] = ps->mPositions.data[s] - VectorF(0.02f * float(9 - k), 0.0f);
                ring.mColor = ColorRGBA(255, 255, 255, 128);
            }
        }
    }
    ~Fixture()
    {
        // Detaches the shared texture first, so each PS is destroyed with null texture pointers.
        for (auto& ps : systems)
            ps->mParticleTexture = ps->mTrailTexture = nullptr;
    }

    Texture texture;
    std::vector<std::unique_ptr<PS>> systems;
};

void SpriteVertices(benchmark::State& state)
{
    Fixture f(false);
    // Four vertices per particle, 30,772 for a full system. The buffers hold one system, and each
    // build in the loop writes over the one before.
    const size_t n = 4 * size_t(PerSystem);
    std::vector<VectorF> positions(n);
    std::vector<ColorRGBA> colors(n);
    std::vector<VectorF> uvs(n);
    const float up[2] = {0.0f, 1.0f};
    int64_t total = 0;
    for (auto _ : state)
    {
        // Starts again on each iteration, so the counter gives the quads of one pass over the
        // systems, not of the whole run.
        total = 0;
        for (auto& ps : f.systems)
        {
            int32_t quads = 0;
            ps->BuildSpriteVertices(positions.data(), colors.data(), uvs.data(), quads, up, 0.75f);
            total += quads;
        }
        benchmark::DoNotOptimize(positions.data());
    }
    state.counters["quads"] = double(total);
}
BENCHMARK(SpriteVertices)->Unit(benchmark::kMillisecond);

void TrailVertices(benchmark::State& state)
{
    Fixture f(true);
    BasicArray<VectorF> positions;
    BasicArray<ColorRGBA> colors;
    BasicArray<VectorF> uvs;
    BasicArray<MeshTriangle> triangles;
    int64_t segments = 0;
    for (auto _ : state)
    {
        segments = 0;
        for (auto& ps : f.systems)
        {
            ps->BuildTrailVertices(positions, colors, uvs, triangles, 0.75f);
            // Two triangles make one segment. The sum is taken after each build because the next
            // system reuses the same arrays.
            segments += triangles.count / 2;
        }
        benchmark::DoNotOptimize(positions.data);
    }
    state.counters["segments"] = double(segments);
    positions.FreeAligned();
    uvs.FreeAligned();
}
BENCHMARK(TrailVertices)->Unit(benchmark::kMillisecond);

}  // namespace
