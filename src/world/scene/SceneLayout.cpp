// Where the scene's content lies: the terrain objects in layer order, the
// groups a scene import takes along, and the rectangles that bound the
// lights, the particle systems and the whole scene (the terrain's are its
// owner's).
#include <algorithm>

#include "foundation/SLVLogger.h"
#include "particles/PS.h"
#include "world/Light.h"
#include "world/SceneFields.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// Searches either the light ids or the terrain object ids of each group. An id held only by groups
// that are not imported with the scene gives false.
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

bool Scene::IsTOInIncludedGroup(int32_t editId) const
{
    return GroupListHas(mGroups, editId, false);
}

bool Scene::IsLightInIncludedGroup(int32_t editId) const
{
    return GroupListHas(mGroups, editId, true);
}

// Rewrites the terrain object array so that it follows the layers from first to last, and keeps
// each layer's own order. No object is created or deleted, only the pointers move.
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
    // Copying is only possible when the layers hold as many objects as the array. Otherwise the
    // array and the selection stay as they were.
    if (ordered.count != tos.count)
    {
        SLVLogger::Error("Terrain objects placement in layers error");
        return;
    }
    // The selection is an index, so the selected object is remembered by pointer and looked up
    // again after the reordering. With nothing selected before, the index ends at 0.
    const TO* selected = tos.selected >= 0 && tos.selected < tos.count ? tos.data[tos.selected] : nullptr;
    for (int32_t i = 0; i < tos.count; ++i)
        tos.data[i] = ordered.data[i];
    tos.selected = 0;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i] == selected)
            tos.selected = i;
    // The objects have new positions in the array, so the zone list is marked as out of date.
    Fields().mZoneListDirty = true;
}

RectF Scene::GetLightsRect()
{
    RectF total;
    for (int32_t i = 0; i < mLights.GetCount(); ++i)
        UniteBounds(total, mLights.GetAt(i)->ComputeBounds());
    return total;
}

RectF Scene::GetPSsRect()
{
    RectF total;
    for (int32_t i = 0; i < mPSs.mPSs.count; ++i)
        UniteBounds(total, mPSs.mPSs.data[i]->GetBounds());
    return total;
}

// Joins the terrain and light bounds. The PSs count only when both of those are empty, so
// far-flung particles do not widen the rectangle of a scene that has terrain or lights.
RectF Scene::GetSceneRect()
{
    RectF total = Terrain().GetTerrainRect();
    const RectF lights = GetLightsRect();
    // Empty bounds are replaced or skipped rather than united.
    if (IsEmptyBounds(total))
        total = lights;
    else if (!IsEmptyBounds(lights))
        UniteBounds(total, lights);
    if (IsEmptyBounds(total))
        total = GetPSsRect();
    return total;
}

// Grows the caller's rectangle instead of starting a new one, so what it holds on entry counts
// too. When no layer of lighting type 1 has an object, it stays unchanged and the result is false.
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
            UniteBounds(out, TOBounds(*layer.mTOs.data[k]));
            found = true;
        }
    }
    return found;
}

}  // namespace SLV
