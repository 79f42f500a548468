// Activity entries become assemblies: one entry's assembly under its six
// switches, the reset's passes over all entries, removal and respawn. The
// scene holds it (scene.ActivityAssemblies()).
#pragma once

#include <cstdint>

namespace SLV {

class ActivityBlueprint;
class SceneContent;
class SceneFields;
class SceneGrouping;
struct SceneCore;

class SceneActivityAssemblies
{
public:
    SceneActivityAssemblies(SceneCore& core, SceneContent& content, SceneFields& fields, SceneGrouping& grouping)
        : mCore(core), mContent(content), mFields(fields), mGrouping(grouping)
    {
    }

    // An entry's assembly made (spawn) or taken, then worked on by the other switches.
    void CreateActivityBlueprintAssembly(ActivityBlueprint* entry, bool spawn, bool linkTargets, bool connectJoints,
                                         bool applyBrokenPart, bool applyBrokenState, bool runBuildScript);
    void RemoveActivityBlueprintAssembly(ActivityBlueprint* entry);
    void RespawnSelectedActivityBlueprints();
    // One of the reset's passes 1 to 7 over the entries: spawn, targets,
    // joints, broken part, broken state, display meshes, Build hooks. While
    // playersOnly, only player entries spawn.
    void RunEntryPass(int32_t pass, bool playersOnly);

private:
    SceneCore& mCore;
    SceneContent& mContent;
    SceneFields& mFields;
    SceneGrouping& mGrouping;
};

}  // namespace SLV
