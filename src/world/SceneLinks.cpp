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

}  // namespace SLV
