// The shared set-up scene of tests/common/SharedScene.h, handed out owner by
// owner: a case that needs the set-up scene but works with only some of its
// owners includes this header and those owners' headers, not the holder's,
// so a change to the holder rebuilds SharedOwners.cpp and not the case.
#pragma once

#include <memory>

#include "world/scene/SceneOwners.h"

namespace SLV::test {

// Resets the shared scene as SharedScene() does and returns its core.
SceneCore& SharedCore();
// The same reset, returning the holder itself, for cases that hand the scene
// on whole (to a loader, a fixture); its owners come through OwnerOf.
Scene& SharedHolder();
// Empties the shared scene as it stands, as a load does before it reads a
// file (the holder's Clear): for cases that start from an empty scene.
void ClearShared();

// The shared scene as it stands (no reset).
Scene& SharedAsItStands();

// One owner of any scene a case holds only by pointer (the game's scenes):
// OwnerOf<SceneFields>(*game.GetCurrentScene()); the engine's lookup, by reference.
template <class Owner>
Owner& OwnerOf(Scene& scene)
{
    return *SLV::OwnerOf<Owner>(&scene);
}
// The scene's core, for its shared lists.
inline SceneCore& CoreOf(Scene& scene)
{
    return *SLV::CoreOf(&scene);
}

// One owner of the shared scene, as it stands (no reset): Shared<SceneFields>().
template <class Owner>
Owner& Shared()
{
    return OwnerOf<Owner>(SharedAsItStands());
}

// A scene of the case's own, made but not set up (no world grid, no
// scripts run): for objects whose links must reach a scene other than the
// shared one. Its owners come through OwnerOf and CoreOf.
struct SceneDeleter
{
    void operator()(Scene* scene) const;
};
using OwnScene = std::unique_ptr<Scene, SceneDeleter>;
OwnScene MakeScene();

}  // namespace SLV::test
