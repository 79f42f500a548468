// The owners of the scene scripts work on (CurrentScene::Get()): a binding
// that works with a few owners includes this header and theirs, not the
// holder's. Each is null without a current scene.
#pragma once

#include "script/bind/CurrentScene.h"
#include "world/scene/SceneOwners.h"

namespace SLV {

// The current scene's shared lists.
inline SceneCore* CurrentCore()
{
    return CoreOf(CurrentScene::Get());
}

// One owner of the current scene: CurrentOwner<SceneFields>().
template <class Owner>
Owner* CurrentOwner()
{
    return OwnerOf<Owner>(CurrentScene::Get());
}

}  // namespace SLV
