/*
 * Owns the scene's terrain objects and water, and keeps the objects' outlines entered in the world
 * grid. AddTO makes no grid entry itself; UpdateChangedTOLines does so once an object's lines are
 * flagged as changed, taking out the old entry first. Deleting an object, or this whole holder,
 * withdraws its lines beforehand. The bounds methods join the rectangles of terrain, lights and
 * particle systems, read through the lists shared with the core.
 */
#include "world/SceneTerrain.h"

#include <algorithm>

#include "particles/PS.h"
#include "physics/grid/WorldGrid.h"
#include "world/LayerList.h"
#include "world/Light.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneWorldCalls.h"
#include "world/TO.h"
#include "world/Water.h"

namespace SLV {

SceneTerrain::SceneTerrain(SceneCore& core)
    : mNames(NamesOf(core)), mLists(ListsOf(core)), mNewWater(new Water), mWorldGrid(&ListsOf(core).mWorldGrid)
{
}

SceneTerrain::~SceneTerrain()
{
    // The lines go while the objects still exist: mTOs is destroyed after this body, and removal
    // needs each object's index and bounds.
    for (int32_t i = 0; i < mTOs.count; ++i)
        RemoveFromGrid(*mTOs.data[i]);
    delete mNewWater;
}

TO* SceneTerrain::AddTO()
{
    TO* object = mTOs.AddNew();
    if (object)
        PutInScene(*object, mNames);
    return object;
}

bool SceneTerrain::DeleteTO(int32_t index)
{
    if (index < 0 || index >= mTOs.count)
        return false;
    RemoveFromGrid(*mTOs.data[index]);
    return mTOs.Delete(index);
}

void SceneTerrain::RemoveFromGrid(TO& object)
{
    // A negative index marks an object that is not in the grid, so a repeated removal does
    // nothing.
    if (!mWorldGrid || object.mGridIndex < 0)
        return;
    // Uses the bounds saved at entry, not the current outline's, which may have changed since and
    // would then cover other cells.
    mWorldGrid->RemoveTerrainObject(&object, object.mGridIndex, object.mGridBounds.mP1, object.mGridBounds.mP2);
    object.mGridIndex = -1;
}

void SceneTerrain::UpdateChangedTOLines()
{
    for (int32_t i = 0; i < mTOs.count; ++i)
    {
        TO& object = *mTOs.data[i];
        if (!object.mLinesChanged)
            continue;
        object.mLinesChanged = false;
        RemoveFromGrid(object);
        if (mWorldGrid && object.mCollisions && object.HasOutline())
        {
            // Saved before the entry so that RemoveFromGrid can later name the same area.
            object.mGridBounds = object.mOutlineBounds;
            mWorldGrid->AddTerrainObject(&object);
        }
    }
}

void SceneTerrain::AdvanceTOFrameCounters()
{
    for (int32_t i = 0; i < mTOs.count; ++i)
        mTOs.data[i]->AdvanceFrameCounters();
}

void SceneTerrain::FillWaterAt(const VectorF& surfacePoint)
{
    mNewWater->Create(surfacePoint, mWorldGrid);
}

Water* SceneTerrain::AddWaterAt(const VectorF& surfacePoint)
{
    Water* water = mWaters.AddNew();
    if (water)
        water->Create(surfacePoint, mWorldGrid);
    return water;
}

bool IsEmptyBounds(const RectF& rect)
{
    return rect == RectF();
}

void UniteBounds(RectF& total, const RectF& rect)
{
    // An empty total is replaced rather than joined, else the origin would be drawn into the
    // result. From empty, (2,3)-(5,6) is taken whole; adding (1,4)-(4,9) then gives (1,3)-(5,9).
    // The second rectangle is not tested, so callers keep empty ones out where that matters.
    if (IsEmptyBounds(total))
    {
        total = rect;
        return;
    }
    total.mP1.mX = std::min(total.mP1.mX, rect.mP1.mX);
    total.mP1.mY = std::min(total.mP1.mY, rect.mP1.mY);
    total.mP2.mX = std::max(total.mP2.mX, rect.mP2.mX);
    total.mP2.mY = std::max(total.mP2.mY, rect.mP2.mY);
}

RectF TOBounds(const TO& to)
{
    return to.HasOutline() ? to.mOutlineBounds : to.GetQuadBounds();
}

RectF SceneTerrain::GetTerrainRect() const
{
    if (mLists.mWorldGrid.mInitialised)
        return mLists.mWorldGrid.GetTerrainCellRect();
    const DefaultMan<TO>& tos = mTOs;
    RectF total;
    for (int32_t i = 0; i < tos.count; ++i)
    {
        const Layer* layer = mLists.mLayers.GetLayer(tos.data[i]->mLayer);
        if (layer && layer->mParallaxFactor == 1.0f)
            UniteBounds(total, TOBounds(*tos.data[i]));
    }
    // Reached with nothing found in layers of parallax factor 1; objects of every layer then
    // count.
    if (IsEmptyBounds(total))
        for (int32_t i = 0; i < tos.count; ++i)
            UniteBounds(total, TOBounds(*tos.data[i]));
    return total;
}

RectF SceneTerrain::GetLightsRect() const
{
    RectF total;
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
        UniteBounds(total, mLists.mLights.GetAt(i)->ComputeBounds());
    return total;
}

RectF SceneTerrain::GetPSsRect() const
{
    RectF total;
    for (int32_t i = 0; i < mLists.mPSs.mPSs.count; ++i)
        UniteBounds(total, mLists.mPSs.mPSs.data[i]->GetBounds());
    return total;
}

RectF SceneTerrain::GetSceneRect() const
{
    RectF total = GetTerrainRect();
    const RectF lights = GetLightsRect();
    // Empty lights are skipped here because UniteBounds would stretch the terrain's rectangle to
    // the origin.
    if (IsEmptyBounds(total))
        total = lights;
    else if (!IsEmptyBounds(lights))
        UniteBounds(total, lights);
    if (IsEmptyBounds(total))
        total = GetPSsRect();
    return total;
}

bool SceneTerrain::GetLayerType1TerrainRect(RectF& out) const
{
    bool found = false;
    for (int32_t i = 0; i < mLists.mLayers.mLayers.count; ++i)
    {
        const Layer& layer = *mLists.mLayers.mLayers.data[i];
        if (layer.mLightingType != 1)
            continue;
        for (int32_t k = layer.mTOs.count - 1; k >= 0; --k)
        {
            // Joins whatever the caller already has in out, which is not cleared first.
            UniteBounds(out, TOBounds(*layer.mTOs.data[k]));
            found = true;
        }
    }
    return found;
}

bool SceneTerrain::IsInIncludedGroup(BasicArray<int32_t> SceneGroup::*list, int32_t editId) const
{
    for (int32_t i = 0; i < mGroups.count; ++i)
    {
        const SceneGroup& group = *mGroups.data[i];
        if (!group.mIncludeWhenSceneIsImported)
            continue;
        // The member pointer picks which of the group's id lists is searched, so one loop serves
        // them all.
        const BasicArray<int32_t>& ids = group.*list;
        for (int32_t k = 0; k < ids.count; ++k)
            if (ids.data[k] == editId)
                return true;
    }
    return false;
}

}  // namespace SLV
