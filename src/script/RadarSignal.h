// One hit of an assembly's ray cast or of a radar ray. Scripts get copies.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

namespace SLV {

class Scene;

struct RadarSignal
{
    VectorF mPoint;
    int32_t mMOID = -1;     // -1 when no MO was hit
    int32_t mTerrain = -1;  // 0 or more when terrain was hit
    Scene* mScene = nullptr;
};

}  // namespace SLV
