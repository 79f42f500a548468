// Closed value ranges, as the emitter and material settings use them.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace SLV {

// Bounds are kept as given: nothing orders them, so a minimum above the maximum stays that way.
class IntervalF
{
public:
    float mMinValue = 0.0f;
    float mMaxValue = 0.0f;

    constexpr IntervalF() = default;
    constexpr IntervalF(float minValue, float maxValue) : mMinValue(minValue), mMaxValue(maxValue) {}
    // Compares both bounds exactly; an interval holding a NaN is unequal even to itself.
    bool operator==(const IntervalF& i) const = default;
};

// The distance between the bounds can exceed int32_t, so code subtracting them must allow for
// overflow.
class IntervalI
{
public:
    int32_t mMinValue = 0;
    int32_t mMaxValue = 0;

    constexpr IntervalI() = default;
    constexpr IntervalI(int32_t minValue, int32_t maxValue) : mMinValue(minValue), mMaxValue(maxValue) {}
    bool operator==(const IntervalI& i) const = default;
};

std::ostream& operator<<(std::ostream& out, const IntervalF& i);
std::ostream& operator<<(std::ostream& out, const IntervalI& i);

}  // namespace SLV
