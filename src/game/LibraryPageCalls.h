// What the game and scripts ask of the library pages: full updates, change
// senders, selections and deletions per library, the texture and audio pages,
// and the per-frame page driver. The editor fills it in.
#pragma once

#include <cstdint>
#include <string>

#include "game/LibraryReloadTimers.h"

namespace SLV {

class LibraryPageCalls
{
public:
    virtual ~LibraryPageCalls() = default;

    // Sends the library's whole list when *flag is set and its window is
    // shown, then clears the flag; a hidden window keeps it for later.
    virtual void UpdateLibraryPage(ReloadLibrary library, bool* flag) = 0;
    // Sends the library's collected page changes while its window is shown.
    virtual void SendLibraryChanges(ReloadLibrary library) = 0;
    // Selects by a name a page handed in (percent-encoded); the page follows
    // only when the library knows the name.
    virtual void SelectInLibrary(ReloadLibrary library, const std::string& name) = 0;
    virtual void DeleteSelected(ReloadLibrary library) = 0;
    // Each frame while a scene is edited: full updates and changes of every page.
    virtual void UpdateLibraryPages() = 0;
    virtual void ShowBlueprintLibraryTab(int32_t tab) = 0;

    virtual void EdyUpdateTextureLib() = 0;
    virtual void EdySelectTexture(const std::string& name, bool toggle, bool range) = 0;
    virtual void EdySelectTextureDir(const std::string& folder) = 0;
    virtual void EdyUpdateAudioLib() = 0;
    virtual void EdySelectSound(const std::string& name, bool toggle, bool range) = 0;
    virtual void EdySelectSoundDir(const std::string& folder) = 0;
    virtual bool AutoShowAudioLib() = 0;
};

}  // namespace SLV
