// What an MO asks of its scene and of the lights linked to it, both above
// this folder: one set of hook tables per scene, which the scene holder fills
// in and hands to its MO lists; each MO reaches its list's set through
// mLinks, which the list sets when it makes the MO. A test hands its own set
// the same way. The physics code calls them through the small functions
// below, which go on alone for a null scene or light; a live one means the
// MO's set is there.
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

// One scene's tables of the physics, filled by the scene holder and handed
// to its MO lists.
struct PhysicsLinks
{
    SceneLinks scene;
    LightLinks light;
};

// The calls an MO makes through the table of the list that holds it; an MO
// of no list asks nothing above it.
class MOLinkCalls
{
public:
    const PhysicsLinks* mLinks = nullptr;

    // The scene's MO of that id; null for none or a null scene.
    MO* FindSceneMO(Scene* scene, int32_t id) const
    {
        return scene ? mLinks->scene.findMO(scene, id) : nullptr;
    }
    VectorF GetSceneGravityAtPoint(Scene* scene, VectorF point) const
    {
        return scene ? mLinks->scene.gravityAtPoint(scene, point) : VectorF();
    }
    // Frames stepped since the scene's last reset; fades count in them.
    int32_t GetSceneFrame(const Scene* scene) const
    {
        return scene ? mLinks->scene.frame(scene) : 0;
    }
    // The editor is on: no fades.
    bool GetSceneEditMode(const Scene* scene) const
    {
        return scene && mLinks->scene.editMode(scene);
    }
    // Physics steps per second.
    float GetSceneStepFrequency(const Scene* scene) const
    {
        return scene ? mLinks->scene.stepFrequency(scene) : 210.0f;
    }
    // The scene's world MO list, in drawing order.
    MOList* GetSceneMOList(Scene* scene) const
    {
        return scene ? mLinks->scene.moList(scene) : nullptr;
    }
    // The first MO a ray meets before any terrain, ignoring one MO and one assembly; null for none.
    MO* SceneRayCastMO(Scene* scene, VectorF from, VectorF to, VectorF* outHit, MO* ignoreMO,
                              Assembly* ignoreAssembly) const
    {
        return scene ? mLinks->scene.rayCastMO(scene, from, to, outHit, ignoreMO, ignoreAssembly) : nullptr;
    }
    // A line of the scene's debug wires, shown until the next step.
    void AddSceneDebugWire(Scene* scene, VectorF a, VectorF b, const ColorRGBA& color) const
    {
        if (scene)
            mLinks->scene.addDebugWire(scene, a, b, color);
    }
    // The folder of the scene's file with its trailing "\"; empty without a file.
    std::string GetSceneFileFolder(Scene* scene) const
    {
        return scene ? mLinks->scene.fileFolder(scene) : std::string();
    }
    // The material's break effects along a stretch of the MO's outline; the
    // break sound only when asked.
    void BreakSceneMOEffects(Scene* scene, MO* mo, int32_t firstPoint, int32_t count, bool playSound) const
    {
        if (scene)
            mLinks->scene.breakMOEffects(scene, mo, firstPoint, count, playSound);
    }
    // Ash of the MO at a point in its frame.
    void EmitSceneAshAt(Scene* scene, MO* mo, VectorF localPoint) const
    {
        if (scene)
            mLinks->scene.emitAshAt(scene, mo, localPoint);
    }
    // The sun's heat at a point for one heat period of 0.077 s, 0 while sun
    // heating is off; the scene's default heat limits.
    float GetSceneSunHeat(Scene* scene, VectorF point) const
    {
        return scene ? mLinks->scene.sunHeat(scene, point) : 0.0f;
    }
    void GetSceneHeatLimits(Scene* scene, float& maxTemperature, float& minTemperature) const
    {
        if (scene)
            return mLinks->scene.heatLimits(scene, maxTemperature, minTemperature);
        maxTemperature = 1.0f;
        minTemperature = -1.0f;
    }


    // Hides or shows a light linked to an MO.
    void SetLightHidden(Light* light, bool hidden) const
    {
        if (light)
            mLinks->light.setHidden(light, hidden);
    }
    // Clears a light's link to its MO.
    void ClearLightMOLink(Light* light) const
    {
        if (light)
            mLinks->light.clearMOLink(light);
    }
    // A light's attachment point in its MO's frame; its MO and point set anew.
    VectorF GetLightLinkLocalPoint(const Light* light) const
    {
        return light ? mLinks->light.linkLocalPoint(light) : VectorF();
    }
    void SetLightMOLink(Light* light, MO* mo, VectorF localPoint) const
    {
        if (light)
            mLinks->light.setMOLink(light, mo, localPoint);
    }
    // Refreshes a linked light from its MO: position, and the angle of a spot that
    // follows the MO's rotation (marked changed when it moved).
    void UpdateLightFromMO(Light* light, float moAngle) const
    {
        if (light)
            mLinks->light.updateFromMO(light, moAngle);
    }
    const std::string& GetLightName(const Light* light) const
    {
        static const std::string none;
        return light ? mLinks->light.name(light) : none;
    }
    // Mirrors a light's attachment with its MO's shape.
    void MirrorLightLink(Light* light) const
    {
        if (light)
            mLinks->light.mirrorLink(light);
    }
};

}  // namespace SLV
