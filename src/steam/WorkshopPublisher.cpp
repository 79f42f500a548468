/*
 * Publishes the user's own blueprints and scenes and answers the editor's questions about what can
 * be published. An upload checks the file's author, prepares a preview and a content folder under
 * the editor's temp folder, and hands both to SteamService, which answers later. The temporary
 * files must exist until that answer; the completion handlers then delete them and settle the
 * outcome. The marks and status text on the main library's item carry the progress: uploads write
 * them, and the button and state queries read them.
 */
#include "steam/WorkshopPublisher.h"

#include "assembly/Assembly.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/LibraryItem.h"
#include "foundation/PackedFile.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Sha1.h"
#include "foundation/Strings.h"
#include "persistence/FileLibrary.h"
#include "platform/win/WinApi.h"
#include "render/Picture.h"
#include "steam/SteamService.h"
#include "ui/EditWindow.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneNames.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace SLV {

namespace {

// Background and thumbnail must both have this side, so their buffers are equally long: 256 * 256
// * 4 = 262144 bytes.
constexpr int PreviewSide = 256;
const char16_t* const TempFolder = u"DATA:Editor\\Temp";
const char16_t* const SceneBackground = u"Editor\\Scene File BG.png";

// Null for any other type, and also while the library itself is not there; callers check for it.
FileLibrary* MainLibrary(int32_t type)
{
    return type == FileTypeBlueprint ? gBlueprintLib : type == FileTypeScene ? gSceneLib : nullptr;
}

// A picture's whole bottom-up RGBA block: decoding keeps only its opaque box.
std::vector<uint8_t> FullPixels(const Picture& picture)
{
    const int w = picture.mFullSize.mX;
    // Filled with zeros, so whatever lies outside the stored box is fully transparent.
    std::vector<uint8_t> pixels(size_t(w) * size_t(picture.mFullSize.mY) * 4, 0);
    const int sw = picture.mStoredSize.mX;
    const int sh = picture.mStoredSize.mY;
    // The product is taken in 64 bits so that large sizes cannot overflow and slip past the check.
    // A box with no area, or with fewer bytes than its size asks for, leaves the picture
    // transparent.
    if (sw <= 0 || sh <= 0 || int64_t(sw) * sh * 4 > picture.mPixels.count)
        return pixels;
    // Each stored row is moved to its place in the full picture. With a width of 256 and a box
    // starting at (10, 20), the first row goes to byte (20 * 256 + 10) * 4 = 20520.
    for (int y = 0; y < sh; ++y)
        std::memcpy(pixels.data() + (size_t(y + picture.mBounds.mP1.mY) * size_t(w) + size_t(picture.mBounds.mP1.mX)) * 4,
                    picture.mPixels.data + size_t(y) * size_t(sw) * 4, size_t(sw) * 4);
    return pixels;
}

// The blending steps through both pictures four bytes at a time, so a picture with another size or
// channel count is turned down here.
bool IsPreviewSized(const Picture& picture)
{
    return picture.mFullSize == VectorI(PreviewSide, PreviewSide) && picture.mFileChannels == 4 &&
           picture.mChannels == 4;
}

// An empty result means that no folder could be made; PrepareUploadFiles gives up on it.
std::u16string NewTempFolder()
{
    const std::u16string name = CreateRandomFolder(TempFolder);
    return name.empty() ? std::u16string() : std::u16string(TempFolder) + u"\\" + name;
}

void OpenWebAddress(const std::string& address)
{
    if (!address.empty())
        OpenWithShell(win::Utf8ToUtf16(address));
}

}  // namespace

