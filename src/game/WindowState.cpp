/*
 * Holds one resize back for a few passes of the main loop.
 */
#include "game/WindowState.h"

namespace SLV {

void MainWindowState::RequestResizeWindow(int32_t width, int32_t height)
{
    if (mResizePending)
        return;
    mResizePending = true;
    mResizeCountdown = ResizeCountdownPasses;
    mPendingSize = {width, height};
}

bool MainWindowState::TakeResizeWindowRequest()
{
    if (mResizeCountdown <= 0)
        return false;
    // A countdown of 5 gives true five times, then false.
    --mResizeCountdown;
    return true;
}

}  // namespace SLV
