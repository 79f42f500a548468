// The scene's fixed step, in its fixed order: the transition gate, terrain
// and the single step, timers, the active sets that decide which objects
// simulate, the players' input, the physics step, the assemblies' scripts,
// the deletion of what died, the fade, the mini map and the listener.
// Also the per-step helpers, the drawing services (the layers' views for the
// camera), the transitions, the draw order and its names, and the step's
// statistics. The scene holds it (scene.Update()).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Color.h"
#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"
#include "world/SceneTypes.h"
#include "world/SceneParts.h"

namespace SLV {

class Assembly;
class MO;
class MaterialEffects;
class PlayerInput;
class Scene;
class SceneCameras;
class SceneConstructs;
class SceneContent;
class SceneDayLight;
class SceneDrawing;
class SceneFields;
class SceneGrouping;
class SceneHTMLElements;
class SceneHolograms;
class SceneIdentity;
class ScenePhysics;
class ScenePlayers;
class SceneServices;
class SceneSetUp;
class SceneSounds;
class SceneTerrain;
class SceneTimers;
class SceneTools;
class TO;
struct SceneEditorState;

// The owners the step runs, in no particular order.
struct SceneUpdatePeers
{
    SceneContent& content;
    SceneTerrain& terrain;
    SceneCameras& cameras;
    SceneConstructs& constructs;
    SceneDayLight& dayLight;
    SceneDrawing& drawing;
    SceneEditorState& editorState;
    MaterialEffects& materialEffects;
    SceneFields& fields;
    SceneGrouping& grouping;
    SceneHTMLElements& htmlElements;
    SceneHolograms& holograms;
    SceneIdentity& identity;
    SceneSetUp& setUp;
    ScenePhysics& physics;
    ScenePlayers& players;
    SceneServices& services;
    SceneSounds& sounds;
    SceneTimers& timers;
    SceneTools& tools;
};

// What the step asks of the scene holder: the assemblies' own steps, which
// take the whole scene.
struct SceneUpdateHooks
{
    void* context = nullptr;
    void (*runAssemblySteps)(void* context) = nullptr;
};

class SceneUpdate : public SceneParts
{
public:
    SceneUpdate(SceneCore& core, const SceneUpdatePeers& peers, const SceneUpdateHooks& hooks);

    // False when a scene transition held the step back. input may be null
    // (no controller zoom).
    bool Update(PlayerInput* input = nullptr, bool allowControllerZoom = true);
    // The transition gate alone: true when this step may run.
    bool PassesTransitionGate() const;

    void UpdateZoneFades();
    void CollectActivePoints();
    void AddActivePoint(const VectorF& point);
    void UpdateActiveSets();
    void ClearActiveSets();
    void UpdateControllersInput();
    void ReleaseLocalPlayersInput();
    void UpdateAssemblyTimers();
    void PreStep();
    void DestroyMarkedAssemblies();
    void UpdateFullScreenFade();
    // Over time seconds, or at once for a time of 0 or less.
    void FullScrFadeTo(const ColorRGBA& color, float time);
    void UpdateMiniMap();
    void StepBlueprintEditorObjects(int32_t steps);
    void ReindexChangedLights();
    void CollectVisibleLights();
    void BeginTransitionOut(Scene* target);
    void BeginTransitionIn(Scene* mapScene);
    void EndTransition();

    void SetMOZOrderFront(MO* mo);
    void ReleaseMOZOrderFront(MO* mo);
    void SetMOZOrderBack(MO* mo);
    void ZOrderAssemblyByMO(Assembly* assembly, MO* reference, bool before, bool withJoined);
    // The draw-order names the scene's scripts read.
    void ZOrderAdd(const std::string& name);
    std::string ZOrderGet(int32_t index) const;
    // Brings every layer's view up to date for the camera in use.
    void UpdateLayersForCamera();
    // The scene's timings in the logger's statistics (the particle update,
    // the break pass): restarted at reset and every 1,000 steps.
    void ResetStatistics();
    // The frame's averages that have counted 100 samples start again.
    void ResetFullStatistics();
    // The statistics text, headed "SCENE:".
    std::string& GetStatsText(std::string& text) const;
    TO* GetTOByName(const std::string& name) const;
    void KillFirstLocalPlayer();

    // Active sets: recomputed at the next step when reset; with mAllActive
    // everything simulates.
    bool mActiveSetsReset = true;
    // Set while the game runs a second of steps to let a reset scene come to rest.
    bool mSettling = false;
    bool mAllActive = false;
    // Tagged "Mappable" or "Glebora": the transitions zoom to the world map.
    bool mMappableWorld = false;
    float mBlueprintEditTime = 0.0f;
    bool mAutoCameraShakingOnExplosion = true;
    bool mAutoCameraShakingOnHit = true;
    // The step publishes the object counts in the logger's statistics.
    bool mCollectStatistics = false;
    // The step's labels, emptied at the start of the next.
    DefaultMan<UILabel> mUILabels;

private:
    // The players' camera zoom by wheel, keys and pad buttons.
    void UpdateControllerZoom(const PlayerInput& input, bool allowZoom);
    bool IsPointActive(const VectorF& point) const;
    void DeleteMarkedPSs();
    void RecomputeActiveSets();

    SceneUpdatePeers mPeers;
    SceneUpdateHooks mHooks;
};

// True when the assembly has no MOs and its PSs (with their children) hold no particle.
bool IsAssemblyEmptyOfMatter(const Assembly& assembly);

}  // namespace SLV
