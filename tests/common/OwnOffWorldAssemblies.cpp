/*
 * Replaces each of the scene's two held assemblies that mBlueprintEditAssemblies does not contain.
 */
#include "common/OwnOffWorldAssemblies.h"

#include "assembly/Assembly.h"
#include "gameplay/SceneContent.h"
#include "physics/AssemblyList.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneEditMode.h"
#include "world/scene/Scene.h"

namespace SLV::test {

void KeepOwnOffWorldAssemblies(Scene& scene)
{
    // Goes over the addresses of the two pointers, so the assignment lands in the scene itself.
    for (Assembly** held : {&scene.mMode->mEditAssembly, &scene.mMode->mDropAssembly})
        if (!scene.mEditLists->mBlueprintEditAssemblies.Contains(*held))
            *held = scene.Content().LoadAssemblyFromLibrary({.mOffWorld = true});
}

}  // namespace SLV::test
