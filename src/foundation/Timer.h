// The engine's timer: time runs on until paused; with a limit it stops there
// or, looping, starts again from 0.
#pragma once

#include <cstdint>

namespace SLV {

struct Timer
{
    void Update(float dt);

    float mTime = 0.0f;
    float mLimit = 0.0f;
    bool mPaused = false;
    bool mLooping = false;
    bool mHasLimit = false;
    int32_t mID = 0;
};

}  // namespace SLV
