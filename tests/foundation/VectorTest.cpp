/*
 * Pins down the two vector types, above all the edge cases that callers may lean on: directions of
 * zero vectors, crossed clamp bounds, NaN, rounding of halves and integer division. Results are
 * compared exactly where the arithmetic does not round, and within a small tolerance where square
 * roots or trigonometry come in. The tests share no state, so their order does not matter. Within
 * a test one variable is often reused, and later steps then depend on what the earlier calls left
 * in it.
 */
#include "foundation/Vector.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "foundation/Angle.h"

using namespace SLV;

namespace {

// The tolerance is absolute, so it suits results up to about 10. From 16 on, neighbouring floats
// lie further apart than 1e-6.
void ExpectNear(const VectorF& v, float x, float y)
{
    EXPECT_NEAR(v.mX, x, 1e-6f);
    EXPECT_NEAR(v.mY, y, 1e-6f);
}

}  // namespace

TEST(VectorF, ZeroVectorNormalizingGivesFixedDirections)
{
    VectorF v;
    v.Normalize();
    EXPECT_EQ(v, VectorF(1, 0));
    EXPECT_EQ(VectorF().GetNormalized(), VectorF(1, 0));
    // Each normalising call leaves a non-zero vector behind, so v has to be zeroed again before
    // the next one. The length returned is the old one, here 0.
    v.SetZero();
    EXPECT_EQ(v.NormalizeAndReturnLength(), 0.0f);
    EXPECT_EQ(v, VectorF(1, 0));

    v.SetZero();
    v.NormalizeTo(5);
    EXPECT_EQ(v, VectorF(5, 0));
    v.SetZero();
    EXPECT_EQ(v.NormalizeToAndReturnLength(5), 0.0f);
    EXPECT_EQ(v, VectorF(5, 0));
    EXPECT_EQ(VectorF().GetNormalizedTo(5), VectorF(5, 0));
    // The engine-side copy differs: (1, 0), not (len, 0).
    EXPECT_EQ(VectorF().GetScaledToLength(5), VectorF(1, 0));

    // Too small to square: treated as zero rather than divided by 0.
    VectorF tiny(1e-30f, 0);
    // 1e-30 squared is 1e-60, far below the smallest float, so the squared length comes out as 0.
    tiny.Normalize();
    EXPECT_EQ(tiny, VectorF(1, 0));
}

TEST(VectorF, NormalizingNonZero)
{
    VectorF v(3, 4);
    // The result is the length before scaling, and it stays 5 below even though the new length is
    // 10.
    EXPECT_EQ(v.NormalizeAndReturnLength(), 5.0f);
    ExpectNear(v, 0.6f, 0.8f);
    v = {3, 4};
    EXPECT_EQ(v.NormalizeToAndReturnLength(10), 5.0f);
    ExpectNear(v, 6, 8);
    ExpectNear(VectorF(0, -2).GetScaledToLength(3), 0, -3);
    ExpectNear(VectorF(-4, 0).GetNormalizedTo(2), -2, 0);
}

TEST(VectorF, GetAngle)
{
    // The zero vector's angle is a quarter turn (sine 1, cosine 0), which is not the direction (1,
    // 0) that normalising gives it.
    Angle zero = VectorF().GetAngle();
    EXPECT_EQ(zero.mSinAngle, 1.0f);
    EXPECT_EQ(zero.mCosAngle, 0.0f);
    Angle a = VectorF(3, 4).GetAngle();
    EXPECT_FLOAT_EQ(a.mSinAngle, 0.8f);
    EXPECT_FLOAT_EQ(a.mCosAngle, 0.6f);
    EXPECT_FLOAT_EQ(VectorF(-1, 0).GetAngleRad(), float(M_PI));
    EXPECT_FLOAT_EQ(VectorF(0, -1).GetAngleRad(), -float(M_PI) / 2);
}

TEST(VectorF, Predicates)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        VectorF v;
        // zeroXorY is true when at least one component is zero, so it holds for (0, 0) as well.
        // isNaN is true for infinities too.
        bool zero, zeroXorY, isNaN;
    };
    const Case cases[] = {
        {{0, 0}, true, true, false},    {{0, 2}, false, true, false},  {{2, 0}, false, true, false},
        {{1, 2}, false, false, false},  {{inf, 0}, false, true, true}, {{1, -inf}, false, false, true},
        {{nan, 1}, false, false, true}, {{-0.0f, 0}, true, true, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.v.IsZero(), c.zero) << c.v;
        EXPECT_EQ(c.v.IsNotZero(), !c.zero) << c.v;
        EXPECT_EQ(c.v.IsZeroXorY(), c.zeroXorY) << c.v;
        EXPECT_EQ(c.v.IsNaN(), c.isNaN) << c.v;
    }
}

