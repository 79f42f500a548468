/*
 * Checks a cubic segment, held as two ends and two handles, from evaluating and measuring it to
 * moving and loading it. The results are held against an independent Bernstein evaluation, numbers
 * worked by hand, or the curve itself after a move and its inverse. Several cases run over the
 * same table of curves, which goes from a straight line to coordinates near 1e-7 and 1e3.
 * Tolerances mostly grow with the distance from the origin, as float rounding does; where a result
 * must be exact, bits are compared or the tolerance is 0.
 */
#include "geometry/BezierCurve.h"

#include "foundation/Angle.h"
#include "foundation/File.h"
#include "foundation/Rect.h"
#include "foundation/SLVLogger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>

namespace SLV::test {
namespace {

// Stricter than comparing values, since 0 and -0 differ here.
bool SameBits(const VectorF& a, const VectorF& b)
{
    return std::memcmp(&a, &b, sizeof(VectorF)) == 0;
}

// Compares the two ends and the two handles, component by component. The tolerance is absolute,
// and 0 asks for equal values.
void ExpectNearCurve(const BezierCurve& a, const BezierCurve& b, float tolerance, const char* name)
{
    const VectorF pa[4] = {a.mStart, a.mEnd, a.mStartHandle, a.mEndHandle};
    const VectorF pb[4] = {b.mStart, b.mEnd, b.mStartHandle, b.mEndHandle};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(pa[i].mX, pb[i].mX, tolerance) << name << " vector " << i;
        EXPECT_NEAR(pa[i].mY, pb[i].mY, tolerance) << name << " vector " << i;
    }
}

// The cubic in Bernstein form, in double: an independent reference.
VectorF Bernstein(const BezierCurve& c, double t)
{
    const double s = 1.0 - t;
    const double w0 = s * s * s, w1 = 3 * s * s * t, w2 = 3 * s * t * t, w3 = t * t * t;
    // Handles are offsets from their own ends, so the inner control points are end plus handle.
    const VectorF p1 = c.mStart + c.mStartHandle;
    const VectorF p2 = c.mEnd + c.mEndHandle;
    return {float(w0 * c.mStart.mX + w1 * p1.mX + w2 * p2.mX + w3 * c.mEnd.mX),
            float(w0 * c.mStart.mY + w1 * p1.mY + w2 * p2.mY + w3 * c.mEnd.mY)};
}

struct NamedCurve
{
    const char* name;
    BezierCurve curve;
};

// The straight curve has to stay first and keep its zero handles, because other cases take
// Curves[0] as their line. The loop has ends only 0.1 apart but far from the origin, where floats
// are coarser.
const NamedCurve Curves[] = {
    {"straight", {{0.1f, 0.7f}, {3.3f, -1.9f}, {0, 0}, {0, 0}}},
    {"arch", {{-2.5f, 0.3f}, {2.5f, 0.3f}, {0.7f, 4.1f}, {-0.9f, 3.3f}}},
    {"loop", {{1e3f, -7e2f}, {1e3f + 0.1f, -7e2f}, {-33.3f, 51.7f}, {47.1f, 29.9f}}},
    {"tiny", {{1e-7f, 3e-8f}, {-2e-7f, 1e-7f}, {1e-8f, 0}, {0, -1e-8f}}},
};

TEST(BezierCurveTest, PointsFollowTheCubicAndHitBothEndsExactly)
{
    for (const NamedCurve& c : Curves)
    {
        // Both ends must come back bit for bit, so that segments sharing an end meet without a
        // gap.
        EXPECT_TRUE(SameBits(c.curve.GetPoint(0.0f), c.curve.mStart)) << c.name;
        EXPECT_TRUE(SameBits(c.curve.GetPoint(1.0f), c.curve.mEnd)) << c.name;
        // The loop starts about 1221 from the origin, so it is allowed about 0.024, while curves
        // near the origin get 2e-5.
        const float scale = std::max(c.curve.mStart.GetLength(), 1.0f);
        // The last two values lie outside 0 to 1: the parameter is not clamped, and the cubic runs
        // on past its ends.
        for (float t : {0.1f, 0.25f, 0.5f, 0.8f, -0.5f, 1.5f})
        {
            const VectorF expected = Bernstein(c.curve, t);
            const VectorF got = c.curve.GetPoint(t);
            EXPECT_NEAR(got.mX, expected.mX, 2e-5f * scale) << c.name << " t " << t;
            EXPECT_NEAR(got.mY, expected.mY, 2e-5f * scale) << c.name << " t " << t;
        }
    }
    const BezierCurve line = Curves[0].curve;
    const VectorF mid = line.GetPoint(0.5f);
    // With zero handles the weights at 0.5 are 1/8, 3/8, 3/8 and 1/8, so each end counts half: x
    // is (0.1 + 3.3) / 2 = 1.7.
    EXPECT_FLOAT_EQ(mid.mX, (line.mStart.mX + line.mEnd.mX) / 2);
    EXPECT_FLOAT_EQ(mid.mY, (line.mStart.mY + line.mEnd.mY) / 2);
}

TEST(BezierCurveTest, LengthSumsSixteenChords)
{
    const BezierCurve line = Curves[0].curve;
    // All chords of a straight curve lie on one line, so their sum is the distance between the
    // ends, here the root of 17.
    EXPECT_FLOAT_EQ(line.GetLength(), line.mStart.GetLengthTo(line.mEnd));
    // The usual cubic for a quarter circle of radius 10.
    const float k = 10.0f * 0.5522847f;
    const BezierCurve quarter{{10, 0}, {0, 10}, {0, k}, {k, 0}};
    // The arc is about 15.708 long. Sixteen chords fall short by about 0.006, which fits the
    // margin, while eight would miss by about 0.025.
    EXPECT_NEAR(quarter.GetLength(), 10.0f * std::numbers::pi_v<float> / 2, 0.01f);
    // Chords under-measure a curve a little.
    EXPECT_LT(quarter.GetLength(), 10.0f * std::numbers::pi_v<float> / 2);
    EXPECT_EQ(BezierCurve{}.GetLength(), 0.0f);
}

TEST(BezierCurveTest, NearnessSamplesAlongTheCurve)
{
    const BezierCurve line{{0, 0}, {100, 0}, {0, 0}, {0, 0}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        BezierCurve curve;
        VectorF point;
        float distance;
        bool near;
    };
    // A negative or NaN distance is refused even for a point on the line, while 0 accepts an exact
    // hit, so the limit itself counts as near. Where start and end coincide and the distance is 0,
    // length over distance would be 0/0, and the point must still be found. The points for the
    // clamped count come from GetPoint with a sample's own t, so they can match it exactly; t =
    // 1/20000 falls between the start and the first sample after it.
    const Case cases[] = {
        {"negative distance", line, {50, 0}, -1.0f, false},
        {"NaN distance", line, {50, 0}, nan, false},
        {"on a sample", line, {50, 0.5f}, 1.0f, true},
        // 200 steps of 0.5: every point of the line is within 0.25 of a sample.
        {"between samples", line, {50.25f, 0.9f}, 1.0f, true},
        {"just too far", line, {50, 1.01f}, 1.0f, false},
        {"beyond the end", line, {101.5f, 0}, 1.0f, false},
        {"infinite distance", line, {1e30f, 1e30f}, inf, true},
        {"zero distance on the start", line, {0, 0}, 0.0f, true},
        {"zero distance off the curve", line, {0, 1e-3f}, 0.0f, false},
        {"zero distance, zero length", BezierCurve{{3, 4}, {3, 4}, {0, 0}, {0, 0}}, {3, 4}, 0.0f, true},
        // A tiny distance: the count stops at 10000, so t = 1/10000 is a sample.
        {"tiny distance, clamped count", line, line.GetPoint(1.0f / 10000.0f), 1e-30f, true},
        {"zero distance, clamped count", line, line.GetPoint(1.0f / 10000.0f), 0.0f, true},
        {"tiny distance between samples", line, line.GetPoint(1.0f / 20000.0f), 1e-30f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.curve.IsNear(c.point, c.distance), c.near) << c.name;

    // The count is even, so the middle is always sampled.
    for (const NamedCurve& c : Curves)
        for (float distance : {1e-30f, 1e-6f, 0.01f, 1.0f, 1e6f})
            EXPECT_TRUE(c.curve.IsNear(c.curve.GetPoint(0.5f), distance)) << c.name << " " << distance;
}

TEST(BezierCurveTest, RotationsAndTheirInversesRestoreTheSegment)
{
    const VectorF pivot{1.5f, -2.0f};
    for (const NamedCurve& c : Curves)
        for (float a : {0.3f, -2.0f, 3.0f, 10.0f})
        {
            BezierCurve turned = c.curve;
            turned.Rotate(a, pivot);
            turned.Rotate(-a, pivot);
            // Rounding grows with the distance that is turned: the loop, about 1221 out, gets
            // about 0.012.
            const float tolerance = 1e-5f * std::max(c.curve.mStart.GetLength() + 2.0f, 1.0f);
            ExpectNearCurve(turned, c.curve, tolerance, c.name);

            const Angle angle = Angle::FromRadians(a);
            BezierCurve byAngle = c.curve;
            byAngle.RotateByAngle(angle, pivot);
            BezierCurve byRadians = c.curve;
            byRadians.Rotate(a, pivot);
            ExpectNearCurve(byAngle, byRadians, tolerance, c.name);
            byAngle.RotateBackByAngle(angle, pivot);
            ExpectNearCurve(byAngle, c.curve, tolerance, c.name);
        }

    // A quarter turn maps (x, y) to (y, -x) about the pivot; handles turn alone.
    BezierCurve c{{2, 0}, {1, 3}, {1, 0}, {0, 2}};
    // The start (2, 0) is (1, 0) from the pivot, turns to (0, -1) and lands on (1, -1); the end
    // goes from (0, 3) to (3, 0) and lands on (4, 0).
    c.Rotate(std::numbers::pi_v<float> / 2, {1, 0});
    ExpectNearCurve(c, BezierCurve{{1, -1}, {4, 0}, {0, -1}, {2, 0}}, 1e-6f, "quarter turn");
}

TEST(BezierCurveTest, ScaleStretchesAboutThePivot)
{
    BezierCurve c{{2, 3}, {-1, 5}, {1, -1}, {0.5f, 2}};
    // Only the ends use the pivot: x of the start is 1 + (2 - 1) * 2 = 3 and y is 1 + (3 - 1) * -1
    // = -1. The handles are just multiplied, (1, -1) to (2, 1). These numbers are exact in float,
    // so the tolerance is 0.
    c.Scale({2, -1}, {1, 1});
    ExpectNearCurve(c, BezierCurve{{3, -1}, {-3, -3}, {2, 1}, {1, -2}}, 0.0f, "scale");
}

TEST(BezierCurveTest, RemapMovesBetweenTurnedRectangles)
{
    const RectF rect{{-2, 1}, {6, 5}};
    for (const NamedCurve& c : Curves)
        for (float a : {0.0f, 0.7f, -2.5f})
        {
            BezierCurve same = c.curve;
            // With the same rectangle on both sides nothing may move, whatever the angle.
            same.RemapRect(rect, rect, Angle::FromRadians(a));
            ExpectNearCurve(same, c.curve, 1e-4f * std::max(c.curve.mStart.GetLength(), 1.0f), c.name);
        }

    // Unturned: points keep their place relative to the rectangle, handles scale.
    BezierCurve c{{2, 3}, {6, 5}, {1, 1}, {-2, 0}};
    // The source is 8 by 4 and the target 4 by 8, so the factors are 0.5 and 2. The start (2, 3)
    // is the middle of the source and goes to (2, 4), the middle of the target.
    c.RemapRect(rect, RectF{{0, 0}, {4, 8}}, Angle());
    ExpectNearCurve(c, BezierCurve{{2, 4}, {4, 8}, {0.5f, 2}, {-1, 0}}, 1e-6f, "unturned");

    // Turned: the same as turning, remapping unturned and turning back.
    const Angle angle = Angle::FromRadians(0.6f);
    const RectF to{{1, 1}, {3, 9}};
    BezierCurve direct{{2, 3}, {6, 5}, {1, 1}, {-2, 0}};
    BezierCurve steps = direct;
    direct.RemapRect(rect, to, angle);
    steps.RotateByAngle(angle, {});
    steps.RemapRect(rect, to, Angle());
    steps.RotateBackByAngle(angle, {});
    ExpectNearCurve(direct, steps, 1e-5f, "turned");
}

TEST(BezierCurveTest, LoadReadsVersionOneOnly)
{
    const float inf = std::numeric_limits<float>::infinity();
    const BezierCurve before{{9, 9}, {8, 8}, {7, 7}, {6, 6}};
    struct Case
    {
        const char* name;
        uint8_t version;
        int floats;       // how many of the eight are written
        float third;      // the third value written
        BezierCurve after;
        int position;     // read position afterwards
        bool warned;
    };
    const BezierCurve loaded{{1, 2}, {-3, 4}, {5, 6}, {7, -8}};
    // A full record is 1 + 8 * 4 = 33 bytes. An unknown version uses up only its own byte, and a
    // short record stops after 1 + 5 * 4 = 21 with the curve unchanged, so a partly read record
    // must not reach it. An infinite value becomes 0 with a warning, and the other seven are kept.
    const Case cases[] = {
        {"version 1", 1, 8, -3, loaded, 33, false},
        {"version 0", 0, 8, -3, before, 1, false},
        {"version 2", 2, 8, -3, before, 1, false},
        {"version 255", 255, 8, -3, before, 1, false},
        {"short record", 1, 5, -3, before, 21, false},
        {"not finite", 1, 8, inf, BezierCurve{{1, 2}, {0, 4}, {5, 6}, {7, -8}}, 33, true},
    };
    SLVLogger logger;
    for (const Case& c : cases)
    {
        // One logger serves all the cases, so an earlier warning would otherwise count for the
        // next one.
        logger.warnings.Clear();
        File file;
        file.SaveUChar(c.version);
        const float values[8] = {1, 2, c.third, 4, 5, 6, 7, -8};
        for (int i = 0; i < c.floats; ++i)
            file.SaveFloat(values[i]);
        file.SaveUChar(0xAB);   // what follows the record stays unread
        // Writing leaves the position at the end of the file, so it goes back to the version byte
        // before loading.
        file.Seek(0);
        BezierCurve curve = before;
        curve.Load(file);
        ExpectNearCurve(curve, c.after, 0.0f, c.name);
        EXPECT_EQ(file.GetPosition(), c.position) << c.name;
        EXPECT_EQ(logger.warnings.count > 0, c.warned) << c.name;
    }
}

}  // namespace
}  // namespace SLV::test
