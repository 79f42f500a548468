// The one set-up scene of a test program (its Lua state, grid and ray tables
// are made once), shared by its cases. Every call resets it to the state after a
// reset in play (not paused, not editing, default gravity and limits, an
// edited and a drop assembly of its own).
//
// SharedSceneWorld() (common/SharedWorld.h) builds a small world in it for the
// script class tests.
#pragma once

#include <memory>

#include "common/OwnOffWorldAssemblies.h"
#include "world/SceneSetUp.h"
#include "world/scene/Scene.h"

namespace SLV::test {

namespace detail {
inline std::unique_ptr<Scene>& SharedSceneSlot()
{
    static std::unique_ptr<Scene> scene;
    return scene;
}
}  // namespace detail

inline Scene& SharedScene()
{
    std::unique_ptr<Scene>& scene = detail::SharedSceneSlot();
    if (!scene)
    {
        scene = std::make_unique<Scene>();
        scene->Init(VectorI(1920, 1080), 210, "user", "computer");
        scene->SetUp().SetUp();
    }
    scene->ResetForPlay();
    KeepOwnOffWorldAssemblies(*scene);
    return *scene;
}

// The shared scene as it stands: made (and reset) on first use, not reset after.
inline Scene& SharedSceneAsItStands()
{
    std::unique_ptr<Scene>& scene = detail::SharedSceneSlot();
    return scene ? *scene : SharedScene();
}

}  // namespace SLV::test
