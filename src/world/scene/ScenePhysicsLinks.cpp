// The physics' table of what an MO asks of its scene, filled in by the scene.
#include "world/scene/ScenePhysicsLinks.h"

#include "physics/SceneLinks.h"

#include "foundation/PathText.h"
#include "foundation/Strings.h"
#include "gameplay/SceneQueries.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/ScenePhysics.h"
#include "world/SceneStep.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

MO* FindMO(Scene* scene, int32_t id)
{
    return scene->mLists->mMOs.GetMOByID(id);
}

VectorF GravityAtPoint(Scene* scene, VectorF point)
{
    return scene->Fields().GetGravityAtPoint(point);
}

int32_t Frame(const Scene* scene)
{
    return scene->mStep->mFrame;
}

bool EditMode(const Scene* scene)
{
    return scene->mMode->mEditMode;
}

float StepFrequency(const Scene* scene)
{
    return scene->mStep->mPhysicsFrequency;
}

// The pointer leads to the scene's own list, not to a copy, so changes made through it change the
// scene.
MOList* SceneMOList(Scene* scene)
{
    return &scene->mLists->mMOs;
}

MO* RayCastMO(Scene* scene, VectorF from, VectorF to, VectorF* outHit, MO* ignoreMO, Assembly* ignoreAssembly)
{
    return scene->Queries().RayCastMO(from, to, outHit, ignoreMO, ignoreAssembly);
}

void AddDebugWire(Scene* scene, VectorF a, VectorF b, const ColorRGBA& color)
{
    scene->Drawing().mDebugWireMesh.AddLine(a, b, color);
}

std::string FileFolder(Scene* scene)
{
    return GetFolderPart(WStringToString(scene->mNames->mFilePath));
}

// Adds the ambient rate and the light's share at the point, then scales the sum. With an ambient
// speed of 2, a light speed of 10 and an intensity of 0.5, the sum is 7 and the result 0.539.
float SunHeat(Scene* scene, VectorF point)
{
    // The switch covers the ambient part too: when it is off, the result is zero whatever the
    // other fields hold.
    if (!scene->Fields().mLightHeatingOrCoolingON)
        return 0.0f;
    float h = scene->Fields().mAmbientTemperatureChangeSpeed;
    const float intensity = scene->DayLight().GetDayLightIntensityAtPoint(point);
    // At or below this threshold the light adds nothing, but the ambient part still counts.
    if (intensity > 0.0001f)
        h += scene->Fields().mLightHeatingSpeed * intensity;
    return h * 0.077f;
}

void HeatLimits(Scene* scene, float& maxTemperature, float& minTemperature)
{
    maxTemperature = scene->Fields().mAmbientTemperatureMax;
    minTemperature = scene->Fields().mAmbientTemperatureMin;
}

}  // namespace

// Each entry takes the scene as its first argument, so the table holds plain functions and keeps
// no scene itself. A new entry needs its function above and its assignment here.
void LinkScenesToPhysics(SceneLinks& links)
{
    links.findMO = FindMO;
    links.gravityAtPoint = GravityAtPoint;
    links.frame = Frame;
    links.editMode = EditMode;
    links.stepFrequency = StepFrequency;
    links.moList = SceneMOList;
    links.rayCastMO = RayCastMO;
    links.addDebugWire = AddDebugWire;
    links.fileFolder = FileFolder;
    links.sunHeat = SunHeat;
    links.heatLimits = HeatLimits;
}

}  // namespace SLV
