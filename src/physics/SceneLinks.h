// What an MO asks of its scene and of the lights linked to it, both above
// this folder; part of the physics' set of one scene (physics/PhysicsLinks.h).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Color.h"
#include "foundation/Vector.h"

namespace SLV {

class MO;
class MOList;
class Assembly;
class Light;
class Scene;

// Each hook takes its scene as its context; never called with a null one.
struct SceneLinks
{
    MO* (*findMO)(Scene* scene, int32_t id) = nullptr;
    VectorF (*gravityAtPoint)(Scene* scene, VectorF point) = nullptr;
    int32_t (*frame)(const Scene* scene) = nullptr;
    bool (*editMode)(const Scene* scene) = nullptr;
    float (*stepFrequency)(const Scene* scene) = nullptr;
    MOList* (*moList)(Scene* scene) = nullptr;
    MO* (*rayCastMO)(Scene* scene, VectorF from, VectorF to, VectorF* outHit, MO* ignoreMO,
                     Assembly* ignoreAssembly) = nullptr;
    void (*addDebugWire)(Scene* scene, VectorF a, VectorF b, const ColorRGBA& color) = nullptr;
    std::string (*fileFolder)(Scene* scene) = nullptr;
    void (*breakMOEffects)(Scene* scene, MO* mo, int32_t firstPoint, int32_t count, bool playSound) = nullptr;
    void (*emitAshAt)(Scene* scene, MO* mo, VectorF localPoint) = nullptr;
    float (*sunHeat)(Scene* scene, VectorF point) = nullptr;
    void (*heatLimits)(Scene* scene, float& maxTemperature, float& minTemperature) = nullptr;
};

// The per-MO passes the physics step asks of its scene, in the step's order
// (after the solver, before integration); context is handed back to each.
struct MOStepHooks
{
    void* context = nullptr;
    void (*triggerMaterialEffects)(void* context, MO* mo) = nullptr;
    // False when no contact of the MO can set off a material effect this
    // step, so that triggerMaterialEffects would do nothing; reads only, and
    // runs on the pool's threads.
    bool (*materialEffectsDue)(void* context, const MO* mo) = nullptr;
    void (*updateThermalEffects)(void* context, MO* mo) = nullptr;
    void (*updateAuriumCharge)(void* context, MO* mo) = nullptr;
};

// Each hook takes its light; never called with a null one.
struct LightLinks
{
    void (*setHidden)(Light* light, bool hidden) = nullptr;
    void (*clearMOLink)(Light* light) = nullptr;
    VectorF (*linkLocalPoint)(const Light* light) = nullptr;
    void (*setMOLink)(Light* light, MO* mo, VectorF localPoint) = nullptr;
    void (*updateFromMO)(Light* light, float moAngle) = nullptr;
    const std::string& (*name)(const Light* light) = nullptr;
    void (*mirrorLink)(Light* light) = nullptr;
};

}  // namespace SLV
