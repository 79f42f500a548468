// One frame's quad-tree work of a layer holding 10,000 particle systems: the
// systems that moved are re-filed, then the view and two light-sized
// rectangles are queried.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "particles/PS.h"
#include "world/LayerList.h"

namespace {

using namespace SLV;

// Measures how a layer's quad tree copes with small movements between queries. Field scatters the
// systems over a 1000 x 1000 area and files them in a layer; LayerTreeFrame then shifts a batch of
// them, updates the tree for each and runs three rectangle queries. The positions persist from
// frame to frame, so the systems wander randomly during a run.
constexpr int ItemCount = 10000;

struct Field
{
    Layer mLayer;
    // Owns the systems; the layer is handed raw pointers to them.
    std::vector<std::unique_ptr<PS>> mPSs;
    std::mt19937 mRandom{5};

    Field()
    {
        std::uniform_real_distribution<float> where(0.0f, 1000.0f);
        for (int i = 0; i < ItemCount; ++i)
        {
            auto ps = std::make_unique<PS>();
            // The bounds are set before Insert, so the tree never receives a system without a
            // place.
            Place(*ps, VectorF(where(mRandom), where(mRandom)));
            mLayer.mPSs.Add(ps.get());
            mLayer.mPSTree.Insert(ps.get());
            mPSs.push_back(std::move(ps));
        }
    }

    // A system a few units across around the point, as its particles would be.
    static void Place(PS& ps, const VectorF& at)
    {
        ps.mBounds = RectF(at - VectorF(2.0f, 2.0f), at + VectorF(2.0f, 2.0f));
        ps.mBoundsValid = 1;
    }
};

void LayerTreeFrame(benchmark::State& state)
{
    Field field;
    const int moving = int(state.range(0));
    BasicArray<PS*> visible;
    // Empty, but with room for all the systems, so a query result of any size fits without
    // growing.
    visible.SetSize(0, ItemCount);
    std::uniform_real_distribution<float> step(-0.5f, 0.5f);
    int first = 0;
    int64_t found = 0;
    for (auto _ : state)
    {
        for (int k = 0; k < moving; ++k)
        {
            // The batch slides through the array: with 100 moving, frame 0 shifts systems 0 to 99,
            // frame 1 shifts 100 to 199, and frame 100 starts again at 0.
            PS& ps = *field.mPSs[size_t((first + k) % ItemCount)];
            const VectorF centre = ps.mBounds.GetCenter() + VectorF(step(field.mRandom), step(field.mRandom));
            // The new bounds must be in place before Update re-files the system.
            Field::Place(ps, centre);
            field.mLayer.mPSTree.Update(&ps);
        }
        first = (first + moving) % ItemCount;
        found += field.mLayer.QueryPSs(visible, RectF(400, 400, 480, 445));
        found += field.mLayer.QueryPSs(visible, RectF(100, 700, 130, 730));
        found += field.mLayer.QueryPSs(visible, RectF(800, 200, 830, 230));
        benchmark::DoNotOptimize(visible.data);
    }
    state.counters["found"] = benchmark::Counter(double(found) / double(state.iterations()));
}
BENCHMARK(LayerTreeFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
