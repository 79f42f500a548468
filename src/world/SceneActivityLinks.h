// What the scene asks of its activity, which lives above world/: a part of
// the scene's hook tables, filled by assembly/ (assembly/ActivityLinks.cpp)
// and the holder, handed to the set-up and the fields (a test hands its
// own). The owners call the small functions below; with no activity or no
// table they go on alone.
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

// Before the scene's Lua state closes: the script object and preset go, and
// the activity's timers with them.
inline void UnregisterActivityScript(const SceneActivityLinks* links, Activity* activity)
{
    if (activity && links)
        links->unregisterScript(activity);
}
// After the state is open again.
inline void RegisterActivityScript(const SceneActivityLinks* links, Activity* activity)
{
    if (activity && links)
        links->registerScript(activity);
}
// One of the reset's passes 1 to 7 over the entries
// (gameplay/SceneActivityAssemblies.cpp): spawn, targets, joints, broken
// part, broken state, display meshes, Build hooks. While playersOnly, only
// player entries spawn.
inline void CreateActivityEntryAssemblies(const SceneActivityLinks* links, Scene& scene, int32_t pass, bool playersOnly)
{
    if (links && links->createEntryAssemblies)
        links->createEntryAssemblies(scene, pass, playersOnly);
}
// Every entry without an edit-ID (-1) takes the next one.
inline void GiveActivityEntriesEditIds(const SceneActivityLinks* links, Activity* activity, int32_t& nextEditId)
{
    if (activity && links)
        links->giveEntriesEditIds(activity, nextEditId);
}
// A moved gravity centre turns each entry so that it keeps its angle to the
// centre; positions stay.
inline void ReAimActivityEntries(const SceneActivityLinks* links, Activity* activity, const VectorF& oldCentre,
                                 const VectorF& newCentre)
{
    if (activity && links)
        links->reAimEntries(activity, oldCentre, newCentre);
}

}  // namespace SLV
