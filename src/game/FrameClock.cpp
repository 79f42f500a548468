#include "game/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace SLV {

namespace {

constexpr int32_t HistoryLength = 5;
// Scenes that ran fewer updates since their reset show the raw frame rate.
constexpr int32_t SmoothingWarmUpdates = 10;

}  // namespace

FrameClock::FrameClock()
{
}

FrameClock::~FrameClock()
{
    mFrameTimeHistory.Free();
}

void FrameClock::ResetHistory()
{
    mFrameTimeHistory.SetSize(0, 0);
    for (int32_t i = 0; i < HistoryLength; ++i)
        mFrameTimeHistory.Add(0.0f);
    mHistoryIndex = 0;
}

void FrameClock::MicroPause(float seconds)
{
    // Also turns NaN into 0.
    mPauseCountdown = seconds > 0.0f ? std::min(seconds, 1.0f) : 0.0f;
}

float FrameClock::Advance(uint32_t now, int32_t sceneUpdates)
{
    // A frequency below 1 would divide by zero; one step a second is the floor.
    const int32_t frequency = std::max<int32_t>(mUpdateFrequency, 1);
    const double stepLength = 1000.0 / frequency;
    // A negative or NaN speed would give negative steps; it stops time instead.
    const float speed = mTimeSpeed > 0.0f ? mTimeSpeed : 0.0f;

    float rawFrameTime = 0.0f;
    if (mSkipCount > 0 && now >= mLastTime)
    {
        // A frame that took a scene undo or redo: its time makes no steps.
        --mSkipCount;
        mStepsDue = 0;
        mStepTime = 0.0f;
        mFrameSeconds = 0.0f;
    }
    else if (now < mLastTime)
    {
        // The tick counter wrapped: start over without steps.
        mStepsDue = 0;
        mRemainder = 0.0f;
        mStepTime = 0.0f;
        mFrameSeconds = 0.0f;
    }
    else
    {
        const uint32_t raw = now - mLastTime;
        double elapsed = double(raw) * speed;
        if (mSettleFrames > 0)
        {
            --mSettleFrames;
            elapsed = 1.0;
        }
        // Counted in ms x steps per second, so whole milliseconds divide
        // exactly and a second at 120 Hz is 120 steps, not 119 and a rest.
        const double total = (elapsed + mRemainder) * frequency;
        const double steps = std::floor(total / 1000.0);
        mStepsDue = steps < 4294967295.0 ? uint32_t(steps) : 4294967295u;
        mRemainder = float(std::clamp((total - steps * 1000.0) / frequency, 0.0, stepLength));
        mStepTime = float(double(mStepsDue) * stepLength);
        mFrameSeconds = mStepTime * 0.001f;
        rawFrameTime = speed > 0.0f ? float(elapsed / speed) : float(raw);
    }
    mLastTime = now;

    if (mPauseCountdown > 0.0f)
    {
        mStepsDue = 0;
        mPauseCountdown = std::min(mPauseCountdown, 1.0f) - mFrameSeconds;
    }

    const int32_t historyLength = mFrameTimeHistory.count;
    if (historyLength > 0)
    {
        if (++mHistoryIndex >= historyLength || mHistoryIndex < 0)
            mHistoryIndex = 0;
        *mFrameTimeHistory.At(mHistoryIndex) = rawFrameTime;
        float sum = 0.0f;
        for (int32_t i = 0; i < historyLength; ++i)
            sum += *mFrameTimeHistory.At(i);
        // Bounded so that a near-zero history cannot overflow the conversion.
        if (sum > 0.0f)
            mFrameRate = int32_t(std::min(1000.0f / (sum / float(historyLength)), 1.0e6f));
    }

    if (sceneUpdates < SmoothingWarmUpdates)
        mSmoothedFrameRate = float(mFrameRate);
    else
    {
        float m = 1.0f;
        if (mFrameRate >= 30)
            m = std::clamp(1.0f / float(mFrameRate - 30 + 1), 0.01f, 1.0f);
        mSmoothedFrameRate += (float(mFrameRate) - mSmoothedFrameRate) * m;
    }

    // At least one step per frame, or a low update frequency would never step.
    const uint32_t maxSteps = std::max<uint32_t>(uint32_t(frequency) / 30u, 1u);
    if (mStepsDue > maxSteps)
    {
        mStepsDue = maxSteps;
        mStepTime = float(double(mStepsDue) * stepLength);
        mFrameSeconds = mStepTime * 0.001f;
    }

    mRunningTime += mFrameSeconds;
    return mRunningTime;
}

}  // namespace SLV
