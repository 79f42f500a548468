#include "physics/SceneLinks.h"

#include "foundation/PathText.h"
#include "foundation/Strings.h"
#include "world/Scene.h"

namespace SLV {

MO* FindSceneMO(Scene* scene, int32_t id)
{
    return scene ? scene->mMOList.GetMOByID(id) : nullptr;
}

VectorF GetSceneGravityAtPoint(Scene* scene, VectorF point)
{
    return scene ? scene->GetGravityAtPoint(point) : VectorF();
}

std::string GetSceneFileFolder(Scene* scene)
{
    return scene ? GetFolderPart(WStringToString(scene->mFilePath)) : std::string();
}

}  // namespace SLV
