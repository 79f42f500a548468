// The shared set-up scene of tests/common/SharedScene.h, handed out owner by
// owner: a case that needs the set-up scene but works with only some of its
// owners includes this header and those owners' headers, not the holder's,
// so a change to the holder rebuilds SharedOwners.cpp and not the case.
#pragma once

#include <memory>

namespace SLV {
class Scene;
struct SceneCore;
}

namespace SLV::test {

// Resets the shared scene as SharedScene() does and returns its core.
SceneCore& SharedCore();

// One owner of the shared scene, as it stands (no reset): Shared<SceneFields>().
template <class Owner>
Owner& Shared();

// One owner of any scene a case holds only by pointer (the game's scenes):
// OwnerOf<SceneFields>(*game.GetCurrentScene()).
template <class Owner>
Owner& OwnerOf(Scene& scene);
// The scene's core, for its shared lists.
SceneCore& CoreOf(Scene& scene);

// A scene of a case's own, not set up (no world grid), made and deleted here
// so that its case need not include the holder.
struct SceneDeleter
{
    void operator()(Scene* scene) const;
};
using OwnScene = std::unique_ptr<Scene, SceneDeleter>;
OwnScene MakeScene();

}  // namespace SLV::test
