#include "world/SceneAssemblySteps.h"

#include "physics/AssemblyLinks.h"
#include "world/SceneLists.h"
#include "world/SceneStep.h"

namespace SLV {

void RunSceneAssemblySteps(SceneCore& scene)
{
    AssemblyList& world = ListsOf(scene).mAssemblies;
    // A queued assembly deleted meanwhile is gone from the table; the queue
    // may grow while the hooks run, so it is taken by index.
    for (int32_t i = 0; i < ListsOf(scene).mAssembliesToBuild.count; ++i)
    {
        Assembly* assembly = ListsOf(scene).mAssembliesToBuild.data[i];
        for (int32_t k = 0; k < world.mIDTable.count; ++k)
            if (world.mIDTable.data[k] == assembly)
            {
                world.RunAssemblyBuildScript(assembly, StepOf(scene).mFrame);
                break;
            }
    }
    ListsOf(scene).mAssembliesToBuild.SetSize(0, ListsOf(scene).mAssembliesToBuild.capacity);
    const bool allStale = StepOf(scene).mFrame <= 1;
    if (allStale)
        for (int32_t i = 0; i < world.count; ++i)
            world.InvalidateAssemblyApproxPos(world.data[i]);
    for (int32_t i = 0; i < world.mActiveList.count; ++i)
    {
        Assembly* assembly = world.mActiveList.data[i];
        world.InvalidateAssemblyApproxPos(assembly);
        if (!world.IsAssemblyAtomizing(assembly))
            world.RunAssemblyUpdateScripts(assembly, StepOf(scene).mFrame);
    }
    // Every world assembly is listed again under the block of its position.
    for (int32_t i = 0; i < world.count; ++i)
        ListsOf(scene).mWorldGrid.AddAssembly(world.data[i]);
}

}  // namespace SLV
