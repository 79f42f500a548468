// The one set-up scene of a test program (its Lua state, grid and ray tables
// are made once), shared by its cases. Every call resets it to the state after a
// reset in play (not paused, not editing, default gravity and limits).
#pragma once

#include <memory>

#include "world/scene/Scene.h"

namespace SLV::test {

inline Scene& SharedScene()
{
    static std::unique_ptr<Scene> scene;
    if (!scene)
    {
        scene = std::make_unique<Scene>();
        scene->Init(VectorI(1920, 1080), 210, "user", "computer");
        scene->SetUp();
    }
    scene->ResetForPlay();
    return *scene;
}

}  // namespace SLV::test
