// What the scene asks of its activity, which lives above world/: assembly/
// defines these (assembly/ActivityLinks.cpp), the scene calls them.
#pragma once

namespace SLV {

class Activity;
class Scene;

Activity* CreateSceneActivity(Scene& scene);
void DestroySceneActivity(Activity* activity);
// Before the scene's Lua state closes: the script object and preset go, and
// the activity's timers with them.
void UnregisterActivityScript(Activity* activity);
// After the state is open again.
void RegisterActivityScript(Activity* activity);
// The reset's passes over the entries: their assemblies, then the Build
// hooks of those assemblies. While playersOnly, only player entries spawn.
void CreateActivityEntryAssemblies(Scene& scene, bool playersOnly);

}  // namespace SLV
