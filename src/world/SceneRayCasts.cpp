/*
 * Finds the MO that a line between two points meets in a world grid, with the scene's method
 * applying the search to its own grid.
 */
#include "world/SceneRayCasts.h"

#include "physics/grid/WorldGrid.h"
#include "world/Scene.h"

namespace SLV {

MO* RayCastGridMO(WorldGrid& grid, const VectorF& from, const VectorF& to, VectorF* outHit, MO* ignoreMO,
                  Assembly* ignoreAssembly)
{
    VectorF hit;
    float t = 0.0f;
    TerrainLine* terrainLine = nullptr;
    MOLineRef* moLine = nullptr;
    // A hit without an MO line counts as a miss, and outHit then keeps its old value.
    if (!grid.RayCast(from, to, &hit, &t, &terrainLine, &moLine, ignoreMO, ignoreAssembly, false) || !moLine)
        return nullptr;
    if (outHit)
        *outHit = hit;
    return moLine->mMO;
}

MO* Scene::RayCastMO(const VectorF& from, const VectorF& to, VectorF* outHit, MO* ignoreMO,
                     Assembly* ignoreAssembly)
{
    return RayCastGridMO(mWorldGrid, from, to, outHit, ignoreMO, ignoreAssembly);
}

}  // namespace SLV
