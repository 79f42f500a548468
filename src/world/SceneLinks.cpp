/*
 * Lets physics code ask things of a scene, and act on it, through free functions that need only a
 * Scene pointer. Each one accepts a null scene: queries then return a neutral default and actions
 * do nothing. Most calls pass straight on to the scene or its fields, while the sun's heat is
 * worked out here.
 */
#include "physics/SceneLinks.h"

#include "foundation/PathText.h"
#include "foundation/Strings.h"
#include "world/SceneDayLight.h"
#include "world/SceneFields.h"
#include "world/scene/Scene.h"

namespace SLV {

MO* FindSceneMO(Scene* scene, int32_t id)
{
    return scene ? scene->mMOs.GetMOByID(id) : nullptr;
}

VectorF GetSceneGravityAtPoint(Scene* scene, VectorF point)
{
    return scene ? scene->Fields().GetGravityAtPoint(point) : VectorF();
}

int32_t GetSceneFrame(const Scene* scene)
{
    return scene ? scene->mFrame : 0;
}

bool GetSceneEditMode(const Scene* scene)
{
    return scene && scene->mEditMode;
}

// The fallback of 210 is not zero, so a step length taken as 1 / frequency stays finite without a
// scene.
float GetSceneStepFrequency(const Scene* scene)
{
    return scene ? scene->mPhysicsFrequency : 210.0f;
}

MOList* GetSceneMOList(Scene* scene)
{
    return scene ? &scene->mMOs : nullptr;
}

MO* SceneRayCastMO(Scene* scene, VectorF from, VectorF to, VectorF* outHit, MO* ignoreMO, Assembly* ignoreAssembly)
{
    return scene ? scene->RayCastMO(from, to, outHit, ignoreMO, ignoreAssembly) : nullptr;
}

void AddSceneDebugWire(Scene* scene, VectorF a, VectorF b, const ColorRGBA& color)
{
    if (scene)
        scene->mDebugWireMesh.AddLine(a, b, color);
}

std::string GetSceneFileFolder(Scene* scene)
{
    return scene ? GetFolderPart(WStringToString(scene->mFilePath)) : std::string();
}

}  // namespace SLV

namespace SLV {

void BreakSceneMOEffects(Scene* scene, MO* mo, int32_t firstPoint, int32_t count, bool playSound)
{
    if (scene)
        scene->BreakMOEffects(mo, firstPoint, count, playSound);
}

void EmitSceneAshAt(Scene* scene, MO* mo, VectorF localPoint)
{
    if (scene)
        scene->EmitAshAt(mo, localPoint);
}

// The ambient speed counts even where no daylight falls, and daylight adds to it. With an ambient
// speed of 1, a heating speed of 2 and an intensity of 0.5, h is 1 + 2 * 0.5 = 2 and the result
// 0.154. With the heating switch off the result is 0.
float GetSceneSunHeat(Scene* scene, VectorF point)
{
    if (!scene || !scene->Fields().mLightHeatingOrCoolingON)
        return 0.0f;
    float h = scene->Fields().mAmbientTemperatureChangeSpeed;
    const float intensity = scene->DayLight().GetDayLightIntensityAtPoint(point);
    if (intensity > 0.0001f)
        h += scene->Fields().mLightHeatingSpeed * intensity;
    return h * 0.077f;
}

void GetSceneHeatLimits(Scene* scene, float& maxTemperature, float& minTemperature)
{
    maxTemperature = scene ? scene->Fields().mAmbientTemperatureMax : 1.0f;
    minTemperature = scene ? scene->Fields().mAmbientTemperatureMin : -1.0f;
}

}  // namespace SLV
