/*
 * Turns one seeded state into whole numbers, floats and booleans. Step moves the state on and the
 * draws scale it, so a replay needs the same calls in the same order. The state stays below 2^31,
 * so whole-number draws multiply it by the count of results and shift right by 31.
 */
#include "foundation/RandomGenerator.h"

namespace SLV {

void RandomGenerator::SetSeed(int32_t s)
{
    mPosition.mSeed = s;
    mPosition.mState = s;
}

void RandomGenerator::Step()
{
    // Schrage: multiplier * (state mod q) - r * (state div q) never leaves 32 bits.
    int32_t state = mPosition.mState;
    // State 1 gives 16807 * 1 - 2836 * 0 = 16807 as the next state.
    state = mMultiplier * (state % mSchrageQ) - mSchrageR * (state / mSchrageQ);
    if (state <= 0)
        state += mModulus;
    if (state < 0)
        state = 1;
    mPosition.mState = state;
}

int32_t RandomGenerator::GetRandomI(int32_t n)
{
    Step();
    int64_t state = mPosition.mState;
    // In 64 bits: n + 1 and 1 - n leave 32 bits at the ends of the range.
    if (n >= 0)
        return int32_t(((int64_t(n) + 1) * state) >> 31);
    // Negated after the shift, since shifting a negative product rounds down: n = -9 would then
    // reach -10.
    return int32_t(-(((1 - int64_t(n)) * state) >> 31));
}

int32_t RandomGenerator::GetRandomI(int32_t a, int32_t b)
{
    int32_t lo = a < b ? a : b;
    int32_t hi = a < b ? b : a;
    Step();
    const int64_t range = int64_t(hi) - lo + 1;
    return int32_t(lo + ((range * mPosition.mState) >> 31));
}

int32_t RandomGenerator::GetRandomIndex(int32_t n)
{
    if (n >= -1 && n <= 1)
        return 0;
    Step();
    int64_t state = mPosition.mState;
    if (n > 1)
        return int32_t((state * n) >> 31);
    return int32_t(-((state * -int64_t(n)) >> 31));
}

bool RandomGenerator::GetRandomBool()
{
    Step();
    return (mPosition.mState & 1) != 0;
}

float RandomGenerator::GetRandom()
{
    Step();
    return float(double(mPosition.mState) * mInverseModulus);
}

float RandomGenerator::GetRandomF(float m) { return GetRandom() * m; }

float RandomGenerator::GetRandomF(float a, float b) { return a + GetRandom() * (b - a); }

float RandomGenerator::GetRandomFS(float m)
{
    if (m == 0.0f)
        return m;
    // The sign comes from the state before the step, so one step serves both sign and size; seed 8
    // starts with a negative value for positive m.
    bool negative = (mPosition.mState & 8) != 0;
    float value = GetRandom() * m;
    return negative ? -value : value;
}

float RandomGenerator::GetRandomFS(float a, float b)
{
    bool negative = (mPosition.mState & 8) != 0;
    float value = a + GetRandom() * (b - a);
    return negative ? -value : value;
}

}  // namespace SLV
