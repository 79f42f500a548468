// The game's hotkeys and editor keys, in the places the update polls them:
// only the measuring lines and the test pull are bound yet.
#include "game/GameInput.h"
#include "game/SLVGame.h"
#include "gameplay/SceneMeasureLines.h"
#include "world/scene/Scene.h"

namespace SLV {

void SLVGame::HandleFunctionKeys() {}
void SLVGame::HandleLayoutKeys() {}
void SLVGame::HandleMeasureLineKeys()
{
    if (mCurrentScene && gGameInput)
        mCurrentScene->MeasureLines().UpdateMeasureLineInput(*gGameInput);
}
void SLVGame::HandleEditorViewKeys() {}
void SLVGame::HandleEditSaveUndoKeys() {}
void SLVGame::HandleBlueprintEditorViewKeys() {}
void SLVGame::HandlePauseStepKeys() {}
void SLVGame::HandleGameSpeedKeys() {}
void SLVGame::HandleStepKeys(bool) {}
void SLVGame::CheckZoomOutToMenu() {}
void SLVGame::HandleEditCameraKeys() {}
// The test pull's teleport key works in edit mode only: in play the step
// keys' own I moves the player to the pointer.
void SLVGame::HandleGameKeys(int32_t)
{
    if (mCurrentScene)
        mCurrentScene->UpdateTestPull(mCurrentScene->mEditMode);
}

}  // namespace SLV
