// The engine's only random source: Park-Miller's minimal standard Lehmer
// generator (16807, 2^31 - 1) in 32-bit integers by Schrage's method, so an
// owner replays the same sequence from the same seed on every machine.
// Every draw takes exactly one step, except GetRandomIndex(-1..1) and
// GetRandomFS(0), which return at once.
#pragma once

#include <cstdint>

namespace SLV {

// A generator's place in its sequence, copied as one value.
struct RandomPosition
{
    int32_t mSeed = 1;
    int32_t mState = 1;
};

class RandomGenerator
{
public:
    // Seed and state both s. Seed 0 sticks at 2147483647 for ever.
    void SetSeed(int32_t s);
    int32_t GetSeed() const { return mPosition.mSeed; }
    int32_t GetState() const { return mPosition.mState; }
    RandomPosition GetPosition() const { return mPosition; }
    void SetPosition(const RandomPosition& position) { mPosition = position; }

    // 0..n, or n..0 for negative n.
    int32_t GetRandomI(int32_t n);
    // Between the smaller and the larger argument, both included.
    int32_t GetRandomI(int32_t a, int32_t b);
    // 0..n-1 (n+1..0 for n < -1); n of -1, 0 or 1 gives 0 without a step.
    int32_t GetRandomIndex(int32_t n);
    bool GetRandomBool();
    // In (0, 1]; the largest states round to exactly 1.
    float GetRandom();
    float GetRandomF(float m);
    float GetRandomF(float a, float b);
    // GetRandom() * m with a random sign; m == 0 gives 0 without a step.
    float GetRandomFS(float m);
    // a + GetRandom() * (b - a) with a random sign; always steps.
    float GetRandomFS(float a, float b);

private:
    void Step();

    RandomPosition mPosition;
    int32_t mMultiplier = 16807;
    int32_t mModulus = 2147483647;
    int32_t mSchrageQ = 127773;
    int32_t mSchrageR = 2836;
    double mInverseModulus = 1.0 / 2147483647.0;
};

}  // namespace SLV
