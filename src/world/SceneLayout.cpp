// Where the scene's content lies: the terrain objects in layer order, the
// groups a scene import takes along, and the rectangles that bound the
// terrain, the lights, the particle systems and the whole scene.
#include <algorithm>

#include "foundation/SLVLogger.h"
#include "particles/PS.h"
#include "world/Light.h"
#include "world/SceneFields.h"
#include "world/scene/Scene.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {

namespace {

// No flag marks an empty rectangle: one that equals a default-constructed RectF counts as empty
// throughout these functions.
bool IsEmpty(const RectF& rect) { return rect == RectF(); }

// Grows total until it also covers rect. An empty total is replaced instead of widened, or the
// default corners would become part of the union. From empty, (5,5)-(8,9) is taken as it is, and
// adding (2,6)-(6,12) then gives (2,5)-(8,12). Only total is tested for emptiness.
void Unite(RectF& total, const RectF& rect)
{
    if (IsEmpty(total))
    {
        total = rect;
        return;
    }
    total.mP1.mX = std::min(total.mP1.mX, rect.mP1.mX);
    total.mP1.mY = std::min(total.mP1.mY, rect.mP1.mY);
    total.mP2.mX = std::max(total.mP2.mX, rect.mP2.mX);
    total.mP2.mY = std::max(total.mP2.mY, rect.mP2.mY);
}

RectF TOBounds(const TO& to) { return to.HasOutline() ? to.mOutlineBounds : to.GetQuadBounds(); }

// Groups without the import flag are passed over, so an id listed only in such a group gives
// false. The lights argument picks which of the group's two id lists is searched.
bool GroupListHas(const DefaultMan<SceneGroup>& groups, int32_t editId, bool lights)
{
    for (int32_t i = 0; i < groups.count; ++i)
    {
        const SceneGroup& group = *groups.data[i];
        if (!group.mIncludeWhenSceneIsImported)
            continue;
        const BasicArray<int32_t>& list = lights ? group.mLights : group.mTOs;
        for (int32_t k = 0; k < list.count; ++k)
            if (list.data[k] == editId)
                return true;
    }
    return false;
}

}  // namespace

bool Scene::IsTOInIncludedGroup(int32_t editId) const { return GroupListHas(mGroups, editId, false); }

bool Scene::IsLightInIncludedGroup(int32_t editId) const { return GroupListHas(mGroups, editId, true); }

// Rebuilds the terrain object list in layer order, and within a layer in that layer's own order.
// The new order is collected aside first, so that a failed check leaves the list and the selection
// as they were.
void Scene::SortTOsByLayers()
{
    DefaultMan<TO>& tos = Terrain().mTOs;
    BasicArray<TO*> ordered;
    for (int32_t i = 0; i < mLayers.mLayers.count; ++i)
    {
        const Layer& layer = *mLayers.mLayers.data[i];
        for (int32_t k = 0; k < layer.mTOs.count; ++k)
            ordered.Add(layer.mTOs.data[k]);
    }
    // With 10 objects in the list and layers holding 4 and 5, the counts 9 and 10 differ and
    // nothing is moved.
    if (ordered.count != tos.count)
    {
        SLVLogger::Error("Terrain objects placement in layers error");
        return;
    }
    // The selection is an index, which the reordering makes stale, so the object itself is
    // remembered and looked up again below. An index out of range becomes null, matches nothing
    // and leaves the selection at 0.
    const TO* selected = tos.selected >= 0 && tos.selected < tos.count ? tos.data[tos.selected] : nullptr;
    for (int32_t i = 0; i < tos.count; ++i)
        tos.data[i] = ordered.data[i];
    tos.selected = 0;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i] == selected)
            tos.selected = i;
    Fields().mZoneListDirty = true;
}

// Beside the scene's other bounds, which share its rectangle helpers.
RectF SceneTerrain::GetTerrainRect() const
{
    // Once the grid is set up its cells give the answer; the objects are measured only before
    // that.
    if (mCore.mWorldGrid.mInitialised)
        return mCore.mWorldGrid.GetTerrainCellRect();
    const DefaultMan<TO>& tos = mTOs;
    RectF total;
    for (int32_t i = 0; i < tos.count; ++i)
    {
        // The first pass takes only objects on layers with a parallax factor of exactly 1. An
        // object whose layer is not found is left out here.
        const Layer* layer = mCore.mLayers.GetLayer(tos.data[i]->mLayer);
        if (layer && layer->mParallaxFactor == 1.0f)
            Unite(total, TOBounds(*tos.data[i]));
    }
    // When the first pass yields nothing, all objects count, whatever their layer.
    if (IsEmpty(total))
        for (int32_t i = 0; i < tos.count; ++i)
            Unite(total, TOBounds(*tos.data[i]));
    return total;
}

RectF Scene::GetLightsRect()
{
    RectF total;
    for (int32_t i = 0; i < mLights.GetCount(); ++i)
        Unite(total, mLights.GetAt(i)->ComputeBounds());
    return total;
}

RectF Scene::GetPSsRect()
{
    RectF total;
    for (int32_t i = 0; i < mPSs.mPSs.count; ++i)
        Unite(total, mPSs.mPSs.data[i]->GetBounds());
    return total;
}

// Terrain and lights together make the scene's rectangle. Particle systems are asked only when
// both of those are empty, so they never widen a scene that has either.
RectF Scene::GetSceneRect()
{
    RectF total = Terrain().GetTerrainRect();
    const RectF lights = GetLightsRect();
    if (IsEmpty(total))
        total = lights;
    else if (!IsEmpty(lights))
        Unite(total, lights);
    if (IsEmpty(total))
        total = GetPSsRect();
    return total;
}

// Widens the caller's rectangle and does not reset it: pass an empty one to get the bounds of
// these layers alone. When false is returned, out is unchanged.
bool Scene::GetLayerType1TerrainRect(RectF& out) const
{
    bool found = false;
    for (int32_t i = 0; i < mLayers.mLayers.count; ++i)
    {
        const Layer& layer = *mLayers.mLayers.data[i];
        if (layer.mLightingType != 1)
            continue;
        for (int32_t k = layer.mTOs.count - 1; k >= 0; --k)
        {
            Unite(out, TOBounds(*layer.mTOs.data[k]));
            found = true;
        }
    }
    return found;
}

}  // namespace SLV
