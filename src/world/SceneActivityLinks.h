// What the scene asks of its activity, which lives above world/: a table of
// hooks that assembly/ fills in when the scene is made
// (assembly/ActivityLinks.cpp), replaceable in a test. The scene's owners
// call the small functions below; with no activity they go on alone.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

namespace SLV {

class Activity;
class Scene;

struct SceneActivityLinks
{
    void (*unregisterScript)(Activity* activity) = nullptr;
    void (*registerScript)(Activity* activity) = nullptr;
    void (*createEntryAssemblies)(Scene& scene, int32_t pass, bool playersOnly) = nullptr;
    void (*giveEntriesEditIds)(Activity* activity, int32_t& nextEditId) = nullptr;
    void (*reAimEntries)(Activity* activity, const VectorF& oldCentre, const VectorF& newCentre) = nullptr;
};

extern SceneActivityLinks gSceneActivityLinks;

// Before the scene's Lua state closes: the script object and preset go, and
// the activity's timers with them.
inline void UnregisterActivityScript(Activity* activity)
{
    if (activity)
        gSceneActivityLinks.unregisterScript(activity);
}
// After the state is open again.
inline void RegisterActivityScript(Activity* activity)
{
    if (activity)
        gSceneActivityLinks.registerScript(activity);
}
// One of the reset's passes 1 to 7 over the entries
// (gameplay/SceneActivityAssemblies.cpp): spawn, targets, joints, broken
// part, broken state, display meshes, Build hooks. While playersOnly, only
// player entries spawn.
inline void CreateActivityEntryAssemblies(Scene& scene, int32_t pass, bool playersOnly)
{
    if (gSceneActivityLinks.createEntryAssemblies)
        gSceneActivityLinks.createEntryAssemblies(scene, pass, playersOnly);
}
// Every entry without an edit-ID (-1) takes the next one.
inline void GiveActivityEntriesEditIds(Activity* activity, int32_t& nextEditId)
{
    if (activity)
        gSceneActivityLinks.giveEntriesEditIds(activity, nextEditId);
}
// A moved gravity centre turns each entry so that it keeps its angle to the
// centre; positions stay.
inline void ReAimActivityEntries(Activity* activity, const VectorF& oldCentre, const VectorF& newCentre)
{
    if (activity)
        gSceneActivityLinks.reAimEntries(activity, oldCentre, newCentre);
}

}  // namespace SLV
