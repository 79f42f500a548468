// The data many of the scene's owners share, in parts: its names, the step,
// the edit mode, the Lua state and players, the world's lists and the
// blueprint editor's. Plain data with no behaviour. The core holds each part
// by pointer and only declares them, so a file that includes the holder but
// reads no part does not depend on any; an owner takes the parts it reads
// (ListsOf(core), StepOf(core)...) and includes only their headers.
//
// The parts are destroyed in reverse: the blueprint editor's lists before the
// world's, whose radar list their assemblies empty on the way out; the
// scene's hook tables, the base, after every part, since every list was
// handed them.
#pragma once

#include <memory>

#include "world/SceneLinkHold.h"

namespace SLV {

class Scene;
struct BlueprintEditLists;
struct SceneEditMode;
struct SceneLists;
struct SceneNames;
struct SceneRuntime;
struct SceneStep;

struct SceneCore : SceneLinkHold
{
    explicit SceneCore(Scene* scene = nullptr);
    ~SceneCore();

    // Never null. Read through the accessors beside each part (ListsOf(core)).
    std::unique_ptr<SceneNames> mNames;
    std::unique_ptr<SceneStep> mStep;
    std::unique_ptr<SceneEditMode> mMode;
    std::unique_ptr<SceneRuntime> mRuntime;
    std::unique_ptr<SceneLists> mLists;
    std::unique_ptr<BlueprintEditLists> mEditLists;
};

}  // namespace SLV
