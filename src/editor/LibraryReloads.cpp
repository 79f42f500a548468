#include "editor/LibraryReloads.h"

#include "game/SLVGame.h"
#include "ui/EditModePages.h"

namespace SLV {

void LibraryReloads::ExtractAllBlueprints() {}

void LibraryReloads::ExtractAllPSs() {}

void LibraryReloads::ExtractAllMaterialPSs() {}

void LibraryReloads::LoadZurOzududa()
{
    mGame.mEditModePages.Load(EditorPagesFolder);
}

void LibraryReloads::EdyReloadSceneBPLib() {}

}  // namespace SLV
