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
#include "render/Mesh.h"
#include "world/DayLightAnim.h"

namespace SLV {

class SceneFields;
class SceneSetUp;
class SceneTerrain;
struct SceneGameLinks;
class Texture;
struct SceneCore;
struct SceneEditMode;
struct SceneLists;
struct SceneNames;
struct SceneStep;

class SceneDayLight
{
public:
    SceneDayLight(SceneCore& core, SceneFields& fields, SceneTerrain& terrain, SceneSetUp& setUp);
    ~SceneDayLight();
    SceneDayLight(const SceneDayLight&) = delete;
    SceneDayLight& operator=(const SceneDayLight&) = delete;

    // Starts a bake; nothing starts when the bake texture cannot be made.
    void ComputeDayLightAnim();
    // Bakes the next non-empty frame; the last one finishes the bake.
    void BakeDayLightStep();
    void CancelDayLightBake();
    // Fills the 4096 x 4096 light map for light travelling at that angle.
    void RenderDayLightFrame(uint8_t* lightMap, float angle);
    // Day-time shift at a point of a round world, as a fraction of the day.
    float GetTimeShiftAtPoint(const VectorF& point) const;
    // Time of day at a point of a round world, 0..1.
    float GetTimeAtPoint(const VectorF& point) const;
    // 0..1; 0 while sun heating and shadow cooling are off.
    float GetDayLightIntensityAtPoint(const VectorF& point) const;
    // Discovered where the discovery map is painted (red byte 128 or more);
    // true outside the grid, false inside it without a map.
    bool IsDiscovered(const VectorF& point) const;
    // mFilePath \ mName.png
    std::u16string GetDiscoveryBaseName() const;

    DayLightAnim mDayLight;
    // The bake's light map (a one-channel 4096 x 4096 texture, referenced
    // once, kept for the scene's life) and its quad.
    Texture* mDayLightRenderTexture = nullptr;
    Mesh mDayLightMesh;
    bool mDayLightBakeFlag = true;  // the running bake still has to reset the scene
    // Frames baked so far, and the next frame to write to the data file.
    int32_t mDayLightBakeState[2] = {0, 0};
    int32_t mDayLightBakeFrames = 0;  // frames the running bake renders
    // The discovery map's render texture; -1 until the world drawing makes it.
    int32_t mDiscoveryMapFile = -1;
    // The game's calls, handed down by the game that made the scene; null:
    // the end of a bake resets the scene itself.
    const SceneGameLinks* mGameLinks = nullptr;

private:
    void FinishBake();

    SceneNames& mNames;
    SceneStep& mStep;
    SceneEditMode& mMode;
    SceneLists& mLists;
    SceneFields& mFields;
    SceneTerrain& mTerrain;
    SceneSetUp& mSetUp;
};

}  // namespace SLV