// Lays the scene's thumbnail over a background and replaces the archive's content with the
// resulting PNG, which no longer contains the packed scene. Every early return comes before the
// archive is cleared, so on a failure the preview is simply the scene file's own picture.
void ComposeScenePreview(File& archive, const std::u16string& background)
{
    Picture back;
    if (!back.Load(u"Textures\\" + background, true) || !IsPreviewSized(back))
        return;
    // The thumbnail is the picture part in front of the packed block.
    int blockStart = 0;
    archive.Seek(0);
    const int type = ReadPackedFileType(archive, &blockStart);
    archive.Seek(0);
    // blockStart is also the length of the picture part, so a file without a packed block, or with
    // nothing in front of it, has no thumbnail to decode.
    if (type == FileTypeNone || blockStart <= 0)
        return;
    Picture thumbnail;
    if (!thumbnail.Decode(archive.GetData(), blockStart, u"scene thumbnail") || !IsPreviewSized(thumbnail))
        return;
    std::vector<uint8_t> out = FullPixels(back);
    const std::vector<uint8_t> over = FullPixels(thumbnail);
    for (size_t i = 0; i < out.size(); i += 4)
    {
        uint8_t* d = out.data() + i;
        const uint8_t* s = over.data() + i;
        const unsigned a = s[3];
        // An opaque thumbnail pixel, or one over a fully transparent background, is taken over
        // whole, alpha included. Blending in the second case would mix in a colour that is not
        // visible.
        if (a == 255 || d[3] == 0)
        {
            for (int k = 0; k < 4; ++k)
                d[k] = s[k];
            continue;
        }
        // Weighted by the thumbnail's alpha, in whole numbers: background 100, thumbnail 200 and
        // alpha 128 give (100 * 127 + 200 * 128) / 255 = 150. An alpha of 0 leaves the background
        // as it was.
        for (int k = 0; k < 3; ++k)
            d[k] = uint8_t((unsigned(d[k]) * (255 - a) + unsigned(s[k]) * a) / 255);
        // The larger alpha is kept, so a faint thumbnail pixel does not thin out the background:
        // 200 and 128 give 200.
        d[3] = std::max(d[3], s[3]);
    }
    File png;
    // Encoded into a file of its own first; the archive is given up only once the new picture
    // exists.
    if (!EncodePNG(out.data(), VectorI(PreviewSide, PreviewSide), true, VectorI(), &png, nullptr))
        return;
    archive.Clear();
    archive.SaveBytes(png.GetData(), png.GetSize());
    archive.Seek(0);
}

// Looks the item up by file name alone in the main library of its type. An item without a path is
// given this one on the way, so even the plain queries can change it.
LibraryItem* WorkshopPublisher::FindEditLibraryItem(const std::u16string& path, int32_t type)
{
    FileLibrary* library = MainLibrary(type);
    if (!library)
        return nullptr;
    LibraryItem* item = library->FindItem(GetFileNamePartW(path));
    if (item && item->path.empty())
        item->path = path;
    return item;
}

// All three marks are replaced together, so passing three false values ends any running state. A
// file that the library does not know is ignored.
void WorkshopPublisher::SetLibraryItemWorkshopMarks(const std::u16string& path, int32_t type, bool creating,
                                                    bool created, bool updating)
{
    if (LibraryItem* item = FindEditLibraryItem(path, type))
    {
        item->workshopCreating = creating;
        item->workshopCreated = created;
        item->workshopUpdating = updating;
    }
}

void WorkshopPublisher::SetLibraryItemWorkshopStatus(const std::u16string& path, int32_t type,
                                                     const std::string& text)
{
    if (LibraryItem* item = FindEditLibraryItem(path, type))
        item->workshopStatus = text;
}

// Empty when nothing is selected or the type has no library, which ReadOwnFile in turn refuses.
std::u16string WorkshopPublisher::SelectedFilePath(int32_t type)
{
    FileLibrary* library = MainLibrary(type);
    if (!library || library->mSelectedName.empty())
        return std::u16string();
    return (type == FileTypeBlueprint ? u"DATA:Blueprints\\" : u"DATA:Scenes\\") + library->mSelectedName;
}

