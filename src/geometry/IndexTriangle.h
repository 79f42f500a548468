// Three vertex indices in drawing order: the triangle of meshes and of the
// cell grids that picture shapes are mapped through.
#pragma once

#include <cstdint>

namespace SLV {

struct IndexTriangle
{
    int32_t mA;
    int32_t mB;
    int32_t mC;
};

}  // namespace SLV
