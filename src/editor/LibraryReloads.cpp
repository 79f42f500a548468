#include "editor/LibraryReloads.h"

#include "game/SLVGame.h"
#include "ui/EditModePages.h"

namespace SLV {

void LibraryReloads::ExtractLibraryBlueprints() {}

void LibraryReloads::ExtractLibraryPSs() {}

void LibraryReloads::ExtractLibraryMaterialPSs() {}

void LibraryReloads::LoadZurOzududa()
{
    mGame.mEditModePages.Load(EditorPagesFolder);
}

void LibraryReloads::EdyReloadSceneBPLib() {}

}  // namespace SLV
