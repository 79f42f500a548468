// Every point-array kernel on 10,000 points (20,000 floats for GetMinMax),
// once per implementation this processor can run. Arrays are 32-byte aligned,
// as the aligned containers give them.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "foundation/RandomGenerator.h"
#include "foundation/VectorStream.h"

using namespace SLV;

namespace {

// Times array operations on points, with one registered case per benchmark and implementation
// kind. Kinds supplies the kind as the case's argument, and StreamOrSkip turns it back into an
// implementation or marks the case as skipped. A benchmark then builds its own Arrays outside the
// timed loop, runs its kernels over them and hands Finish the bytes touched per iteration. The
// kernels that write work in place, so their input is the previous iteration's output and has to
// stay bounded.
constexpr int PointCount = 10000;

struct Arrays
{
    Arrays()
    {
        // aligned_alloc wants a size that is a multiple of the alignment: with 8-byte points,
        // 80,000 bytes is 2,500 blocks of 32. A new count has to keep this true.
        mPoints = static_cast<VectorF*>(std::aligned_alloc(32, sizeof(VectorF) * PointCount));
        mSource = static_cast<VectorF*>(std::aligned_alloc(32, sizeof(VectorF) * PointCount));
        RandomGenerator random;
        // The fixed seed gives all implementations the same points, so their times can be
        // compared.
        random.SetSeed(1234);
        for (int i = 0; i < PointCount; ++i)
        {
            mPoints[i] = {random.GetRandomF(-500.0f, 500.0f), random.GetRandomF(-500.0f, 500.0f)};
            mSource[i] = {random.GetRandomF(-1.0f, 1.0f), random.GetRandomF(-1.0f, 1.0f)};
        }
    }
    ~Arrays()
    {
        std::free(mPoints);
        std::free(mSource);
    }
    // The arrays are owned through raw pointers; a copy would free them twice.
    Arrays(const Arrays&) = delete;
    Arrays& operator=(const Arrays&) = delete;

    VectorF* mPoints;
    VectorF* mSource;
};

const VectorStream* StreamOrSkip(benchmark::State& state)
{
    // Null means this processor lacks the kind. The caller must then return before it uses the
    // pointer.
    const VectorStream* stream = GetVectorStream(VectorStreamKind(state.range(0)));
    if (!stream)
        state.SkipWithError("not supported by this processor");
    return stream;
}

void Finish(benchmark::State& state, int64_t bytesPerRun)
{
    // Counts 10,000 points per iteration even where two kernels run in it; the byte figure is the
    // one that includes the second kernel.
    state.SetItemsProcessed(state.iterations() * PointCount);
    state.SetBytesProcessed(state.iterations() * bytesPerRun);
}

// Pairs that cancel keep the values bounded over millions of runs.
void BM_AddSubVector(benchmark::State& state)
{
    const VectorStream* s = StreamOrSkip(state);
    if (!s)
        return;
    Arrays a;
    for (auto _ : state)
    {
        s->AddVector({1.5f, -2.0f}, a.mPoints, PointCount);
        s->SubVector({1.5f, -2.0f}, a.mPoints, PointCount);
        benchmark::ClobberMemory();
    }
    // Two kernels, each reading and writing 8-byte points: 2 * 2 * 8 * 10,000 = 320,000 bytes.
    Finish(state, 2 * 2 * int64_t(sizeof(VectorF)) * PointCount);
}

void BM_MulVector(benchmark::State& state)
{
    const VectorStream* s = StreamOrSkip(state);
    if (!s)
        return;
    Arrays a;
    for (auto _ : state)
    {
        // The factors are powers of two, so the second call restores the values without rounding
        // drift.
        s->MulVector({2.0f, 0.5f}, a.mPoints, PointCount);
        s->MulVector({0.5f, 2.0f}, a.mPoints, PointCount);
        benchmark::ClobberMemory();
    }
    Finish(state, 2 * 2 * int64_t(sizeof(VectorF)) * PointCount);
}

void BM_AddSubArray(benchmark::State& state)
{
    const VectorStream* s = StreamOrSkip(state);
    if (!s)
        return;
    Arrays a;
    for (auto _ : state)
    {
        s->AddArray(a.mSource, a.mPoints, PointCount);
        s->SubArray(a.mSource, a.mPoints, PointCount);
        benchmark::ClobberMemory();
    }
    // The factor 3 is one read of the source plus a read and a write of the points.
    Finish(state, 2 * 3 * int64_t(sizeof(VectorF)) * PointCount);
}

void BM_Rotate(benchmark::State& state)
{
    const VectorStream* s = StreamOrSkip(state);
    if (!s)
        return;
    Arrays a;
    const Angle turn = Angle::FromRadians(0.01f);
    for (auto _ : state)
    {
        // A turn keeps lengths apart from rounding, so no opposite call is needed.
        s->Rotate(a.mPoints, PointCount, turn);
        benchmark::ClobberMemory();
    }
    Finish(state, 2 * int64_t(sizeof(VectorF)) * PointCount);
}

void BM_RotateTranslate(benchmark::State& state)
{
    const VectorStream* s = StreamOrSkip(state);
    if (!s)
        return;
    Arrays a;
    const Angle turn = Angle::FromRadians(0.01f);
    for (auto _ : state)
    {
        // A turn plus a fixed shift is itself a turn about another point, here about 0.0014 / 0.01
        // = 0.14 units away, so the points circle instead of drifting off.
        s->RotateTranslate(a.mPoints, PointCount, turn, {0.001f, -0.001f});
        benchmark::ClobberMemory();
    }
    Finish(state, 2 * int64_t(sizeof(VectorF)) * PointCount);
}

void BM_GetBounds(benchmark::State& state)
{
    const VectorStream* s = StreamOrSkip(state);
    if (!s)
        return;
    Arrays a;
    VectorF min, max;
    for (auto _ : state)
    {
        s->GetBounds(a.mPoints, PointCount, &min, &max);
        // The kernel only reads the points; without these two lines its unused results could let
        // the compiler drop work.
        benchmark::DoNotOptimize(min);
        benchmark::DoNotOptimize(max);
    }
    Finish(state, int64_t(sizeof(VectorF)) * PointCount);
}

void BM_GetMinMax(benchmark::State& state)
{
    const VectorStream* s = StreamOrSkip(state);
    if (!s)
        return;
    Arrays a;
    float min, max;
    for (auto _ : state)
    {
        // Reads the points as one run of floats, which relies on mX and mY lying next to each
        // other without padding.
        s->GetMinMax(&a.mPoints->mX, 2 * PointCount, &min, &max);
        benchmark::DoNotOptimize(min);
        benchmark::DoNotOptimize(max);
    }
    Finish(state, int64_t(sizeof(VectorF)) * PointCount);
}

void Kinds(benchmark::internal::Benchmark* b)
{
    b->ArgName("kind");
    // All kinds are registered whatever the processor; an unsupported one shows up as a skipped
    // case at run time.
    for (VectorStreamKind kind : {VectorStreamKind::Plain, VectorStreamKind::SSE2, VectorStreamKind::AVX})
        b->Arg(int64_t(kind));
}

}  // namespace

BENCHMARK(BM_AddSubVector)->Apply(Kinds);
BENCHMARK(BM_MulVector)->Apply(Kinds);
BENCHMARK(BM_AddSubArray)->Apply(Kinds);
BENCHMARK(BM_Rotate)->Apply(Kinds);
BENCHMARK(BM_RotateTranslate)->Apply(Kinds);
BENCHMARK(BM_GetBounds)->Apply(Kinds);
BENCHMARK(BM_GetMinMax)->Apply(Kinds);
