// The scene's gravity, heating and zone fields on the world grid. A change
// while editing restarts the field's 0.5 s timer instead of recomputing over
// the whole world on every mouse move; the game recomputes what is due once
// per drawn frame, after drawing.
#pragma once

#include "foundation/Vector.h"

namespace SLV {

class Scene;

class SceneFields
{
public:
    explicit SceneFields(Scene& scene) : mScene(scene) {}

    void SetGravityPoint(const VectorF& centre);
    void SetRadialGravity(bool radial);
    void SetGravityStrength(float strength);
    void ComputeGravityField();
    void RecomputeGravityFieldIfDue();
    void RecomputeHeatingFieldIfDue();
    void RecomputeZonesGridIfDue();
    void ComputeHeatingField();
    void ComputeZonesGrid();
    void OnZonesChanged();
    void RebuildZoneList();
    void SetAmbientTemperatureMax(float value);
    void SetAmbientTemperatureMin(float value);
    void UpdateFieldTimers();

    VectorF GetGravityAtPoint(const VectorF& point) const;
    // atan2 of the gravity + pi/2: 0 for gravity straight down.
    float GetGravityAngleAtPoint(const VectorF& point) const;

private:
    void HeatingChanged();
    // The editor shows the circle grid once gravity is radial.
    void ShowCircleGrid();

    Scene& mScene;
};

// v turned counter-clockwise by a radians.
VectorF TurnVector(const VectorF& v, float a);

}  // namespace SLV
