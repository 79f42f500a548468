// Brings a scene from construction to play: set-up once, the reset before
// each play, the post-load stages, the pause switch and the terrain rebuild
// with its deferral while the editor has the simulation paused.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/StringArray.h"
#include "foundation/Vector.h"

namespace SLV {

class Scene;

class SceneSetUp
{
public:
    explicit SceneSetUp(Scene& scene) : mScene(scene) {}

    // The window size for the scene and its cameras.
    void SetViewport(const VectorI& size);
    // Once per scene: opens the scene's Lua state, builds the world grid
    // (about 6 MB until something is entered) and the ray tables, and takes a
    // copy of the game's default z-order list, which its scripts then read.
    void SetUp(const StringArray& defaultZOrder = StringArray());
    // Empties the simulated world and rebuilds it from the activity before play.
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
    // Limits rounded up to powers of two; sizes the pair tables and the lists.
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
