#include "foundation/Color.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace SLV;

TEST(Color, MorphEnds)
{
    const ColorRGBA a(10, 200, 0, 255), b(250, 0, 128, 1);
    EXPECT_EQ(a.GetMorphedTo(b, 0), a);
    EXPECT_EQ(a.GetMorphedTo(b, 1), b);
    EXPECT_EQ(a.GetMorphedTo(b, 0.5f), ColorRGBA(130, 100, 64, 128));
    ColorRGBA c = a;
    c.MorphTo(b, 1);
    EXPECT_EQ(c, b);
    EXPECT_EQ(a.GetRGB().GetMorphedTo(b.GetRGB(), 1), b.GetRGB());
    EXPECT_EQ(a.GetRGB().GetMorphedTo(b.GetRGB(), 0), a.GetRGB());
}

TEST(Color, MorphTruncatesAndWraps)
{
    // c + trunc((other - c) * t): towards zero on both signs.
    EXPECT_EQ(ColorRGB(0, 10, 0).GetMorphedTo({3, 0, 0}, 0.5f), ColorRGB(1, 5, 0));
    EXPECT_EQ(ColorRGB(3, 0, 0).GetMorphedTo({0, 0, 0}, 0.5f), ColorRGB(2, 0, 0));
    // Outside 0..1 the byte wraps: 200 + 100 = 300 -> 44, 100 - 200 = -100 -> 156.
    EXPECT_EQ(ColorRGB(200, 100, 0).GetMorphedTo({250, 0, 0}, 2), ColorRGB(44, 156, 0));
    // A huge t converts without undefined behaviour (as the processor would: INT32_MIN).
    EXPECT_EQ(ColorRGB(200, 0, 0).GetMorphedTo({0, 0, 0}, 1e30f).mRed, 200);
}

TEST(Color, HexText)
{
    EXPECT_EQ(ColorRGB(255, 16, 1).GetHexString(), "#FF1001");
    EXPECT_EQ(ColorRGB().GetHexString(), "#000000");
    EXPECT_EQ(ColorRGBA(0xAB, 0xCD, 0xEF, 0x12).GetHexString(), "#ABCDEF");
}

TEST(Color, Conversions)
{
    const ColorRGBA c(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(c.GetUInt32(), 0x44332211u);
    EXPECT_EQ(ColorRGBA::FromUInt32(0x44332211u), c);
    EXPECT_EQ(c.GetRGB(), ColorRGB(0x11, 0x22, 0x33));
    // Times 255, truncated; channels outside 0..1 held to the byte range.
    EXPECT_EQ(ColorRGBAF(1, 0.5f, 0, 0.999f).GetColorRGBA(), ColorRGBA(255, 127, 0, 254));
    EXPECT_EQ(ColorRGBAF(2, -1, 1e30f, std::nanf("")).GetColorRGBA(), ColorRGBA(255, 0, 255, 0));
}
