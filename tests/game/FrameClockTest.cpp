/*
 * Feeds a FrameClock made-up tick readings and checks how many physics steps fall due, so that no
 * test waits for real time. Time flows one way: a tick reading becomes a frame length, which is
 * scaled and added to a remainder in milliseconds; whole steps are taken out and the rest waits
 * for the next frame. The tests set the clock's fields directly and then call Advance with rising
 * ticks. Most set mShortFrames to 0 first, because a frame counted there is taken as 1 ms long.
 */
#include "game/FrameClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace SLV {
namespace {

// frames and steps run in parallel: RunCase reads steps by the index of the frame, so both lists
// need the same length.
struct ClockCase
{
    const char* name;
    int32_t frequency;
    float speed;
    uint8_t settleFrames;
    float startRemainder;         // ms
    std::vector<uint32_t> frames;  // frame lengths, ms
    std::vector<uint32_t> steps;   // steps due after each frame
    float endRemainder;            // ms
};

// Runs the frames from a clock that last ran at tick 1000.
void RunCase(const ClockCase& c, FrameClock& clock)
{
    clock.mPhysicsFrequency = c.frequency;
    clock.mTimeScale = c.speed;
    clock.mShortFrames = c.settleFrames;
    clock.mStepRemainderMs = c.startRemainder;
    clock.mLastTimeMs = 1000;
    uint32_t now = 1000;
    for (size_t i = 0; i < c.frames.size(); ++i)
    {
        now += c.frames[i];
        clock.Advance(now, 100);
        EXPECT_EQ(clock.mStepsDue, c.steps[i]) << c.name << ", frame " << i;
    }
    EXPECT_NEAR(clock.mStepRemainderMs, c.endRemainder, 0.01f) << c.name;
}

TEST(FrameClock, StepsDueForFrameTimes)
{
    // First row: a step at 120 Hz lasts 8.333 ms, so 20 ms give 2 steps and leave 3.333; 14 more
    // make 17.333, again 2 steps, leaving 0.667. With one settle frame and 7.5 left over, 100 ms
    // count as 1: 8.5 ms give one step and leave 0.167.
    const ClockCase cases[] = {
        {"120 Hz, 20 ms then 14 ms", 120, 1.0f, 0, 0.0f, {20, 14}, {2, 2}, 0.667f},
        {"120 Hz, remainder carried", 120, 1.0f, 0, 0.0f, {20}, {2}, 3.333f},
        {"120 Hz, short frames gather", 120, 1.0f, 0, 0.0f, {5, 5, 5}, {0, 1, 0}, 6.667f},
        {"120 Hz, a whole second is capped at 4", 120, 1.0f, 0, 0.0f, {1000}, {4}, 0.0f},
        {"60 Hz, 50 ms capped at 2", 60, 1.0f, 0, 0.0f, {50}, {2}, 0.0f},
        {"30 Hz, one step at most", 30, 1.0f, 0, 0.0f, {100}, {1}, 0.0f},
        {"20 Hz still steps", 20, 1.0f, 0, 0.0f, {60, 60}, {1, 1}, 20.0f},
        {"double speed", 120, 2.0f, 0, 0.0f, {10}, {2}, 3.333f},
        {"settle frames count 1 ms", 120, 1.0f, 2, 0.0f, {100, 100, 10}, {0, 0, 1}, 3.667f},
        {"settle frame completes a step", 120, 1.0f, 1, 7.5f, {100}, {1}, 0.167f},
        {"settle frame is not scaled", 120, 0.05f, 1, 7.5f, {100}, {1}, 0.167f},
        {"zero frequency steps once a second", 0, 1.0f, 0, 0.0f, {500, 600}, {0, 1}, 100.0f},
    };
    for (const ClockCase& c : cases)
    {
        FrameClock clock;
        RunCase(c, clock);
    }
}

// A frame that took a scene undo or redo makes no steps; the next one counts again.
TEST(FrameClock, ASkippedFrameCountsNoTime)
{
    FrameClock clock;
    clock.mShortFrames = 0;
    clock.mLastTimeMs = 1000;
    clock.mSkipCount = 1;
    // The 500 ms are dropped but the tick is still taken over. Otherwise the next call would see
    // 520 ms and reach the cap of 4 steps instead of 2.
    clock.Advance(1500, 100);
    EXPECT_EQ(clock.mStepsDue, 0u);
    EXPECT_EQ(clock.mSkipCount, 0);
    clock.Advance(1520, 100);
    EXPECT_EQ(clock.mStepsDue, 2u);
}

TEST(FrameClock, CapKeepsRemainderAndShortensStepTime)
{
    FrameClock clock;
    clock.mShortFrames = 0;
    clock.mLastTimeMs = 1000;
    clock.Advance(2000, 100);
    EXPECT_EQ(clock.mStepsDue, 4u);
    // The frame time is cut to the steps really made: 4 times 8.333 ms, not the 1000 ms that
    // passed. The running time grows by the same cut amount.
    EXPECT_NEAR(clock.mFrameTimeMs, 33.333f, 0.001f);
    EXPECT_NEAR(clock.mFrameTime, 0.033333f, 0.000001f);
    EXPECT_LT(clock.mStepRemainderMs, 1000.0f / 120.0f);
    EXPECT_NEAR(clock.mRunningTime, 0.033333f, 0.000001f);
}

TEST(FrameClock, SlowMotionStepsAboutEveryTenFrames)
{
    FrameClock clock;
    clock.mShortFrames = 0;
    clock.mTimeScale = 0.05f;
    uint32_t now = 0;
    std::vector<int> stepFrames;
    for (int frame = 0; frame < 100; ++frame)
    {
        now += 16;
        clock.Advance(now, 100);
        if (clock.mStepsDue > 0)
            stepFrames.push_back(frame);
    }
    // 0.8 ms of game time per frame against 8.33 ms steps.
    ASSERT_EQ(stepFrames.size(), 9u);
    for (size_t i = 1; i < stepFrames.size(); ++i)
        EXPECT_NEAR(stepFrames[i] - stepFrames[i - 1], 10, 1);
}

// The counter wraps 256 ms after the last tick, so 276 ms have really passed. The clock treats the
// backward jump as no time at all, and the following 20 ms count normally.
TEST(FrameClock, WrappedTickCounterGivesNoStepsAndDropsRemainder)
{
    FrameClock clock;
    clock.mShortFrames = 0;
    clock.mLastTimeMs = 0xFFFFFF00u;
    clock.mStepRemainderMs = 5.0f;
    clock.Advance(20, 100);
    EXPECT_EQ(clock.mStepsDue, 0u);
    EXPECT_EQ(clock.mStepRemainderMs, 0.0f);
    EXPECT_EQ(clock.mFrameTime, 0.0f);
    EXPECT_EQ(clock.mLastTimeMs, 20u);
    clock.Advance(40, 100);
    EXPECT_EQ(clock.mStepsDue, 2u);
}

TEST(FrameClock, MicroPauseStopsStepsForItsFrameTime)
{
    FrameClock clock;
    clock.mShortFrames = 0;
    clock.MicroPause(0.5f);
    uint32_t now = 0;
    float pausedSeconds = 0.0f;
    float runningBefore = clock.mRunningTime;
    int frame = 0;
    // Half a second is about 31 frames of 16 ms; the limit of 200 only keeps a pause that never
    // ends from hanging the test.
    for (; frame < 200; ++frame)
    {
        now += 16;
        clock.Advance(now, 100);
        if (clock.mStepsDue > 0)
            break;
        pausedSeconds += clock.mFrameTime;
    }
    EXPECT_NEAR(pausedSeconds, 0.5f, 0.02f);
    // Frame time (and so the running time) goes on while paused.
    EXPECT_GT(clock.mRunningTime - runningBefore, 0.49f);
}

TEST(FrameClock, MicroPauseIsClampedToOneSecond)
{
    const struct
    {
        float request;
        float stored;
    } cases[] = {{0.5f, 0.5f}, {3.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        FrameClock clock;
        clock.MicroPause(c.request);
        EXPECT_EQ(clock.mMicroPause, c.stored) << c.request;
    }
}

TEST(FrameClock, FrameRateFromHistoryAndSmoothing)
{
    FrameClock clock;
    clock.ResetHistory();
    clock.mShortFrames = 0;
    uint32_t now = 0;
    // With 0 as the second argument the smoothed rate equals the raw one; with 100 below it lags
    // behind. Five frames of 10 ms are enough for the earlier 20 ms frames to stop counting in
    // mFPS.
    for (int i = 0; i < 5; ++i)
    {
        now += 20;
        clock.Advance(now, 0);
    }
    EXPECT_EQ(clock.mFPS, 50);
    // A fresh scene shows the raw rate.
    EXPECT_EQ(clock.mSmoothedFPS, 50.0f);
    for (int i = 0; i < 5; ++i)
    {
        now += 10;
        clock.Advance(now, 100);
    }
    EXPECT_EQ(clock.mFPS, 100);
    // Above 30 fps the smoothing follows slowly.
    EXPECT_GT(clock.mSmoothedFPS, 50.0f);
    EXPECT_LT(clock.mSmoothedFPS, 60.0f);
}

// Without ResetHistory the rate stays 0, yet the steps are still counted.
TEST(FrameClock, NoHistoryLeavesFrameRateAlone)
{
    FrameClock clock;
    clock.mShortFrames = 0;
    clock.Advance(20, 100);
    EXPECT_EQ(clock.mFPS, 0);
    EXPECT_EQ(clock.mStepsDue, 2u);
}

}  // namespace
}  // namespace SLV
