// The fixed-step frame clock: once per frame it turns the time that passed
// into whole simulation steps of 1 / update frequency seconds, carrying the
// rest to the next frame. The game object owns one and drives it.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"

namespace SLV {

struct FrameClock
{
    FrameClock();
    ~FrameClock();
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // Advances to now (ms, the SDL tick count) and returns the running time in
    // seconds. sceneUpdates: updates the current scene ran since its reset.
    float Advance(uint32_t now, int32_t sceneUpdates);
    // A script pause: no steps for that many seconds of frame time (0..1); not a number gives 0.
    void MicroPause(float seconds);
    // The next frame's time is not counted (scene undo and redo).
    void SkipClockFrame();
    // The smoothed frame rate, rounded.
    int32_t GetCurrentFPS() const;
    // Five zeroed entries of frame-time history.
    void ResetHistory();

    int32_t mPhysicsFrequency = 120;    // steps per second
    float mTimeScale = 1.0f;
    float mMicroPause = 0.0f;      // seconds
    uint8_t mShortFrames = 2;         // frames that count as 1 ms
    uint8_t mSkipCount = 0;            // frames whose time is not counted
    uint32_t mLastTimeMs = 0;            // ms
    uint32_t mStepsDue = 0;
    float mStepRemainderMs = 0.0f;           // ms not yet turned into steps
    float mFrameTimeMs = 0.0f;            // ms, steps due x step length
    float mFrameTime = 0.0f;
    BasicArray<float> mFrameMsHistory;  // raw frame times, ms
    int32_t mFrameMsHistoryIndex = 0;
    int32_t mFPS = 0;
    float mSmoothedFPS = 0.0f;
    float mRunningTime = 0.0f;         // seconds
};

}  // namespace SLV
