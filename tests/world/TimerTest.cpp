/*
 * Checks a timer by itself, then the lists in which a scene keeps its timers. A timer adds the
 * time step to its time, and a separate flag decides whether its limit stops or wraps it. The
 * scene hands out ids, keeps a list of them for updating and has a second list for blueprint
 * editing. The scene tests expect ids from 0, so they rely on SharedScene giving them a scene
 * without timers.
 */
#include "foundation/Timer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/SharedScene.h"
#include "world/scene/Scene.h"

using namespace SLV;

TEST(TimerTest, UpdateStopsOrWrapsAtTheLimit)
{
    struct Case
    {
        const char* name;
        bool looping;
        bool paused;
        float time;
        float dt;
        float expected;
    };
    // The limit is 2 throughout. Wrapping takes out whole periods: 1.5 + 5 = 6.5 less 6 leaves
    // 0.5, and 0.5 - 5 = -4.5 plus 6 gives 1.5. Without looping only the upper end holds, so time
    // can run below 0.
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
    // Stores the limit without raising mHasLimit. Update therefore counts on to 3 * 0.75 = 2.25,
    // while the queries still measure against 1 and the morph time is held at 1.
    timer.SetTimeLimit(1.0f);
    for (int i = 0; i < 3; ++i)
        timer.Update(0.75f);
    EXPECT_FLOAT_EQ(timer.mTime, 2.25f) << "counts on past the limit";
    EXPECT_TRUE(timer.TimeIsUp());
    EXPECT_FALSE(timer.GetPlaying());
    EXPECT_EQ(timer.GetMorphTime(), 1.0f);
    EXPECT_EQ(timer.GetMorphTimeInv(), 0.0f);

    timer.Reset();
    EXPECT_EQ(timer.mTime, 0.0f);
    EXPECT_EQ(timer.mTimeLimit, 1.0f) << "Reset keeps the limit";
    EXPECT_TRUE(timer.GetPlaying());
    EXPECT_FLOAT_EQ(timer.GetMorphTimeInv(), 1.0f);

    // Unlike the call without an argument, this form also sets the flag: a positive limit raises
    // it and 0 lowers it.
    timer.Reset(3.0f);
    EXPECT_TRUE(timer.mHasLimit);
    timer.Reset(0.0f);
    EXPECT_FALSE(timer.mHasLimit);
    // With a limit of 0 there is no ratio to form, so the morph time is 0 whatever the time is.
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
        timer.SetTimer(0.5f, 2.0f);
        timer.mLooping = true;
        // The order matters: SetTimer raises the flag with a valid limit, and this call then
        // replaces the limit alone.
        timer.SetTimeLimit(limit);
        timer.Update(1.0f);
        EXPECT_EQ(timer.mTime, 0.0f) << limit;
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

TEST(SceneTimerTest, CreatesDestroysAndUpdatesInIdOrder)
{
    Scene& scene = test::SharedScene();
    Timer* first = scene.CreateTimer();
    Timer* second = scene.CreateTimer(1.0f);
    Timer* third = scene.CreateTimer(0.5f, 2.0f, false, true);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->mID, 0);
    EXPECT_EQ(third->mID, 2);
    EXPECT_EQ(third->mOwner, &scene);
    EXPECT_FALSE(second->mHasLimit) << "the one-argument form sets the limit only";
    EXPECT_TRUE(third->mHasLimit && third->mLooping);

    scene.DestroyTimer(first);
    EXPECT_EQ(scene.mTimers.GetByID(0), nullptr) << "a null slot stays";
    // The last id moves into the gap, so 0, 1, 2 becomes 2, 1. Code that walks this list can't
    // count on ascending ids.
    ASSERT_EQ(scene.mTimerIDs.count, 2);
    EXPECT_EQ(scene.mTimerIDs.data[0], 2);
    EXPECT_EQ(scene.mTimerIDs.data[1], 1);

    Timer* fourth = scene.CreateTimer(0.0f, 1.0f);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->mID, 3) << "ids are not reused";

    scene.UpdateTimers();
    EXPECT_FLOAT_EQ(second->mTime, scene.mDt);
    // Holds as long as the step is under 1.5, since this timer wraps at 2.
    EXPECT_FLOAT_EQ(third->mTime, 0.5f + scene.mDt);

    scene.DestroyTimer(nullptr);
    Timer stranger;
    scene.DestroyTimer(&stranger);
    // The second, third and fourth timers remain. The empty slot of id 0 is not counted.
    EXPECT_EQ(scene.mTimers.mTimers.count, 3) << "unknown timers change nothing";

    scene.Reset();
    EXPECT_EQ(scene.mTimers.mTimers.count, 0);
    EXPECT_EQ(scene.mTimerIDs.count, 0);
    Timer* afterReset = scene.CreateTimer();
    ASSERT_NE(afterReset, nullptr);
    EXPECT_EQ(afterReset->mID, 0) << "ids start again at 0 after a reset";
}

TEST(SceneTimerTest, BlueprintEditTimersLeaveTheUpdateOrderAlone)
{
    Scene& scene = test::SharedScene();
    Timer* world = scene.CreateTimer();
    Timer* edited = scene.mBlueprintEditTimers.Create();
    ASSERT_TRUE(world && edited);
    // Set by hand because the timer was created directly in the edit list. Both timers have id 0,
    // so the id alone can't tell DestroyTimer which list is meant.
    edited->mInBlueprintEditList = true;
    EXPECT_EQ(edited->mID, 0) << "each list has its own ids";
    scene.DestroyTimer(edited);
    EXPECT_EQ(scene.mBlueprintEditTimers.mTimers.count, 0);
    EXPECT_EQ(scene.mTimerIDs.count, 1);
    EXPECT_EQ(scene.mTimers.GetByID(0), world);
}
