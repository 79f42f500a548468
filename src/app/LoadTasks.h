// The loading state the main loop shares with its two loading tasks: one
// object, owned by the main loop and handed to the tasks it queues. Flag
// stores are sequentially consistent exchanges followed by a wake-up of anyone
// waiting for the flag; reads are plain atomic loads.
//
// At most one task runs at a time: the start-up loading is queued once, and a
// scene load is only requested from a game frame, which does not run while
// any loading is in progress.
#pragma once

#include <atomic>
#include <string>

namespace SLV {

void SetFlag(std::atomic<bool>& flag, bool value);

class LoadState
{
public:
    // The start-up loading: the game's loading body, then mLoadTaskFinished.
    void RunStartupTask();
    // A scene load during play: the pending path, then mSceneLoadTexturesDue and mSceneLoadTaskDone.
    void RunSceneLoadTask();

    // Whether a queued task has not returned yet.
    bool TaskRunning() const;
    // Blocks until no loading task is running, so nothing is saved or destroyed
    // under a task's feet. True when it had to wait.
    bool WaitForTasks();

    // The start-up loading task has been handed to the main pool.
    std::atomic<bool> mLoadTaskStarted{false};
    // The start-up loading phase is running (texture preload counted).
    std::atomic<bool> mInitialLoading{false};
    // The start-up loading task returned.
    std::atomic<bool> mLoadTaskFinished{false};
    // The main loop has seen the start-up loading task end.
    std::atomic<bool> mLoadingDone{false};
    // The loading frame shows the three start-up texts instead of the scene name.
    std::atomic<bool> mShowStartupLoadingTexts{false};
    // A scene load requested during play is in progress.
    std::atomic<bool> mSceneLoadRunning{false};
    // The scene-load task returned.
    std::atomic<bool> mSceneLoadTaskDone{false};
    // The scenes' textures must be collected for preloading.
    std::atomic<bool> mSceneLoadTexturesDue{false};

    // The scene the scene-load task loads; written before the task is queued.
    std::u16string mPendingSceneLoadPath;
};

}  // namespace SLV
