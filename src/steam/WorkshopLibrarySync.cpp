/*
 * Keeps the local library files in step with the installed workshop items. A state change enters
 * through OnWorkshopItemStateChanged and leads to a sync or a removal. Both ask SteamService which
 * item holds a blueprint or scene name, since several items may claim the same one, and then copy,
 * delete or hand over the file. The marks mInLibrary and mInDownloadedFolder record which item's
 * copy is in place and in which folder; later removals choose the library by them, so marks and
 * files have to change together.
 */
#include "steam/WorkshopLibrarySync.h"

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/LibraryItem.h"
#include "foundation/PackedFile.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Sha1.h"
#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "persistence/FileLibrary.h"
#include "steam/SteamService.h"

#include <cinttypes>

namespace SLV {

namespace {

// Any type but a blueprint gives the scene folder, so callers must have ruled out type 0 before.
const char16_t* DownloadedFolder(int32_t type)
{
    return type == FileTypeBlueprint ? u"Blueprints\\Downloaded\\" : u"Scenes\\Downloaded\\";
}

// Writes the archive to "DATA:" + destination unless the file holds exactly its bytes.
void WriteLibraryCopy(const std::u16string& destination, File& archive)
{
    CreateFolders(u"DATA:", GetFolderPartW(destination));
    const std::u16string path = u"DATA:" + destination;
    if (!FileEqualsArchive(path, &archive))
        archive.Save(path);
}

void ReportRefusedName(const WorkshopItem& item, const std::string& name)
{
    SLVLogger::ErrorF("Workshop item %" PRIu64 ": the name \"%s\" in its file cannot be a library file name; "
                      "the item is left out of the libraries",
                      item.mId, name.c_str());
}

// Deletes the files only; the library's own list still names them afterwards, which is why the
// callers reload the library next.
void ClearLibraryFiles(FileLibrary* library, const char16_t* folder)
{
    if (!library)
        return;
    for (int i = library->mFiles.files.count - 1; i >= 0; --i)
        DeleteFilePath(u"DATA:" + std::u16string(folder) + library->mFiles.files.strings[size_t(i)]);
}

}  // namespace

// The cleaned form only serves to catch names that amount to nothing or to a dot folder. The
// characters are checked in the name as given, since that is the form used in paths: "a/b" and
// "C:x" are both refused.
bool WorkshopLibrarySync::IsSafeLibraryName(const std::string& name)
{
    const std::string trimmed = MakeCleanName(name);
    if (trimmed.empty() || trimmed == "." || trimmed == "..")
        return false;
    // The cast matters for UTF-8 text: where char is signed, bytes above 127 are negative and
    // would count as control characters, refusing a name such as "é".
    for (char c : name)
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 32 || c == 127)
            return false;
    return true;
}

// The event is handled first, then the end of a requested download. The event is what tells a
// subscription from a removal; the new state alone is not looked at for that.
void WorkshopLibrarySync::OnWorkshopItemStateChanged(WorkshopItem& item, WorkshopItemStateChange change)
{
    SLVLogger::InfoF("SLVGame::OnWorkshopItemStateChanged ID=%" PRIu64 " changed state from %s to state %s", item.mId,
                     WorkshopItemStateName(change.mOldState), WorkshopItemStateName(item.mState));
    switch (change.mEvent)
    {
    case WorkshopEventSubscribed:
        // Must come before the sync, which picks "Workshop" or "Downloaded" by this flag.
        item.mAutoDownload = false;
        SyncInstalledWorkshopItem(item);
        break;
    case WorkshopEventListSynchronised:
        SyncInstalledWorkshopItem(item);
        break;
    case WorkshopEventUnsubscribed:
    case WorkshopEventDeleted:
        RemoveWorkshopItemFromLibrary(item);
        // Returning here keeps the download step below from copying a file back that has just been
        // removed.
        return;
    default:
        break;
    }
    // The file is synced on both events. A change from another state to installed copies it but
    // keeps mWantsDownload; the next event, installed to installed, clears the flag and copies
    // again if the bytes differ.
    if (item.mWantsDownload && item.mState == WorkshopStateInstalled)
    {
        // Installed and current on two events in a row: the download is done.
        if (change.mOldState == WorkshopStateInstalled)
        {
            item.mWantsDownload = false;
            item.mDownloadProgress = 1.0f;
        }
        SyncInstalledWorkshopItem(item);
    }
}

// Reads the item's file, records what it found, and copies it only if this item is the holder of
// its name. It returns true on every path, so the result does not tell whether a copy was made.
bool WorkshopLibrarySync::SyncInstalledWorkshopItem(WorkshopItem& item)
{
    if (item.mState != WorkshopStateInstalled)
        return true;
    File archive;
    std::u16string name16;
    std::u16string destination;
    std::string sha1;
    const int type = ReadWorkshopItemFolder(item.mInstallFolder, name16, destination, archive, &sha1, item.mAutoDownload);
    const std::string name = WStringToString(name16);
    // Another user's header must not pick where we write.
    if (type != 0 && !IsSafeLibraryName(name))
    {
        ReportRefusedName(item, name);
        return true;
    }
    // Recorded even if another item turns out to hold the name, and before the holder is chosen.
    item.mType = type;
    item.mName = name;
    item.mContentSHA1 = sha1;
    // No blueprint or scene: no holder to choose, no mark to move.
    if (type == 0)
        return true;
    WorkshopItem* previous = nullptr;
    if (mSteam.SelectLibraryHolder(name, type, &previous) != &item)
        return true;
    // The old copy goes before the new one is written: both may have the same path, and deleting
    // later would remove the new file. The holder can be the previous one itself, so its mark is
    // cleared here and set again below.
    if (previous)
    {
        if (previous->mInDownloadedFolder)
            DeleteFilePath(u"DATA:" + std::u16string(DownloadedFolder(type)) + GetFileNamePartW(destination));
        previous->mInLibrary = false;
    }
    item.mInLibrary = true;
    item.mInDownloadedFolder = item.mAutoDownload;
    WriteLibraryCopy(destination, archive);
    return true;
}

