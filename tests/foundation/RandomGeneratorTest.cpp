/*
 * Pins the exact number sequence of the generator and how each kind of draw uses it. A step
 * multiplies the state by 16807 modulo 2147483647, and the draws turn the new state into a bool,
 * an integer or a float. Callers that replay a sequence depend on the same seed, the same order of
 * calls and the same choice of which draws step, so a change to any of these shows up here.
 */
#include "foundation/RandomGenerator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

using namespace SLV;

TEST(RandomGenerator, MinimalStandardSequence)
{
    RandomGenerator random;
    EXPECT_EQ(random.GetSeed(), 1);
    EXPECT_EQ(random.GetState(), 1);
    // Park and Miller's published values from seed 1.
    const int32_t first[] = {16807,     282475249, 1622650073, 984943658,  1144108930,
                             470211272, 101027544, 1457850878, 1458777923, 2007237709};
    for (int32_t expected : first)
    {
        // The bool itself is ignored; the call serves to advance the state by exactly one step.
        random.GetRandomBool();
        EXPECT_EQ(random.GetState(), expected);
    }
    // Ten steps are already done, so this loop ends at step 10000.
    for (int i = 10; i < 10000; ++i)
        random.GetRandomBool();
    EXPECT_EQ(random.GetState(), 1043618065);
}

TEST(RandomGenerator, SameSeedReplaysTheSameDraws)
{
    // Arguments run through negative, zero and positive values, so the replay also covers draws
    // that leave the state alone, such as GetRandomIndex(1) and GetRandomFS(0).
    auto draw = [](int32_t seed) {
        RandomGenerator random;
        random.SetSeed(seed);
        std::vector<double> out;
        for (int i = 0; i < 50; ++i)
        {
            out.push_back(random.GetRandomI(i - 25));
            out.push_back(random.GetRandomI(-3, i));
            out.push_back(random.GetRandomIndex(i - 20));
            out.push_back(random.GetRandomBool());
            out.push_back(random.GetRandom());
            out.push_back(random.GetRandomF(3.0f));
            out.push_back(random.GetRandomF(-1.0f, 5.0f));
            out.push_back(random.GetRandomFS(float(i % 3)));
            out.push_back(random.GetRandomFS(1.0f, 2.0f));
        }
        return out;
    };
    EXPECT_EQ(draw(12345), draw(12345));
    EXPECT_NE(draw(12345), draw(12346));

    // Copying the position resumes the sequence exactly.
    RandomGenerator a, b;
    a.SetSeed(99);
    a.GetRandom();
    b.SetPosition(a.GetPosition());
    // The position carries the original seed as well as the state, although a has already moved
    // on.
    EXPECT_EQ(b.GetSeed(), 99);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.GetRandomI(1000), b.GetRandomI(1000));
}

TEST(RandomGenerator, EdgeSeeds)
{
    RandomGenerator random;
    // Seed 0 sticks at the modulus - 1 for ever.
    random.SetSeed(0);
    for (int i = 0; i < 5; ++i)
    {
        // Zero times the multiplier stays 0 modulo 2147483647 and is held as the modulus itself,
        // so the fraction is exactly 1 and integer draws return their far bound.
        EXPECT_EQ(random.GetRandom(), 1.0f);
        EXPECT_EQ(random.GetState(), 2147483647);
        EXPECT_EQ(random.GetRandomI(7), 7);
        EXPECT_EQ(random.GetRandomI(-7), -7);
    }
    // -2147483647 is 0 modulo 2^31 - 1 and sticks the same way.
    random.SetSeed(-2147483647);
    random.GetRandomBool();
    EXPECT_EQ(random.GetRandomI(7), 7);
    // Other negative seeds map into 1..2147483646 on the first step.
    for (int32_t seed : {-1, -16807, -2147483646, INT32_MIN})
    {
        // INT32_MIN equals -1 modulo 2147483647, so it must land in the same range as the seed -1.
        random.SetSeed(seed);
        for (int i = 0; i < 3; ++i)
        {
            random.GetRandomBool();
            EXPECT_GE(random.GetState(), 1) << seed;
            EXPECT_LE(random.GetState(), 2147483646) << seed;
        }
    }
    random.SetSeed(-1);
    random.GetRandomBool();
    // -1 times 16807 is -16807, and adding the modulus once brings it to 2147466840.
    EXPECT_EQ(random.GetState(), 2147483647 - 16807);
}

