// The engine's 2D vectors. VectorF carries almost all physics, polygon and
// particle maths, so its arithmetic is inline; the rest lives in Vector.cpp.
// The world is y-up: a left turn is counter-clockwise.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace SLV {

class Angle;
class File;
class VectorI;

// Float to int32 towards zero without undefined behaviour: NaN and values
// outside the int32 range give INT32_MIN, as the processor's own conversion.
inline int32_t TruncateToInt(float value)
{
    if (value >= -2147483648.0f && value < 2147483648.0f)
        return int32_t(value);
    return INT32_MIN;
}

class VectorF
{
public:
    float mX = 0.0f;
    float mY = 0.0f;

    constexpr VectorF() = default;
    constexpr VectorF(float x, float y) : mX(x), mY(y) {}

    void SetZero() { mX = 0.0f; mY = 0.0f; }

    VectorF operator+(const VectorF& v) const { return {mX + v.mX, mY + v.mY}; }
    VectorF operator-(const VectorF& v) const { return {mX - v.mX, mY - v.mY}; }
    VectorF& operator+=(const VectorF& v) { mX += v.mX; mY += v.mY; return *this; }
    VectorF& operator-=(const VectorF& v) { mX -= v.mX; mY -= v.mY; return *this; }
    VectorF operator*(const VectorF& v) const { return {mX * v.mX, mY * v.mY}; }
    VectorF operator/(const VectorF& v) const { return {mX / v.mX, mY / v.mY}; }
    VectorF operator*(float s) const { return {mX * s, mY * s}; }
    VectorF& operator*=(float s) { mX *= s; mY *= s; return *this; }
    VectorF operator/(float s) const { return DivScalar(s); }
    VectorF operator-() const { return {-mX, -mY}; }
    bool operator==(const VectorF& v) const = default;

    // One division, two multiplications.
    VectorF DivScalar(float s) const { float r = 1.0f / s; return {mX * r, mY * r}; }
    VectorF AddScalar(float s) const { return {mX + s, mY + s}; }
    VectorF SubtractScalar(float s) const { return {mX - s, mY - s}; }

    bool IsZero() const { return mX == 0.0f && mY == 0.0f; }
    bool IsNotZero() const { return !IsZero(); }
    // True when either component (or both) is 0.
    bool IsZeroXorY() const { return mX == 0.0f || mY == 0.0f; }
    // True when a component is NaN or infinite (all exponent bits set).
    bool IsNaN() const;

    float GetLength() const;
    float GetLengthSquared() const { return mX * mX + mY * mY; }
    float GetLengthTo(const VectorF& v) const;
    float GetLengthSquaredTo(const VectorF& v) const { return (*this - v).GetLengthSquared(); }
    float GetDotProduct(const VectorF& v) const { return mX * v.mX + mY * v.mY; }
    float GetCrossProduct(const VectorF& v) const { return mX * v.mY - mY * v.mX; }
    // atan2(y, x), radians in (-pi, pi].
    float GetAngleRad() const;
    // The direction as sine and cosine; a zero vector gives a quarter turn (sine 1, cosine 0).
    Angle GetAngle() const;

    void Invert() { mX = -mX; mY = -mY; }
    // Unit length; a zero vector becomes (1, 0).
    void Normalize();
    // As Normalize; returns the length before (0 for a zero vector).
    float NormalizeAndReturnLength();
    // Length len; a zero vector becomes (len, 0).
    void NormalizeTo(float len);
    float NormalizeToAndReturnLength(float len);
    VectorF GetNormalized() const;
    VectorF GetNormalizedTo(float len) const;
    // Scaled to length len; a zero vector gives (1, 0), not (len, 0).
    VectorF GetScaledToLength(float len) const;

    VectorF GetAbs() const;
    // Each component through int32 (towards zero) and back.
    void Truncate();
    VectorF GetTruncated() const;
    // Each component rounded half away from zero.
    VectorF GetRounded() const;
    VectorI GetVectorI() const;

    // Upper bound first, then lower bound: crossed bounds give the lower one.
    void Clamp(float min, float max);
    void Clamp(float minX, float minY, float maxX, float maxY);
    void ClampMin(float min);
    void ClampMax(float max);

    // this = a + (b - a) * t
    void MorphVector(const VectorF& a, const VectorF& b, float t) { *this = a + (b - a) * t; }
    void MorphTo(const VectorF& b, float t) { *this = *this + (b - *this) * t; }
    VectorF GetMorphedTo(const VectorF& b, float t) const { return *this + (b - *this) * t; }
    VectorF Lerp(const VectorF& b, float t) const { return GetMorphedTo(b, t); }

    // Left is counter-clockwise: (x cos - y sin, x sin + y cos).
    void RotateLeft(float radians);
    void RotateLeft(const Angle& a);
    void RotateRight(float radians);
    void RotateRight(const Angle& a);
    VectorF GetRotatedLeft(float radians) const;
    VectorF GetRotatedLeft(const Angle& a) const;
    VectorF GetRotatedRight(float radians) const;
    VectorF GetRotatedRight(const Angle& a) const;
    void RotateLeft90() { *this = {-mY, mX}; }
    void RotateRight90() { *this = {mY, -mX}; }
    VectorF GetRotatedLeft90() const { return {-mY, mX}; }
    VectorF GetRotatedRight90() const { return {mY, -mX}; }
    // Turned left about pivot.
    void RotateAroundPivot(const VectorF& pivot, float radians);

    void Swap(VectorF& other);
    // "x,y" with at most 4 decimals each.
    std::string ToCommaString() const;

    // Archive form: mX then mY as floats. A failed load keeps the value.
    void Save(File& file) const;
    bool Load(File& file);
};

class VectorI
{
public:
    int32_t mX = 0;
    int32_t mY = 0;

    constexpr VectorI() = default;
    constexpr VectorI(int32_t x, int32_t y) : mX(x), mY(y) {}

    VectorI operator+(const VectorI& v) const { return {mX + v.mX, mY + v.mY}; }
    VectorI operator-(const VectorI& v) const { return {mX - v.mX, mY - v.mY}; }
    VectorI& operator+=(const VectorI& v) { mX += v.mX; mY += v.mY; return *this; }
    VectorI& operator-=(const VectorI& v) { mX -= v.mX; mY -= v.mY; return *this; }
    VectorI operator*(int32_t s) const { return {mX * s, mY * s}; }
    // Truncates towards zero; a zero divisor gives (0, 0).
    VectorI operator/(int32_t d) const;
    bool operator==(const VectorI& v) const = default;

    VectorF GetVectorF() const { return {float(mX), float(mY)}; }
    // "x,y" in decimal.
    std::string ToCommaString() const;
};

// One-line text forms, also what Lua's tostring shows.
std::ostream& operator<<(std::ostream& out, const VectorF& v);
std::ostream& operator<<(std::ostream& out, const VectorI& v);

}  // namespace SLV
