// Plain element types shared by meshes and their GPU records.
#pragma once

#include <cstdint>

#include "foundation/Rect.h"
#include "geometry/IndexTriangle.h"

namespace SLV {

// Three vertex indices in drawing order.
using MeshTriangle = IndexTriangle;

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
