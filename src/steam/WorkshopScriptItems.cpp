/*
 * Answers script requests about workshop items, checking what the script passed first: ids are
 * looked up through Find, file names go through LibraryFileName. The state sits in the items
 * mSteam holds, such as mInLibrary, mWantsDownload and mSubscribed; the methods read it and hand
 * the work to the Steam service or to steamworks. Downloads and vote queries finish later, so a
 * script has to ask again to see the outcome.
 */
#include "steam/WorkshopScriptItems.h"

#include "foundation/PackedFile.h"
#include "foundation/PathText.h"
#include "foundation/Strings.h"
#include "persistence/FileLibrary.h"
#include "platform/steamworks/Steamworks.h"
#include "steam/SteamService.h"

#include <cmath>

namespace SLV {

// The negated comparison also turns NaN away, and the upper limit is 2^64, the first value a
// uint64_t cannot hold. 3.0 gives 3; 0.0, 2.5 and -1.0 give 0.
uint64_t WorkshopScriptItems::IdFromNumber(double number)
{
    // Converting a negative, fractional or too large double is no id (and undefined).
    if (!(number >= 1.0) || number >= 18446744073709551616.0 || std::floor(number) != number)
        return 0;
    return static_cast<uint64_t>(number);
}

std::u16string WorkshopScriptItems::LibraryFileName(const std::string& name)
{
    std::u16string file = StringToWString(name);
    if (!IsPlainFileName(file))
        return std::u16string();
    file = SetExtensionW(file, u"png");
    return IsPlainFileName(file) ? file : std::u16string();
}

// A non-null result proves that mSteam is set, so callers use mSteam after it without a test of
// their own.
WorkshopItem* WorkshopScriptItems::Find(uint64_t id)
{
    return mSteam && id != 0 ? mSteam->FindItem(id) : nullptr;
}

std::string WorkshopScriptItems::DownloadWorkshopItem(uint64_t id)
{
    WorkshopItem* item = Find(id);
    if (!item || item->mCurated)
        return std::string();
    if (item->mInLibrary)
        return item->mName;
    // A script may poll this method; the flag keeps a pending download from being requested again.
    if (!item->mWantsDownload)
        mSteam->DownloadItem(item);
    return std::string();
}

float WorkshopScriptItems::GetDownloadProgress(uint64_t id)
{
    const WorkshopItem* item = Find(id);
    return item ? item->mDownloadProgress : 0.0f;
}

void WorkshopScriptItems::SubscribeToItem(uint64_t id)
{
    const WorkshopItem* item = Find(id);
    if (item && !item->mSubscribed && !item->mCurated)
        steamworks::SubscribeItem(id);
}

void WorkshopScriptItems::UnsubscribeItem(uint64_t id)
{
    const WorkshopItem* item = Find(id);
    if (item && item->mSubscribed && !item->mCurated)
        steamworks::UnsubscribeItem(id);
}

bool WorkshopScriptItems::GetSubscribedToWorkshopItem(uint64_t id)
{
    const WorkshopItem* item = Find(id);
    return item && item->mSubscribed;
}

void WorkshopScriptItems::VoteWorkshopItem(uint64_t id, bool up)
{
    if (Find(id))
        steamworks::SetUserItemVote(id, up);
}

int32_t WorkshopScriptItems::GetRatedWorkshopItem(uint64_t id)
{
    WorkshopItem* item = Find(id);
    if (!item)
        return -3;
    mSteam->RequestUserItemVote(item);
    return -2;
}

bool WorkshopScriptItems::LibraryHasFile(const FileLibrary* library, const std::string& name)
{
    const std::u16string file = LibraryFileName(name);
    return library && !file.empty() && library->FileExists(file);
}

void WorkshopScriptItems::DeleteDownloaded(int32_t type, const std::string& name)
{
    FileLibrary* library = type == FileTypeBlueprint ? gDownloadedBPLib : type == FileTypeScene ? gDownloadedSceneLib
                                                                                                : nullptr;
    const std::u16string file = LibraryFileName(name);
    if (!library || file.empty())
        return;
    library->DeleteFile(file);
    if (!mSteam)
        return;
    // Items are matched by the file's title, not its full name. The loop goes on after a hit
    // because several items may share a title; once unmarked, DownloadWorkshopItem no longer
    // answers with their name.
    const std::string title = WStringToString(GetFileTitleW(file));
    for (const auto& item : mSteam->mItems)
        if (item->mType == type && item->mInLibrary && item->mInDownloadedFolder && item->mName == title)
            item->mInLibrary = false;
}

}  // namespace SLV
