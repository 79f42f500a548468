// Axis rectangles given by two corners. No operation reorders the corners,
// so the size mP2 - mP1 may be negative.
#pragma once

#include <iosfwd>

#include "foundation/Vector.h"

namespace SLV {

class File;

class RectF
{
public:
    VectorF mP1;
    VectorF mP2;

    constexpr RectF() = default;
    constexpr RectF(float x1, float y1, float x2, float y2) : mP1(x1, y1), mP2(x2, y2) {}
    constexpr RectF(const VectorF& p1, const VectorF& p2) : mP1(p1), mP2(p2) {}
    // (0, 0) to size.
    static RectF FromSize(const VectorF& size) { return {VectorF(), size}; }

    bool operator==(const RectF& r) const = default;

    void SetZero() { mP1.SetZero(); mP2.SetZero(); }
    VectorF GetSize() const { return mP2 - mP1; }
    VectorF GetCenter() const;
    VectorF GetX2Y1() const { return {mP2.mX, mP1.mY}; }
    VectorF GetX1Y2() const { return {mP1.mX, mP2.mY}; }
    // Edges count as inside.
    bool Contains(const VectorF& p) const;
    void Move(const VectorF& v) { mP1 += v; mP2 += v; }
    // (p - mP1) / size per component, unguarded.
    VectorF GetRelativePosition(const VectorF& p) const;
    // As GetRelativePosition, but an axis of size 0 gives 0.
    VectorF GetRelativePositionOrZero(const VectorF& p) const;
    // mP1 + r * size per component.
    VectorF GetPointAtRelative(const VectorF& r) const;

    // Archive form: x1, y1, x2, y2 as floats. A failed load keeps the value.
    void Save(File& file) const;
    bool Load(File& file);
};

class RectI
{
public:
    VectorI mP1;
    VectorI mP2;

    constexpr RectI() = default;
    constexpr RectI(int32_t x1, int32_t y1, int32_t x2, int32_t y2) : mP1(x1, y1), mP2(x2, y2) {}
    constexpr RectI(const VectorI& p1, const VectorI& p2) : mP1(p1), mP2(p2) {}

    bool operator==(const RectI& r) const = default;

    void SetZero() { mP1 = {}; mP2 = {}; }
    VectorI GetSize() const { return mP2 - mP1; }
    RectF GetRectF() const { return {mP1.GetVectorF(), mP2.GetVectorF()}; }
};

std::ostream& operator<<(std::ostream& out, const RectF& r);
std::ostream& operator<<(std::ostream& out, const RectI& r);

}  // namespace SLV
