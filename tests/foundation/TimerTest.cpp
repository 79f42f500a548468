/*
 * Checks how a timer advances, stops or wraps at its limit, and what it reports about its
 * progress. The limit and the flag that makes Update apply it are separate: SetTimer and a Reset
 * with a positive limit raise the flag, while SetTimeLimit changes the number alone.
 */
#include "foundation/Timer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace SLV;

TEST(TimerTest, UpdateStopsOrWrapsAtTheLimit)
{
    // The limit is 2 throughout. Wrapping adds or takes off whole periods: 1.5 + 5 = 6.5, less 3 *
    // 2, is 0.5, and 0.5 - 5 = -4.5, plus 3 * 2, is 1.5. Without looping just the upper end stops
    // the time.
    struct Case
    {
        const char* name;
        bool looping;
        bool paused;
        float time;
        float dt;
        float expected;
    };
    const Case cases[] = {
        {"stops at the limit", false, false, 1.5f, 1.0f, 2.0f},
        {"stays at the limit", false, false, 2.0f, 1.0f, 2.0f},
        {"runs below 0", false, false, 0.5f, -1.0f, -0.5f},
        {"wraps once", true, false, 1.5f, 1.0f, 0.5f},
        {"wraps many times", true, false, 1.5f, 5.0f, 0.5f},
        {"wraps back once", true, false, 0.5f, -1.0f, 1.5f},
        {"wraps back many times", true, false, 0.5f, -5.0f, 1.5f},
        {"paused", false, true, 0.5f, 1.0f, 0.5f},
        {"paused, stepping back", true, true, 0.5f, -5.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        Timer timer;
        timer.SetTimer(c.time, 2.0f);
        timer.mLooping = c.looping;
        timer.mPaused = c.paused;
        timer.Update(c.dt);
        EXPECT_FLOAT_EQ(timer.mTime, c.expected) << c.name;
    }
}

TEST(TimerTest, ALimitThatDoesNotApplyStillAnswersTheQueries)
{
    Timer timer;
    timer.SetTimeLimit(1.0f);
    for (int i = 0; i < 3; ++i)
        timer.Update(0.75f);
    EXPECT_FLOAT_EQ(timer.mTime, 2.25f) << "counts on past the limit";
    EXPECT_TRUE(timer.TimeIsUp());
    EXPECT_FALSE(timer.GetPlaying());
    // The share of the limit that has passed, held at 1: 2.25 / 1 would be above it.
    EXPECT_EQ(timer.GetMorphTime(), 1.0f);
    EXPECT_EQ(timer.GetMorphTimeInv(), 0.0f);

    timer.Reset();
    EXPECT_EQ(timer.mTime, 0.0f);
    EXPECT_EQ(timer.mTimeLimit, 1.0f) << "Reset keeps the limit";
    EXPECT_TRUE(timer.GetPlaying());
    EXPECT_FLOAT_EQ(timer.GetMorphTimeInv(), 1.0f);

    timer.Reset(3.0f);
    EXPECT_TRUE(timer.mHasLimit);
    timer.Reset(0.0f);
    EXPECT_FALSE(timer.mHasLimit);
    for (float time : {-1.0f, 0.0f, 5.0f})
    {
        timer.mTime = time;
        EXPECT_EQ(timer.GetMorphTime(), 0.0f) << time;
        EXPECT_EQ(timer.GetMorphTimeInv(), 1.0f) << time;
    }
}

// A limit taken to 0 or below after the flag was raised leaves a looping timer
// no period: it rests at 0 instead of dividing by the limit.
TEST(TimerTest, ALoopingTimerWithoutAPeriodRestsAtZero)
{
    for (float limit : {0.0f, -2.0f})
    {
        Timer timer;
        // Has to come before SetTimeLimit, so that the flag is already up when the limit loses its
        // value.
        timer.SetTimer(0.5f, 2.0f);
        timer.mLooping = true;
        timer.SetTimeLimit(limit);
        timer.Update(1.0f);
        EXPECT_EQ(timer.mTime, 0.0f) << limit;
        // A time of 0 divided by a limit of 0 would be NaN.
        EXPECT_FALSE(std::isnan(timer.GetMorphTime())) << limit;
    }
}

TEST(TimerTest, DescriptionDropsTrailingZeros)
{
    Timer timer;
    timer.SetTimer(1.25f, 3.0f);
    timer.mLooping = true;
    std::string text;
    timer.GetDescription(text);
    EXPECT_EQ(text, "Timer, time: 1.25; time limit: 3; paused: No; looping: Yes");
}
