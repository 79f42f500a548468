/*
 * Saves the global user configuration, first noting the current scene's edit mode when asked to
 * and a scene exists.
 */
#include "game/SLVGame.h"

#include "foundation/settings/UserConfig.h"
#include "world/SceneEditMode.h"
#include "world/scene/Scene.h"

namespace SLV {

void SLVGame::SaveUserConfig(bool rememberEditMode)
{
    if (!gUserConfig)
        return;
    if (rememberEditMode && mCurrentScene)
        gUserConfig->mLastEditMode = mCurrentScene->mMode->mEditWhat;
    gUserConfig->Save(mMachineKey, true, true);
}

}  // namespace SLV
