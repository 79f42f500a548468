/*
 * Prints an interval as its two bounds and their difference, which is negative when the bounds are
 * swapped.
 */
#include "foundation/Interval.h"

#include <ostream>

#include "foundation/Strings.h"

namespace SLV {

std::ostream& operator<<(std::ostream& out, const IntervalF& i)
{
    return out << "IntervalF, mMinValue: " << FloatToString(i.mMinValue, 8) << "; mMaxValue: "
               << FloatToString(i.mMaxValue, 8) << "; Max-Min: " << FloatToString(i.mMaxValue - i.mMinValue, 8);
}

std::ostream& operator<<(std::ostream& out, const IntervalI& i)
{
    // Wrapping subtraction: a wide interval must not overflow.
    auto width = int32_t(uint32_t(i.mMaxValue) - uint32_t(i.mMinValue));
    // From -2000000000 to 2000000000 the width 4000000000 wraps and prints as -294967296.
    return out << "IntervalI, mMinValue: " << IntToString(i.mMinValue) << "; mMaxValue: " << IntToString(i.mMaxValue)
               << "; Max-Min: " << IntToString(width);
}

}  // namespace SLV
