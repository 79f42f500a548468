/*
 * Runs the two loading bodies and reports their progress through atomic flags, which the waiting
 * and asking methods read.
 */
#include "app/LoadTasks.h"

#include "game/GameSceneFiles.h"
#include "game/StartupLoading.h"
#include "game/SLVGame.h"

namespace SLV {

void SetFlag(std::atomic<bool>& flag, bool value)
{
    // The store comes before the wake-up, or a waiter could see the old value and sleep on.
    flag.exchange(value);
    flag.notify_all();
}

void LoadState::RunStartupTask()
{
    gSLVGame->mStartupLoading->Run();
    SetFlag(mLoadTaskFinished, true);
}

void LoadState::RunSceneLoadTask()
{
    std::u16string path = mPendingSceneLoadPath;
    gSLVGame->mSceneFiles->LoadSceneNow(path);
    // Must precede the done flag: the main loop ends a load once that is set and no textures are
    // due, and would otherwise skip collecting them.
    SetFlag(mSceneLoadTexturesDue, true);
    SetFlag(mSceneLoadTaskDone, true);
}

bool LoadState::TaskRunning() const
{
    return (mLoadTaskStarted.load() && !mLoadTaskFinished.load()) ||
           (mSceneLoadRunning.load() && !mSceneLoadTaskDone.load());
}

bool LoadState::WaitForTasks()
{
    bool waited = false;
    if (mLoadTaskStarted.load() && !mLoadTaskFinished.load())
    {
        mLoadTaskFinished.wait(false);
        waited = true;
    }
    if (mSceneLoadRunning.load() && !mSceneLoadTaskDone.load())
    {
        mSceneLoadTaskDone.wait(false);
        waited = true;
    }
    return waited;
}

}  // namespace SLV
