// The Steam service's publishing sequence and the scripts' queries over its
// item list.
#include "steam/SteamService.h"

#include "foundation/Strings.h"

#include <vector>

namespace SLV {

std::string WorkshopItemPageAddress(uint64_t id)
{
    return "steam://url/CommunityFilePage/" + std::to_string(id);
}

// Publishing takes two round trips: Steam first creates an empty item and answers with its id,
// then SubmitItemUpdate uploads the data into it. When the service is not started, completion runs
// inside this call, so a caller must have its own state ready before calling.
void SteamService::CreateItem(const WorkshopItemData& data, const std::string& note, bool curated,
                              WorkshopCompletion completion)
{
    if (!mStarted)
    {
        completion(SteamResCreateFailed, nullptr, data, true, 0, std::string());
        return;
    }
    // The lambda holds copies of data, note and completion because this function has returned, and
    // the caller's references may be gone, by the time Steam answers. It also holds this, so the
    // service must outlive the pending call.
    CSteamAsyncOperation<steamworks::CreateItemResult_t>::Start(
        steamworks::CreateItem(SteamAppId(),
                               curated ? steamworks::FileTypeMicrotransaction : steamworks::FileTypeCommunity),
        [this, data, note, curated, completion](const steamworks::CreateItemResult_t& result, bool ioFailure) {
            if (ioFailure)
            {
                completion(SteamResCreateFailed, nullptr, data, true, 0, std::string());
                return;
            }
            if (result.mResult != steamworks::ResultOK)
            {
                completion(SteamResCreateFailed, nullptr, data, false, uint32_t(result.mResult), std::string());
                return;
            }
            // The agreement page is worked out here and handed on, so the user is still sent to it
            // when only the creation's answer asks for it.
            const std::string url = result.mUserNeedsToAcceptWorkshopLegalAgreement
                                        ? WorkshopItemPageAddress(result.mPublishedFileId)
                                        : std::string();
            WorkshopItem* item = FindOrAppendItem(result.mPublishedFileId);
            item->mId = result.mPublishedFileId;
            // The marks are set before the upload is known to succeed, and the failure branches of
            // SubmitItemUpdate do not take them back: the item exists on Steam from here on.
            item->mPublishedByUser = true;
            item->mCurated = curated;
            SubmitItemUpdate(item, data, note, true, curated, url, completion);
        });
}

// SteamResOK only means that the update was passed on; its outcome comes through completion. With
// any other return value completion is not called, so the caller has to undo its own preparations.
SteamRes SteamService::UpdateItem(WorkshopItem* item, const WorkshopItemData& data, const std::string& note,
                                  WorkshopCompletion completion)
{
    if (!item)
        return SteamResNoItem;
    if (!item->mPublishedByUser)
        return SteamResNotUsersItem;
    SubmitItemUpdate(item, data, note, false, false, std::string(), std::move(completion));
    return SteamResOK;
}

// Fills an update handle field by field and submits it. The first setter that fails turns ok
// false, and the later ones are then skipped. A null item returns without calling completion, so
// callers pass an item they have already checked or just appended.
void SteamService::SubmitItemUpdate(WorkshopItem* item, const WorkshopItemData& data, const std::string& note,
                                    bool created, bool curated, const std::string& url, WorkshopCompletion completion)
{
    if (!item)
        return;
    const uint64_t id = item->mId;
    const steamworks::UGCUpdateHandle handle = steamworks::StartItemUpdate(SteamAppId(), id);
    bool ok = true;
    if (!data.mTitle.empty())
        ok = ok && steamworks::SetItemTitle(handle, data.mTitle);
    if (!data.mDescription.empty())
        ok = ok && steamworks::SetItemDescription(handle, data.mDescription);
    // Language and metadata have no "left unchanged" case: they are passed on even when empty,
    // unlike the title and description above.
    ok = ok && steamworks::SetItemUpdateLanguage(handle, data.mLanguage);
    ok = ok && steamworks::SetItemMetadata(handle, data.mMetadata);
    // Only -1 skips the call. 1 and 2 pick friends-only and private, and any other value, such as
    // 0 or 7, becomes public.
    if (ok && data.mVisibility != -1)
    {
        const int32_t visibility = data.mVisibility == 1   ? steamworks::VisibilityFriendsOnly
                                   : data.mVisibility == 2 ? steamworks::VisibilityPrivate
                                                           : steamworks::VisibilityPublic;
        ok = steamworks::SetItemVisibility(handle, visibility);
    }
    if (ok && data.mTags.count > 0)
    {
        // The used entries are bounded by count, not by the size of strings, so only the first
        // count tags are copied.
        std::vector<std::string> tags(data.mTags.strings.begin(), data.mTags.strings.begin() + data.mTags.count);
        ok = steamworks::SetItemTags(handle, tags);
    }
    if (ok)
    {
        // Removed and set again, so that "isha" always matches the upload.
        for (const char* key : {"iname", "itype", "isha"})
            steamworks::RemoveItemKeyValueTags(handle, key);
        // Keys and values alternate, so a count of 6 adds the pairs at 0, 2 and 4. An empty or odd
        // list adds nothing and leaves ok as it is, though the three keys above have been removed
        // by then.
        const int32_t n = data.mKeyValueTags.count;
        if (n >= 2 && n % 2 == 0)
            for (int32_t i = 0; ok && i < n; i += 2)
                ok = steamworks::AddItemKeyValueTag(handle, data.mKeyValueTags.strings[size_t(i)],
                                                    data.mKeyValueTags.strings[size_t(i + 1)]);
    }
    ok = ok && steamworks::SetItemContent(handle, WStringToString(data.mContentFolder));
    ok = ok && steamworks::SetItemPreview(handle, WStringToString(data.mPreviewFile));
    if (!ok)
    {
        // A refused setter is reported inside this call, with no I/O failure and result code 0.
        // WorkshopPublisher::WorkshopUpdateItem depends on this being finished when UpdateItem
        // returns.
        completion(SteamResUpdateFailed, item, data, false, 0, std::string());
        return;
    }
    // The item is found again by id: the list may change before the answer comes.
    CSteamAsyncOperation<steamworks::SubmitItemUpdateResult_t>::Start(
        steamworks::SubmitItemUpdate(handle, note),
        [this, id, data, url, created, curated, completion](const steamworks::SubmitItemUpdateResult_t& result,
                                                            bool ioFailure) {
            // The pointer may be null here if the item has left the list, and it is passed on like
            // that; completions have to check it.
            WorkshopItem* item = FindItem(id);
            if (ioFailure)
            {
                completion(SteamResUpdateFailed, item, data, true, 0, std::string());
                return;
            }
            std::string page = url;
            // An address from the creation step wins; otherwise this answer's own agreement flag
            // decides whether a page is opened.
            if (page.empty() && result.mUserNeedsToAcceptWorkshopLegalAgreement)
                page = WorkshopItemPageAddress(id);
            if (result.mResult != steamworks::ResultOK)
            {
                completion(SteamResUpdateFailed, item, data, false, uint32_t(result.mResult), page);
                return;
            }
            // The user is subscribed to a newly created item only once its content is uploaded.
            // Curated items and plain updates are left out.
            if (created && !curated && item && !item->mSubscribed)
                steamworks::SubscribeItem(id);
            completion(SteamResOK, item, data, false, 0, page);
        });
}

// Lets through only items the user neither subscribed to nor published. The score limit is
// inclusive: a fraction of 0.5 passes a minScore of 0.5. An empty tag asks for nothing, and all
// non-empty ones must be present.
bool SteamService::PassesQueryFilter(const WorkshopItem& item, int32_t type, float minScore,
                                     const std::string (&tags)[3]) const
{
    if (item.mType != type || item.mSubscribed || item.mPublishedByUser || item.mUpVoteFraction < minScore)
        return false;
    for (const std::string& tag : tags)
        if (!tag.empty() && !item.mTags.Contains(tag))
            return false;
    return true;
}

// Walks the list in shuffled order and stops once count items have passed the filter. The pointers
// returned belong to mItems and are valid only as long as their items stay in it.
std::vector<WorkshopItem*> SteamService::GetRandomItems(int32_t type, int32_t count, float minScore,
                                                        const std::string (&tags)[3])
{
    const int32_t n = int32_t(mItems.size());
    std::vector<int32_t> order(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        order[size_t(i)] = i;
    // Swapping inside the index list keeps each index in it exactly once, so no item can be
    // returned twice. An empty list skips the loop, and no random index is asked for with n of 0.
    for (int32_t i = 0; i < n; ++i)
        std::swap(order[size_t(i)], order[size_t(mRandom.GetRandomIndex(n))]);
    std::vector<WorkshopItem*> found;
    for (int32_t index : order)
    {
        WorkshopItem* item = mItems[size_t(index)].get();
        if (!PassesQueryFilter(*item, type, minScore, tags))
            continue;
        found.push_back(item);
        if (int32_t(found.size()) >= count)
            break;
    }
    return found;
}

// Nothing is sorted here: the items come in the order of mItems, so that order is what makes them
// recent.
std::vector<WorkshopItem*> SteamService::GetRecentItems(int32_t type, int32_t count, float minScore,
                                                        const std::string (&tags)[3])
{
    std::vector<WorkshopItem*> found;
    for (const auto& item : mItems)
    {
        if (!PassesQueryFilter(*item, type, minScore, tags))
            continue;
        // With a count of 5 the walk ends after the fourth match, as 4 + 1 reaches 5.
        found.push_back(item.get());
        // The walk ends when the next key would reach count: count - 1 items at most.
        if (int32_t(found.size()) + 1 >= count)
            break;
    }
    return found;
}

namespace {

bool CarriesTags(const WorkshopItem& item, const std::string (&tags)[2])
{
    for (const std::string& tag : tags)
        if (!tag.empty() && !item.mTags.Contains(tag))
            return false;
    return true;
}

// Different items can share a name; the scripts get it once, at the place where it was first met.
void AddOnce(std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& known : names)
        if (known == name)
            return;
    names.push_back(name);
}

}  // namespace

// Lists names whose copy lies in the "Downloaded" folder, going by the marks that
// WorkshopLibrarySync keeps on the items.
std::vector<std::string> SteamService::GetDownloadedItemNames(int32_t type, const std::string (&tags)[2])
{
    std::vector<std::string> names;
    for (const auto& item : mItems)
        if (item->mType == type && item->mInLibrary && item->mInDownloadedFolder && CarriesTags(*item, tags))
            AddOnce(names, item->mName);
    return names;
}

// The counterpart for the "Workshop" folder. It asks for mInDownloadedFolder to be false, so one
// item cannot be in both lists, and it also wants the user's subscription.
std::vector<std::string> SteamService::GetSubscribedItemNames(int32_t type, const std::string (&tags)[2])
{
    std::vector<std::string> names;
    for (const auto& item : mItems)
        if (item->mType == type && item->mSubscribed && item->mInLibrary && !item->mInDownloadedFolder &&
            CarriesTags(*item, tags))
            AddOnce(names, item->mName);
    return names;
}

}  // namespace SLV
