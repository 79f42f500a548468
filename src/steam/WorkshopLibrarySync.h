// Mirrors installed workshop items into the four workshop library folders:
// an item the user subscribed to or published goes into "Workshop", one
// known only from the public list into "Downloaded". Steam's install folders
// are the source; the library folders hold copies under the names stored in
// the packed files' headers, one per name: the library holder's.
#pragma once

#include <string>

#include "foundation/Signals.h"
#include "script/WorkshopItem.h"

namespace SLV {

class File;
class SteamService;

class WorkshopLibrarySync : public has_slots<>
{
public:
    explicit WorkshopLibrarySync(SteamService& steam) : mSteam(steam) {}

    // The slot of the service's item state-change signal.
    void OnWorkshopItemStateChanged(WorkshopItem& item, WorkshopItemStateChange change);
    // Copies an installed holder's file into its library folder.
    bool SyncInstalledWorkshopItem(WorkshopItem& item);
    // Removes the library copy of the item's name, or hands the name to the next holder.
    bool RemoveWorkshopItemFromLibrary(WorkshopItem& item);
    // Empty both blueprint (scene) workshop folders and reload their libraries.
    static void ClearWorkshopBlueprintFiles();
    static void ClearWorkshopSceneFiles();

    // The first packed blueprint or scene of an install folder (a full path):
    // its header name, its library destination (below "DATA:"), the whole
    // file in archive and, when asked, its SHA-1. Returns its type, 2 or 3,
    // or 0 when the folder holds none.
    static int ReadWorkshopItemFolder(const std::u16string& folder, std::u16string& name, std::u16string& destination,
                                      File& archive, std::string* sha1, bool autoDownload);
    // A header name may become a file name: not empty, not "." or "..", and
    // without "\", "/", ":" or control characters.
    static bool IsSafeLibraryName(const std::string& name);

private:
    SteamService& mSteam;
};

}  // namespace SLV
