// The scene's day light: the bake that renders one 4096 x 4096 light map per
// frame of the day-light animation (one frame per drawn frame, so the program
// stays responsive and shows progress), the time of day on a round world, the
// day-light intensity that heats and cools MOs, and the discovery test.
//
// The light map is the bake texture's own pixel memory: one byte per world-grid
// cell, 255 where sunlight of the frame's direction reaches, 0 in shadow.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"

namespace SLV {

class Scene;

class SceneDayLight
{
public:
    explicit SceneDayLight(Scene& scene) : mScene(scene) {}
    ~SceneDayLight();
    SceneDayLight(const SceneDayLight&) = delete;
    SceneDayLight& operator=(const SceneDayLight&) = delete;

    // Starts a bake; nothing starts when the bake texture cannot be made.
    void ComputeDayLightAnim();
    // Bakes the next non-empty frame; the last one finishes the bake.
    void BakeDayLightStep();
    void CancelDayLightBake();
    void RenderDayLightFrame(uint8_t* lightMap, float angle);
    float GetTimeShiftAtPoint(const VectorF& point) const;
    float GetTimeAtPoint(const VectorF& point) const;
    float GetDayLightIntensityAtPoint(const VectorF& point) const;
    bool IsDiscovered(const VectorF& point) const;
    std::u16string GetDiscoveryBaseName() const;

private:
    void FinishBake();

    Scene& mScene;
};

}  // namespace SLV
