/*
 * Checks how SceneTimers creates, destroys and steps timers on a shared scene core. The timers sit
 * in the list reached through ListsOf(scene), while mTimerIDs holds their ids separately, so both
 * are checked after changes. The second test adds a timer to the blueprint edit list and destroys
 * it through the same DestroyTimer.
 */
#include "common/SharedOwners.h"

#include <gtest/gtest.h>

#include "foundation/Timer.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneSetUp.h"
#include "world/SceneStep.h"
#include "world/SceneTimers.h"

using namespace SLV;

TEST(SceneTimerTest, CreatesDestroysAndUpdatesInIdOrder)
{
    SceneCore& scene = test::SharedCore();
    SceneTimers& timers = test::Shared<SceneTimers>();
    Timer* first = timers.CreateTimer();
    Timer* second = timers.CreateTimer(1.0f);
    Timer* third = timers.CreateTimer(0.5f, 2.0f, false, true);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->mID, 0);
    EXPECT_EQ(third->mID, 2);
    EXPECT_EQ(third->mOwner, NamesOf(scene).mScene);
    EXPECT_FALSE(second->mHasLimit) << "the one-argument form sets the limit only";
    EXPECT_TRUE(third->mHasLimit && third->mLooping);

    timers.DestroyTimer(first);
    EXPECT_EQ(ListsOf(scene).mTimers.GetByID(0), nullptr) << "a null slot stays";
    ASSERT_EQ(timers.mTimerIDs.count, 2);
    // The order is 2, 1 and not 1, 2: taking id 0 out of 0, 1, 2 puts the last id into the gap.
    EXPECT_EQ(timers.mTimerIDs.data[0], 2);
    EXPECT_EQ(timers.mTimerIDs.data[1], 1);

    Timer* fourth = timers.CreateTimer(0.0f, 1.0f);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->mID, 3) << "ids are not reused";

    timers.UpdateTimers();
    EXPECT_FLOAT_EQ(second->mTime, StepOf(scene).mDt);
    EXPECT_FLOAT_EQ(third->mTime, 0.5f + StepOf(scene).mDt);

    timers.DestroyTimer(nullptr);
    Timer stranger;
    timers.DestroyTimer(&stranger);
    // Four timers were created and one destroyed, which leaves 3.
    EXPECT_EQ(ListsOf(scene).mTimers.mTimers.count, 3) << "unknown timers change nothing";

    test::Shared<SceneSetUp>().Reset();
    EXPECT_EQ(ListsOf(scene).mTimers.mTimers.count, 0);
    EXPECT_EQ(timers.mTimerIDs.count, 0);
    Timer* afterReset = timers.CreateTimer();
    ASSERT_NE(afterReset, nullptr);
    EXPECT_EQ(afterReset->mID, 0) << "ids start again at 0 after a reset";
}

TEST(SceneTimerTest, BlueprintEditTimersLeaveTheUpdateOrderAlone)
{
    SceneCore& scene = test::SharedCore();
    SceneTimers& timers = test::Shared<SceneTimers>();
    Timer* world = timers.CreateTimer();
    Timer* edited = BlueprintEditListsOf(scene).mBlueprintEditTimers.Create();
    ASSERT_TRUE(world && edited);
    // Both timers have id 0, so the id cannot tell which list a timer belongs to; this flag marks
    // it.
    edited->mInBlueprintEditList = true;
    EXPECT_EQ(edited->mID, 0) << "each list has its own ids";
    timers.DestroyTimer(edited);
    EXPECT_EQ(BlueprintEditListsOf(scene).mBlueprintEditTimers.mTimers.count, 0);
    // The world timer shares the destroyed timer's id, yet its entry must survive.
    EXPECT_EQ(timers.mTimerIDs.count, 1);
    EXPECT_EQ(ListsOf(scene).mTimers.GetByID(0), world);
}
