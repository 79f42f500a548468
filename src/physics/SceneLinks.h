// What an MO asks of its scene and of the lights linked to it, both above
// this folder: tables of hooks the owners above fill in when their first
// object is made (the scene's physics, a light), replaceable in a test. The
// physics code calls them through the small functions below, which go on
// alone for a null scene or light; a live one means its table is filled in.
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

extern SceneLinks gSceneLinks;

// The per-MO passes the physics step asks of its scene, in the step's order
// (after the solver, before integration); context is handed back to each.
struct MOStepHooks
{
    void* context = nullptr;
    void (*triggerMaterialEffects)(void* context, MO* mo) = nullptr;
    void (*updateThermalEffects)(void* context, MO* mo) = nullptr;
    void (*updateAuriumCharge)(void* context, MO* mo) = nullptr;
};

// The scene's MO of that id; null for none or a null scene.
inline MO* FindSceneMO(Scene* scene, int32_t id)
{
    return scene ? gSceneLinks.findMO(scene, id) : nullptr;
}
inline VectorF GetSceneGravityAtPoint(Scene* scene, VectorF point)
{
    return scene ? gSceneLinks.gravityAtPoint(scene, point) : VectorF();
}
// Frames stepped since the scene's last reset; fades count in them.
inline int32_t GetSceneFrame(const Scene* scene)
{
    return scene ? gSceneLinks.frame(scene) : 0;
}
// The editor is on: no fades.
inline bool GetSceneEditMode(const Scene* scene)
{
    return scene && gSceneLinks.editMode(scene);
}
// Physics steps per second.
inline float GetSceneStepFrequency(const Scene* scene)
{
    return scene ? gSceneLinks.stepFrequency(scene) : 210.0f;
}
// The scene's world MO list, in drawing order.
inline MOList* GetSceneMOList(Scene* scene)
{
    return scene ? gSceneLinks.moList(scene) : nullptr;
}
// The first MO a ray meets before any terrain, ignoring one MO and one assembly; null for none.
inline MO* SceneRayCastMO(Scene* scene, VectorF from, VectorF to, VectorF* outHit, MO* ignoreMO,
                          Assembly* ignoreAssembly)
{
    return scene ? gSceneLinks.rayCastMO(scene, from, to, outHit, ignoreMO, ignoreAssembly) : nullptr;
}
// A line of the scene's debug wires, shown until the next step.
inline void AddSceneDebugWire(Scene* scene, VectorF a, VectorF b, const ColorRGBA& color)
{
    if (scene)
        gSceneLinks.addDebugWire(scene, a, b, color);
}
// The folder of the scene's file with its trailing "\"; empty without a file.
inline std::string GetSceneFileFolder(Scene* scene)
{
    return scene ? gSceneLinks.fileFolder(scene) : std::string();
}
// The material's break effects along a stretch of the MO's outline; the
// break sound only when asked.
inline void BreakSceneMOEffects(Scene* scene, MO* mo, int32_t firstPoint, int32_t count, bool playSound)
{
    if (scene)
        gSceneLinks.breakMOEffects(scene, mo, firstPoint, count, playSound);
}
// Ash of the MO at a point in its frame.
inline void EmitSceneAshAt(Scene* scene, MO* mo, VectorF localPoint)
{
    if (scene)
        gSceneLinks.emitAshAt(scene, mo, localPoint);
}
// The sun's heat at a point for one heat period of 0.077 s, 0 while sun
// heating is off; the scene's default heat limits.
inline float GetSceneSunHeat(Scene* scene, VectorF point)
{
    return scene ? gSceneLinks.sunHeat(scene, point) : 0.0f;
}
inline void GetSceneHeatLimits(Scene* scene, float& maxTemperature, float& minTemperature)
{
    if (scene)
        return gSceneLinks.heatLimits(scene, maxTemperature, minTemperature);
    maxTemperature = 1.0f;
    minTemperature = -1.0f;
}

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

extern LightLinks gLightLinks;

// Hides or shows a light linked to an MO.
inline void SetLightHidden(Light* light, bool hidden)
{
    if (light)
        gLightLinks.setHidden(light, hidden);
}
// Clears a light's link to its MO.
inline void ClearLightMOLink(Light* light)
{
    if (light)
        gLightLinks.clearMOLink(light);
}
// A light's attachment point in its MO's frame; its MO and point set anew.
inline VectorF GetLightLinkLocalPoint(const Light* light)
{
    return light ? gLightLinks.linkLocalPoint(light) : VectorF();
}
inline void SetLightMOLink(Light* light, MO* mo, VectorF localPoint)
{
    if (light)
        gLightLinks.setMOLink(light, mo, localPoint);
}
// Refreshes a linked light from its MO: position, and the angle of a spot that
// follows the MO's rotation (marked changed when it moved).
inline void UpdateLightFromMO(Light* light, float moAngle)
{
    if (light)
        gLightLinks.updateFromMO(light, moAngle);
}
const std::string& GetLightName(const Light* light);
// Mirrors a light's attachment with its MO's shape.
inline void MirrorLightLink(Light* light)
{
    if (light)
        gLightLinks.mirrorLink(light);
}

}  // namespace SLV