TEST(RandomGenerator, DrawsThatDoOrDoNotStep)
{
    RandomGenerator random;
    random.SetSeed(42);
    struct Case
    {
        const char* name;
        float (*draw)(RandomGenerator&);
        // Whether the draw advances the state. Changing this for one argument would shift every
        // later number in a replay.
        bool steps;
    };
    const Case cases[] = {
        {"GetRandomI(0)", [](RandomGenerator& r) { return float(r.GetRandomI(0)); }, true},
        {"GetRandomIndex(1)", [](RandomGenerator& r) { return float(r.GetRandomIndex(1)); }, false},
        {"GetRandomIndex(0)", [](RandomGenerator& r) { return float(r.GetRandomIndex(0)); }, false},
        {"GetRandomIndex(-1)", [](RandomGenerator& r) { return float(r.GetRandomIndex(-1)); }, false},
        {"GetRandomIndex(2)", [](RandomGenerator& r) { return float(r.GetRandomIndex(2)) * 0; }, true},
        {"GetRandomFS(0)", [](RandomGenerator& r) { return r.GetRandomFS(0.0f); }, false},
        {"GetRandomFS(0, 0)", [](RandomGenerator& r) { return r.GetRandomFS(0.0f, 0.0f); }, true},
    };
    for (const Case& c : cases)
    {
        // Multiplying by 16807 changes any state that is not 0 modulo 2147483647, so an equal
        // state proves that no step was taken. GetRandomIndex(2) is multiplied by 0 in the table
        // because it may return 0 or 1.
        int32_t before = random.GetState();
        EXPECT_EQ(c.draw(random), 0.0f) << c.name;
        EXPECT_EQ(random.GetState() != before, c.steps) << c.name;
    }
}

TEST(RandomGenerator, Ranges)
{
    RandomGenerator random;
    random.SetSeed(7);
    // Collects the values of the 2 to 5 draw, to show that both ends are really reached and not
    // merely allowed.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
    {
        int v = random.GetRandomI(5, 2);  // arguments in either order
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 5);
        seen.insert(v);

        int k = random.GetRandomI(-4);
        ASSERT_GE(k, -4);
        ASSERT_LE(k, 0);
        int j = random.GetRandomI(3);
        ASSERT_GE(j, 0);
        ASSERT_LE(j, 3);
        // The argument is a count, so 6 gives 0 to 5, whereas GetRandomI(3) includes 3 itself.
        int index = random.GetRandomIndex(6);
        ASSERT_GE(index, 0);
        ASSERT_LE(index, 5);
        int negative = random.GetRandomIndex(-6);
        ASSERT_GE(negative, -5);
        ASSERT_LE(negative, 0);

        // Zero is excluded because the state is at least 1, but 1.0 is allowed.
        float f = random.GetRandom();
        ASSERT_GT(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        float g = random.GetRandomF(2.0f, 3.0f);
        ASSERT_GE(g, 2.0f);
        ASSERT_LE(g, 3.0f);
        float s = random.GetRandomFS(2.0f);
        ASSERT_LE(std::abs(s), 2.0f);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
    // Extreme ranges wrap in 32 bits instead of overflowing.
    random.GetRandomI(INT32_MIN, INT32_MAX);
    random.GetRandomI(INT32_MAX);
    random.GetRandomI(INT32_MIN);
    random.GetRandomIndex(INT32_MIN);
}

TEST(RandomGenerator, SignFollowsBitThreeOfThePreviousState)
{
    RandomGenerator random;
    for (int32_t seed : {8, 7, 24, 1000})
    {
        random.SetSeed(seed);
        // Drawing from a copy gives the size of the coming value without moving random, so both
        // use the same step.
        float magnitude = [&] { RandomGenerator copy = random; return copy.GetRandom() * 3.0f; }();
        // The sign comes from the state before the step and the size from the state after it. 24
        // is 16 + 8, so bit three is set and the result is negative; 7 lacks the bit and stays
        // positive.
        EXPECT_EQ(random.GetRandomFS(3.0f), (seed & 8) ? -magnitude : magnitude) << seed;
    }
}
