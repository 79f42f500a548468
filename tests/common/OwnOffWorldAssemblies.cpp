#include "common/OwnOffWorldAssemblies.h"

#include "assembly/Assembly.h"
#include "gameplay/SceneContent.h"
#include "physics/AssemblyList.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneEditMode.h"
#include "world/scene/Scene.h"

namespace SLV::test {

namespace {

// Whether assembly is one of the list's: compares addresses only, so a
// pointer to a deleted assembly is never read.
bool IsListed(const AssemblyList& list, const Assembly* assembly)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == assembly)
            return true;
    return false;
}

}  // namespace

void KeepOwnOffWorldAssemblies(Scene& scene)
{
    for (Assembly** held : {&scene.mMode->mEditAssembly, &scene.mMode->mDropAssembly})
        if (!IsListed(scene.mEditLists->mBlueprintEditAssemblies, *held))
            *held = scene.Content().LoadAssemblyFromLibrary({.mOffWorld = true});
}

}  // namespace SLV::test
