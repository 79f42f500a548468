// The Steam service: starts and stops the Steam client library, owns its
// callbacks and every pending call, pumps them each frame, keeps the list of
// workshop items with their install states, and offers the cloud files, an
// HTTP post and the Steam Controller's analog actions to the rest of the
// engine. Everything else of the engine asks mStarted before it touches
// Steam, so a machine without a Steam client runs the game with only local
// files.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/RandomGenerator.h"
#include "foundation/Signals.h"
#include "foundation/StringArray.h"
#include "foundation/Vector.h"
#include "platform/steamworks/Steamworks.h"
#include "script/WorkshopItem.h"
#include "steam/WorkshopItemData.h"

namespace SLV {

class File;
class LibraryItem;

// Base of every pending asynchronous Steam call.
class CSteamAsyncOperations
{
public:
    virtual ~CSteamAsyncOperations() = default;
};

// The pending asynchronous calls, oldest first.
extern std::vector<CSteamAsyncOperations*> gSteamAsyncOperations;
// Deletes every pending call (their completions never run).
void DeleteSteamAsyncOperations();

// One asynchronous call: its completion runs with the result record and the
// I/O-failure flag inside RunCallbacks, then the operation leaves the pending
// list and deletes itself. A call that gave no handle can never be answered,
// so its completion runs at once as an I/O failure.
template <class Result>
class CSteamAsyncOperation : public CSteamAsyncOperations
{
public:
    using Completion = std::function<void(const Result&, bool ioFailure)>;

    static void Start(steamworks::SteamAPICall call, Completion completion)
    {
        if (call == 0)
        {
            completion(Result{}, true);
            return;
        }
        auto* operation = new CSteamAsyncOperation(std::move(completion));
        gSteamAsyncOperations.push_back(operation);
        operation->mCall = call;
        steamworks::RegisterCallResult(call, &CSteamAsyncOperation::OnResult, operation);
    }

    ~CSteamAsyncOperation() override
    {
        if (mCall != 0)
            steamworks::UnregisterCallResult(mCall);
    }
    CSteamAsyncOperation(const CSteamAsyncOperation&) = delete;
    CSteamAsyncOperation& operator=(const CSteamAsyncOperation&) = delete;

private:
    explicit CSteamAsyncOperation(Completion completion) : mCompletion(std::move(completion)) {}

    static void OnResult(void* context, const void* record, bool ioFailure)
    {
        auto* operation = static_cast<CSteamAsyncOperation*>(context);
        operation->mCall = 0;
        operation->mCompletion(*static_cast<const Result*>(record), ioFailure);
        std::erase(gSteamAsyncOperations, static_cast<CSteamAsyncOperations*>(operation));
        delete operation;
    }

    steamworks::SteamAPICall mCall = 0;
    Completion mCompletion;
};

// A call whose caller waits for the result, pumping Steam meanwhile.
template <class Result>
class CSteamSyncOperation
{
public:
    // False when the call did not start, its result did not come within
    // timeLimit seconds (mDone stays false), or came as an I/O failure.
    bool Wait(steamworks::SteamAPICall call, double timeLimit);

    Result mResult{};
    bool mDone = false;
    bool mIOFailure = false;

private:
    static void OnResult(void* context, const void* record, bool ioFailure)
    {
        auto* operation = static_cast<CSteamSyncOperation*>(context);
        operation->mResult = *static_cast<const Result*>(record);
        operation->mIOFailure = ioFailure;
        operation->mDone = true;
    }
};

class CSteamCallbacks;
class WorkshopPublisher;

// One workshop item as a query returns it.
struct WorkshopQueryResult
{
    steamworks::SteamUGCDetails_t mDetails;
    std::string mMetadata;
    StringArray mKeyValueTags;
};

class SteamService
{
public:
    SteamService();
    ~SteamService();
    SteamService(const SteamService&) = delete;
    SteamService& operator=(const SteamService&) = delete;

    // Starts the Steam API, the callbacks and the Steam Controller; logs
    // "Steam not running." and returns false when Steam is not there.
    bool Init();
    // Stops Steam, deletes the pending calls and all items; safe when not started.
    void Shutdown();
    // The pump: the first call synchronises the item list; each call asks for
    // the inventory until that once succeeds, delivers Steam's callbacks and
    // asks again for downloads that stopped.
    void Update();

    // Reads the whole cloud file into the archive's binary buffer; false with
    // the archive cleared when the file does not exist or cannot be read whole.
    bool CloudRead(const std::string& fileName, File& archive);
    // Starts writing the archive's binary buffer to the cloud file; a failed
    // write is logged as "file <name> failed save on cloud".
    bool CloudWriteAsync(const std::string& fileName, File& archive);
    bool CloudDelete(const std::string& fileName);
    // A POST without body; the answer is not read.
    bool HTTPPost(const std::string& url);
    // The action's x and y, (0, 0) while it is not active.
    VectorF GetAnalogAction(uint64_t controller, uint64_t action);

