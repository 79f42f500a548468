// The library reload scheduler, owned by the game: each restarted timer
// counts frame time and runs its reload once, after a short delay or at once
// when forced.
#pragma once

#include "game/LibraryReloadTimers.h"

namespace SLV {

class LibraryReloadScheduler
{
public:
    // Frame time a restarted timer waits before its reload runs.
    static constexpr float DelaySeconds = 0.5f;

    // Schedules one reload (restarts its timer).
    void Restart(ReloadTimerId id) { mTimers[id].Restart(); }
    // Schedules the rescans of the libraries the first-start extraction writes into.
    void ScheduleRescans();
    // Counts the frame time on every running timer and runs the reloads due.
    void Process(float frameSeconds, bool force);

    ReloadTimer mTimers[ReloadTimerCount];
};

}  // namespace SLV
