/*
 * Keeps a list of timer ids beside the core's timer list, and that id list decides which timers
 * UpdateTimers advances and in what order. The CreateTimer overloads with arguments all go through
 * the plain one, so their timers are registered too. Destroying a timer drops its id before the
 * timer itself.
 */
#include "world/SceneTimers.h"

#include "foundation/Timer.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneLists.h"
#include "world/SceneStep.h"

namespace SLV {

SceneTimers::SceneTimers(SceneCore& core)
    : mStep(StepOf(core)), mLists(ListsOf(core)), mEditLists(BlueprintEditListsOf(core))
{
}

Timer* SceneTimers::CreateTimer()
{
    Timer* timer = mLists.mTimers.Create();
    if (timer)
        mTimerIDs.Add(timer->mID);
    return timer;
}

Timer* SceneTimers::CreateTimer(float limit)
{
    return StartTimer([this] { return CreateTimer(); }, limit);
}

Timer* SceneTimers::CreateTimer(float time, float limit)
{
    return StartTimer([this] { return CreateTimer(); }, time, limit);
}

Timer* SceneTimers::CreateTimer(float time, float limit, bool paused, bool looping)
{
    return StartTimer([this] { return CreateTimer(); }, time, limit, paused, looping);
}

void SceneTimers::DestroyTimer(Timer* timer)
{
    if (!timer)
        return;
    if (timer->mInBlueprintEditList)
    {
        mEditLists.mBlueprintEditTimers.Delete(timer);
        return;
    }
    BasicArray<int32_t>& ids = mTimerIDs;
    for (int i = 0; i < ids.count; ++i)
        if (ids.data[i] == timer->mID)
        {
            // The last id fills the gap, so removal can change the update order: 4, 5, 6, 7
            // without 5 becomes 4, 7, 6.
            ids.data[i] = ids.data[ids.count - 1];
            --ids.count;
            break;
        }
    mLists.mTimers.Delete(timer);
}

void SceneTimers::UpdateTimers()
{
    const BasicArray<int32_t>& ids = mTimerIDs;
    float dt = mStep.mDt;
    // Looked up by id on each step, so an id whose timer is gone is passed over.
    for (int i = 0; i < ids.count; ++i)
        if (Timer* timer = mLists.mTimers.GetByID(ids.data[i]))
            timer->Update(dt);
}

void SceneTimers::ClearTimers()
{
    mLists.mTimers.Clear();
    mEditLists.mBlueprintEditTimers.Clear();
    mTimerIDs.SetSize(0, mTimerIDs.capacity);
}

}  // namespace SLV