// Loads the file and accepts it only if both its type and its author match. The hash covers the
// whole file as it is on disk, and the archive is left rewound. The header may be filled in even
// when the result is false.
bool WorkshopPublisher::ReadOwnFile(const std::u16string& path, int32_t type, const std::string& authorId,
                                    File& archive, LibraryItem& header, std::string& sha1)
{
    if (path.empty() || !archive.Load(path))
        return false;
    const int fileType = ReadPackedFileHeader(archive, &header);
    archive.Seek(0);
    // Another user's file is theirs to publish.
    if (fileType != type || header.author != authorId)
        return false;
    sha1 = ComputeSHA1Hex(archive.GetData(), archive.GetSize());
    return true;
}

// Makes two folders: one for the preview picture and one holding nothing but the file, because
// Steam is given the content as a whole folder. The content is copied from the original path, not
// from the archive, which composing may have changed; so it still matches the hash taken earlier.
// On false, what was made has been removed again.
bool WorkshopPublisher::PrepareUploadFiles(const std::u16string& path, int32_t type, File& archive,
                                           WorkshopUploadFiles& files)
{
    const std::u16string fileName = GetFileNamePartW(path);
    files.mPackedPath = path;
    files.mType = type;
    files.mPreviewFolder = NewTempFolder();
    if (files.mPreviewFolder.empty())
        return false;
    files.mPreviewFile = files.mPreviewFolder + u"\\" + fileName;
    // Only scenes get a background; a blueprint's preview is a copy of the packed file itself.
    if (type == FileTypeScene)
        ComposeScenePreview(archive, SceneBackground);
    if (!archive.Save(files.mPreviewFile))
    {
        DeleteFilePath(files.mPreviewFile);
        RemoveFolder(files.mPreviewFolder);
        return false;
    }
    files.mContentFolder = NewTempFolder();
    if (!files.mContentFolder.empty())
    {
        files.mContentFile = files.mContentFolder + u"\\" + fileName;
        if (CopyFilePath(path, files.mContentFile, false))
            return true;
    }
    // Nothing of a refused upload stays behind, the preview's folder included.
    DeleteUploadFiles(files);
    return false;
}

// Empty members are skipped, so this also works on a half-prepared upload. The files go before the
// folders that contain them.
void WorkshopPublisher::DeleteUploadFiles(const WorkshopUploadFiles& files)
{
    if (!files.mPreviewFile.empty())
        DeleteFilePath(files.mPreviewFile);
    if (!files.mContentFile.empty())
        DeleteFilePath(files.mContentFile);
    if (!files.mPreviewFolder.empty())
        RemoveFolder(files.mPreviewFolder);
    if (!files.mContentFolder.empty())
        RemoveFolder(files.mContentFolder);
}

// Language and metadata stay empty and visibility keeps its default of public; the two callers
// adjust what differs between a creation and an update.
WorkshopItemData WorkshopPublisher::MakeItemData(const WorkshopUploadFiles& files, const LibraryItem& header,
                                                 int32_t type, const std::string& sha1)
{
    WorkshopItemData data;
    data.mTitle = header.name;
    data.mTags.growStep = 1;
    for (int i = 0; i < header.listV7.count; ++i)
        data.mTags.Add(header.listV7.strings[size_t(i)]);
    data.mKeyValueTags.growStep = 1;
    // Three key and value pairs in a flat list, so the order of the calls matters. The keys are
    // the ones SubmitItemUpdate removes before adding; a new key here has to be added there as
    // well, or an update would not replace its old value.
    data.mKeyValueTags.Add("itype");
    data.mKeyValueTags.Add(type == FileTypeBlueprint ? "Blueprint" : "Scene");
    data.mKeyValueTags.Add("iname");
    data.mKeyValueTags.Add(header.name);
    data.mKeyValueTags.Add("isha");
    data.mKeyValueTags.Add(sha1);
    data.mContentFolder = ResolvePath(files.mContentFolder);
    data.mPreviewFile = ResolvePath(files.mPreviewFile);
    return data;
}

