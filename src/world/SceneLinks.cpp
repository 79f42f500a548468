#include "physics/SceneLinks.h"

#include "world/Scene.h"

namespace SLV {

MO* FindSceneMO(Scene* scene, int32_t id)
{
    return scene ? scene->mMOs.GetMOByID(id) : nullptr;
}

VectorF GetSceneGravityAtPoint(Scene* scene, VectorF point)
{
    return scene ? scene->GetGravityAtPoint(point) : VectorF();
}

int32_t GetSceneFrame(const Scene* scene)
{
    return scene ? scene->mFrame : 0;
}

bool GetSceneEditMode(const Scene* scene)
{
    return scene && scene->mEditMode;
}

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

}  // namespace SLV
