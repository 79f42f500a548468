// The scene's edit-IDs: one number space over its terrain objects, scene PSs,
// activity entries and scene lights.
#include <algorithm>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "particles/PS.h"
#include "world/Light.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"
#include "world/scene/Scene.h"

namespace SLV {

// Scans all four kinds of object for the highest id in use. PSs and lights count only when they
// are included in the scene.
void Scene::UpdateEditIds()
{
    // Starting from 0 makes the next id 1 in a scene with no ids, and negative ids have no effect.
    int32_t highest = 0;
    const DefaultMan<TO>& tos = Terrain().mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        highest = std::max(highest, tos.data[i]->mSceneId);
    if (mActivity)
        for (int32_t i = 0; i < mActivity->GetCount(); ++i)
            highest = std::max(highest, mActivity->GetAt(i)->mSceneID);
    for (int32_t i = 0; i < mPSs.mPSs.count; ++i)
        if (mPSs.mPSs.data[i]->mIncludeInScene)
            highest = std::max(highest, mPSs.mPSs.data[i]->mSceneID);
    for (int32_t i = 0; i < mLights.GetCount(); ++i)
        if (mLights.GetAt(i)->mIncludeInScene)
            highest = std::max(highest, mLights.GetAt(i)->mSceneID);
    // With ids 3, 7 and 5 in use the next one is 8. Gaps below the highest are not filled.
    mNextEditId = highest + 1;
}

// The object asking is skipped by address, so it may already carry the id. With a null object
// every holder of the id counts. PSs and lights outside the scene do not block an id, matching
// UpdateEditIds.
bool Scene::IsEditIdUnique(int32_t id, const void* object) const
{
    const DefaultMan<TO>& tos = Terrain().mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i] != object && tos.data[i]->mSceneId == id)
            return false;
    for (int32_t i = 0; i < mPSs.mPSs.count; ++i)
    {
        const PS* ps = mPSs.mPSs.data[i];
        if (ps != object && ps->mIncludeInScene && ps->mSceneID == id)
            return false;
    }
    if (mActivity)
        for (int32_t i = 0; i < mActivity->GetCount(); ++i)
        {
            const ActivityBlueprint* entry = mActivity->GetAt(i);
            if (entry != object && entry->mSceneID == id)
                return false;
        }
    for (int32_t i = 0; i < mLights.GetCount(); ++i)
    {
        const Light* light = mLights.GetAt(i);
        if (light != object && light->mIncludeInScene && light->mSceneID == id)
            return false;
    }
    return true;
}

}  // namespace SLV
