// The one game object of a test program. The game object holds six scenes,
// and its game scene is set up here once, so the cases share it; the test
// programs that use it take the CTest resource lock "game-object", so that
// no two run at once. Every call brings it back
// to the start of play: the game scene current, not paused and not editing,
// the clock at 120 steps per second with nothing carried over, no request
// pending, no Lua hook defined and an empty Lua error ring, and the game scene
// holding an edited and a drop assembly of its own (a fresh empty one for any
// a case deleted or left pointing elsewhere).
#pragma once

#include "game/SLVGame.h"

namespace SLV::test {

SLVGame& SharedGame();

// Deletes the game's edit windows with their stacking order, focus and the
// calling page: a stale order entry would name a window added later twice.
void DeleteEditWindows(SLVGame& game);
// Drops every scene load a case asked for, the script's and the file's.
void ClearSceneLoads(SLVGame& game);

}  // namespace SLV::test
