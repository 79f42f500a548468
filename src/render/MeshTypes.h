// Plain element types shared by meshes and their GPU records.
#pragma once

#include <cstdint>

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

}  // namespace SLV
