// One library folder of packed files, as far as the application shell needs
// it: the folder below "DATA:", its file filter, the scanned listing and the
// changes noted by the file watchers. The scene-files subsystem adds the
// library items built from the packed headers.
#pragma once

#include <string>

#include "foundation/DefaultMan.h"
#include "foundation/DirectoryWatcher.h"
#include "foundation/FileList.h"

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

    std::u16string mFolder;
    std::u16string mFilter;
    FileList mFiles;
    // Changes waiting for the library's own reload, and for its browser.
    DefaultMan<FileChange> mChanges;
    DefaultMan<FileChange> mBrowserChanges;
};

}  // namespace SLV
