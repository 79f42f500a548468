// The scene's edit ids: one number space over its terrain objects, scene PSs,
// activity entries and scene lights.
#include <algorithm>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "world/Light.h"
#include "world/SceneCore.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {

void SceneContent::UpdateEditIds()
{
    int32_t highest = 0;
    const DefaultMan<TO>& tos = mTerrain->mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        highest = std::max(highest, tos.data[i]->mSceneId);
    if (mCore.mActivity)
        for (int32_t i = 0; i < mCore.mActivity->GetCount(); ++i)
            highest = std::max(highest, mCore.mActivity->GetAt(i)->mSceneID);
    for (int32_t i = 0; i < mCore.mPSs.mPSs.count; ++i)
        if (mCore.mPSs.mPSs.data[i]->mIncludeInScene)
            highest = std::max(highest, mCore.mPSs.mPSs.data[i]->mSceneID);
    for (int32_t i = 0; i < mCore.mLights.GetCount(); ++i)
        if (mCore.mLights.GetAt(i)->mIncludeInScene)
            highest = std::max(highest, mCore.mLights.GetAt(i)->mSceneID);
    mCore.mNextEditId = highest + 1;
}

bool SceneContent::IsEditIdUnique(int32_t id, const void* object) const
{
    const DefaultMan<TO>& tos = mTerrain->mTOs;
    for (int32_t i = 0; i < tos.count; ++i)
        if (tos.data[i] != object && tos.data[i]->mSceneId == id)
            return false;
    for (int32_t i = 0; i < mCore.mPSs.mPSs.count; ++i)
    {
        const PS* ps = mCore.mPSs.mPSs.data[i];
        if (ps != object && ps->mIncludeInScene && ps->mSceneID == id)
            return false;
    }
    if (mCore.mActivity)
        for (int32_t i = 0; i < mCore.mActivity->GetCount(); ++i)
        {
            const ActivityBlueprint* entry = mCore.mActivity->GetAt(i);
            if (entry != object && entry->mSceneID == id)
                return false;
        }
    for (int32_t i = 0; i < mCore.mLights.GetCount(); ++i)
    {
        const Light* light = mCore.mLights.GetAt(i);
        if (light != object && light->mIncludeInScene && light->mSceneID == id)
            return false;
    }
    return true;
}

}  // namespace SLV
