// The editor's library loads at start-up: the first-start extraction of the
// shipped libraries, the page model and the scene's own blueprint library.
#pragma once

#include "game/GameHooks.h"

namespace SLV {

class SLVGame;

class LibraryReloads : public LibraryLoadHooks
{
public:
    explicit LibraryReloads(SLVGame& game) : mGame(game) {}

    void ExtractAllBlueprints() override;
    void ExtractAllPSs() override;
    void ExtractAllMaterialPSs() override;
    void LoadZurOzududa() override;
    void EdyReloadSceneBPLib() override;

private:
    SLVGame& mGame;
};

}  // namespace SLV
