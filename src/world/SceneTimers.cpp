#include "world/SceneTimers.h"

#include "world/scene/Scene.h"

namespace SLV {

Timer* SceneTimers::CreateTimer()
{
    Timer* timer = mScene.mTimers.Create();
    if (timer)
        mScene.mTimerIDs.Add(timer->mID);
    return timer;
}

Timer* SceneTimers::CreateTimer(float limit)
{
    Timer* timer = CreateTimer();
    if (timer)
        timer->mTimeLimit = limit;
    return timer;
}

Timer* SceneTimers::CreateTimer(float time, float limit)
{
    Timer* timer = CreateTimer();
    if (timer)
        timer->SetTimer(time, limit);
    return timer;
}

Timer* SceneTimers::CreateTimer(float time, float limit, bool paused, bool looping)
{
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
        mScene.mBlueprintEditTimers.Delete(timer);
        return;
    }
    BasicArray<int32_t>& ids = mScene.mTimerIDs;
    for (int i = 0; i < ids.count; ++i)
        if (ids.data[i] == timer->mID)
        {
            ids.data[i] = ids.data[ids.count - 1];
            --ids.count;
            break;
        }
    mScene.mTimers.Delete(timer);
}

void SceneTimers::UpdateTimers()
{
    const BasicArray<int32_t>& ids = mScene.mTimerIDs;
    float dt = mScene.mDt;
    for (int i = 0; i < ids.count; ++i)
        if (Timer* timer = mScene.mTimers.GetByID(ids.data[i]))
            timer->Update(dt);
}

void SceneTimers::ClearTimers()
{
    mScene.mTimers.Clear();
    mScene.mBlueprintEditTimers.Clear();
    mScene.mTimerIDs.SetSize(0, mScene.mTimerIDs.capacity);
}

}  // namespace SLV