// True means that the upload was handed to the service, not that it worked: the outcome arrives in
// OnWorkshopItemCreated. All checks come before the first mark is set, so a false result leaves no
// mark behind.
bool WorkshopPublisher::WorkshopCreateItem(const std::u16string& path, int32_t type, bool curated,
                                           int32_t visibility, const std::string& authorId)
{
    if (!mSteam.mStarted)
        return false;
    File archive;
    LibraryItem header;
    std::string sha1;
    if (!ReadOwnFile(path, type, authorId, archive, header, sha1))
        return false;
    WorkshopUploadFiles files;
    if (!PrepareUploadFiles(path, type, archive, files))
        return false;
    WorkshopItemData data = MakeItemData(files, header, type, sha1);
    // A new item has no earlier visibility to keep, so -1 and other unknown values become 0,
    // public.
    data.mVisibility = visibility == 1 ? 1 : visibility == 2 ? 2 : 0;
    // Set before the call, because a refusal can run the completion inside CreateItem. Set
    // afterwards, the mark would stay on with nothing left to clear it.
    SetLibraryItemWorkshopMarks(path, type, true, false, false);
    // The completion keeps its own copy of files, as it has to delete them long after this
    // function's local ones are gone.
    mSteam.CreateItem(data, "Initial commit.", curated,
                      [this, files](SteamRes res, WorkshopItem* item, const WorkshopItemData& sent, bool ioFailure,
                                    uint32_t result, const std::string& url) {
                          OnWorkshopItemCreated(files, res, item, sent, ioFailure, result, url);
                      });
    return true;
}

// Replaces the content of an item the user has already published under the same name. The item is
// looked up before any temporary file is made, so a missing one needs no cleaning up.
bool WorkshopPublisher::WorkshopUpdateItem(const std::u16string& path, int32_t type, const std::string& authorId)
{
    if (!mSteam.mStarted)
        return false;
    File archive;
    LibraryItem header;
    std::string sha1;
    if (!ReadOwnFile(path, type, authorId, archive, header, sha1))
        return false;
    WorkshopItem* item = mSteam.FindPublishedByName(header, type);
    if (!item)
        return false;
    WorkshopUploadFiles files;
    if (!PrepareUploadFiles(path, type, archive, files))
        return false;
    WorkshopItemData data = MakeItemData(files, header, type, sha1);
    // An empty title and a visibility of -1 are not sent, so what the user has since changed on
    // the item's page stays.
    data.mTitle.clear();
    data.mVisibility = -1;
    SetLibraryItemWorkshopMarks(path, type, false, false, true);
    // Kept because the pointer is not relied on after the call; the item is looked up again by id.
    const uint64_t id = item->mId;
    const SteamRes res = mSteam.UpdateItem(
        item, data, "Update.",
        [this, files](SteamRes outcome, WorkshopItem* updated, const WorkshopItemData& sent, bool ioFailure,
                      uint32_t result, const std::string& url) {
            OnWorkshopItemUpdated(files, outcome, updated, sent, ioFailure, result, url);
        });
    // The service refused before submitting, so the completion will not run: the mark and the
    // temporary files have to be cleared here.
    if (res != SteamResOK)
    {
        SetLibraryItemWorkshopMarks(path, type, false, false, false);
        SetLibraryItemWorkshopStatus(path, type, "Error updating item.");
        SLVLogger::ErrorF("workshop item %llu is not user's item", static_cast<unsigned long long>(id));
        DeleteUploadFiles(files);
        return false;
    }
    // A refused call has completed already and cleared the mark: the item keeps its old file.
    const LibraryItem* libraryItem = FindEditLibraryItem(path, type);
    WorkshopItem* updated = mSteam.FindItem(id);
    // Taking the new hash at once makes WorkshopGetCanUpdateItem see the file as already uploaded.
    // If the mark is gone, the completion has already run; without a library item there is no mark
    // to go by, and the hash is taken.
    if (updated && (!libraryItem || libraryItem->workshopUpdating))
        updated->mContentSHA1 = sha1;
    return true;
}