// Clears the publishing marks of the user's own file of that name, then either deletes the
// workshop copy or replaces it with the next holder's. Like the sync, it returns true on every
// path.
bool WorkshopLibrarySync::RemoveWorkshopItemFromLibrary(WorkshopItem& item)
{
    FileLibrary* own = item.mType == FileTypeBlueprint ? gBlueprintLib : item.mType == FileTypeScene ? gSceneLib : nullptr;
    if (own)
        if (LibraryItem* libraryItem = own->FindItemUtf8(item.mName + ".png"))
        {
            libraryItem->workshopCreating = false;
            libraryItem->workshopCreated = false;
            libraryItem->workshopUpdating = false;
            libraryItem->workshopStatus.clear();
        }
    WorkshopItem* previous = nullptr;
    WorkshopItem* holder = mSteam.SelectLibraryHolder(item.mName, item.mType, &previous);
    // The copy is deleted if nobody holds the name, or if this item still does but is neither
    // subscribed nor kept as a download.
    if (!holder || (holder == &item && !item.mSubscribed && !item.mInDownloadedFolder && !item.mAutoDownload))
    {
        FileLibrary* library = nullptr;
        if (item.mType == FileTypeBlueprint)
            library = item.mInDownloadedFolder ? gDownloadedBPLib : gWorkshopBPLib;
        else if (item.mType == FileTypeScene)
            library = item.mInDownloadedFolder ? gDownloadedSceneLib : gWorkshopSceneLib;
        // The name is checked before deleting as it is before writing, so separators in it cannot
        // lead to a path outside the library folder.
        if (library && IsSafeLibraryName(item.mName))
            library->DeleteFile(StringToWString(item.mName + ".png"));
        item.mInLibrary = false;
        return true;
    }
    // The file in place is already the holder's, so nothing has to move.
    if (holder == previous)
        return true;
    File archive;
    std::u16string name16;
    std::u16string destination;
    const int type =
        ReadWorkshopItemFolder(holder->mInstallFolder, name16, destination, archive, nullptr, holder->mAutoDownload);
    // The new holder's file must be of the same kind as the removed one. For a blueprint or scene
    // this also ends the case of a folder that yields 0.
    if (type != item.mType)
        return true;
    if (!IsSafeLibraryName(WStringToString(name16)))
    {
        ReportRefusedName(*holder, WStringToString(name16));
        return true;
    }
    if (previous)
        previous->mInLibrary = false;
    holder->mInLibrary = true;
    holder->mInDownloadedFolder = holder->mAutoDownload;
    WriteLibraryCopy(destination, archive);
    return true;
}

// The files are deleted by the libraries' current lists, so the reloads have to come after both
// deletions.
void WorkshopLibrarySync::ClearWorkshopBlueprintFiles()
{
    ClearLibraryFiles(gWorkshopBPLib, u"Blueprints\\Workshop\\");
    ClearLibraryFiles(gDownloadedBPLib, u"Blueprints\\Downloaded\\");
    if (gWorkshopBPLib)
        gWorkshopBPLib->Reload();
    if (gDownloadedBPLib)
        gDownloadedBPLib->Reload();
}

void WorkshopLibrarySync::ClearWorkshopSceneFiles()
{
    ClearLibraryFiles(gWorkshopSceneLib, u"Scenes\\Workshop\\");
    ClearLibraryFiles(gDownloadedSceneLib, u"Scenes\\Downloaded\\");
    if (gWorkshopSceneLib)
        gWorkshopSceneLib->Reload();
    if (gDownloadedSceneLib)
        gDownloadedSceneLib->Reload();
}

// Stops at the first file that is a blueprint or scene. The outputs are also written for files
// that are passed over, so they mean something only when the result is not 0. The name goes into
// destination unchecked: callers must run IsSafeLibraryName before they write there.
int WorkshopLibrarySync::ReadWorkshopItemFolder(const std::u16string& folder, std::u16string& name,
                                                std::u16string& destination, File& archive, std::string* sha1,
                                                bool autoDownload)
{
    if (folder.empty())
        return 0;
    WStringArray files;
    ListFiles(true, folder, u"*.png", u"", files);
    for (int i = 0; i < files.count; ++i)
    {
        // One archive serves all files in turn, so the previous file's bytes are dropped before
        // the next load.
        archive.Clear();
        if (!archive.LoadFullPath(AddTrailingBackslash(folder) + files.strings[size_t(i)]))
            continue;
        LibraryItem header;
        const int type = ReadPackedFileHeader(archive, &header);
        archive.Seek(0);
        name = StringToWString(header.name);
        if (sha1)
            *sha1 = ComputeSHA1Hex(archive.GetData(), archive.GetSize());
        if (type == FileTypeScene)
        {
            destination = (autoDownload ? u"Scenes\\Downloaded\\" : u"Scenes\\Workshop\\") + name + u".png";
            return type;
        }
        if (type == FileTypeBlueprint)
        {
            destination = (autoDownload ? u"Blueprints\\Downloaded\\" : u"Blueprints\\Workshop\\") + name + u".png";
            return type;
        }
    }
    return 0;
}

}  // namespace SLV
