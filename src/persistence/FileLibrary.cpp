#include "persistence/FileLibrary.h"

namespace SLV {

namespace {

void AddUnlessNoted(DefaultMan<FileChange>& list, const FileChange& change)
{
    for (int i = 0; i < list.count; ++i)
        if (list.data[i]->path == change.path && list.data[i]->action == change.action)
            return;
    if (FileChange* entry = list.AddNew())
        *entry = change;
}

}  // namespace

FileLibrary::~FileLibrary()
{
    mBrowserChanges.DeleteAll();
    mChanges.DeleteAll();
}

void FileLibrary::Load(const std::u16string& folder, const std::u16string& filter)
{
    mFolder = folder;
    mFilter = filter;
    Reload();
}

void FileLibrary::Reload()
{
    // Each library is one folder; its sub-folders are libraries of their own.
    mFiles.Scan(u"DATA:", mFolder, {mFilter}, true);
}

void FileLibrary::NoteChangedFile(const FileChange& change)
{
    AddUnlessNoted(mChanges, change);
    AddUnlessNoted(mBrowserChanges, change);
}

}  // namespace SLV
