/*
 * Runs the game's side of Steam: one service object starts the client library, registers its
 * callbacks, and turns Steam's answers into workshop items with a state, progress and a library
 * holder. Init must succeed before the Steam-facing methods do any work, and Update then pumps
 * callbacks each frame, the first time after a blocking sync of the item list. Queries, sync and
 * callbacks all meet in mItems, and OnItemEvent is where an item's state is read from Steam and
 * announced through mItemStateChanged. Asynchronous calls wait in gSteamAsyncOperations until
 * their answer comes or Shutdown deletes them, which has to happen before the library itself
 * stops.
 */
#include "steam/SteamService.h"

#include "foundation/File.h"
#include "foundation/LibraryItem.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfigHooks.h"
#include "platform/steamworks/SteamController.h"
#include "platform/win/WinApi.h"
#include "steam/WorkshopPublisher.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>

namespace SLV {

SteamService* gSteamService = nullptr;
std::vector<CSteamAsyncOperations*> gSteamAsyncOperations;

namespace {

// The cloud's own per-file limit; a larger size is not a file we wrote.
constexpr int64_t MaxCloudFileSize = int64_t(100) << 20;
// Room for an item's metadata and each key and value of its tags.
constexpr uint32_t TagBufferSize = 5000;
constexpr uint32_t InstallFolderBufferSize = 1024;
constexpr uint32_t DefaultSteamAppId = 1091230;

// The user configuration hooks carry the service as a plain pointer, so each hook casts it back
// here; the pointer must be the one the constructor stored in mCloud.
SteamService& Service(void* cloud)
{
    return *static_cast<SteamService*>(cloud);
}

}  // namespace

uint32_t SteamAppId()
{
    // The settings may not be loaded yet, and then the built-in id stands in for the configured
    // one.
    return gSLVOptions ? gSLVOptions->mSteamAppId : DefaultSteamAppId;
}

void DeleteSteamAsyncOperations()
{
    // The list is emptied by the swap before anything is deleted, so code run by a destructor
    // finds an empty global list and cannot disturb this loop. Each destructor unregisters its own
    // call result.
    std::vector<CSteamAsyncOperations*> pending;
    pending.swap(gSteamAsyncOperations);
    for (CSteamAsyncOperations* operation : pending)
        delete operation;
}

// Registers this object for the call's answer, then alternates between pumping Steam and sleeping
// until the answer or the deadline comes. The pump delivers every waiting callback, so handlers of
// the service can run, and change mItems, while a caller is blocked here.
template <class Result>
bool CSteamSyncOperation<Result>::Wait(steamworks::SteamAPICall call, double timeLimit)
{
    mDone = false;
    if (call == 0)
        return false;
    steamworks::RegisterCallResult(call, &CSteamSyncOperation::OnResult, this);
    // The steady clock keeps the limit right when the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeLimit);
    for (;;)
    {
        // Pumping comes before the deadline test, so even a limit of 0 seconds gets one chance to
        // receive an answer. With the 50 ms sleep, a wait can pass its limit by about one sleep.
        steamworks::RunCallbacks();
        if (mDone || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Steam holds a raw pointer to this object, which usually lives on the caller's stack. After a
    // timeout a late answer would write into dead memory if the call stayed registered.
    steamworks::UnregisterCallResult(call);
    return mDone && !mIOFailure;
}

// A registered Steam callback bound to a handler of the service.
template <class Record>
class CSteamCallback
{
public:
    using Handler = void (SteamService::*)(const Record&);

    // Registers in the constructor and unregisters in the destructor, so the object's lifetime is
    // the time in which its handler can be called. It has to be created after the Steam library
    // has started.
    CSteamCallback(SteamService& service, Handler handler) : mService(service), mHandler(handler)
    {
        mRegistration = steamworks::RegisterCallback(Record::Id, &CSteamCallback::Dispatch, this);
    }
    ~CSteamCallback()
    {
        // Zero means nothing was registered, so there is nothing to take back.
        if (mRegistration != 0)
            steamworks::UnregisterCallback(mRegistration);
    }
    // The registration holds this object's address; a copy would unregister the same callback a
    // second time, and a moved object would leave Steam with a stale address.
    CSteamCallback(const CSteamCallback&) = delete;
    CSteamCallback& operator=(const CSteamCallback&) = delete;

private:
    // Steam's side knows only a function and an untyped context. The record can be cast because
    // the registration used the id of this same Record type.
    static void Dispatch(void* context, const void* record)
    {
        auto* callback = static_cast<CSteamCallback*>(context);
        (callback->mService.*callback->mHandler)(*static_cast<const Record*>(record));
    }

    SteamService& mService;
    Handler mHandler;
    int mRegistration = 0;
};

// The ten callbacks; members are destroyed in the reverse order of creation.
class CSteamCallbacks
{
public:
    // Each member registers itself as it is built, so constructing this object connects all
    // handlers and destroying it disconnects them.
    explicit CSteamCallbacks(SteamService& s)
        : mSubscribed(s, &SteamService::OnPublishedFileSubscribed),
          mUnsubscribed(s, &SteamService::OnPublishedFileUnsubscribed),
          mUpdated(s, &SteamService::OnPublishedFileUpdated),
          mDeleted(s, &SteamService::OnPublishedFileDeleted),
          mPublishProgress(s, &SteamService::OnPublishFileProgress),
          mInstalled(s, &SteamService::OnItemInstalled),
          mDownloadResult(s, &SteamService::OnDownloadItemResult),
          mDownloadUGC(s, &SteamService::OnDownloadUGCResult),
          mWriteComplete(s, &SteamService::OnFileWriteAsyncComplete),
          mPersona(s, &SteamService::OnPersonaStateChange)
    {
    }

private:
    CSteamCallback<steamworks::RemoteStoragePublishedFileSubscribed_t> mSubscribed;
    CSteamCallback<steamworks::RemoteStoragePublishedFileUnsubscribed_t> mUnsubscribed;
    CSteamCallback<steamworks::RemoteStoragePublishedFileUpdated_t> mUpdated;
    CSteamCallback<steamworks::RemoteStoragePublishedFileDeleted_t> mDeleted;
    CSteamCallback<steamworks::RemoteStoragePublishFileProgress_t> mPublishProgress;
    CSteamCallback<steamworks::ItemInstalled_t> mInstalled;
    CSteamCallback<steamworks::DownloadItemResult_t> mDownloadResult;
    CSteamCallback<steamworks::RemoteStorageDownloadUGCResult_t> mDownloadUGC;
    CSteamCallback<steamworks::RemoteStorageFileWriteAsyncComplete_t> mWriteComplete;
    CSteamCallback<steamworks::PersonaStateChange_t> mPersona;
};

// mPublisher is the last member declared, so the rest of the service is already built when the
// publisher receives its reference.
SteamService::SteamService() : mPublisher(std::make_unique<WorkshopPublisher>(*this))
{
    gSteamService = this;
    const win::LocalTime now = win::GetLocalTime();
    // Adding one to each part keeps the product from being zero at midnight or on a full hour. The
    // seed runs from 1 at 00:00:00 to 24 * 60 * 60 = 86400 at 23:59:59; 13:29:59 gives 14 * 30 *
    // 60 = 25200.
    mRandom.SetSeed(std::abs((now.hour + 1) * (now.minute + 1) * (now.second + 1)));
    // The user configuration keeps its copy in this service's cloud.
    UserConfigHooks& hooks = GetUserConfigHooks();
    // The hooks below capture nothing and get the service back through this pointer, so it must be
    // cleared before the service is gone; the destructor does that.
    hooks.mCloud = this;
    hooks.mCloudRunning = [](void* cloud) { return Service(cloud).mStarted; };
    hooks.mCloudRead = [](void* cloud, const std::string& fileName, File& archive) {
        return Service(cloud).CloudRead(fileName, archive);
    };
    hooks.mCloudWrite = [](void* cloud, const std::string& fileName, File& archive) {
        return Service(cloud).CloudWriteAsync(fileName, archive);
    };
    hooks.mCloudDelete = [](void* cloud, const std::string& fileName) { return Service(cloud).CloudDelete(fileName); };
}

SteamService::~SteamService()
{
    // Steam is stopped while the members are still alive, since the callbacks and pending calls
    // refer to this object.
    Shutdown();
    if (gSteamService == this)
        gSteamService = nullptr;
    UserConfigHooks& hooks = GetUserConfigHooks();
    // Hooks that now belong to another service are left alone. Otherwise all of them return to
    // their defaults except mListSceneFiles, which this service did not set and has to carry over.
    if (hooks.mCloud == this)
        hooks = UserConfigHooks{.mListSceneFiles = hooks.mListSceneFiles};
}

// Can be called again: a started service returns true at once, and a failed start leaves mStarted
// false, so a later call tries again.
bool SteamService::Init()
{
    if (mStarted)
        return true;
    LogLine("Initializing Steam library");
    mStarted = steamworks::Init();
    if (!mStarted)
    {
        LogLine("Steam not running.");
        return false;
    }
    // Registration needs the running library, so the callbacks are created only after its start
    // has succeeded.
    mCallbacks = std::make_unique<CSteamCallbacks>(*this);
    steamworks::ControllerInit();
    return true;
}

void SteamService::Shutdown()
{
    if (mStarted)
    {
        // Everything that is registered with Steam goes before the library stops: the controller,
        // the callbacks, then the pending calls, whose destructors still call into Steam to
        // unregister.
        steamworks::ControllerShutdown();
        mCallbacks.reset();
        DeleteSteamAsyncOperations();
        steamworks::Shutdown();
        mStarted = false;
    }
    // This part also runs when Steam never started. Every WorkshopItem pointer handed out earlier
    // is dead afterwards, and listeners of the signal have to connect again.
    mDeletedItems.clear();
    mItems.clear();
    mItemStateChanged.DisconnectAll();
}

void SteamService::Update()
{
    if (!mStarted)
        return;
    // The flag is set before the sync, so a failed query is not repeated on every frame. The sync
    // blocks this call until its queries are answered or time out.
    if (!mSynced)
    {
        mSynced = true;
        SyncSubscribedItems();
    }
    // The request is made only while the flag is false, and the flag is set once Steam accepts it.
    if (!mInventoryRequested && steamworks::GetAllItems())
        mInventoryRequested = true;
    steamworks::RunCallbacks();
    // A download Steam dropped is asked for again.
    for (const auto& item : mItems)
    {
        // Only the item the libraries show is kept up to date here; other copies of the same name
        // are not asked for again.
        if (!item->mLibraryHolder || !item->mWantsDownload)
            continue;
        const uint32_t bits = steamworks::GetItemState(item->mId);
        // A download that is running or queued is left alone, or its progress would be reset to 0
        // on every frame.
        if (bits & (steamworks::ItemStateDownloading | steamworks::ItemStateDownloadPending))
            continue;
        // An item that is installed and current needs nothing. One that is missing, or installed
        // but marked as needing an update, is requested with high priority.
        if (!(bits & steamworks::ItemStateInstalled) || (bits & steamworks::ItemStateNeedsUpdate))
        {
            item->mDownloadProgress = 0.0f;
            steamworks::DownloadItem(item->mId, true);
        }
    }
}

bool SteamService::CloudRead(const std::string& fileName, File& archive)
{
    archive.Clear();
    if (!mStarted || !steamworks::RemoteFileExists(fileName))
        return false;
    int64_t size = steamworks::RemoteFileSize(fileName);
    // The limit of 100 << 20 is 104857600 bytes, which also keeps the casts to int below within
    // range.
    if (size < 0 || size > MaxCloudFileSize)
        return false;
    // An empty file counts as a successful read and leaves the archive cleared.
    if (size == 0)
        return steamworks::RemoteFileRead(fileName, nullptr, 0) == 0;
    archive.Reserve(int(size));
    std::string bytes(size_t(size), '\0');
    int64_t got = steamworks::RemoteFileRead(fileName, bytes.data(), size);
    // The bytes go through a separate buffer, so a short read leaves the archive cleared and not
    // half filled.
    if (got != size)
        return false;
    archive.SaveBytes(bytes.data(), int(size));
    // Rewinds, so that the caller reads from the first byte and not from the end of what was just
    // saved.
    archive.Seek(0);
    return true;
}

// The result does not tell whether the file was saved: true also comes back when Steam is not
// started, and a failed write shows up only in the log. A write that gets no call handle is logged
// before this returns.
bool SteamService::CloudWriteAsync(const std::string& fileName, File& archive)
{
    if (!mStarted)
        return true;
    // The completion keeps its own copy of the file name, because it normally runs in a later
    // pump, when the caller's string may be gone.
    CSteamAsyncOperation<steamworks::RemoteStorageFileWriteAsyncComplete_t>::Start(
        steamworks::FileWriteAsync(fileName, archive.GetData(), archive.GetSize()),
        [fileName](const steamworks::RemoteStorageFileWriteAsyncComplete_t& result, bool ioFailure) {
            if (result.mResult != steamworks::ResultOK || ioFailure)
                SLVLogger::ErrorF("file %s failed save on cloud", fileName.c_str());
        });
    return true;
}

bool SteamService::CloudDelete(const std::string& fileName)
{
    return mStarted && steamworks::RemoteFileDelete(fileName);
}

bool SteamService::HTTPPost(const std::string& url)
{
    if (!mStarted)
        return false;
    const steamworks::HTTPRequestHandle request = steamworks::CreateHTTPRequest("POST", url);
    if (request == 0)
        return false;
    steamworks::SteamAPICall call = 0;
    // Until the request is sent, no completion exists to release it, so a refused send releases it
    // here. After a successful send the completion takes over that duty.
    if (!steamworks::SendHTTPRequest(request, &call))
    {
        steamworks::ReleaseHTTPRequest(request);
        return false;
    }
    CSteamAsyncOperation<steamworks::HTTPRequestCompleted_t>::Start(
        call, [request](const steamworks::HTTPRequestCompleted_t& result, bool) {
            // A failed call brings no record: the request is still ours to release.
            steamworks::ReleaseHTTPRequest(result.mRequest != 0 ? result.mRequest : request);
        });
    return true;
}

VectorF SteamService::GetAnalogAction(uint64_t controller, uint64_t action)
{
    const steamworks::AnalogActionData data = steamworks::GetAnalogActionData(controller, action);
    return data.mActive ? VectorF(data.mX, data.mY) : VectorF();
}

WorkshopItem* SteamService::FindItem(uint64_t id)
{
    // Searches from the end, so the entry added last wins when an id is in the list twice.
    for (auto it = mItems.rbegin(); it != mItems.rend(); ++it)
        if ((*it)->mId == id)
            return it->get();
    return nullptr;
}

WorkshopItem* SteamService::AppendItem(uint64_t id)
{
    // Items are held by pointer, so the address returned here stays valid when the vector grows.
    // It ends when the list is cleared by a sync or by Shutdown.
    mItems.push_back(std::make_unique<WorkshopItem>());
    mItems.back()->mId = id;
    return mItems.back().get();
}

WorkshopItem* SteamService::FindOrAppendItem(uint64_t id)
{
    WorkshopItem* item = FindItem(id);
    return item ? item : AppendItem(id);
}

// Reads alternating keys and values. For "itype", "Scene", "iname" the count is 3: the pair at 0
// sets type 2, and at 2 the test 3 < 3 fails, so the lone key is ignored. Unknown keys, unknown
// types and empty names or hashes leave the item's fields as they were.
void SteamService::ReadItemTags(WorkshopItem& item, const std::string& metadata, const StringArray& keyValueTags)
{
    item.mMetadata = metadata;
    item.mKeyValueTags = keyValueTags;
    // Pairs only: a key left without its value at the end is no tag.
    for (int i = 0; i + 1 < keyValueTags.count; i += 2)
    {
        const std::string& key = keyValueTags.strings[size_t(i)];
        const std::string& value = keyValueTags.strings[size_t(i + 1)];
        if (key == "itype")
        {
            if (value == "Blueprint")
                item.mType = 3;
            else if (value == "Scene")
                item.mType = 2;
        }
        else if (key == "iname" && !value.empty())
            item.mName = value;
        else if (key == "isha" && !value.empty())
            item.mContentSHA1 = value;
    }
}

// Overwrites the item with one query result. The user's flags are reset here, so
// SyncSubscribedItems sets them after this call. The item should already be in mItems, because the
// vote answer is matched by id.
void SteamService::FillItem(WorkshopItem& item, const WorkshopQueryResult& result)
{
    // The tags come first, since the type they set decides below which title is dropped from
    // mTags.
    ReadItemTags(item, result.mMetadata, result.mKeyValueTags);
    const steamworks::SteamUGCDetails_t& details = result.mDetails;
    const double now = double(std::time(nullptr));
    item.mId = details.mPublishedFileId;
    item.mTitle = details.mTitle;
    item.mDescription = details.mDescription;
    item.mTimeCreated = details.mTimeCreated;
    item.mTimeUpdated = details.mTimeUpdated;
    // Ages are in days: an item created 43200 seconds ago gets 0.5.
    item.mAgeCreated = (now - double(details.mTimeCreated)) / 86400.0;
    item.mAgeUpdated = (now - double(details.mTimeUpdated)) / 86400.0;
    item.mPublishedByUser = false;
    item.mSubscribed = false;
    item.mWantsDownload = false;
    item.mAutoDownload = true;
    item.mCurated = details.mFileType == steamworks::FileTypeMicrotransaction;
    item.mVotesUp = int32_t(details.mVotesUp);
    item.mVotesDown = int32_t(details.mVotesDown);
    const double votes = double(details.mVotesUp) + double(details.mVotesDown);
    // An item without votes counts as fully liked, which avoids dividing by zero and keeps new
    // items above any minimum score up to 1. With 3 votes up and 1 down the fraction is 0.75.
    item.mUpVoteFraction = votes > 0.0 ? float(double(details.mVotesUp) / votes) : 1.0f;
    item.mScoreSteam = details.mScore;
    item.mPreviewFile = details.mPreviewFile;
    item.mOwner = details.mOwner;
    item.mTags.Clear();
    item.mTags.AddTitlesFromList(details.mTags);
    if (item.mType == 3)
        item.mTags.Remove("Blueprint");
    else if (item.mType == 2)
        item.mTags.Remove("Scene");
    // False means that Steam already knows the user, so the name can be read now. Otherwise it
    // arrives later through OnPersonaStateChange.
    if (!steamworks::RequestUserInformation(item.mOwner, true))
        item.mAuthorName = steamworks::GetFriendPersonaName(item.mOwner);
    RequestUserItemVote(&item);
}

// Fetches page after page, blocking on each for up to the time limit, and appends to results. The
// vector must be empty on entry because its size is compared with the total. On failure it keeps
// the pages read so far.
bool SteamService::QueryItems(QueryList list, std::vector<WorkshopQueryResult>& results)
{
    const uint32_t app = SteamAppId();
    // The low 32 bits of a Steam id are the account number, which the user queries take in place
    // of the whole id.
    const uint32_t account = uint32_t(steamworks::GetSteamID() & 0xFFFFFFFFu);
    const double timeLimit = gSLVOptions ? double(gSLVOptions->mWorkshopQueryTimeLimit) : 30.0;
    uint32_t total = 0;
    std::vector<char> metadata(TagBufferSize), key(TagBufferSize), value(TagBufferSize);
    for (uint32_t page = 1;; ++page)
    {
        const steamworks::UGCQueryHandle query =
            list == QueryList::All
                ? steamworks::CreateQueryAllUGCRequest(steamworks::QueryRankedByPublicationDate,
                                                       steamworks::MatchingItemsReadyToUse, app, app, page)
                : steamworks::CreateQueryUserUGCRequest(
                      account, list == QueryList::Published ? steamworks::UserListPublished
                                                            : steamworks::UserListSubscribed,
                      steamworks::MatchingItems, steamworks::UserSortCreationOrderDesc, app, app, page);
        if (query == 0)
            return false;
        steamworks::SetReturnMetadata(query, true);
        steamworks::SetReturnKeyValueTags(query, true);
        CSteamSyncOperation<steamworks::SteamUGCQueryCompleted_t> wait;
        const steamworks::SteamAPICall call = steamworks::SendQueryUGCRequest(query);
        // The query handle is released on every way out of the loop body, and a new one is created
        // for each page.
        if (!wait.Wait(call, timeLimit))
        {
            steamworks::ReleaseQueryUGCRequest(query);
            if (call == 0)
                SLVLogger::Error("Workshop query failed: it could not be sent");
            else if (!wait.mDone)
                SLVLogger::ErrorF("Workshop query failed: no answer within %g seconds", timeLimit);
            else
                SLVLogger::Error("Workshop query failed: I/O failure");
            return false;
        }
        const steamworks::SteamUGCQueryCompleted_t& done = wait.mResult;
        if (done.mResult != steamworks::ResultOK)
        {
            steamworks::ReleaseQueryUGCRequest(query);
            SLVLogger::ErrorF("Workshop query failed with result %d", done.mResult);
            return false;
        }
        // The total is taken from the first page alone, so it stays fixed while later pages are
        // read. The reservation is capped, so a huge reported count cannot claim memory up front.
        if (page == 1)
        {
            total = done.mTotalMatchingResults;
            results.reserve(results.size() + std::min<uint32_t>(total, 100000));
        }
        for (uint32_t i = 0; i < done.mNumResultsReturned && results.size() < total; ++i)
        {
            WorkshopQueryResult result;
            steamworks::GetQueryUGCResult(query, i, &result.mDetails);
            // The buffers are reused for each result. Clearing the first byte makes a failed read
            // an empty string instead of the previous item's text, and the forced last byte ends a
            // text that fills the buffer.
            metadata[0] = '\0';
            steamworks::GetQueryUGCMetadata(query, i, metadata.data(), TagBufferSize);
            metadata.back() = '\0';
            result.mMetadata = metadata.data();
            const uint32_t pairs = steamworks::GetQueryUGCNumKeyValueTags(query, i);
            for (uint32_t tag = 0; tag < pairs; ++tag)
            {
                key[0] = value[0] = '\0';
                steamworks::GetQueryUGCKeyValueTag(query, i, tag, key.data(), TagBufferSize, value.data(),
                                                   TagBufferSize);
                key.back() = value.back() = '\0';
                result.mKeyValueTags.Add(key.data());
                result.mKeyValueTags.Add(value.data());
            }
            results.push_back(std::move(result));
        }
        steamworks::ReleaseQueryUGCRequest(query);
        // An empty page also ends the query, in case fewer items arrive than were announced. With
        // a total of 120 and 50 results a page, the sizes 50, 100 and 120 end it after the third
        // page.
        if (done.mNumResultsReturned == 0 || results.size() >= total)
            return true;
    }
}

bool SteamService::SyncSubscribedItems()
{
    if (!mStarted)
        return false;
    // Destroys all listed items, so no WorkshopItem pointer may be kept across a sync. When a
    // query fails, the list holds what was read up to then.
    mItems.clear();
    std::vector<WorkshopQueryResult> results;
    if (!QueryItems(QueryList::All, results))
        return false;
    for (const WorkshopQueryResult& result : results)
    {
        // The list of everyone's items takes only public ones. The user's own and subscribed lists
        // below skip just the banned, so a hidden item can still enter through them.
        if (result.mDetails.mVisibility != steamworks::VisibilityPublic || result.mDetails.mBanned)
            continue;
        WorkshopItem* item = AppendItem(result.mDetails.mPublishedFileId);
        FillItem(*item, result);
        item->mWantsDownload = false;
        item->mAutoDownload = true;
    }
    for (QueryList list : {QueryList::Published, QueryList::Subscribed})
    {
        results.clear();
        if (!QueryItems(list, results))
            return false;
        for (const WorkshopQueryResult& result : results)
        {
            if (result.mDetails.mBanned)
                continue;
            // An item already found in the public list is not filled again; it only gains the
            // flags. One that is both published and subscribed ends with both set.
            WorkshopItem* item = FindItem(result.mDetails.mPublishedFileId);
            if (!item)
            {
                item = AppendItem(result.mDetails.mPublishedFileId);
                FillItem(*item, result);
            }
            if (list == QueryList::Published)
                item->mPublishedByUser = true;
            else
                item->mSubscribed = true;
            item->mWantsDownload = true;
            item->mAutoDownload = false;
        }
    }
    // Events are sent once all three lists are merged, so listeners see the final flags. This pass
    // also sets mState, which the download loop below depends on. The index keeps working if a
    // listener adds items.
    for (size_t i = 0; i < mItems.size(); ++i)
        OnItemEvent(mItems[i].get(), WorkshopEventListSynchronised);
    win::OutputDebugStringA("Got items, will download the not-installed ones\n");
    for (const auto& item : mItems)
    {
        // This covers every listed item that is not installed, including public ones the user
        // neither published nor subscribed to.
        if (item->mState != WorkshopStateNotInstalled)
            continue;
        item->mWantsDownload = true;
        item->mDownloadProgress = 0.0f;
        steamworks::DownloadItem(item->mId, true);
    }
    return true;
}

// Applies the event to the item's flags, derives the new state from Steam's bits, then emits the
// signal with the old state and the event; listeners read the new state from the item.
bool SteamService::OnItemEvent(WorkshopItem* item, int32_t event)
{
    if (!item)
        return false;
    // The old state has to be saved before anything below changes it.
    const WorkshopItemStateChange change{item->mState, event};
    const uint32_t bits = steamworks::GetItemState(item->mId);
    if (event == WorkshopEventSubscribed)
        item->mSubscribed = true;
    else if (event == WorkshopEventUnsubscribed)
        item->mSubscribed = false;
    else if (event == WorkshopEventDeleted)
    {
        // A deleted item moves to mDeletedItems instead of being destroyed, so the pointer stays
        // valid for the rest of this method, for the listeners and for others still holding it,
        // until Shutdown.
        auto it = std::find_if(mItems.begin(), mItems.end(), [item](const auto& p) { return p.get() == item; });
        if (it != mItems.end())
        {
            mDeletedItems.push_back(std::move(*it));
            mItems.erase(it);
        }
    }

    const bool installed = bits & steamworks::ItemStateInstalled;
    const bool needsUpdate = bits & steamworks::ItemStateNeedsUpdate;
    const bool downloading = bits & steamworks::ItemStateDownloading;
    const bool pending = bits & steamworks::ItemStateDownloadPending;
    // The order decides between overlapping bits: an installed item that needs an update is
    // outdated even while the new version downloads. Bits that match no branch, such as a mere
    // subscription, leave the state unchanged.
    if (bits == 0)
        item->mState = WorkshopStateNotInstalled;
    else if (installed && needsUpdate)
        item->mState = WorkshopStateOutdated;
    else if (installed)
    {
        // After a deletion the files may still be on disk, but the item is not marked as installed
        // again.
        if (event != WorkshopEventDeleted)
        {
            item->mState = WorkshopStateInstalled;
            uint64_t size = 0;
            uint32_t stamp = 0;
            char folder[InstallFolderBufferSize] = {};
            // When Steam gives no install information, the earlier size, time and folder stay.
            if (steamworks::GetItemInstallInfo(item->mId, &size, folder, InstallFolderBufferSize, &stamp))
            {
                folder[InstallFolderBufferSize - 1] = '\0';
                item->mSizeOnDisk = size;
                item->mInstallTime = stamp;
                item->mDownloadProgress = 1.0f;
                item->mInstallFolder = StringToWString(folder);
            }
        }
    }
    else if (downloading || pending)
    {
        if (downloading && !pending)
        {
            uint64_t done = 0, total = 0;
            // A total of 0 means the size is not known yet, and the progress is kept. With 25 of
            // 100 bytes done it becomes 0.25.
            if (steamworks::GetItemDownloadInfo(item->mId, &done, &total) && total != 0)
                item->mDownloadProgress = float(double(done) / double(total));
        }
        item->mState = WorkshopStateDownloading;
    }
    mItemStateChanged.Emit(*item, change);
    return true;
}

// True means only that Steam accepted the request. The outcome arrives through the install and
// download callbacks.
bool SteamService::DownloadItem(WorkshopItem* item)
{
    if (!mStarted || !item)
        return false;
    item->mWantsDownload = true;
    item->mDownloadProgress = 0.0f;
    return steamworks::DownloadItem(item->mId, true);
}

int32_t SteamService::RequestUserItemVote(WorkshopItem* item)
{
    if (!item || !mStarted)
        return 0;
    const uint64_t id = item->mId;
    // By id: the item may be gone when the answer comes.
    CSteamAsyncOperation<steamworks::GetUserItemVoteResult_t>::Start(
        steamworks::GetUserItemVote(id), [this, id](const steamworks::GetUserItemVoteResult_t& result, bool) {
            WorkshopItem* voted = FindItem(id);
            if (!voted || result.mResult != steamworks::ResultOK)
                return;
            voted->mUserVote = result.mVoteSkipped ? 0 : result.mVotedDown ? -1 : 1;
        });
    return -2;
}

// Moves the holder mark among installed items of one name and type. The first pass clears old
// marks and picks the best eligible item; if none is eligible, the second takes the best installed
// one of any kind. At most one match holds the mark afterwards, and previousOut may be the same
// item as the result.
WorkshopItem* SteamService::SelectLibraryHolder(const std::string& name, int32_t type, WorkshopItem** previousOut)
{
    WorkshopItem* previous = nullptr;
    WorkshopItem* chosen = nullptr;
    bool any = false;
    // A curated item published by the user beats all others. Between two of those the later in the
    // list wins; otherwise the newer install wins, with ties going to the later item. Install
    // times 100, 300 and 200 choose 300.
    auto better = [](WorkshopItem* candidate, WorkshopItem* best) {
        if (!best)
            return true;
        const bool candidateCurated = candidate->mPublishedByUser && candidate->mCurated;
        const bool bestCurated = best->mPublishedByUser && best->mCurated;
        if (candidateCurated != bestCurated)
            return candidateCurated;
        return candidateCurated || candidate->mInstallTime >= best->mInstallTime;
    };
    for (const auto& p : mItems)
    {
        WorkshopItem* item = p.get();
        if (item->mType != type || item->mName != name)
            continue;
        any = true;
        // The mark is cleared before the install check, so an item that is no longer installed
        // loses it too.
        if (item->mLibraryHolder)
        {
            previous = item;
            item->mLibraryHolder = false;
        }
        if (item->mState != WorkshopStateInstalled && item->mState != WorkshopStateOutdated)
            continue;
        // Someone else's curated item is not eligible even when subscribed, and the user's own
        // uncurated item needs a subscription. Both can still win in the second pass.
        const bool eligible = (item->mSubscribed && (item->mPublishedByUser || !item->mCurated)) ||
                              (item->mPublishedByUser && item->mCurated);
        if (eligible && better(item, chosen))
            chosen = item;
    }
    if (!chosen && any)
    {
        for (const auto& p : mItems)
        {
            WorkshopItem* item = p.get();
            if (item->mType != type || item->mName != name)
                continue;
            if ((item->mState == WorkshopStateInstalled || item->mState == WorkshopStateOutdated) &&
                better(item, chosen))
                chosen = item;
        }
    }
    // With nothing installed, nobody holds the mark and the result is null.
    if (chosen)
        chosen->mLibraryHolder = true;
    if (previousOut)
        *previousOut = previous;
    return chosen;
}

// Relies on the mark set by SelectLibraryHolder. Deleted items have left mItems, so they are not
// found even if they still carry it.
WorkshopItem* SteamService::FindHolderByName(const std::string& name, int32_t type)
{
    for (const auto& item : mItems)
        if (item->mType == type && item->mLibraryHolder && item->mName == name)
            return item.get();
    return nullptr;
}

// Returns the first match in list order, whether or not it is installed.
WorkshopItem* SteamService::FindPublishedByName(const LibraryItem& libraryItem, int32_t type)
{
    for (const auto& item : mItems)
        if (item->mType == type && item->mPublishedByUser && item->mName == libraryItem.name)
            return item.get();
    return nullptr;
}

void SteamService::SetOwnerName(uint64_t steamId, const std::string& name)
{
    // Steam gives this placeholder while a user's name is not loaded; skipping it keeps a name
    // that is already known.
    if (name == "[unknown]")
        return;
    for (const auto& item : mItems)
        if (item->mOwner == steamId)
            item->mAuthorName = name;
}

void SteamService::OnPublishedFileSubscribed(const steamworks::RemoteStoragePublishedFileSubscribed_t& record)
{
    // Events of other applications are dropped. An id not seen before gets a new entry holding
    // little more than the id; its title and tags are not fetched here.
    if (record.mAppId == SteamAppId())
        OnItemEvent(FindOrAppendItem(record.mPublishedFileId), WorkshopEventSubscribed);
}

void SteamService::OnPublishedFileUnsubscribed(const steamworks::RemoteStoragePublishedFileUnsubscribed_t& record)
{
    // An unknown item is not added just to be unsubscribed: the lookup gives null, which
    // OnItemEvent ignores.
    if (record.mAppId == SteamAppId())
        OnItemEvent(FindItem(record.mPublishedFileId), WorkshopEventUnsubscribed);
}

void SteamService::OnPublishedFileUpdated(const steamworks::RemoteStoragePublishedFileUpdated_t& record)
{
    if (record.mAppId == SteamAppId())
        OnItemEvent(FindOrAppendItem(record.mPublishedFileId), WorkshopEventUpdated);
}

void SteamService::OnPublishedFileDeleted(const steamworks::RemoteStoragePublishedFileDeleted_t& record)
{
    if (record.mAppId == SteamAppId())
        OnItemEvent(FindItem(record.mPublishedFileId), WorkshopEventDeleted);
}

void SteamService::OnItemInstalled(const steamworks::ItemInstalled_t& record)
{
    if (record.mAppId == SteamAppId())
        OnItemEvent(FindOrAppendItem(record.mPublishedFileId), WorkshopEventInstalled);
}

void SteamService::OnDownloadItemResult(const steamworks::DownloadItemResult_t& record)
{
    // The record's own result is not used; OnItemEvent asks Steam for the item's present state
    // instead.
    if (record.mAppId == SteamAppId())
        OnItemEvent(FindItem(record.mPublishedFileId), WorkshopEventDownloadResult);
}

void SteamService::OnPersonaStateChange(const steamworks::PersonaStateChange_t& record)
{
    // Persona changes also cover things like status and avatar, so only the two name flags lead to
    // a lookup.
    if (record.mChangeFlags & (steamworks::PersonaChangeName | steamworks::PersonaChangeNameFirstSet))
        SetOwnerName(record.mSteamId, steamworks::GetFriendPersonaName(record.mSteamId));
}

// The pointer is tested first, so this can be asked before the service is built and after it is
// gone.
bool IsSteamRunning() { return gSteamService && gSteamService->mStarted; }

}  // namespace SLV
