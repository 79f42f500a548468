// The frame's pointer and pad input as the plain values the focused edit
// window's page takes.
#pragma once

#include "ui/EditWindowMan.h"

namespace SLV {

class PlayerInput;

// Mouse 0's movement, buttons 1 to 3 and wheel, and every pad's stick heights.
WindowInputFrame ReadWindowInput(const PlayerInput& input);

}  // namespace SLV
