// The editor's library services used at start-up: materials, the first-start
// extraction, the reload scheduler, the page model and the scene's own
// blueprint library. They come with the editor's libraries; until then each
// has nothing to do.
#include "game/SLVGame.h"
#include "game/FrameClock.h"

#include "game/LibraryReloadScheduler.h"
#include "game/MaterialsFile.h"
#include "physics/materials/MaterialMan.h"

namespace SLV {

void SLVGame::ClearLibraryReloadTimers()
{
    mReloadScheduler->ScheduleRescans();
}

void SLVGame::RestartReloadTimer(ReloadTimerId id)
{
    mReloadScheduler->Restart(id);
}

void SLVGame::ProcessLibraryReloads(bool force)
{
    mReloadScheduler->Process(mClock.mFrameTime, force);
}

void SLVGame::LoadMaterials()
{
    LoadMaterialsFile(*gMaterialMan, mCurrentScene);
}

void SLVGame::ExtractLibraryBlueprints() {}

void SLVGame::ExtractLibraryPSs() {}

void SLVGame::ExtractLibraryMaterialPSs() {}

void SLVGame::LoadZurOzududa() {}

void SLVGame::EdyReloadSceneBPLib() {}

}  // namespace SLV