// Runs for every outcome of a creation, possibly still inside WorkshopCreateItem. The item can be
// null, both when nothing was created and when it has left the list meanwhile.
void WorkshopPublisher::OnWorkshopItemCreated(const WorkshopUploadFiles& files, SteamRes res, WorkshopItem* item,
                                              const WorkshopItemData& data, bool ioFailure, uint32_t result,
                                              const std::string& url)
{
    DeleteUploadFiles(files);
    // Done whatever the outcome: an address can also come with a failure, when the user still has
    // to accept the agreement.
    if (!url.empty())
        steamworks::ActivateGameOverlayToWebPage(url);
    const std::u16string& path = files.mPackedPath;
    if (res == SteamResOK)
    {
        if (item)
            SteamService::ReadItemTags(*item, item->mMetadata, data.mKeyValueTags);
        // The created mark stops WorkshopGetCanCreateItem from offering the same file a second
        // time.
        SetLibraryItemWorkshopMarks(path, files.mType, false, true, false);
        SetLibraryItemWorkshopStatus(path, files.mType, "Workshop item created.");
        return;
    }
    SetLibraryItemWorkshopMarks(path, files.mType, false, false, false);
    const unsigned long long id = item ? static_cast<unsigned long long>(item->mId) : 0ull;
    std::string status;
    // The two failure codes tell the steps apart. After CreateFailed there is no item to clean up;
    // after UpdateFailed one exists on Steam without its content, which is why those log messages
    // ask for it to be deleted.
    if (res == SteamResCreateFailed && ioFailure)
    {
        SLVLogger::Error("workshop item creating failed on IO failure");
        status = "Workshop item creating failed. (IO error)";
    }
    else if (res == SteamResCreateFailed)
    {
        SLVLogger::ErrorF("workshop item creating failed with error %d", int(result));
        status = "Workshop item creating failed. (error " + std::to_string(result) + ")";
    }
    else if (res == SteamResUpdateFailed && ioFailure)
    {
        if (item)
            SLVLogger::ErrorF("workshop item %llu uploading failed on IO failure, go to workshop web page & delete it",
                              id);
        status = "Workshop item creating failed to upload. (IO error)";
    }
    else if (res == SteamResUpdateFailed)
    {
        if (item)
            SLVLogger::ErrorF(
                "workshop item %llu uploading failed with error %d, go to workshop web page & delete it", id,
                int(result));
        // A refusal before submitting carries result code 0 and so reads "(error 0)".
        status = "Workshop item creating failed to upload.  (error " + std::to_string(result) + ")";
    }
    else
    {
        SLVLogger::ErrorF("error(%u) uploading workshop item", unsigned(res));
        status = "Workshop item creating failed to upload.";
    }
    SetLibraryItemWorkshopStatus(path, files.mType, status);
}

// Runs for every outcome of a submitted update, and ends the updating mark before looking at which
// one it was.
void WorkshopPublisher::OnWorkshopItemUpdated(const WorkshopUploadFiles& files, SteamRes res, WorkshopItem* item,
                                              const WorkshopItemData& data, bool ioFailure, uint32_t result,
                                              const std::string& url)
{
    DeleteUploadFiles(files);
    const std::u16string& path = files.mPackedPath;
    SetLibraryItemWorkshopMarks(path, files.mType, false, false, false);
    if (!url.empty())
        steamworks::ActivateGameOverlayToWebPage(url);
    if (res == SteamResOK)
    {
        // The published file is also placed in the local "Workshop" folder, so the copy there is
        // current without waiting for Steam to install the new version. An identical copy is not
        // written again.
        const std::u16string folder = files.mType == FileTypeBlueprint ? u"Blueprints\\Workshop" : u"Scenes\\Workshop";
        CreateFolders(u"DATA:", folder);
        const std::u16string copy = u"DATA:" + folder + u"\\" + GetFileNamePartW(path);
        if (!FilesAreEqual(path, copy))
            CopyFilePath(path, copy, false);
        if (item)
            SteamService::ReadItemTags(*item, item->mMetadata, data.mKeyValueTags);
        SetLibraryItemWorkshopStatus(path, files.mType, "Workshop item updated.");
        return;
    }
    const unsigned long long id = item ? static_cast<unsigned long long>(item->mId) : 0ull;
    // The cases differ only in the log; the library item gets the same short status for all of
    // them.
    if (res != SteamResUpdateFailed)
        SLVLogger::ErrorF("error(%u) updating workshop item", unsigned(res));
    else if (item && ioFailure)
        SLVLogger::ErrorF("workshop item %llu updating failed on IO failure", id);
    else if (item)
        SLVLogger::ErrorF("workshop item %llu updating failed with error %d", id, int(result));
    SetLibraryItemWorkshopStatus(path, files.mType, "Error updating item.");
}

