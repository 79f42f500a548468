#include "world/SceneCore.h"

#include "world/SceneParts.h"

namespace SLV {

// Each part's accessors: out of line, so a reader of one part needs only
// that part's header.
#define SLV_CORE_PART(Part, Of)           \
    Part& Of(SceneCore& core)             \
    {                                     \
        return core;                      \
    }                                     \
    const Part& Of(const SceneCore& core) \
    {                                     \
        return core;                      \
    }                                     \
    Part* Of(SceneCore* core)             \
    {                                     \
        return core;                      \
    }                                     \
    const Part* Of(const SceneCore* core) \
    {                                     \
        return core;                      \
    }

SLV_CORE_PART(SceneNames, NamesOf)
SLV_CORE_PART(SceneStep, StepOf)
SLV_CORE_PART(SceneEditMode, EditModeOf)
SLV_CORE_PART(SceneRuntime, RuntimeOf)
SLV_CORE_PART(SceneLists, ListsOf)
SLV_CORE_PART(BlueprintEditLists, BlueprintEditListsOf)

#undef SLV_CORE_PART

SceneParts PartsOf(SceneCore& core)
{
    return {core, core, core, core, core, core};
}

}  // namespace SLV
