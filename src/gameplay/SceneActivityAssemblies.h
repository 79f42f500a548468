// Activity entries become assemblies: one entry's assembly under its six
// switches, the reset's passes over all entries, removal and respawn. The
// scene holds it (scene.ActivityAssemblies()).
#pragma once

#include <cstdint>
#include "world/SceneParts.h"

namespace SLV {

class ActivityBlueprint;
class SceneContent;
class SceneFields;
class SceneGrouping;

// What is done to an activity entry's assembly, in this order.
struct EntryWork
{
    // Made anew from its blueprint; otherwise the entry's own is worked on.
    bool mSpawn = false;
    bool mLinkTargets = false;
    bool mConnectJoints = false;
    bool mApplyBrokenPart = false;
    bool mApplyBrokenState = false;
    bool mRunBuildScript = false;

    // The work of one of the reset's entry passes 1 to 7 (6, the display
    // meshes, does none of it).
    static EntryWork OfPass(int32_t pass)
    {
        return {.mSpawn = pass == 1,
                .mLinkTargets = pass == 2,
                .mConnectJoints = pass == 3,
                .mApplyBrokenPart = pass == 4,
                .mApplyBrokenState = pass == 5,
                .mRunBuildScript = pass == 7};
    }
};

class SceneActivityAssemblies : public SceneParts
{
public:
    SceneActivityAssemblies(SceneCore& core, SceneContent& content, SceneFields& fields, SceneGrouping& grouping);

    // An entry's assembly made (spawn) or taken, then worked on by the other switches.
    void CreateActivityBlueprintAssembly(ActivityBlueprint* entry, const EntryWork& work);
    void RemoveActivityBlueprintAssembly(ActivityBlueprint* entry);
    void RespawnSelectedActivityBlueprints();
    // One of the reset's passes 1 to 7 over the entries: spawn, targets,
    // joints, broken part, broken state, display meshes, Build hooks. While
    // playersOnly, only player entries spawn.
    void RunEntryPass(int32_t pass, bool playersOnly);

private:
    SceneContent& mContent;
    SceneFields& mFields;
    SceneGrouping& mGrouping;
};

}  // namespace SLV
