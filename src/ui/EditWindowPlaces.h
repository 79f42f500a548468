// Where each editor window first opens, worked out from the game window's
// size: the mode pages take a column on the right; the rest of the width is
// an upper and a lower band above the master edit panel. The windows a
// designer uses together (a mode page, the blueprint editor, a library, the
// texture library) get places of their own, so that none covers another's
// title bar; the tools opened now and then (Lua console, builder, errors,
// audio library) stand one title bar lower than the window of their band.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

namespace SLV {

struct EditWindowRect;

// The opening place of a window of the kind: top-left corner of its page
// area (y upward from the bottom edge) and its size, in game-window pixels.
EditWindowRect OpeningPlace(int32_t kind, const VectorI& screen);

}  // namespace SLV
