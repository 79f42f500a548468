// The game's hotkeys and editor keys, in the places the update polls them:
// only the measuring lines are bound yet.
#include "game/GameInput.h"
#include "game/SLVGame.h"
#include "world/Scene.h"

namespace SLV {

void SLVGame::HandleFunctionKeys() {}
void SLVGame::HandleLayoutKeys() {}
void SLVGame::HandleMeasureLineKeys()
{
    if (mCurrentScene && gGameInput)
        mCurrentScene->UpdateMeasureLineInput(*gGameInput);
}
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
