// The two loading tasks the main loop hands to the main pool, and the flags
// it shares with them. Stores are sequentially consistent exchanges followed
// by a wake-up of anyone waiting for the flag; reads are plain atomic loads.
//
// At most one task runs at a time: the start-up loading is queued once, and a
// scene load is only requested from a game frame, which does not run while
// any loading is in progress.
#pragma once

#include <atomic>
#include <string>

namespace SLV {

// The start-up loading task has been handed to the main pool.
extern std::atomic<bool> gLoadTaskStarted;
// The start-up loading phase is running (texture preload counted).
extern std::atomic<bool> gInitialLoading;
// The start-up loading task returned.
extern std::atomic<bool> gLoadTaskFinished;
// The main loop has seen the start-up loading task end.
extern std::atomic<bool> gLoadingDone;
// The loading frame shows the three start-up texts instead of the scene name.
extern std::atomic<bool> gShowStartupLoadingTexts;
// A scene load requested during play is in progress.
extern std::atomic<bool> gSceneLoadRunning;
// The scene-load task returned.
extern std::atomic<bool> gSceneLoadTaskDone;
// The scenes' textures must be collected for preloading.
extern std::atomic<bool> gSceneLoadTexturesDue;

// The scene the scene-load task loads; written before the task is queued.
extern std::u16string gPendingSceneLoadPath;

void SetFlag(std::atomic<bool>& flag, bool value);

// The start-up loading: the game's loading body, then gLoadTaskFinished.
void LoadTask();
// A scene load during play: the pending path, then gSceneLoadTexturesDue and gSceneLoadTaskDone.
void SceneLoadTask();

// Blocks until no loading task is running, so nothing is saved or destroyed
// under a task's feet. True when it had to wait.
bool WaitForLoadingTasks();

// Back to the state of a fresh process (tests run the main loop more than once).
void ResetLoadFlags();

}  // namespace SLV
