/*
 * Evaluates, measures, transforms and stores a cubic curve held as two end points and two handle
 * offsets. Length and nearness both rest on sampling GetPoint, so they are approximations. The
 * transforms move end points relative to a pivot but apply only the linear part to the handles,
 * which have no position of their own. Save and Load share one fixed field order behind a version
 * byte.
 */
#include "geometry/BezierCurve.h"

#include "foundation/Angle.h"
#include "foundation/File.h"
#include "foundation/Rect.h"
#include "foundation/SLVLogger.h"

#include <cmath>

namespace SLV {

namespace {

VectorF Lerp(const VectorF& p, const VectorF& q, float t)
{
    return p + (q - p) * t;
}

// R(x, y) = (x cs + y sn, y cs - x sn) and its inverse.
VectorF TurnClockwise(const VectorF& v, float sn, float cs)
{
    return {v.mX * cs + v.mY * sn, v.mY * cs - v.mX * sn};
}

// Undoes TurnClockwise only when sn and cs belong to one angle, with squares summing to 1. For sn
// 1 and cs 0, (1, 0) turns to (0, -1) and back to (1, 0).
VectorF TurnBack(const VectorF& v, float sn, float cs)
{
    return {v.mX * cs - v.mY * sn, v.mY * cs + v.mX * sn};
}

void TurnAbout(BezierCurve& c, float sn, float cs, const VectorF& pivot)
{
    c.mStart = pivot + TurnClockwise(c.mStart - pivot, sn, cs);
    c.mEnd = pivot + TurnClockwise(c.mEnd - pivot, sn, cs);
    c.mStartHandle = TurnClockwise(c.mStartHandle, sn, cs);
    c.mEndHandle = TurnClockwise(c.mEndHandle, sn, cs);
}

void TurnBackAbout(BezierCurve& c, float sn, float cs, const VectorF& pivot)
{
    c.mStart = pivot + TurnBack(c.mStart - pivot, sn, cs);
    c.mEnd = pivot + TurnBack(c.mEnd - pivot, sn, cs);
    c.mStartHandle = TurnBack(c.mStartHandle, sn, cs);
    c.mEndHandle = TurnBack(c.mEndHandle, sn, cs);
}

constexpr int MaxNearSteps = 10000;

}  // namespace

VectorF BezierCurve::GetPoint(float t) const
{
    // Returning the ends directly avoids the rounding that the chain of Lerps could add.
    if (t == 0.0f)
        return mStart;
    if (t == 1.0f)
        return mEnd;
    const VectorF p1 = mStart + mStartHandle;
    const VectorF p2 = mEnd + mEndHandle;
    // Repeated interpolation takes four control points to three, two and then one. Control points
    // at x = 0, 1, 2, 3 with t = 0.5 give 0.5, 1.5, 2.5, then 1, 2, then 1.5.
    const VectorF q1 = Lerp(mStart, p1, t);
    const VectorF q2 = Lerp(p1, p2, t);
    const VectorF q3 = Lerp(p2, mEnd, t);
    const VectorF r1 = Lerp(q1, q2, t);
    const VectorF r2 = Lerp(q2, q3, t);
    return Lerp(r1, r2, t);
}

float BezierCurve::GetLength() const
{
    float length = 0.0f;
    VectorF previous = mStart;
    for (int i = 1; i <= 16; ++i)
    {
        const VectorF next = GetPoint(float(i) / 16.0f);
        length += previous.GetLengthTo(next);
        previous = next;
    }
    return length;
}

bool BezierCurve::IsNear(const VectorF& point, float distance) const
{
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(distance >= 0.0f))
        return false;
    // The ratio is compared as a float before it becomes an integer: a tiny or
    // zero distance gives a ratio far beyond int (or infinity, or NaN for 0 / 0).
    const float ratio = GetLength() / distance;
    int steps = MaxNearSteps;
    // Samples lie about half the distance apart on average: length 100 and distance 10 give 20
    // steps of about 5. A ratio of 5000 or more, or NaN, keeps the cap.
    if (ratio < float(MaxNearSteps / 2))
        steps = 2 * int(ratio);
    // At least the start, the middle and the end are tested, even when the distance exceeds the
    // length.
    if (steps < 2)
        steps = 2;
    const float limit = distance * distance;
    for (int g = 0; g <= steps; ++g)
        if (GetPoint(float(g) / float(steps)).GetLengthSquaredTo(point) <= limit)
            return true;
    return false;
}

void BezierCurve::Scale(const VectorF& scale, const VectorF& pivot)
{
    mStart = (mStart - pivot) * scale + pivot;
    mEnd = (mEnd - pivot) * scale + pivot;
    mStartHandle = mStartHandle * scale;
    mEndHandle = mEndHandle * scale;
}

void BezierCurve::Rotate(float radians, const VectorF& pivot)
{
    TurnAbout(*this, std::sin(radians), std::cos(radians), pivot);
}

void BezierCurve::RotateByAngle(const Angle& angle, const VectorF& pivot)
{
    TurnAbout(*this, angle.mSinAngle, angle.mCosAngle, pivot);
}

void BezierCurve::RotateBackByAngle(const Angle& angle, const VectorF& pivot)
{
    TurnBackAbout(*this, angle.mSinAngle, angle.mCosAngle, pivot);
}

// Both rectangles are given in the turned frame, so the curve is turned into it, mapped and turned
// back. The width and height of from must not be zero, as they are divisors. Going from x 0..10 to
// 100..120, k is 2 and x = 5 lands on 110.
void BezierCurve::RemapRect(const RectF& from, const RectF& to, const Angle& angle)
{
    const VectorF origin;
    RotateByAngle(angle, origin);
    const VectorF k = to.GetSize() / from.GetSize();
    mStart = (mStart - from.mP1) * k + to.mP1;
    mEnd = (mEnd - from.mP1) * k + to.mP1;
    mStartHandle = mStartHandle * k;
    mEndHandle = mEndHandle * k;
    RotateBackByAngle(angle, origin);
}

void BezierCurve::Save(File& file) const
{
    file.SaveUChar(1);
    for (const VectorF& v : {mStart, mEnd, mStartHandle, mEndHandle})
    {
        file.SaveFloat(v.mX);
        file.SaveFloat(v.mY);
    }
}

void BezierCurve::Load(File& file)
{
    if (file.ReadByte() != 1)
        return;
    // All eight numbers are gathered before any member is written, so the curve is never left half
    // loaded.
    float v[8];
    for (float& f : v)
    {
        // A short record changes nothing.
        if (!file.LoadFloat(f))
            return;
        if (!std::isfinite(f))
        {
            SLVLogger::Warning("BezierCurve - invalid number!");
            // A bad number becomes 0 and reading goes on, which keeps the file position in step
            // with the record.
            f = 0.0f;
        }
    }
    mStart = {v[0], v[1]};
    mEnd = {v[2], v[3]};
    mStartHandle = {v[4], v[5]};
    mEndHandle = {v[6], v[7]};
}

}  // namespace SLV
