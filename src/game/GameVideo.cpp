/*
 * Advances the video playback by the game clock's frame time.
 */
#include "game/SLVGame.h"

#include "game/FrameClock.h"
#include "game/VideoPlayback.h"

namespace SLV {

void SLVGame::UpdateVideo()
{
    mVideo->Update(mClock.mFrameTime);
}

}  // namespace SLV
