// The part of the scene's shared data that the fixed step keeps: its length
// and rate, pausing, the time since the last reset, the transitions and the
// generator. Read through StepOf(core).
#pragma once

#include <cstdint>

#include "foundation/RandomGenerator.h"
#include "foundation/Vector.h"

namespace SLV {

struct SceneCore;

struct SceneStep
{
    // Set while the scene advances steps without presenting them: no sound starts.
    bool mDayLightBaking = false;
    bool mPaused = false;
    bool mStepOnce = false;     // run one update while paused
    int32_t mFrame = 0;         // update steps since the last reset
    float mTime = 0.0f;         // simulated seconds since the last reset
    float mDt = 1.0f / 210.0f;  // physics step (s)
    float mPhysicsFrequency = 210.0f;
    VectorI mViewport;          // window size given to Init
    bool mIsMenuScene = false;  // pausing is refused in the menu scene
    bool mTransitionOut = false;
    bool mTransitionIn = false;
    // Steps left of the start after a resume.
    int32_t mResumeFrames = 0;

    RandomGenerator mRandom;  // seed 1
};

// The part of a core; out of line, so that its readers need only this header.
SceneStep& StepOf(SceneCore& core);
const SceneStep& StepOf(const SceneCore& core);
SceneStep* StepOf(SceneCore* core);
const SceneStep* StepOf(const SceneCore* core);

}  // namespace SLV
