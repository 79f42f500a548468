#include "persistence/FileLibrary.h"

#include "foundation/PackedFile.h"
#include "foundation/PathText.h"

namespace SLV {

FileLibrary* gBlueprintLib = nullptr;
FileLibrary* gWorkshopBPLib = nullptr;
FileLibrary* gDownloadedBPLib = nullptr;
FileLibrary* gSceneBPLib = nullptr;
FileLibrary* gSceneLib = nullptr;
FileLibrary* gWorkshopSceneLib = nullptr;
FileLibrary* gDownloadedSceneLib = nullptr;
FileLibrary* gSceneFragmentLib = nullptr;
FileLibrary* gPSLib = nullptr;
FileLibrary* gMaterialPSLib = nullptr;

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
    mItems.DeleteAll();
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
    // Items are read again from the files on demand, so changed headers show.
    mItems.Clear();
}

void FileLibrary::NoteChangedFile(const FileChange& change)
{
    AddUnlessNoted(mChanges, change);
    AddUnlessNoted(mBrowserChanges, change);
}

LibraryItem* FileLibrary::FindItem(const std::u16string& fileName)
{
    for (int i = mItems.count - 1; i >= 0; --i)
        if (mItems.data[i]->fileName == fileName)
            return mItems.data[i];
    bool listed = false;
    for (int i = 0; i < mFiles.files.count && !listed; ++i)
        listed = GetFileNamePartW(mFiles.files.strings[size_t(i)]) == fileName;
    if (!listed)
        return nullptr;
    LibraryItem* item = mItems.AddNew();
    if (!item)
        return nullptr;
    std::u16string folder = mFolder.empty() ? std::u16string() : AddTrailingBackslash(mFolder);
    ReadLibraryItemHeader(u"DATA:" + folder + fileName, item, false);
    item->fileName = fileName;
    return item;
}

}  // namespace SLV
