// The scene's side of its activity (world/SceneActivityLinks.h).
#include "world/SceneActivityLinks.h"

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "foundation/PathText.h"
#include "physics/AssemblyLinks.h"
#include "script/LuaPresetMan.h"
#include "world/Scene.h"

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

}  // namespace SLV
