// The data many of the scene's owners share, in parts: its names, the step,
// the edit mode, the Lua state and players, the world's lists and the
// blueprint editor's. Plain data with no behaviour. An owner takes the parts
// it reads (ListsOf(core), StepOf(core)...) and includes only their headers,
// so a change to one part rebuilds only its readers; only the holder and the
// few that hand the whole core on include this one.
//
// The parts are destroyed in reverse: the blueprint editor's lists before the
// world's, whose radar list their assemblies empty on the way out; the
// scene's hook tables after both, since every list was handed them.
#pragma once

#include "world/BlueprintEditLists.h"
#include "world/SceneEditMode.h"
#include "world/SceneLinkHold.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {

struct SceneCore : SceneNames, SceneStep, SceneEditMode, SceneRuntime, SceneLinkHold, SceneLists, BlueprintEditLists
{
    explicit SceneCore(Scene* scene = nullptr) { mScene = scene; }
};

}  // namespace SLV