// A file can be created if it is the user's, has no upload running or just finished, and no
// published item matches it. The marks cover the time in which the item list may not show the new
// item yet.
bool WorkshopPublisher::WorkshopGetCanCreateItem(const std::u16string& path, int32_t type,
                                                 const std::string& authorId)
{
    if (!mSteam.mStarted)
        return false;
    LibraryItem* item = FindEditLibraryItem(path, type);
    return item && item->type == type && item->author == authorId && !item->workshopCreating &&
           !item->workshopCreated && !item->workshopUpdating && !mSteam.FindPublishedByName(*item, type);
}

// Unlike the check for creating, this one ignores workshopCreated, so a file published a moment
// ago can be updated once it has changed.
bool WorkshopPublisher::WorkshopGetCanUpdateItem(const std::u16string& path, int32_t type,
                                                 const std::string& authorId)
{
    if (!mSteam.mStarted)
        return false;
    LibraryItem* item = FindEditLibraryItem(path, type);
    if (!item || item->type != type || item->author != authorId || item->workshopCreating || item->workshopUpdating)
        return false;
    const WorkshopItem* published = mSteam.FindPublishedByName(*item, type);
    // Equal hashes mean that the workshop already has these bytes, so there is nothing to send.
    return published && item->GetContentSHA1() != published->mContentSHA1;
}

// With own set, only the user's published items are searched, by exact name; otherwise the item
// holding that name in the library is taken. The pointer belongs to the service's list.
WorkshopItem* WorkshopPublisher::FindShownItem(const std::string& fileName, int32_t type, bool own)
{
    const std::string title = GetFileTitle(fileName);
    if (title.empty())
        return nullptr;
    if (!own)
        return mSteam.FindHolderByName(title, type);
    for (const auto& item : mSteam.mItems)
        if (item->mType == type && item->mPublishedByUser && item->mName == title)
            return item.get();
    return nullptr;
}

bool WorkshopPublisher::WorkshopGetCanShowItem(const std::string& fileName, int32_t type, bool own)
{
    return mSteam.mStarted && FindShownItem(fileName, type, own) != nullptr;
}

bool WorkshopPublisher::WorkshopShowItemInOverlay(const std::string& fileName, int32_t type, bool own)
{
    if (!mSteam.mStarted)
        return false;
    const WorkshopItem* item = FindShownItem(fileName, type, own);
    if (!item)
        return false;
    steamworks::ActivateGameOverlayToWebPage(WorkshopItemPageAddress(item->mId));
    return true;
}

