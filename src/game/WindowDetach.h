// Moves an edit window out of the game window into a native window of its
// own, or back.
#pragma once

namespace SLV {

class EditWindow;
class SLVGame;

// Nothing before the agreement is accepted or for a window not in the game's
// table. A library page that moved is filled again.
void SwitchWindowExternal(SLVGame& game, EditWindow& window);

}  // namespace SLV
