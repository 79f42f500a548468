// Terrain selection operations of the scene editor used by a bake run.
#include "world/Scene.h"

namespace SLV {

void Scene::SelectOverlappingTOs()
{
    // The scene holds no terrain objects yet.
}

void Scene::DeleteSelectedTOs()
{
    // The scene holds no terrain objects yet.
}

}  // namespace SLV
