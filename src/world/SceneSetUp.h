// Brings a scene from construction to play: set-up once, the reset before
// each play, the post-load stages, the pause switch and the terrain rebuild
// with its deferral while the editor has the simulation paused.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/StringArray.h"
#include "foundation/Vector.h"
#include "world/SceneParts.h"

namespace SLV {

class SceneFields;
class ScenePhysics;
class SceneSounds;
class SceneTerrain;
class SceneTimers;
struct SceneActivityLinks;
struct SceneGameLinks;

// The parts of the set-up and the reset that belong to the owners above this
// folder (cameras, day light, players, content, the step, constructs, tools),
// each called at its place in the order. The scene fills them in.
enum class SceneSetUpStage
{
    Viewport,         // the cameras take the window size, the layers their views
    SetUpOwners,      // ray tables, day light, the editor's assemblies, the tool bar
    CloseScripts,     // before the Lua state closes: the HTML handlers
    ResetPlay,        // the effects' triggers, the players' input, the statistics
    ResetView,        // cameras, the mini map, the fade in from black
    ResetSteps,       // the active sets
    ResetDayLight,    // the discovery map, the day's start time
    DeleteObjects,    // players, assemblies, lights, MOs, PSs, joints, waves, layers, constructs
    ResetFrame,       // the HUD, the measure line, the draw lists' room
    AfterAssemblies,  // the Kelvan assembly, the edited material slot
    EditIds,          // the next edit id above every one carried
    ClearWork,        // the grouping, tools and queries' work lists
};

struct SceneSetUpHooks
{
    void* context = nullptr;
    void (*stage)(void* context, SceneSetUpStage stage) = nullptr;
};

class SceneSetUp : public SceneParts
{
public:
    SceneSetUp(SceneCore& core, SceneTerrain& terrain, SceneFields& fields, ScenePhysics& physics, SceneSounds& sounds,
               SceneTimers& timers, const SceneSetUpHooks& hooks);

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
    // Once a frame: the resume phase after a pause ("UNPAUSING...") runs out.
    void CountDownResume();
    // The editor's pause button for the state the switch would change.
    const char* GetPausedIcoFN() const;
    // The terrain rebuild. The core's two terrain flags are written here
    // only; the step and the editor call these, the drawing never does (it
    // shows the last rebuild's wires until the next step).
    // The world grid takes every terrain object's lines anew, now.
    void RebuildWorldGridTerrain();
    // Rebuilt now unless the editor has play paused (a slow last rebuild
    // pauses it first when allowed); then the step does it.
    void RecomputeTerrain(bool allowAutoPause);
    // The editor changed terrain objects: rebuilt at once, or marked while
    // the editor has the simulation paused.
    void OnTerrainChanged();
    // Terrain lines changed: the next step rebuilds the grid's terrain.
    void MarkTerrainChanged();
    // Once a step: the rebuild a change owes, at once while paused, else as
    // RecomputeTerrain does.
    void RebuildTerrainIfDue(bool allowAutoPause);
    // An emptied or reset scene owes no rebuild.
    void ForgetTerrainChanges();
    bool ConsumeTOChangedFlags();
    // The last rebuild's duration; a slow one pauses the editor's play,
    // unless the scene's scripts switched that off.
    double mTerrainComputeMs = 0.0;
    bool mAutoPauseSimWhenTerrainComputeLags = true;
    // Plays of this scene's name counted by the game this session, at each
    // reset; -1 without a name.
    int32_t mPlayCount = 0;
    // Set by the scene's scripts; every reset and clear clears it.
    bool mSceneFinished = false;
    // Limits rounded up to powers of two; sizes the pair tables and the lists.
    void RoundLimitsToPowerOfTwo(int32_t maxMOs, int32_t maxAssemblies);
    void ClearWorkTables();
    // The scene's activity calls, handed down by the holder; null: no activity answers.
    const SceneActivityLinks* mActivityLinks = nullptr;
    // The game's calls, handed down by the game that made the scene; null: none.
    const SceneGameLinks* mGameLinks = nullptr;

private:
    void LoadingText(const std::string& text);
    void Stage(SceneSetUpStage stage);

    SceneTerrain& mTerrain;
    SceneFields& mFields;
    ScenePhysics& mPhysics;
    SceneSounds& mSounds;
    SceneTimers& mTimers;
    SceneSetUpHooks mHooks;
    // Set at each reset; no step reads it yet.
    bool mDeterminismOK = true;
};

// The base-2 exponent of the power of two a limit is rounded up to: the
// highest set bit among bits 30..1, plus one when a lower bit is set.
int32_t LimitLog2(int32_t limit);

}  // namespace SLV
