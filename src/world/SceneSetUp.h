// Brings a scene from construction to play: set-up once, the reset before
// each play, the post-load stages, the pause switch and the terrain rebuild
// with its deferral while the editor has the simulation paused.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Vector.h"

namespace SLV {

class Scene;
class StringArray;

class SceneSetUp
{
public:
    explicit SceneSetUp(Scene& scene) : mScene(scene) {}

    void SetViewport(const VectorI& size);
    void SetUp(const StringArray& defaultZOrder);
    void Reset();
    void CreateActivityAssemblies(bool playersOnly);
    void ComputeLayers();
    void RunPostLoadStages();
    void PausePlaySwitch();
    void Resume();
    void RebuildWorldGridTerrain();
    void RecomputeTerrain(bool allowAutoPause);
    void OnTerrainChanged();
    bool ConsumeTOChangedFlags();
    void RoundLimitsToPowerOfTwo(int32_t maxMOs, int32_t maxAssemblies);
    void ClearWorkTables();

private:
    void LoadingText(const std::string& text);

    Scene& mScene;
};

// The base-2 exponent of the power of two a limit is rounded up to: the
// highest set bit among bits 30..1, plus one when a lower bit is set.
int32_t LimitLog2(int32_t limit);

}  // namespace SLV