TEST(VectorF, TruncateRoundAndConvert)
{
    EXPECT_EQ(VectorF(-1.7f, 2.7f).GetTruncated(), VectorF(-1, 2));
    VectorF v(-1.7f, 2.7f);
    v.Truncate();
    EXPECT_EQ(v, VectorF(-1, 2));
    // Halves round away from zero. Rounding to even would turn 2.5 into 2.
    EXPECT_EQ(VectorF(-1.5f, 2.5f).GetRounded(), VectorF(-2, 3));
    EXPECT_EQ(VectorF(-1.4f, 0.5f).GetRounded(), VectorF(-1, 1));
    EXPECT_EQ(VectorF(-9.99f, 9.99f).GetVectorI(), VectorI(-9, 9));
    // Out of int range and NaN behave as the processor's conversion, without undefined behaviour.
    EXPECT_EQ(VectorF(3e9f, std::nanf("")).GetVectorI(), VectorI(INT32_MIN, INT32_MIN));
    // Both values fit: 2147483520 is the largest float below 2 to the power 31, and INT32_MIN is
    // here the true result.
    EXPECT_EQ(VectorF(-2147483648.0f, 2147483520.0f).GetVectorI(), VectorI(INT32_MIN, 2147483520));
    EXPECT_EQ(VectorF(-3, 4).GetAbs(), VectorF(3, 4));
    // == treats -0 and 0 as equal, so the sign bit is looked at directly.
    EXPECT_FALSE(std::signbit(VectorF(-0.0f, 1).GetAbs().mX));
}

TEST(VectorF, Clamp)
{
    VectorF v(5, -5);
    v.Clamp(2, 1);  // crossed bounds: the lower one wins
    EXPECT_EQ(v, VectorF(2, 2));
    v = {5, -5};
    v.Clamp(-1, 1);
    EXPECT_EQ(v, VectorF(1, -1));
    v = {5, -5};
    // The order is min x, min y, max x, max y: 5 drops to 3 and -5 rises to -2.
    v.Clamp(0, -2, 3, 10);
    EXPECT_EQ(v, VectorF(3, -2));
    v = {5, 5};
    // The x bounds are crossed, 6 over 1, so x takes the lower bound 6, while y drops to 2 as
    // usual.
    v.Clamp(6, 0, 1, 2);
    EXPECT_EQ(v, VectorF(6, 2));
    v = {-1, 3};
    v.ClampMin(0);
    EXPECT_EQ(v, VectorF(0, 3));
    v.ClampMax(2);
    EXPECT_EQ(v, VectorF(0, 2));

    // A NaN component takes the upper bound (ClampMin leaves it, having no test that fails on NaN).
    const float nan = std::numeric_limits<float>::quiet_NaN();
    v = {nan, 1};
    v.ClampMax(2);
    EXPECT_EQ(v, VectorF(2, 1));
    v = {nan, nan};
    v.Clamp(-1, -3, 4, 5);
    EXPECT_EQ(v, VectorF(4, 5));
    v = {1, nan};
    v.Clamp(-1, 4);
    EXPECT_EQ(v, VectorF(1, 4));
    v = {nan, 0};
    v.ClampMin(1);
    EXPECT_TRUE(std::isnan(v.mX));
    EXPECT_EQ(v.mY, 1.0f);
}

TEST(VectorF, Rotations)
{
    // Sine 1 and cosine 0 make an exact quarter turn, so these results compare exactly. Angles
    // given in radians go through a rounded pi, hence the tolerance further down.
    const Angle quarter(1, 0);
    EXPECT_EQ(VectorF(1, 0).GetRotatedLeft(quarter), VectorF(0, 1));
    EXPECT_EQ(VectorF(1, 0).GetRotatedRight(quarter), VectorF(0, -1));
    EXPECT_EQ(VectorF(2, 3).GetRotatedLeft90(), VectorF(-3, 2));
    EXPECT_EQ(VectorF(2, 3).GetRotatedRight90(), VectorF(3, -2));
    VectorF v(2, 3);
    v.RotateLeft90();
    v.RotateRight90();
    EXPECT_EQ(v, VectorF(2, 3));
    // The stored pair is used as it is, not renormalised.
    EXPECT_EQ(VectorF(1, 1).GetRotatedLeft(Angle(0, 2)), VectorF(2, 2));

    ExpectNear(VectorF(1, 0).GetRotatedLeft(float(M_PI) / 2), 0, 1);
    ExpectNear(VectorF(1, 0).GetRotatedRight(float(M_PI) / 2), 0, -1);
    v = {1, 0};
    v.RotateLeft(float(M_PI));
    ExpectNear(v, -1, 0);
    v.RotateRight(Angle::FromRadians(float(M_PI) / 2));
    ExpectNear(v, 0, 1);
    v = {2, 1};
    // The offset from the pivot, (1, 0), turns into (0, 1), and adding the pivot back gives (1,
    // 2).
    v.RotateAroundPivot({1, 1}, float(M_PI) / 2);
    ExpectNear(v, 1, 2);
}

