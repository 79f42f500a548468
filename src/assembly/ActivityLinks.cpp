// The scene's side of its activity (world/SceneActivityLinks.h).
#include "world/SceneActivityLinks.h"

#include <cmath>
#include <numbers>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "foundation/PathText.h"
#include "physics/AssemblyLinks.h"
#include "script/LuaPresetMan.h"
#include "world/scene/Scene.h"

namespace SLV {

Activity* CreateSceneActivity(Scene& scene)
{
    Activity* activity = new Activity;
    activity->mScene = &scene;
    return activity;
}

void DestroySceneActivity(Activity* activity)
{
    delete activity;
}

void UnregisterActivityScript(Activity* activity)
{
    if (!activity)
        return;
    // The scene empties its timer lists next; ids kept past that would name
    // timers made later.
    activity->DestroyTimers();
    if (!activity->mScriptObject.mLuaMan)
        return;
    if (LuaPreset* preset = activity->mScriptObject.mPreset)
        preset->Unregister();
    activity->mScriptObject.Unregister();
}

void RegisterActivityScript(Activity* activity)
{
    if (activity)
        activity->RegisterScript();
}

void ReAimActivityEntries(Activity* activity, const VectorF& oldCentre, const VectorF& newCentre)
{
    if (!activity)
        return;
    constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
    for (int32_t i = 0; i < activity->mBlueprints.count; ++i)
    {
        ActivityBlueprint& entry = *activity->mBlueprints.data[i];
        const VectorF q = entry.mPosition;
        float angle = entry.mOrientation + std::atan2(q.mY - oldCentre.mY, q.mX - oldCentre.mX) -
                      std::atan2(q.mY - newCentre.mY, q.mX - newCentre.mX);
        angle = std::fmod(angle, TwoPi);
        if (angle < 0.0f)
            angle += TwoPi;
        entry.mOrientation = angle;
        entry.MarkChanged();
    }
}

void GiveActivityEntriesEditIds(Activity* activity, int32_t& nextEditId)
{
    if (!activity)
        return;
    for (int32_t i = 0; i < activity->mBlueprints.count; ++i)
        if (activity->mBlueprints.data[i]->mSceneID == -1)
            activity->mBlueprints.data[i]->mSceneID = nextEditId++;
}

}  // namespace SLV
