// The world table a scene's names carry: for the calls of an owner of the
// scene, and for an object the owner puts in the scene. Apart from
// world/SceneWorldLinks.h, so that the objects' headers need not read the names.
#pragma once

#include "world/SceneNames.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

// The calls of an owner of the scene, through the table its names carry.
inline SceneWorldLinkCalls CallsOf(const SceneNames& names)
{
    return SceneWorldLinkCalls{names.mWorldLinks};
}

// The object now belongs to the scene the names are of: its pointer and the
// tables it asks through (an assembly's own too, when it has a slot for them).
template <class Object>
void PutInScene(Object& object, const SceneNames& names)
{
    object.mScene = names.mScene;
    object.mWorldLinks = names.mWorldLinks;
    if constexpr (requires { object.mAssemblyLinks; })
        object.mAssemblyLinks = names.mAssemblyLinks;
}

}  // namespace SLV
