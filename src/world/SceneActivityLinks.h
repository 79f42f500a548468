// What the scene asks of its activity, which lives above world/: assembly/
// defines these (assembly/ActivityLinks.cpp), the scene calls them.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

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
// One of the reset's passes 1 to 7 over the entries
// (assembly/SceneActivityAssemblies.cpp): spawn, targets, joints, broken
// part, broken state, display meshes, Build hooks. While playersOnly, only
// player entries spawn.
void CreateActivityEntryAssemblies(Scene& scene, int32_t pass, bool playersOnly);
// Every entry without an edit-ID (-1) takes the next one.
void GiveActivityEntriesEditIds(Activity* activity, int32_t& nextEditId);
// A moved gravity centre turns each entry so that it keeps its angle to the
// centre; positions stay.
void ReAimActivityEntries(Activity* activity, const VectorF& oldCentre, const VectorF& newCentre);

}  // namespace SLV
