// The one set-up scene of a test program: set-up builds a world grid of about
// 240 MiB, so cases share it. Every call resets it to the state after a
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
