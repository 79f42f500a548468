// The scene's side of its activity (world/SceneActivityLinks.h).
#include "assembly/ActivityLinks.h"

#include "world/SceneActivityLinks.h"

#include <cmath>
#include <numbers>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "foundation/PathText.h"
#include "physics/AssemblyLinks.h"
#include "script/LuaPresetMan.h"

namespace SLV {

namespace {

// Timers go first, ahead of the test for a Lua manager, so they are destroyed even when the script
// was never registered. The preset is then unregistered before the script object that points to
// it.
void UnregisterScript(Activity* activity)
{
    // The scene empties its timer lists next; ids kept past that would name
    // timers made later.
    activity->DestroyTimers();
    if (!activity->mScriptObject.mLuaMan)
        return;
    if (LuaPreset* preset = activity->mScriptObject.mPreset)
        preset->Unregister();
    activity->mScriptObject.Unregister();
}

void RegisterScript(Activity* activity)
{
    activity->RegisterScript();
}

// Turns each entry by its bearing from the old centre minus its bearing from the new one;
// positions stay. An entry at (10, 0) with orientation 0, when the centre moves from (0, 0) to
// (10, -10), has bearings 0 and pi/2, so it gets -pi/2, stored as 3pi/2.
void ReAimEntries(Activity* activity, const VectorF& oldCentre, const VectorF& newCentre)
{
    constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
    for (int32_t i = 0; i < activity->mBlueprints.count; ++i)
    {
        ActivityBlueprint& entry = *activity->mBlueprints.data[i];
        const VectorF q = entry.mPosition;
        float angle = entry.mOrientation + std::atan2(q.mY - oldCentre.mY, q.mX - oldCentre.mX) -
                      std::atan2(q.mY - newCentre.mY, q.mX - newCentre.mX);
        // fmod keeps the sign of its input, so a negative angle still needs one full turn added.
        angle = std::fmod(angle, TwoPi);
        if (angle < 0.0f)
            angle += TwoPi;
        entry.mOrientation = angle;
        entry.MarkChanged();
    }
}

// The counter is the caller's and moves on with each id given. With ids -1, 7, -1 and a counter of
// 20, the entries end as 20, 7, 21 and the counter as 22.
void GiveEntriesEditIds(Activity* activity, int32_t& nextEditId)
{
    for (int32_t i = 0; i < activity->mBlueprints.count; ++i)
        if (activity->mBlueprints.data[i]->mSceneID == -1)
            activity->mBlueprints.data[i]->mSceneID = nextEditId++;
}

}  // namespace

void LinkActivitiesToScenes(SceneActivityLinks& links)
{
    links.unregisterScript = UnregisterScript;
    links.registerScript = RegisterScript;
    links.giveEntriesEditIds = GiveEntriesEditIds;
    links.reAimEntries = ReAimEntries;
}

}  // namespace SLV
