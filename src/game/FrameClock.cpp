#include "game/FrameClock.h"

#include <algorithm>
#include <cmath>

#include "foundation/SLVLogger.h"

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
    mFrameMsHistory.Free();
}

void FrameClock::ResetHistory()
{
    mFrameMsHistory.SetSize(0, 0);
    for (int32_t i = 0; i < HistoryLength; ++i)
        mFrameMsHistory.Add(0.0f);
    mFrameMsHistoryIndex = 0;
}

void FrameClock::MicroPause(float seconds)
{
    if (!std::isfinite(seconds))
    {
        SLVLogger::Error("MicroPause - the pause is not a number; 0 is used");
        seconds = 0.0f;
    }
    mMicroPause = seconds > 0.0f ? std::min(seconds, 1.0f) : 0.0f;
}

void FrameClock::SkipClockFrame()
{
    if (mSkipCount == 0)
        mSkipCount = 1;
}

int32_t FrameClock::GetCurrentFPS() const
{
    return int32_t(std::lround(mSmoothedFPS));
}

float FrameClock::Advance(uint32_t now, int32_t sceneUpdates)
{
    // A frequency below 1 would divide by zero; one step a second is the floor.
    const int32_t frequency = std::max<int32_t>(mPhysicsFrequency, 1);
    const double stepLength = 1000.0 / frequency;
    // A negative or NaN speed would give negative steps; it stops time instead.
    const float speed = mTimeScale > 0.0f ? mTimeScale : 0.0f;

    float rawFrameTime = 0.0f;
    if (mSkipCount > 0 && now >= mLastTimeMs)
    {
        // A frame that took a scene undo or redo: its time makes no steps.
        --mSkipCount;
        mStepsDue = 0;
        mFrameTimeMs = 0.0f;
        mFrameTime = 0.0f;
    }
    else if (now < mLastTimeMs)
    {
        // The tick counter wrapped: start over without steps.
        mStepsDue = 0;
        mStepRemainderMs = 0.0f;
        mFrameTimeMs = 0.0f;
        mFrameTime = 0.0f;
    }
    else
    {
        const uint32_t raw = now - mLastTimeMs;
        double elapsed = double(raw) * speed;
        if (mShortFrames > 0)
        {
            --mShortFrames;
            elapsed = 1.0;
        }
        // Counted in ms x steps per second, so whole milliseconds divide
        // exactly and a second at 120 Hz is 120 steps, not 119 and a rest.
        const double total = (elapsed + mStepRemainderMs) * frequency;
        const double steps = std::floor(total / 1000.0);
        mStepsDue = steps < 4294967295.0 ? uint32_t(steps) : 4294967295u;
        mStepRemainderMs = float(std::clamp((total - steps * 1000.0) / frequency, 0.0, stepLength));
        mFrameTimeMs = float(double(mStepsDue) * stepLength);
        mFrameTime = mFrameTimeMs * 0.001f;
        rawFrameTime = speed > 0.0f ? float(elapsed / speed) : float(raw);
    }
    mLastTimeMs = now;

    if (mMicroPause > 0.0f)
    {
        mStepsDue = 0;
        mMicroPause = std::min(mMicroPause, 1.0f) - mFrameTime;
    }

    const int32_t historyLength = mFrameMsHistory.count;
    if (historyLength > 0)
    {
        if (++mFrameMsHistoryIndex >= historyLength || mFrameMsHistoryIndex < 0)
            mFrameMsHistoryIndex = 0;
        *mFrameMsHistory.At(mFrameMsHistoryIndex) = rawFrameTime;
        float sum = 0.0f;
        for (int32_t i = 0; i < historyLength; ++i)
            sum += *mFrameMsHistory.At(i);
        // Bounded so that a near-zero history cannot overflow the conversion.
        if (sum > 0.0f)
            mFPS = int32_t(std::min(1000.0f / (sum / float(historyLength)), 1.0e6f));
    }

    if (sceneUpdates < SmoothingWarmUpdates)
        mSmoothedFPS = float(mFPS);
    else
    {
        float m = 1.0f;
        if (mFPS >= 30)
            m = std::clamp(1.0f / float(mFPS - 30 + 1), 0.01f, 1.0f);
        mSmoothedFPS += (float(mFPS) - mSmoothedFPS) * m;
    }

    // At least one step per frame, or a low update frequency would never step.
    const uint32_t maxSteps = std::max<uint32_t>(uint32_t(frequency) / 30u, 1u);
    if (mStepsDue > maxSteps)
    {
        mStepsDue = maxSteps;
        mFrameTimeMs = float(double(mStepsDue) * stepLength);
        mFrameTime = mFrameTimeMs * 0.001f;
    }

    mRunningTime += mFrameTime;
    return mRunningTime;
}

}  // namespace SLV
