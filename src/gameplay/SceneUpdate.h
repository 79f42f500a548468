// The scene's fixed step, in its fixed order: the transition gate, terrain
// and the single step, timers, the active sets that decide which objects
// simulate, the players' input, the physics step, the assemblies' scripts,
// the deletion of what died, the fade, the mini map and the listener.
// Also the per-step helpers, the drawing services, the transitions and the
// draw order. The scene holds it (scene.Stepping()).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Color.h"
#include "foundation/Vector.h"

namespace SLV {

class Assembly;
class PlayerInput;
class MO;
class Scene;
class TO;

class SceneUpdate
{
public:
    explicit SceneUpdate(Scene& scene) : mScene(scene) {}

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
    TO* GetTOByName(const std::string& name) const;
    void KillFirstLocalPlayer();

private:
    // The players' camera zoom by wheel, keys and pad buttons.
    void UpdateControllerZoom(const PlayerInput& input, bool allowZoom);
    bool IsPointActive(const VectorF& point) const;
    void DeleteMarkedPSs();
    void RecomputeActiveSets();

    Scene& mScene;
};

// True when the assembly has no MOs and its PSs (with their children) hold no particle.
bool IsAssemblyEmptyOfMatter(const Assembly& assembly);

}  // namespace SLV
