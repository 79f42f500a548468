// The parameters a polygon shape is traced from a picture with. Two shapes of
// one picture frame are the same exactly when their parameters are equal.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

namespace SLV {

struct ShapeParams
{
    uint8_t mMinAlpha = 1;
    // Move the traced points so that the shape's centre lies at the origin.
    uint8_t mCenter = 0;
    VectorF mScale{1.0f, 1.0f};
    uint8_t mCircle = 0;
    VectorF mCircleOffset;
    float mCircleRadius = 1.0f;
    uint8_t mSimplify = 1;
    float mMinSegmentLength = 3.0f;
    float mMaxSegmentLength = 32.0f;
    float mTolerance = 1.0f;
    float mExtra = 0.3f;

    // Optional groups count only when their switch is on.
    bool operator==(const ShapeParams& other) const;
};

}  // namespace SLV
