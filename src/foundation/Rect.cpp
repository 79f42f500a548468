/*
 * Maps points into and out of a rectangle's own scale, tests them against its edges, and stores or
 * prints the corners. GetPointAtRelative undoes GetRelativePosition up to rounding: 0 stands for
 * mP1 and 1 for mP2 on an axis. Reversed corners give a negative size, which the scaling still
 * handles.
 */
#include "foundation/Rect.h"

#include <ostream>

#include "foundation/File.h"
#include "foundation/Strings.h"

namespace SLV {

namespace {

std::string EdgeText(float value) { return FloatToString(value, 8, false); }

}  // namespace

VectorF RectF::GetCenter() const { return {(mP1.mX + mP2.mX) * 0.5f, (mP1.mY + mP2.mY) * 0.5f}; }

bool RectF::Contains(const VectorF& p) const
{
    // Reversed corners contain no point: x from 5 to 2 would need p.mX to be at least 5 and at
    // most 2.
    return mP1.mX <= p.mX && p.mX <= mP2.mX && mP1.mY <= p.mY && p.mY <= mP2.mY;
}

VectorF RectF::GetRelativePosition(const VectorF& p) const { return (p - mP1) / GetSize(); }

VectorF RectF::GetRelativePositionOrZero(const VectorF& p) const
{
    VectorF size = GetSize();
    VectorF offset = p - mP1;
    return {size.mX == 0.0f ? 0.0f : offset.mX / size.mX, size.mY == 0.0f ? 0.0f : offset.mY / size.mY};
}

VectorF RectF::GetPointAtRelative(const VectorF& r) const { return mP1 + r * GetSize(); }

void RectF::Save(File& file) const
{
    mP1.Save(file);
    mP2.Save(file);
}

bool RectF::Load(File& file)
{
    // Read into locals first, so a failure on the second corner leaves both members untouched.
    VectorF p1, p2;
    if (!p1.Load(file) || !p2.Load(file))
        return false;
    *this = {p1, p2};
    return true;
}

std::ostream& operator<<(std::ostream& out, const RectF& r)
{
    VectorF size = r.GetSize();
    return out << "RectF, mP1: " << EdgeText(r.mP1.mX) << ", " << EdgeText(r.mP1.mY) << "; mP2: " << EdgeText(r.mP2.mX) << ", "
               << EdgeText(r.mP2.mY) << "; size: " << EdgeText(size.mX) << ", " << EdgeText(size.mY);
}

std::ostream& operator<<(std::ostream& out, const RectI& r)
{
    // Wrapping subtraction: corners far apart must not overflow.
    auto width = int32_t(uint32_t(r.mP2.mX) - uint32_t(r.mP1.mX));
    auto height = int32_t(uint32_t(r.mP2.mY) - uint32_t(r.mP1.mY));
    return out << "RectI, mP1: " << IntToString(r.mP1.mX) << ", " << IntToString(r.mP1.mY)
               << "; mP2: " << IntToString(r.mP2.mX) << ", " << IntToString(r.mP2.mY)
               << "; size: " << IntToString(width) << ", " << IntToString(height);
}

}  // namespace SLV
