// The one set-up scene of a test program: set-up builds a world grid of about
// 240 MiB, so cases share it. Every call resets it to the state after a
// reset in play (not paused, not editing, default gravity and limits).
#pragma once

#include <memory>

#include "world/Scene.h"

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
    Scene& s = *scene;
    s.mEditMode = false;
    s.mEditWhat = 1;
    s.mIsMenuScene = false;
    s.mTransitionIn = s.mTransitionOut = false;
    s.mRadialGravity = false;
    s.mGravity = VectorF(0.0f, -20.0f);
    s.mGravityCenter = VectorF(512.0f, 512.0f);
    s.mGravityStrength = 20.0f;
    s.mGravityTimer = Timer{.mTimeLimit = 0.5f, .mPaused = true, .mHasLimit = true};
    s.ComputeGravityField();
    s.mPaused = false;
    s.mStepOnce = false;
    s.mTerrainRebuildPending = s.mTerrainChangedWhilePaused = false;
    s.mTerrainComputeMs = 0.0;
    s.mAutoPauseSimWhenTerrainComputeLags = true;
    s.Reset();
    return s;
}

}  // namespace SLV::test
