// Plain element types shared by meshes and their GPU records.
#pragma once

#include <cstdint>

#include "foundation/Rect.h"

namespace SLV {

// Three vertex indices in drawing order.
struct MeshTriangle
{
    int32_t mA;
    int32_t mB;
    int32_t mC;
};

struct Vector3F
{
    float mX;
    float mY;
    float mZ;
};

// One culling cell of a mesh: a run of consecutive triangles and their bounds.
struct MeshRange
{
    RectF mBounds;
    int32_t mFirst;
    int32_t mCount;
    int32_t mFill;   // scratch while the cells are built, 0 otherwise
};

}  // namespace SLV
