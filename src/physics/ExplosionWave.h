// A one-off radial push of the explosion waves the scene keeps: applied once
// per physics step while it lasts, then deleted by the scene.
#pragma once

#include "foundation/Vector.h"

namespace SLV {

class WorldGrid;

class ExplosionWave
{
public:
    // Pushes the outline points within reach of the wave's centre.
    void Apply(WorldGrid& grid);

    VectorF mPosition;
    float mRadius = 1e-5f;
    float mRadiusSqr = 1e-10f;
    float mStrength = 0.0f;
    float mInnerRadius = 1e-5f;
    float mInnerRadiusSqr = 1e-10f;
    float mInnerStrength = 0.0f;
    bool mThroughTerrain = false;
    float mDelay = 0.0f;
    bool mHasLifetime = true;
    float mLifetime = 1e-8f;
    bool mDone = false;
};

}  // namespace SLV
