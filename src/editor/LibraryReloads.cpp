#include "editor/LibraryReloads.h"

namespace SLV {

void LibraryReloads::ExtractLibraryBlueprints() {}

void LibraryReloads::ExtractLibraryPSs() {}

void LibraryReloads::ExtractLibraryMaterialPSs() {}

void LibraryReloads::LoadZurOzududa() {}

void LibraryReloads::EdyReloadSceneBPLib() {}

}  // namespace SLV
