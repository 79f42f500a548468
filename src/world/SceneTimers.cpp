#include "world/SceneTimers.h"

#include "foundation/Timer.h"
#include "world/SceneCore.h"

namespace SLV {

Timer* SceneTimers::CreateTimer()
{
    Timer* timer = mCore.mTimers.Create();
    if (timer)
        mTimerIDs.Add(timer->mID);
    return timer;
}

Timer* SceneTimers::CreateTimer(float limit)
{
    if (!Timer::AcceptsTimes(0.0f, limit))
        return nullptr;
    Timer* timer = CreateTimer();
    if (timer)
        timer->mTimeLimit = limit;
    return timer;
}

Timer* SceneTimers::CreateTimer(float time, float limit)
{
    if (!Timer::AcceptsTimes(time, limit))
        return nullptr;
    Timer* timer = CreateTimer();
    if (timer)
        timer->SetTimer(time, limit);
    return timer;
}

Timer* SceneTimers::CreateTimer(float time, float limit, bool paused, bool looping)
{
    if (!Timer::AcceptsTimes(time, limit))
        return nullptr;
    Timer* timer = CreateTimer();
    if (timer)
    {
        timer->SetTimer(time, limit);
        timer->mPaused = paused;
        timer->mLooping = looping;
    }
    return timer;
}

void SceneTimers::DestroyTimer(Timer* timer)
{
    if (!timer)
        return;
    if (timer->mInBlueprintEditList)
    {
        mCore.mBlueprintEditTimers.Delete(timer);
        return;
    }
    BasicArray<int32_t>& ids = mTimerIDs;
    for (int i = 0; i < ids.count; ++i)
        if (ids.data[i] == timer->mID)
        {
            ids.data[i] = ids.data[ids.count - 1];
            --ids.count;
            break;
        }
    mCore.mTimers.Delete(timer);
}

void SceneTimers::UpdateTimers()
{
    const BasicArray<int32_t>& ids = mTimerIDs;
    float dt = mCore.mDt;
    for (int i = 0; i < ids.count; ++i)
        if (Timer* timer = mCore.mTimers.GetByID(ids.data[i]))
            timer->Update(dt);
}

void SceneTimers::ClearTimers()
{
    mCore.mTimers.Clear();
    mCore.mBlueprintEditTimers.Clear();
    mTimerIDs.SetSize(0, mTimerIDs.capacity);
}

}  // namespace SLV