// Gives the first text that applies: a foreign author, then a running upload, then the last status
// joined with the published item's state.
std::string WorkshopPublisher::WorkshopGetItemState(const std::u16string& path, int32_t type,
                                                    const std::string& authorId, int64_t tickMs)
{
    if (!mSteam.mStarted)
        return std::string();
    LibraryItem* item = FindEditLibraryItem(path, type);
    if (item && item->author != authorId)
        return "Not saved by you, cannot publish.";
    if (item && (item->workshopCreating || item->workshopUpdating))
    {
        // Turns the clock into a place in a two-second cycle. The second modulo keeps negative
        // ticks in range: -500 becomes 1500. The text ends in one dot up to 666, two from 667 and
        // three from 1333, so a tick of 4700 lands at 700 and shows two.
        const int64_t phase = ((tickMs % 2000) + 2000) % 2000;
        std::string text = item->workshopCreating ? "Creating workshop item." : "Updating workshop item.";
        if (phase >= 1333)
            text += "..";
        else if (phase >= 667)
            text += ".";
        return text;
    }
    // The status stays in front of the state, separated by a space; that space is there even when
    // both parts are empty.
    const std::string first = item ? item->workshopStatus : std::string();
    std::string second;
    const WorkshopItem* published = item ? mSteam.FindPublishedByName(*item, type) : nullptr;
    if (published)
    {
        // A subscribed item shows its install state. Without a subscription, a curated item still
        // shows it, while an ordinary one is only reported as unsubscribed.
        if (published->mSubscribed)
            second = WorkshopItemStateName(published->mState);
        else if (!published->mCurated)
            second = "Already published but unsubscribed.";
        else
            second = std::string("Your curated item. ") + WorkshopItemStateName(published->mState);
    }
    return first + " " + second;
}

namespace {

// Brings the library page forward and selects the named file in it. The selection is made on the
// library itself, so it takes place even if there is no window of that kind.
void OpenLibraryOn(EditWindowMan& windows, int32_t kind, FileLibrary* library, const std::string& name)
{
    EditWindow* window = windows.GetWindowOfKind(kind);
    // The other library windows are hidden only when this one is shown and docked; a detached
    // window leaves them alone.
    if (window && window->mVisible && !window->mDetached)
        for (int32_t other : {EditWindow::KindBlueprintLibrary, EditWindow::KindPSLibrary, EditWindow::KindSceneLibrary})
            if (other != kind)
                windows.HideWindowsOfKind(other);
    if (window)
        window->QueueScript("tab_show_lib(0);");
    if (library)
        library->SelectByName(name + ".png");
    // Queued after the selection, so the page is rebuilt with the new file selected.
    if (window && !window->mNoPage)
        window->QueueScript("restore_all_blocks('','');");
}

}  // namespace

// Uploads nothing itself: it opens the blueprint library on the edited assembly's file, where the
// user can go on. An assembly without a name has no file to select.
void WorkshopPublisher::UploadEditBlueprint(EditWindowMan& windows, const SceneCore* scene)
{
    if (!scene || !EditModeOf(scene)->mEditAssembly || EditModeOf(scene)->mEditAssembly->mBlueprint.mName.empty())
        return;
    OpenLibraryOn(windows, EditWindow::KindBlueprintLibrary, gBlueprintLib,
                  EditModeOf(scene)->mEditAssembly->mBlueprint.mName);
}

void WorkshopPublisher::UploadEditScene(EditWindowMan& windows, const SceneCore* scene)
{
    if (!scene || NamesOf(scene)->mName.empty())
        return;
    OpenLibraryOn(windows, EditWindow::KindSceneLibrary, gSceneLib, NamesOf(scene)->mName);
}

// Needs the running service, since the page opens in Steam's overlay; an address that is not set
// is ignored.
void WorkshopPublisher::WorkshopGoToHub()
{
    if (mSteam.mStarted && !gEditPageAddresses.mWorkshop.empty())
        steamworks::ActivateGameOverlayToWebPage(gEditPageAddresses.mWorkshop);
}

void WorkshopPublisher::WorkshopGoToAgreementPage()
{
    if (mSteam.mStarted && !mSubscriberAgreementAddress.empty())
        steamworks::ActivateGameOverlayToWebPage(mSubscriberAgreementAddress);
}

// This and the next one go through the shell instead of the overlay, so they also work when Steam
// is not started.
void WorkshopPublisher::OpenVLMGKWeb() { OpenWebAddress(mWebSiteAddress); }

void WorkshopPublisher::OpenSteamGKWeb() { OpenWebAddress(gEditPageAddresses.mStore); }

}  // namespace SLV
