// The timers of the library reload scheduler. Restarting a timer schedules
// its reload; the scheduler runs it once the timer has counted a short delay
// of frame time, so a file that a program writes in several steps is read
// once it is complete, and a burst of changes costs one reload.
#pragma once

namespace SLV {

enum ReloadTimerId : int
{
    // Changed files handed over by the file watchers.
    ReloadChangedTextures,
    ReloadChangedSounds,
    ReloadChangedBlueprints,
    ReloadChangedWorkshopBPs,
    ReloadChangedDownloadedBPs,
    ReloadChangedSceneBPs,
    ReloadChangedScenes,
    ReloadChangedWorkshopScenes,
    ReloadChangedDownloadedScenes,
    ReloadChangedFragments,
    ReloadChangedPSs,
    ReloadChangedMaterialPSs,
    // Whole folders listed again.
    RescanTextures,
    RescanBlueprints,
    RescanPSs,
    RescanMaterialPSs,
    RescanScenes,
    ReloadTimerCount
};

struct ReloadTimer
{
    float mTime = 0.0f;  // seconds since the restart
    bool mDone = true;

    void Restart()
    {
        mTime = 0.0f;
        mDone = false;
    }
};

}  // namespace SLV
