// slv's full-window videos: a request the next frame opens, and the skip.
#include <string>

#include "game/SLVGame.h"
#include "game/VideoPlayback.h"
#include "script/bind/detail/LuaSLVGameParts.h"

namespace SLV {

namespace {

void PlayVideo(SLVGame& game, const std::string& name, float skipSeconds)
{
    game.mVideo->RequestVideo(name, skipSeconds);
}

void AbortPlayingVideo(SLVGame& game) { game.mVideo->Skip(); }

}  // namespace

void AddVideoMethods(SLVGameClass& game)
{
    game.def("PlayVideo", &PlayVideo).def("AbortPlayingVideo", &AbortPlayingVideo);
}

}  // namespace SLV
