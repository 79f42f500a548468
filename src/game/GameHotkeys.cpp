// The game's hotkeys and editor keys, in the places the update polls them:
// no key is bound yet.
#include "game/SLVGame.h"

namespace SLV {

void SLVGame::HandleFunctionKeys() {}
void SLVGame::HandleLayoutKeys() {}
void SLVGame::HandleMeasureLineKeys() {}
void SLVGame::HandleEditorViewKeys() {}
void SLVGame::HandleEditSaveUndoKeys() {}
void SLVGame::HandleBlueprintEditorViewKeys() {}
void SLVGame::HandlePauseStepKeys() {}
void SLVGame::HandleGameSpeedKeys() {}
void SLVGame::HandleStepKeys(bool) {}
void SLVGame::CheckZoomOutToMenu() {}
void SLVGame::HandleEditCameraKeys() {}
void SLVGame::HandleGameKeys(int32_t) {}

}  // namespace SLV
