// The game's hotkey handlers, in the places the update polls them; the keys
// themselves are GameKeys'.
#include "game/GameKeys.h"
#include "game/SLVGame.h"

namespace SLV {

// Passes each of the game's hotkey calls to a GameKeys built on the spot around this game and
// dropped when the call returns. A member value of GameKeys would not last from one call to the
// next, so whatever must last belongs in the game, its scenes or the settings.
void SLVGame::HandleFunctionKeys() { GameKeys(*this).HandleFunctionKeys(); }
void SLVGame::HandleLayoutKeys() { GameKeys(*this).HandleLayoutKeys(); }
void SLVGame::HandleMeasureLineKeys() { GameKeys(*this).HandleMeasureLineKeys(); }
void SLVGame::HandleEditorViewKeys() { GameKeys(*this).HandleEditorViewKeys(); }
void SLVGame::HandleEditSaveUndoKeys() { GameKeys(*this).HandleEditSaveUndoKeys(); }
void SLVGame::HandleBlueprintEditorViewKeys() { GameKeys(*this).HandleBlueprintEditorViewKeys(); }
void SLVGame::HandlePauseStepKeys() { GameKeys(*this).HandlePauseStepKeys(); }
void SLVGame::HandleGameSpeedKeys() { GameKeys(*this).HandleGameSpeedKeys(); }
void SLVGame::HandleStepKeys(bool firstStep) { GameKeys(*this).HandleStepKeys(firstStep); }
void SLVGame::CheckZoomOutToMenu() { GameKeys(*this).CheckZoomOutToMenu(); }
void SLVGame::HandleEditCameraKeys() { GameKeys(*this).HandleEditCameraKeys(); }
// The number passed in is ignored; the handler behind it takes no argument.
void SLVGame::HandleGameKeys(int32_t) { GameKeys(*this).HandleGameKeys(); }

}  // namespace SLV
