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

void CreateActivityEntryAssemblies(Scene& scene, bool playersOnly)
{
    Activity& activity = *scene.mActivity;
    const int32_t count = activity.GetCount();
    for (int32_t i = 0; i < count; ++i)
    {
        ActivityBlueprint& entry = *activity.GetAt(i);
        entry.mAssemblyId = -1;
        entry.mAssemblyIsHologram = false;
        const bool standard = entry.mName == ActivityBlueprint::StandardKelvanName;
        if (playersOnly && !entry.mIsPlayer && !standard)
            continue;
        const std::string name = entry.ResolveBlueprintName();
        // Entry names come from scene files: only a plain file name is loaded.
        if (!IsInsideRelativeName(name) || name.find('\\') != std::string::npos || name.find('/') != std::string::npos)
            continue;
        const float angle = scene.GetGravityAngleAtPoint(entry.mPosition) + entry.mOrientation;
        Assembly* assembly = scene.LoadBlueprintAssembly(false, name, entry.mPosition, angle, false,
                                                         entry.mIsPlayer || standard, false, entry.mMirror);
        if (!assembly)
            continue;
        entry.mAssemblyId = AssemblyIDRef(assembly);
        entry.UpdateMeshes(&scene, true);
    }
    for (int32_t i = 0; i < count; ++i)
        activity.GetAt(i)->UpdateMeshes(&scene, false);
    // Every entry's Build hook runs before the activity's own (Activity::Restart).
    for (int32_t i = 0; i < count; ++i)
    {
        ActivityBlueprint& entry = *activity.GetAt(i);
        if (entry.mIsBroken)
            continue;
        if (Assembly* assembly = entry.GetAssembly())
            assembly->RunBuildScript(scene.mFrame);
    }
}

}  // namespace SLV
