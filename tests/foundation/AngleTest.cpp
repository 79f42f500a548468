#include "foundation/Angle.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace SLV;

TEST(Angle, RadiansRoundTrip)
{
    Angle a;
    EXPECT_EQ(a, Angle(0, 1));
    EXPECT_EQ(a.GetAngleRadians(), 0.0f);
    for (float r : {-3.0f, -1.0f, 0.5f, 2.0f, 3.1f})
    {
        a.SetAngleToRadians(r);
        EXPECT_FLOAT_EQ(a.mSinAngle, std::sin(r));
        EXPECT_FLOAT_EQ(a.mCosAngle, std::cos(r));
        EXPECT_NEAR(a.GetAngleRadians(), r, 1e-6f);
    }
    a.SetZeroAngle();
    EXPECT_EQ(a, Angle());
    // Not renormalised: only the direction of the pair counts for the radians.
    EXPECT_FLOAT_EQ(Angle(2, 0).GetAngleRadians(), float(M_PI) / 2);
}