TEST(VectorF, ArithmeticAndMorphs)
{
    const VectorF a(1, 2), b(3, -6);
    EXPECT_EQ(a + b, VectorF(4, -4));
    EXPECT_EQ(a - b, VectorF(-2, 8));
    EXPECT_EQ(a * b, VectorF(3, -12));
    EXPECT_EQ(b / VectorF(3, 2), VectorF(1, -3));
    EXPECT_EQ(b * 0.5f, VectorF(1.5f, -3));
    EXPECT_EQ(b / 2.0f, VectorF(1.5f, -3));
    EXPECT_EQ(a.AddScalar(1), VectorF(2, 3));
    EXPECT_EQ(a.SubtractScalar(1), VectorF(0, 1));
    EXPECT_EQ(-a, VectorF(-1, -2));
    // The dot product is 1 * 3 + 2 * -6 = -9 and the cross product 1 * -6 - 2 * 3 = -12.
    EXPECT_EQ(a.GetDotProduct(b), -9.0f);
    EXPECT_EQ(a.GetCrossProduct(b), -12.0f);
    EXPECT_EQ(VectorF(0, 0).GetLengthTo({3, 4}), 5.0f);
    EXPECT_EQ(VectorF(1, 1).GetLengthSquaredTo({4, 5}), 25.0f);

    EXPECT_EQ(a.GetMorphedTo(b, 0.5f), VectorF(2, -2));
    EXPECT_EQ(a.Lerp(b, 1), b);
    VectorF v;
    // A quarter of the way from a to b: 1 + 0.25 * 2 = 1.5 and 2 + 0.25 * -8 = 0.
    v.MorphVector(a, b, 0.25f);
    EXPECT_EQ(v, VectorF(1.5f, 0));
    v.MorphTo(b, 1);
    EXPECT_EQ(v, b);

    VectorF x(1, 2), y(3, 4);
    x.Swap(y);
    EXPECT_EQ(x, VectorF(3, 4));
    EXPECT_EQ(y, VectorF(1, 2));
    x.Invert();
    EXPECT_EQ(x, VectorF(-3, -4));
}

TEST(VectorF, CommaText)
{
    EXPECT_EQ(VectorF(1.5f, -2).ToCommaString(), "1.5,-2");
    // At most four decimals are written and trailing zeros are dropped. A negative value that
    // rounds to zero keeps its sign.
    EXPECT_EQ(VectorF(0.12345f, 10).ToCommaString(), "0.1235,10");
    EXPECT_EQ(VectorF(-0.00001f, 0).ToCommaString(), "-0,0");
}

TEST(VectorI, Operations)
{
    EXPECT_EQ(VectorI(1, 2) + VectorI(3, 4), VectorI(4, 6));
    EXPECT_EQ(VectorI(1, 2) - VectorI(3, 5), VectorI(-2, -3));
    EXPECT_EQ(VectorI(3, -4) * 3, VectorI(9, -12));
    // Division truncates towards zero, so -7 / 2 is -3 and not -4.
    EXPECT_EQ(VectorI(7, -7) / 2, VectorI(3, -3));
    // No trap on the two divisions the processor refuses.
    EXPECT_EQ(VectorI(7, -7) / 0, VectorI(0, 0));
    // The true quotient, 2147483648, does not fit in an int, so that component stays INT32_MIN.
    EXPECT_EQ(VectorI(INT32_MIN, 6) / -1, VectorI(INT32_MIN, -6));
    EXPECT_EQ(VectorI(-3, 7).GetVectorF(), VectorF(-3, 7));
    EXPECT_EQ(VectorI(-3, 7).ToCommaString(), "-3,7");
}