    // Rebuilds the item list from the public, the user's and the subscribed
    // items; false when a query failed (no events and no downloads then).
    bool SyncSubscribedItems();
    // Reads the item's state from Steam and tells the signal's slots; false
    // only for no item.
    bool OnItemEvent(WorkshopItem* item, int32_t event);
    bool DownloadItem(WorkshopItem* item);
    // -2 when asked (the vote arrives later in the item), 0 for no item.
    int32_t RequestUserItemVote(WorkshopItem* item);
    // The item whose file the libraries show for this name and type; the
    // previous holder (none when no item held the mark) goes to previousOut.
    WorkshopItem* SelectLibraryHolder(const std::string& name, int32_t type, WorkshopItem** previousOut);
    WorkshopItem* FindHolderByName(const std::string& name, int32_t type);
    WorkshopItem* FindPublishedByName(const LibraryItem& item, int32_t type);
    void SetOwnerName(uint64_t steamId, const std::string& name);
    // The last item of mItems with this id.
    WorkshopItem* FindItem(uint64_t id);

    // Publishing. CreateItem starts a new item and then submits it; UpdateItem
    // submits a new version of the user's item (SteamResNoItem, SteamResNotUsersItem
    // or SteamResOK when started). The completion runs inside RunCallbacks, or at
    // once when a call is refused.
    void CreateItem(const WorkshopItemData& data, const std::string& note, bool curated, WorkshopCompletion completion);
    SteamRes UpdateItem(WorkshopItem* item, const WorkshopItemData& data, const std::string& note,
                        WorkshopCompletion completion);
    void SubmitItemUpdate(WorkshopItem* item, const WorkshopItemData& data, const std::string& note, bool created,
                          bool curated, const std::string& url, WorkshopCompletion completion);

    // The scripts' queries over the item list. The random and recent ones keep
    // items of the type that the user neither subscribed to nor published,
    // whose up-vote fraction is at least minScore and that carry every
    // non-empty tag.
    std::vector<WorkshopItem*> GetRandomItems(int32_t type, int32_t count, float minScore, const std::string (&tags)[3]);
    std::vector<WorkshopItem*> GetRecentItems(int32_t type, int32_t count, float minScore, const std::string (&tags)[3]);
    // Names of the library copies in the "Downloaded" (subscribed: "Workshop") folders, each once.
    std::vector<std::string> GetDownloadedItemNames(int32_t type, const std::string (&tags)[2]);
    std::vector<std::string> GetSubscribedItemNames(int32_t type, const std::string (&tags)[2]);

    // The metadata and key/value tags of a query result into an item: type,
    // name and SHA-1 from "itype", "iname" and "isha".
    static void ReadItemTags(WorkshopItem& item, const std::string& metadata, const StringArray& keyValueTags);

    // Steam's callbacks.
    void OnPublishedFileSubscribed(const steamworks::RemoteStoragePublishedFileSubscribed_t& record);
    void OnPublishedFileUnsubscribed(const steamworks::RemoteStoragePublishedFileUnsubscribed_t& record);
    void OnPublishedFileUpdated(const steamworks::RemoteStoragePublishedFileUpdated_t& record);
    void OnPublishedFileDeleted(const steamworks::RemoteStoragePublishedFileDeleted_t& record);
    void OnPublishFileProgress(const steamworks::RemoteStoragePublishFileProgress_t&) {}
    void OnItemInstalled(const steamworks::ItemInstalled_t& record);
    void OnDownloadItemResult(const steamworks::DownloadItemResult_t& record);
    void OnDownloadUGCResult(const steamworks::RemoteStorageDownloadUGCResult_t&) {}
    void OnFileWriteAsyncComplete(const steamworks::RemoteStorageFileWriteAsyncComplete_t&) {}
    void OnPersonaStateChange(const steamworks::PersonaStateChange_t& record);

    // True once the Steam API started (Lua GetSteamIsRunning).
    bool mStarted = false;
    bool mSynced = false;
    // Shuffles items for the scripts' random queries.
    RandomGenerator mRandom;
    signal<WorkshopItem&, WorkshopItemStateChange> mItemStateChanged;
    std::vector<std::unique_ptr<WorkshopItem>> mItems;
    std::vector<std::unique_ptr<WorkshopItem>> mDeletedItems;
    bool mInventoryRequested = false;

    // Publishing from the editor, with its settings.
    WorkshopPublisher& Publisher() { return *mPublisher; }

private:
    enum class QueryList
    {
        All,
        Published,
        Subscribed,
    };
    // Every page of one query; false when a page failed or never came.
    bool QueryItems(QueryList list, std::vector<WorkshopQueryResult>& results);
    WorkshopItem* AppendItem(uint64_t id);
    void FillItem(WorkshopItem& item, const WorkshopQueryResult& result);
    WorkshopItem* FindOrAppendItem(uint64_t id);
    bool PassesQueryFilter(const WorkshopItem& item, int32_t type, float minScore, const std::string (&tags)[3]) const;

    std::unique_ptr<CSteamCallbacks> mCallbacks;
    std::unique_ptr<WorkshopPublisher> mPublisher;
};

// The one Steam service, set by its constructor and cleared by its destructor.
extern SteamService* gSteamService;

// gSteamService exists and has started.
bool IsSteamRunning();
// The game's Steam application id (a setting).
uint32_t SteamAppId();

}  // namespace SLV
