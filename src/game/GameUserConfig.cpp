#include "game/SLVGame.h"

#include "foundation/settings/UserConfig.h"
#include "world/scene/Scene.h"

namespace SLV {

void SLVGame::SaveUserConfig(bool rememberEditMode)
{
    if (!gUserConfig)
        return;
    if (rememberEditMode && mCurrentScene)
        gUserConfig->mLastEditMode = mCurrentScene->mEditWhat;
    gUserConfig->Save(mMachineKey, true, true);
}

void SLVGame::OnWorkshopItemStateChanged(uint64_t)
{
    // No workshop items are listed yet, so no state to follow.
}

}  // namespace SLV
