// The one-line text forms, which Lua's tostring shows word for word.
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/Angle.h"
#include "foundation/Color.h"
#include "foundation/Interval.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"

using namespace SLV;

namespace {

// Formats into a fresh stream for each value, so no precision or flags carry over from one to the
// next.
template <typename T>
std::string Text(const T& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

TEST(ValueText, EveryTypeAsLuaShowsIt)
{
    struct Case
    {
        std::string text;
        const char* expected;
    };
    // Angles show up to nine significant digits, lengths six: (0.25, -0.5) gives -1.10714878 but
    // 0.559017. The square of 50000 is 2.5e9, past the signed 32-bit range, so that row fails if
    // the length is worked out in ints. Rectangle sizes are second corner minus first and may be
    // negative, as in 0.5 - 2 = -1.5. Angle takes the sine first, so Angle(1, 0) is 90 degrees.
    const Case cases[] = {
        {Text(VectorF()), "VectorF, mX: 0; mY: 0; length: 0; angle RAD: 0; angle DEG: 0"},
        {Text(VectorF(0, -2)), "VectorF, mX: 0; mY: -2; length: 2; angle RAD: -1.57079636; angle DEG: -90"},
        {Text(VectorF(0.25f, -0.5f)), "VectorF, mX: 0.25; mY: -0.5; length: 0.559017; angle RAD: -1.10714878; angle DEG: -63.4349518"},
        {Text(VectorI(-5, 0)), "VectorI, mX: -5; mY: 0; length: 5; angle RAD: 3.14159274; angle DEG: 180"},
        {Text(VectorI(50000, 0)), "VectorI, mX: 50000; mY: 0; length: 50000; angle RAD: 0; angle DEG: 0"},
        {Text(RectF(1, 2, 4, 0.5f)), "RectF, mP1: 1, 2; mP2: 4, 0.5; size: 3, -1.5"},
        {Text(RectI(-1, 2, 3, -4)), "RectI, mP1: -1, 2; mP2: 3, -4; size: 4, -6"},
        {Text(Angle()), "Angle, mCosAngle: 1; mSinAngle: 0; angle RAD: 0; angle DEG: 0"},
        {Text(Angle(1, 0)), "Angle, mCosAngle: 0; mSinAngle: 1; angle RAD: 1.57079636; angle DEG: 90"},
        {Text(IntervalF(0.25f, 2)), "IntervalF, mMinValue: 0.25; mMaxValue: 2; Max-Min: 1.75"},
        {Text(IntervalI(-3, 7)), "IntervalI, mMinValue: -3; mMaxValue: 7; Max-Min: 10"},
        {Text(ColorRGB(255, 16, 1)), "ColorRGB, mRed: 255; mGreen: 16; mBlue: 1"},
        {Text(ColorRGBA(1, 2, 3, 4)), "ColorRGBA, mRed: 1; mGreen: 2; mBlue: 3; mAlpha: 4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}
