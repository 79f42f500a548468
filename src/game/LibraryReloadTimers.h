// The libraries the reload scheduler looks after, in the order it handles
// them, and the two timers each has. A request arms a timer instead of
// rescanning at once, so a file that a program writes in several steps is
// read once it is complete, and a burst of changes costs one rescan.
#pragma once

#include "foundation/Timer.h"

namespace SLV {

enum ReloadLibrary : int
{
    LibScenes,
    LibWorkshopScenes,
    LibDownloadedScenes,
    LibSceneFragments,
    LibTextures,
    LibSounds,
    LibBlueprints,
    LibWorkshopBPs,
    LibDownloadedBPs,
    LibSceneBPs,
    LibPSs,
    LibMaterialPSs,
    ReloadLibraryCount
};

struct LibraryReloadTimers
{
    static constexpr float LimitSeconds = 0.2f;

    LibraryReloadTimers()
    {
        for (Timer* timer : {&mReload, &mChanges})
        {
            timer->SetTimer(0.0f, LimitSeconds);
            timer->Pause();
        }
    }

    // Rescans the whole library when it runs out.
    Timer mReload;
    // Applies the library's collected folder changes when it runs out.
    Timer mChanges;
    // The library's page wants a full update.
    bool mPageFlag = false;
};

}  // namespace SLV
