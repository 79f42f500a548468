// The frame's pointer and pad input as the plain values the focused edit
// window's page takes.
#pragma once

#include "ui/EditWindowMan.h"

namespace SLV {

class GameInput;

// Mouse 0's movement, buttons 1 to 3 (with where they went down and up,
// y up in a window of windowHeight pixels, as the pointer) and wheel, and
// every pad's stick heights.
WindowInputFrame ReadWindowInput(const GameInput& input, int32_t windowHeight);

}  // namespace SLV
