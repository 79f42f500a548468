#include "game/SLVGame.h"

#include "foundation/settings/UserConfig.h"
#include "steam/SteamService.h"
#include "steam/WorkshopLibrarySync.h"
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

void SLVGame::OnWorkshopItemStateChanged(WorkshopItem& item, WorkshopItemStateChange change)
{
    WorkshopLibrarySync(*gSteamService).OnWorkshopItemStateChanged(item, change);
}

bool SLVGame::SyncInstalledWorkshopItem(WorkshopItem& item)
{
    return WorkshopLibrarySync(*gSteamService).SyncInstalledWorkshopItem(item);
}

bool SLVGame::RemoveWorkshopItemFromLibrary(WorkshopItem& item)
{
    return WorkshopLibrarySync(*gSteamService).RemoveWorkshopItemFromLibrary(item);
}

void SLVGame::ClearWorkshopBlueprintFiles() { WorkshopLibrarySync::ClearWorkshopBlueprintFiles(); }

void SLVGame::ClearWorkshopSceneFiles() { WorkshopLibrarySync::ClearWorkshopSceneFiles(); }

}  // namespace SLV
