// The editor's library loads at start-up: the first-start extraction of the
// shipped libraries, the page model and the scene's own blueprint library.
// They come with the editor's libraries; until then each has nothing to do.
#pragma once

#include "game/GameHooks.h"

namespace SLV {

class LibraryReloads : public LibraryLoadHooks
{
public:
    void ExtractLibraryBlueprints() override;
    void ExtractLibraryPSs() override;
    void ExtractLibraryMaterialPSs() override;
    void LoadZurOzududa() override;
    void EdyReloadSceneBPLib() override;
};

}  // namespace SLV
