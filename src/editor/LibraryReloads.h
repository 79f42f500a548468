// The editor's library loads at start-up: the first-start extraction of the
// shipped libraries, the page model and the scene's own blueprint library.
#pragma once

#include "game/GameHooks.h"

namespace SLV {

class LibraryReloadScheduler;
class Scene;
class ZurOzududa;

class LibraryReloads : public LibraryLoadHooks
{
public:
    // currentScene: the game's current scene, which the extraction loads into.
    LibraryReloads(Scene* const& currentScene, ZurOzududa& pages, LibraryReloadScheduler& reloads)
        : mCurrentScene(currentScene), mPages(pages), mReloads(reloads)
    {
    }

    void ExtractAllBlueprints() override;
    void ExtractAllPSs() override;
    void ExtractAllMaterialPSs() override;
    void LoadZurOzududa() override;
    void EdyReloadSceneBPLib() override;

private:
    Scene* const& mCurrentScene;
    ZurOzududa& mPages;
    LibraryReloadScheduler& mReloads;
};

}  // namespace SLV
