// One library folder of packed files, as far as the application shell needs
// it: the folder below "DATA:", its file filter, the scanned listing, the
// changes noted by the file watchers and the library items read from the
// files' packed headers.
#pragma once

#include <string>

#include "foundation/DefaultMan.h"
#include "foundation/DirectoryWatcher.h"
#include "foundation/FileList.h"
#include "foundation/LibraryItem.h"

namespace SLV {

class FileLibrary
{
public:
    FileLibrary() = default;
    ~FileLibrary();
    FileLibrary(const FileLibrary&) = delete;
    FileLibrary& operator=(const FileLibrary&) = delete;

    // Sets the folder (below "DATA:") and the file filter, then reloads.
    void Load(const std::u16string& folder, const std::u16string& filter);
    // Scans the folder (not its sub-folders) again.
    void Reload();
    // Notes a changed file in both change lists, unless a list already holds
    // it with the same action.
    void NoteChangedFile(const FileChange& change);
    // Rescans the folder when changes were noted for the library's own
    // reload, and empties that list.
    void ReloadChangedFiles();
    // The item of a file (its name in the library), searched from the end;
    // an item is made from the file's header when the file is listed but has
    // none yet. Null when the file is not in the library.
    LibraryItem* FindItem(const std::u16string& fileName);

    std::u16string mFolder;
    std::u16string mFilter;
    FileList mFiles;
    // Changes waiting for the library's own reload, and for its browser.
    DefaultMan<FileChange> mChanges;
    DefaultMan<FileChange> mBrowserChanges;
    DefaultMan<LibraryItem> mItems;
};

// The eight scene and blueprint libraries; null while they do not exist.
extern FileLibrary* gBlueprintLib;
extern FileLibrary* gWorkshopBPLib;
extern FileLibrary* gDownloadedBPLib;
extern FileLibrary* gSceneBPLib;
extern FileLibrary* gSceneLib;
extern FileLibrary* gWorkshopSceneLib;
extern FileLibrary* gDownloadedSceneLib;
extern FileLibrary* gSceneFragmentLib;
// The particle-system and material particle-system libraries.
extern FileLibrary* gPSLib;
extern FileLibrary* gMaterialPSLib;

}  // namespace SLV
