/*
 * Implements the 2D vector operations: length and direction, scaling, clamping, rotation, saving
 * and text output. The in-place methods do the arithmetic, and many of the Get forms copy the
 * vector and call them, so a change to one shows in both. Rotation by radians first builds an
 * Angle, so its sine and cosine serve both components. Methods that divide by the length handle a
 * length of 0 first.
 */
#include "foundation/Vector.h"

#include <cmath>
#include <cstring>
#include <ostream>
#include <utility>

#include "foundation/Angle.h"
#include "foundation/File.h"
#include "foundation/Strings.h"

namespace SLV {

namespace {

constexpr float DegreesPerRadian = 57.29578f;

// An IEEE 754 float with all exponent bits set is an infinity or a NaN. Testing the bits keeps the
// result independent of how the compiler treats floating-point comparisons.
bool IsNaNOrInfinite(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return (bits & 0x7f800000u) == 0x7f800000u;
}

// The text forms' number format: at most 8 decimals, no trailing zeros.
std::string CoordinateText(float value) { return FloatToString(value, 8, false); }

}  // namespace

// True for infinite components as well as for NaN ones.
bool VectorF::IsNaN() const { return IsNaNOrInfinite(mX) || IsNaNOrInfinite(mY); }

float VectorF::GetLength() const { return std::sqrt(mX * mX + mY * mY); }

float VectorF::GetLengthTo(const VectorF& v) const { return (*this - v).GetLength(); }

float VectorF::GetAngleRad() const { return std::atan2(mY, mX); }

Angle VectorF::GetAngle() const
{
    float length = GetLength();
    if (length == 0.0f)
        return {1.0f, 0.0f};
    // Sine and cosine come straight from the components without a trigonometric call: (3, 4) has
    // length 5 and gives 0.8 and 0.6.
    return {mY / length, mX / length};
}

void VectorF::Normalize()
{
    NormalizeAndReturnLength();
}

// Returns the length from before the change: (3, 4) becomes (0.6, 0.8) and returns 5. A
// zero-length vector becomes (1, 0) and returns 0, so the caller can tell that it had no
// direction.
float VectorF::NormalizeAndReturnLength()
{
    // Test the length, not the components: a tiny vector can square to 0.
    float length = GetLength();
    if (length == 0.0f)
    {
        *this = {1.0f, 0.0f};
        return 0.0f;
    }
    float scale = 1.0f / length;
    mX *= scale;
    mY *= scale;
    return length;
}

void VectorF::NormalizeTo(float len)
{
    NormalizeToAndReturnLength(len);
}

// (3, 4) with len 10 is scaled by 2 to (6, 8) and returns the old length 5. A zero-length vector
// is laid along the x axis as (len, 0). A negative len reverses the direction.
float VectorF::NormalizeToAndReturnLength(float len)
{
    float length = GetLength();
    if (length == 0.0f)
    {
        *this = {len, 0.0f};
        return 0.0f;
    }
    float scale = len / length;
    mX *= scale;
    mY *= scale;
    return length;
}

VectorF VectorF::GetNormalized() const
{
    VectorF v = *this;
    v.Normalize();
    return v;
}

VectorF VectorF::GetNormalizedTo(float len) const
{
    VectorF v = *this;
    v.NormalizeTo(len);
    return v;
}

VectorF VectorF::GetScaledToLength(float len) const
{
    float length = GetLength();
    if (length == 0.0f)
        return {1.0f, 0.0f};
    float scale = len / length;
    return {mX * scale, mY * scale};
}

VectorF VectorF::GetAbs() const { return {std::fabs(mX), std::fabs(mY)}; }

void VectorF::Truncate() { *this = GetTruncated(); }

VectorF VectorF::GetTruncated() const { return {float(TruncateToInt(mX)), float(TruncateToInt(mY))}; }

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
VectorF VectorF::GetRounded() const { return {std::round(mX), std::round(mY)}; }

VectorI VectorF::GetVectorI() const { return {TruncateToInt(mX), TruncateToInt(mY)}; }

void VectorF::Clamp(float min, float max)
{
    Clamp(min, min, max, max);
}

// The lower bound is applied last and wins when the bounds cross: 5 clamped to min 8 and max 3
// becomes 3, then 8.
void VectorF::Clamp(float minX, float minY, float maxX, float maxY)
{
    // Written as !(max >= c) so that a NaN component takes the upper bound.
    if (!(maxX >= mX))
        mX = maxX;
    if (minX > mX)
        mX = minX;
    if (!(maxY >= mY))
        mY = maxY;
    if (minY > mY)
        mY = minY;
}

// A NaN component fails the comparison and stays NaN here, whereas ClampMax replaces it with max.
void VectorF::ClampMin(float min)
{
    if (mX < min)
        mX = min;
    if (mY < min)
        mY = min;
}

void VectorF::ClampMax(float max)
{
    if (!(max >= mX))
        mX = max;
    if (!(max >= mY))
        mY = max;
}

void VectorF::RotateLeft(float radians) { RotateLeft(Angle::FromRadians(radians)); }

// Turns from the x axis towards the y axis: (1, 0) by 90 degrees gives (0, 1). Both new components
// are computed before the assignment, so the second still uses the old mX.
void VectorF::RotateLeft(const Angle& a)
{
    *this = {mX * a.mCosAngle - mY * a.mSinAngle, mX * a.mSinAngle + mY * a.mCosAngle};
}

void VectorF::RotateRight(float radians) { RotateRight(Angle::FromRadians(radians)); }

// The inverse of RotateLeft, with the sine terms negated: (0, 1) by 90 degrees gives (1, 0).
void VectorF::RotateRight(const Angle& a)
{
    *this = {mX * a.mCosAngle + mY * a.mSinAngle, mY * a.mCosAngle - mX * a.mSinAngle};
}

VectorF VectorF::GetRotatedLeft(float radians) const
{
    VectorF v = *this;
    v.RotateLeft(radians);
    return v;
}

VectorF VectorF::GetRotatedLeft(const Angle& a) const
{
    VectorF v = *this;
    v.RotateLeft(a);
    return v;
}

VectorF VectorF::GetRotatedRight(float radians) const
{
    VectorF v = *this;
    v.RotateRight(radians);
    return v;
}

VectorF VectorF::GetRotatedRight(const Angle& a) const
{
    VectorF v = *this;
    v.RotateRight(a);
    return v;
}

// The point is moved so the pivot is the origin, turned, and moved back: (2, 1) around (1, 1) by
// 90 degrees goes through (1, 0) and (0, 1) to (1, 2).
void VectorF::RotateAroundPivot(const VectorF& pivot, float radians)
{
    *this = pivot + (*this - pivot).GetRotatedLeft(radians);
}

void VectorF::Swap(VectorF& other) { std::swap(*this, other); }

std::string VectorF::ToCommaString() const
{
    return FloatToString(mX, 4, true) + "," + FloatToString(mY, 4, true);
}

void VectorF::Save(File& file) const
{
    file.SaveFloat(mX);
    file.SaveFloat(mY);
}

bool VectorF::Load(File& file)
{
    // Read into locals first, so a failed read leaves the vector as it was. The order, x then y,
    // must match Save.
    float x, y;
    if (!file.LoadFloat(x) || !file.LoadFloat(y))
        return false;
    *this = {x, y};
    return true;
}

VectorI VectorI::operator/(int32_t d) const
{
    // Zero and the one overflowing quotient (INT32_MIN / -1) are refused.
    if (d == 0)
        return {};
    // Negating INT32_MIN does not fit in 32 bits, so that component stays INT32_MIN while others
    // are negated as usual.
    if (d == -1)
        return {mX == INT32_MIN ? INT32_MIN : -mX, mY == INT32_MIN ? INT32_MIN : -mY};
    // Integer division drops the fraction towards zero: -7 / 2 gives -3.
    return {mX / d, mY / d};
}

std::string VectorI::ToCommaString() const { return IntToString(mX) + "," + IntToString(mY); }

std::ostream& operator<<(std::ostream& out, const VectorF& v)
{
    float radians = std::atan2(v.mY, v.mX);
    return out << "VectorF, mX: " << CoordinateText(v.mX) << "; mY: " << CoordinateText(v.mY) << "; length: " << CoordinateText(v.GetLength())
               << "; angle RAD: " << CoordinateText(radians) << "; angle DEG: " << CoordinateText(radians * DegreesPerRadian);
}

std::ostream& operator<<(std::ostream& out, const VectorI& v)
{
    // Squared in 64 bits: large components would overflow int.
    int64_t squared = int64_t(v.mX) * v.mX + int64_t(v.mY) * v.mY;
    // A component of 50000 already squares to 2500000000, beyond the int32 maximum of 2147483647.
    // The conversion to float rounds large sums, so long lengths are approximate.
    float length = std::sqrt(float(squared));
    float radians = std::atan2(float(v.mY), float(v.mX));
    return out << "VectorI, mX: " << IntToString(v.mX) << "; mY: " << IntToString(v.mY)
               << "; length: " << CoordinateText(length) << "; angle RAD: " << CoordinateText(radians)
               << "; angle DEG: " << CoordinateText(radians * DegreesPerRadian);
}

}  // namespace SLV
