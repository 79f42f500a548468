// The scene's edit ids: one number space over its terrain objects, scene PSs,
// activity entries and scene lights.
#include <algorithm>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "world/Light.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {

// Takes the highest id in use over the four kinds of object and sets mNextEditId one above it.
// Gaps are not refilled: ids 3, 7 and 5 give 8, and a scene with no objects gives 1.
void SceneContent::UpdateEditIds()
{
    int32_t highest = 0;
    const DefaultMan<TO>& tos = mTerrain->mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        highest = std::max(highest, tos.data[i]->mSceneId);
    if (mRuntime.mActivity)
        for (int32_t i = 0; i < mRuntime.mActivity->GetCount(); ++i)
            highest = std::max(highest, mRuntime.mActivity->GetAt(i)->mSceneID);
    // PSs and lights count only when they are included in the scene, while terrain objects and
    // activity entries always count. IsEditIdUnique applies the same filter, so the two must
    // change together.
    for (int32_t i = 0; i < mLists.mPSs.mPSs.count; ++i)
        if (mLists.mPSs.mPSs.data[i]->mIncludeInScene)
            highest = std::max(highest, mLists.mPSs.mPSs.data[i]->mSceneID);
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
        if (mLists.mLights.GetAt(i)->mIncludeInScene)
            highest = std::max(highest, mLists.mLights.GetAt(i)->mSceneID);
    mMode.mNextEditId = highest + 1;
}

// The object is compared by address alone, which lets one untyped pointer stand for any of the
// four kinds. Passing the object that holds the id leaves it out of the search; passing null
// checks the id against all of them.
bool SceneContent::IsEditIdUnique(int32_t id, const void* object) const
{
    const DefaultMan<TO>& tos = mTerrain->mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i] != object && tos.data[i]->mSceneId == id)
            return false;
    for (int32_t i = 0; i < mLists.mPSs.mPSs.count; ++i)
    {
        const PS* ps = mLists.mPSs.mPSs.data[i];
        if (ps != object && ps->mIncludeInScene && ps->mSceneID == id)
            return false;
    }
    if (mRuntime.mActivity)
        for (int32_t i = 0; i < mRuntime.mActivity->GetCount(); ++i)
        {
            const ActivityBlueprint* entry = mRuntime.mActivity->GetAt(i);
            if (entry != object && entry->mSceneID == id)
                return false;
        }
    for (int32_t i = 0; i < mLists.mLights.GetCount(); ++i)
    {
        const Light* light = mLists.mLights.GetAt(i);
        if (light != object && light->mIncludeInScene && light->mSceneID == id)
            return false;
    }
    return true;
}

}  // namespace SLV
