// Calls recorded by the scene operations that still stand in for the real
// ones (explosion waves, and the particle effects on terrain and bodies), so
// the particle code can be checked against them.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

namespace SLV {

struct SceneStandInCalls
{
    int32_t mExplosionWaves = 0;
    VectorF mLastWaveSource;
    float mLastWaveRadius = 0.0f;
    int32_t mDentTO = 0;
    int32_t mDentMO = 0;
    int32_t mEntryWounds = 0;
    int32_t mExitWounds = 0;
    int32_t mHeats = 0;
    int32_t mEtches = 0;
};

// The process's record; tests reset it with = {}.
SceneStandInCalls& GetSceneStandInCalls();

}  // namespace SLV
