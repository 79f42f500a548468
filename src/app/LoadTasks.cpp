#include "app/LoadTasks.h"

#include "game/SLVGame.h"

namespace SLV {

std::atomic<bool> gLoadTaskStarted{false};
std::atomic<bool> gInitialLoading{false};
std::atomic<bool> gLoadTaskFinished{false};
std::atomic<bool> gLoadingDone{false};
std::atomic<bool> gShowStartupLoadingTexts{false};
std::atomic<bool> gSceneLoadRunning{false};
std::atomic<bool> gSceneLoadTaskDone{false};
std::atomic<bool> gSceneLoadTexturesDue{false};
std::u16string gPendingSceneLoadPath;

void SetFlag(std::atomic<bool>& flag, bool value)
{
    flag.exchange(value);
    flag.notify_all();
}

void LoadTask()
{
    gSLVGame->RunStartupLoading();
    SetFlag(gLoadTaskFinished, true);
}

void SceneLoadTask()
{
    std::u16string path = gPendingSceneLoadPath;
    gSLVGame->LoadSceneByPath(path, true);
    SetFlag(gSceneLoadTexturesDue, true);
    SetFlag(gSceneLoadTaskDone, true);
}

bool WaitForLoadingTasks()
{
    bool waited = false;
    if (gLoadTaskStarted.load() && !gLoadTaskFinished.load())
    {
        gLoadTaskFinished.wait(false);
        waited = true;
    }
    if (gSceneLoadRunning.load() && !gSceneLoadTaskDone.load())
    {
        gSceneLoadTaskDone.wait(false);
        waited = true;
    }
    return waited;
}

void ResetLoadFlags()
{
    for (std::atomic<bool>* flag : {&gLoadTaskStarted, &gInitialLoading, &gLoadTaskFinished, &gLoadingDone,
                                    &gShowStartupLoadingTexts, &gSceneLoadRunning, &gSceneLoadTaskDone,
                                    &gSceneLoadTexturesDue})
        flag->store(false);
    gPendingSceneLoadPath.clear();
}

}  // namespace SLV
