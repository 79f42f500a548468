// What an MO asks of its scene. The scene core (world/) defines these; the
// physics code calls them with the MO's scene pointer and never includes the
// scene itself.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Color.h"
#include "foundation/Vector.h"

namespace SLV {

class MO;
class MOList;
class Assembly;
class Scene;

// The scene's MO of that id; null for none or a null scene.
MO* FindSceneMO(Scene* scene, int32_t id);
VectorF GetSceneGravityAtPoint(Scene* scene, VectorF point);
// The scene's per-MO effects of the physics step (pass 7b).
void TriggerSceneMaterialEffects(Scene* scene, MO* mo);
void UpdateSceneMOThermalEffects(Scene* scene, MO* mo);
void UpdateSceneMOAuriumCharge(Scene* scene, MO* mo);
// Frames stepped since the scene's last reset; fades count in them.
int32_t GetSceneFrame(const Scene* scene);
// The editor is on: no fades.
bool GetSceneEditMode(const Scene* scene);
// Physics steps per second.
float GetSceneStepFrequency(const Scene* scene);
// The scene's world MO list, in drawing order.
MOList* GetSceneMOList(Scene* scene);
// The first MO a ray meets before any terrain, ignoring one MO and one assembly; null for none.
MO* SceneRayCastMO(Scene* scene, VectorF from, VectorF to, VectorF* outHit, MO* ignoreMO, Assembly* ignoreAssembly);
// A line of the scene's debug wires, shown until the next step.
void AddSceneDebugWire(Scene* scene, VectorF a, VectorF b, const ColorRGBA& color);
// The folder of the scene's file with its trailing "\"; empty without a file.
std::string GetSceneFileFolder(Scene* scene);
// The material's break effects along a stretch of the MO's outline; the
// break sound only when asked.
void BreakSceneMOEffects(Scene* scene, MO* mo, int32_t firstPoint, int32_t count, bool playSound);
// Ash of the MO at a point in its frame.
void EmitSceneAshAt(Scene* scene, MO* mo, VectorF localPoint);
// The sun's heat at a point for one heat period of 0.077 s, 0 while sun
// heating is off; the scene's default heat limits.
float GetSceneSunHeat(Scene* scene, VectorF point);
void GetSceneHeatLimits(Scene* scene, float& maxTemperature, float& minTemperature);

}  // namespace SLV

namespace SLV {

class Light;

// Hides or shows a light linked to an MO.
void SetLightHidden(Light* light, bool hidden);
// Clears a light's link to its MO.
void ClearLightMOLink(Light* light);
// A light's attachment point in its MO's frame; its MO and point set anew.
VectorF GetLightLinkLocalPoint(const Light* light);
void SetLightMOLink(Light* light, MO* mo, VectorF localPoint);
// Refreshes a linked light from its MO: position, and the angle of a spot that
// follows the MO's rotation (marked changed when it moved).
void UpdateLightFromMO(Light* light, float moAngle);
const std::string& GetLightName(const Light* light);
// Mirrors a light's attachment with its MO's shape.
void MirrorLightLink(Light* light);

}  // namespace SLV
