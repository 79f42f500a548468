// The library reload scheduler, owned by the game: per library a reload
// timer that rescans the folder and a changes timer that applies the folder
// watcher's changes, each run once its short limit of frame time has passed.
#pragma once

#include <string>

#include "game/LibraryReloadTimers.h"

namespace SLV {

class SLVGame;

class LibraryReloadScheduler
{
public:
    explicit LibraryReloadScheduler(SLVGame& game) : mGame(game) {}

    // Arms the library's reload timer: the rescan follows at its limit, and
    // further requests meanwhile add nothing, so a burst of requests costs
    // one rescan per limit instead of putting it off for as long as it lasts.
    void RestartReloadTimer(ReloadLibrary library) { Arm(mLibraries[library].mReload); }
    // Arms the timer that applies the library's collected folder changes, alike.
    void RestartChangesTimer(ReloadLibrary library) { Arm(mLibraries[library].mChanges); }
    // Rescans of the libraries the first-start extraction and scene loads
    // write into, the scene's own blueprints among them.
    void ScheduleRescans();
    // Stops every timer without running its action.
    void ClearLibraryReloadTimers();
    // Advances the armed timers by the frame time and runs the actions due;
    // force runs every armed reload at once but leaves the changes timers
    // to their own time.
    void ProcessLibraryReloads(float frameSeconds, bool force);
    // The text of the last library in the text order whose reload is
    // pending; empty while a video plays.
    std::string GetLibraryReloadingText() const;

    bool IsReloadPending(ReloadLibrary library) const { return Pending(mLibraries[library].mReload); }
    bool IsChangesPending(ReloadLibrary library) const { return Pending(mLibraries[library].mChanges); }
    bool* PageFlag(ReloadLibrary library) { return &mLibraries[library].mPageFlag; }

    LibraryReloadTimers mLibraries[ReloadLibraryCount];

private:
    static void Arm(Timer& timer)
    {
        if (!timer.GetPaused())
            return;
        timer.SetTime(0.0f);
        timer.Play();
    }
    static bool Pending(const Timer& timer) { return !timer.GetPaused() && !timer.TimeIsUp(); }
    void RunReload(ReloadLibrary library);
    void RunChanges(ReloadLibrary library);

    SLVGame& mGame;
};

}  // namespace SLV
