#include "physics/PairFlags.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>

#include "foundation/RandomGenerator.h"

namespace SLV {
namespace {

struct Flags
{
    bool bounces = true, overlap = false, touched = false;
};

// Every pair of ids below n reads what the plain model holds, and only the
// pairs that differ from the defaults hold an entry.
void ExpectSame(const PairFlags& pairs, const std::map<std::pair<int, int>, Flags>& model, int n)
{
    int32_t differing = 0;
    for (int a = 0; a < n; ++a)
        for (int b = a; b < n; ++b)
        {
            const auto it = model.find({a, b});
            const Flags f = it == model.end() ? Flags() : it->second;
            ASSERT_EQ(pairs.Bounces(b, a), f.bounces) << a << "," << b;
            ASSERT_EQ(pairs.Overlaps(a, b), f.overlap) << a << "," << b;
            ASSERT_EQ(pairs.Touched(a, b), f.touched) << a << "," << b;
            differing += !f.bounces || f.overlap || f.touched;
        }
    ASSERT_EQ(pairs.Count(), differing);
}

// Random changes over few ids crowd the table with runs of colliding keys;
// each erase must leave every later key of its run reachable.
TEST(PairFlags, ReadsLikeADenseTableThroughGrowthErasesAndForgets)
{
    constexpr int Ids = 24;
    PairFlags pairs;
    std::map<std::pair<int, int>, Flags> model;
    RandomGenerator random;
    random.SetSeed(7);
    auto pick = [&] { return random.GetRandomIndex(Ids); };
    for (int step = 0; step < 3000; ++step)
    {
        const int a = pick(), b = pick();
        const std::pair<int, int> key = {a < b ? a : b, a < b ? b : a};
        Flags& f = model[key];
        switch (random.GetRandomIndex(7))
        {
            case 0:
            case 1:
                f.bounces = random.GetRandomBool();
                pairs.SetBounces(a, b, f.bounces);
                break;
            case 2:
            case 3:
                f.overlap = f.touched = random.GetRandomBool();
                pairs.SetOverlap(b, a, f.overlap);
                break;
            case 4:
                f.touched = random.GetRandomBool();
                pairs.SetTouched(a, b, f.touched);
                break;
            case 5:
                // A mark sticks only to an overlap pair.
                f.touched = f.touched || f.overlap;
                pairs.Touch(a, b);
                break;
            case 6:
                pairs.Forget(a);
                for (auto& [k, flags] : model)
                    if (k.first == a || k.second == a)
                        flags = Flags();
                break;
        }
        if (step % 50 == 0)
        {
            ExpectSame(pairs, model, Ids);
            if (HasFatalFailure())
                return;
        }
    }
    ExpectSame(pairs, model, Ids);
    pairs.Clear();
    EXPECT_EQ(pairs.Count(), 0);
    EXPECT_EQ(pairs.Bytes(), 0u);
}

TEST(PairFlags, MemoryFollowsThePairsNotTheLimit)
{
    PairFlags pairs;
    // A chain of 8,192 MOs, each kept from bouncing off the next: the dense
    // tables of that limit would take three times 8,192² bytes.
    constexpr int32_t MOs = 8192;
    for (int32_t i = 0; i + 1 < MOs; ++i)
        pairs.SetBounces(i, i + 1, false);
    EXPECT_EQ(pairs.Count(), MOs - 1);
    // Some tens of bytes per pair set, where the dense tables took 24 KB per MO.
    EXPECT_LE(pairs.Bytes(), size_t(MOs) * 80);
    EXPECT_FALSE(pairs.Bounces(4097, 4096));
    EXPECT_TRUE(pairs.Bounces(4096, 4098));
    // Out-of-range indices read the defaults and change nothing.
    pairs.SetBounces(-1, 3, false);
    EXPECT_TRUE(pairs.Bounces(-1, 3));
    EXPECT_EQ(pairs.Count(), MOs - 1);
    // An MO deleted takes its pairs along, at either end of the chain or inside it.
    for (int32_t i : {0, 4096, MOs - 1, 4096})
        pairs.Forget(i);
    EXPECT_EQ(pairs.Count(), MOs - 5);
    EXPECT_TRUE(pairs.Bounces(4095, 4096));
    EXPECT_FALSE(pairs.Bounces(4094, 4095));
}

}  // namespace
}  // namespace SLV
