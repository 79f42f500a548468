#include "world/SceneFields.h"

#include <cmath>

#include "geometry/BezierCurve.h"

namespace SLV {

namespace {

// Half the offset's length, away from the gravity centre through the
// offset's end (along +x when the end sits on the centre), or straight up.
VectorF Raised(const SceneFields& fields, const VectorF& anchor, const VectorF& offset)
{
    const float half = std::sqrt(offset.GetLengthSquared()) * 0.5f;
    if (!fields.mRadialGravity)
        return offset + VectorF(0.0f, half);
    const VectorF away = anchor + offset - fields.mGravityCenter;
    const float length = std::sqrt(away.GetLengthSquared());
    if (length == 0.0f)
        return offset + VectorF(half, 0.0f);
    return offset + away * (half / length);
}

}  // namespace

void SceneFields::RaiseOffsetsFromGround(BezierCurve& curve) const
{
    curve.mStartHandle = Raised(*this, curve.mStart, curve.mStartHandle);
    curve.mEndHandle = Raised(*this, curve.mEnd, curve.mEndHandle);
}

}  // namespace SLV
