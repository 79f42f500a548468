// The video window of a playing video: no video plays yet.
#include "game/SLVGame.h"

namespace SLV {

void SLVGame::UpdateVideo() {}

}  // namespace SLV
