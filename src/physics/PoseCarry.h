// Compensated pose sums. A float position far from the origin cannot hold a
// sub-step's displacement (at x 700 a float step is 0.00006, a body at 0.1
// units/s moves 0.00002 a sub-step): the sum keeps what rounding dropped in a
// carry and adds it back with the next displacement, so the motion over many
// steps is the motion that was solved, wherever the body is.
#pragma once

#include "foundation/Vector.h"

namespace SLV {

// value + carry is the exact sum; both are updated by the addend.
inline void AddCompensated(float& value, float& carry, float addend)
{
    const float d = addend + carry;
    const float sum = value + d;
    carry = d - (sum - value);
    value = sum;
}

inline void AddCompensated(VectorF& value, VectorF& carry, VectorF addend)
{
    AddCompensated(value.mX, carry.mX, addend.mX);
    AddCompensated(value.mY, carry.mY, addend.mY);
}

}  // namespace SLV
