/*
 * Creates the shared parts together with the core and hands them out through overloaded free
 * functions. The part types are complete here, so making, dereferencing and destroying them
 * happens here, while other files can work from forward declarations. The scene pointer goes into
 * the names, where owners built on the core find it.
 */
#include "world/SceneCore.h"

#include "world/BlueprintEditLists.h"
#include "world/SceneEditMode.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneParts.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {

SceneCore::SceneCore(Scene* scene)
    : mNames(std::make_unique<SceneNames>()),
      mStep(std::make_unique<SceneStep>()),
      mMode(std::make_unique<SceneEditMode>()),
      mRuntime(std::make_unique<SceneRuntime>()),
      mLists(std::make_unique<SceneLists>()),
      mEditLists(std::make_unique<BlueprintEditLists>())
{
    mNames->mScene = scene;
}

// Defaulted here because unique_ptr needs a part's full type to delete it, and the header only
// declares the parts.
SceneCore::~SceneCore() = default;

// Each part's accessors: out of line, so a reader of one part needs only
// that part's header.
#define SLV_CORE_PART(Part, Of, member)             \
    Part& Of(SceneCore& core)                       \
    {                                               \
        return *core.member;                        \
    }                                               \
    const Part& Of(const SceneCore& core)           \
    {                                               \
        return *core.member;                        \
    }                                               \
    Part* Of(SceneCore* core)                       \
    {                                               \
        return core ? core->member.get() : nullptr; \
    }                                               \
    const Part* Of(const SceneCore* core)           \
    {                                               \
        return core ? core->member.get() : nullptr; \
    }

// The reference forms need a live core; the pointer forms turn a null core into a null part.
SLV_CORE_PART(SceneNames, NamesOf, mNames)
SLV_CORE_PART(SceneStep, StepOf, mStep)
SLV_CORE_PART(SceneEditMode, EditModeOf, mMode)
SLV_CORE_PART(SceneRuntime, RuntimeOf, mRuntime)
SLV_CORE_PART(SceneLists, ListsOf, mLists)
SLV_CORE_PART(BlueprintEditLists, BlueprintEditListsOf, mEditLists)

#undef SLV_CORE_PART

SceneParts PartsOf(SceneCore& core)
{
    return {*core.mNames, *core.mStep, *core.mMode, *core.mRuntime, *core.mLists, *core.mEditLists};
}

}  // namespace SLV
