// The edited and the drop assembly a set-up scene holds, kept by the shared
// fixtures' resets: a case that deleted one, or left the scene pointing at an
// assembly of its own, hands the next case a fresh empty one as after set up.
#pragma once

#include <string>

#include "assembly/Assembly.h"
#include "gameplay/SceneContent.h"
#include "physics/AssemblyList.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneEditMode.h"
#include "world/scene/Scene.h"

namespace SLV::test {

// Whether assembly is one of the list's: compares addresses only, so a
// pointer to a deleted assembly is never read.
inline bool IsListed(const AssemblyList& list, const Assembly* assembly)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == assembly)
            return true;
    return false;
}

inline void KeepOwnOffWorldAssemblies(Scene& scene)
{
    for (Assembly** held : {&scene.mMode->mEditAssembly, &scene.mMode->mDropAssembly})
        if (!IsListed(scene.mEditLists->mBlueprintEditAssemblies, *held))
            *held = scene.Content().LoadAssemblyFromLibrary({.mOffWorld = true});
}

}  // namespace SLV::test
