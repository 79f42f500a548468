// Our stand-in for the Steam client library, as far as the engine calls it:
// start and stop, the callback pump, the controller interface's start and
// stop, remote storage (the cloud), the workshop, friends' names, the
// inventory and HTTP.
//
// There is no Steam client on this platform, so the library reports Steam as
// not running unless told otherwise: the environment variable
// SLV_STEAM_RUNNING set to "1", or SetClientPresentForTests. Its cloud is a
// local folder, "USER:SteamCloud" unless a test points it elsewhere.
//
// The workshop is local too: a folder ("USER:Workshop") with one folder per
// item id, each holding the item's record ("item.txt", see
// ReadWorkshopRecord), its content ("content") and its preview
// ("preview.png"). The user's subscriptions, votes and installs live in this
// process; installing copies an item's content into its own folder under the
// install folder ("USER:Workshop Content"). As the real client does, a call
// that Steam answers later hands out a call handle: its result, and the
// callbacks that downloads and subscriptions cause, are delivered by the next
// RunCallbacks on the thread that calls it. Nothing here opens a connection.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace SLV::steamworks {

using SteamAPICall = uint64_t;  // 0: the call did not start
using PublishedFileId = uint64_t;
using UGCQueryHandle = uint64_t;
using HTTPRequestHandle = uint32_t;

// Result codes.
constexpr int32_t ResultOK = 1;
constexpr int32_t ResultFail = 2;
constexpr int32_t ResultInvalidParam = 8;
constexpr int32_t ResultFileNotFound = 9;
constexpr int32_t ResultAccessDenied = 15;
constexpr int32_t ResultTimeout = 16;

// Item state bits of GetItemState.
constexpr uint32_t ItemStateSubscribed = 1;
constexpr uint32_t ItemStateLegacy = 2;
constexpr uint32_t ItemStateInstalled = 4;
constexpr uint32_t ItemStateNeedsUpdate = 8;
constexpr uint32_t ItemStateDownloading = 16;
constexpr uint32_t ItemStateDownloadPending = 32;

// Visibility of an item; file type of a curated (microtransaction) item.
constexpr int32_t VisibilityPublic = 0;
constexpr int32_t VisibilityFriendsOnly = 1;
constexpr int32_t VisibilityPrivate = 2;
constexpr int32_t FileTypeCommunity = 0;
constexpr int32_t FileTypeMicrotransaction = 1;

// Persona change flags.
constexpr int32_t PersonaChangeName = 1;
constexpr int32_t PersonaChangeNameFirstSet = 1024;

// Query kinds.
constexpr int32_t QueryRankedByPublicationDate = 1;
constexpr int32_t MatchingItems = 0;
constexpr int32_t MatchingItemsReadyToUse = 2;
constexpr int32_t UserListPublished = 0;
constexpr int32_t UserListSubscribed = 6;
constexpr int32_t UserSortCreationOrderDesc = 0;
// Results a query page holds at most.
constexpr uint32_t QueryPageSize = 50;

// Callback records; each names its callback id.
struct RemoteStoragePublishedFileSubscribed_t
{
    static constexpr int Id = 1321;
    PublishedFileId mPublishedFileId = 0;
    uint32_t mAppId = 0;
};
struct RemoteStoragePublishedFileUnsubscribed_t
{
    static constexpr int Id = 1322;
    PublishedFileId mPublishedFileId = 0;
    uint32_t mAppId = 0;
};
struct RemoteStoragePublishedFileDeleted_t
{
    static constexpr int Id = 1323;
    PublishedFileId mPublishedFileId = 0;
    uint32_t mAppId = 0;
};
struct RemoteStorageDownloadUGCResult_t
{
    static constexpr int Id = 1317;
    int32_t mResult = 0;
    uint32_t mAppId = 0;
};
struct RemoteStoragePublishFileProgress_t
{
    static constexpr int Id = 1329;
    double mPercent = 0.0;
    bool mPreview = false;
};
struct RemoteStoragePublishedFileUpdated_t
{
    static constexpr int Id = 1330;
    PublishedFileId mPublishedFileId = 0;
    uint32_t mAppId = 0;
};
struct RemoteStorageFileWriteAsyncComplete_t
{
    static constexpr int Id = 1331;
    int32_t mResult = 0;
};
struct ItemInstalled_t
{
    static constexpr int Id = 3405;
    uint32_t mAppId = 0;
    PublishedFileId mPublishedFileId = 0;
};
struct DownloadItemResult_t
{
    static constexpr int Id = 3406;
    uint32_t mAppId = 0;
    PublishedFileId mPublishedFileId = 0;
    int32_t mResult = 0;
};
struct PersonaStateChange_t
{
    static constexpr int Id = 304;
    uint64_t mSteamId = 0;
    int32_t mChangeFlags = 0;
};

// Call-result records.
struct SteamUGCQueryCompleted_t
{
    static constexpr int Id = 3401;
    UGCQueryHandle mHandle = 0;
    int32_t mResult = 0;
    uint32_t mNumResultsReturned = 0;
    uint32_t mTotalMatchingResults = 0;
};
struct CreateItemResult_t
{
    static constexpr int Id = 3403;
    int32_t mResult = 0;
    PublishedFileId mPublishedFileId = 0;
    bool mUserNeedsToAcceptWorkshopLegalAgreement = false;
};
struct SubmitItemUpdateResult_t
{
    static constexpr int Id = 3404;
    int32_t mResult = 0;
    bool mUserNeedsToAcceptWorkshopLegalAgreement = false;
    PublishedFileId mPublishedFileId = 0;
};
struct GetUserItemVoteResult_t
{
    static constexpr int Id = 3409;
    PublishedFileId mPublishedFileId = 0;
    int32_t mResult = 0;
    bool mVotedUp = false;
    bool mVotedDown = false;
    bool mVoteSkipped = false;
};
struct HTTPRequestCompleted_t
{
    static constexpr int Id = 2101;
    HTTPRequestHandle mRequest = 0;
    int32_t mResult = ResultOK;
    bool mRequestSuccessful = false;
    int32_t mStatusCode = 0;
};

// One item as a query returns it, and as its record holds it.
struct SteamUGCDetails_t
{
    PublishedFileId mPublishedFileId = 0;
    int32_t mResult = 0;
    int32_t mFileType = FileTypeCommunity;
    uint32_t mCreatorAppId = 0;
    uint32_t mConsumerAppId = 0;
    std::string mTitle;
    std::string mDescription;
    uint64_t mOwner = 0;
    uint32_t mTimeCreated = 0;
    uint32_t mTimeUpdated = 0;
    int32_t mVisibility = VisibilityPublic;
    bool mBanned = false;
    std::string mTags;  // comma-separated
    uint64_t mPreviewFile = 0;
    uint32_t mVotesUp = 0;
    uint32_t mVotesDown = 0;
    float mScore = 0.0f;
};

// An item's record: its details, metadata text, key/value tags and the change
// notes of its updates, oldest first (as the item page lists them).
struct WorkshopRecord
{
    SteamUGCDetails_t mDetails;
    std::string mMetadata;
    std::vector<std::pair<std::string, std::string>> mKeyValueTags;
    std::vector<std::string> mChangeNotes;
};

// The record text: one "key=value" line per field ("kv" once per key/value
// tag, as "kv=key=value"; "note" once per change note), with "\\", "\n" and "\r" escaped in values. It is
// read defensively, as someone may edit it by hand: unknown keys and lines
// without "=" are ignored, a number that does not parse is 0, and overlong
// texts are cut.
std::string WriteWorkshopRecord(const WorkshopRecord& record);
WorkshopRecord ReadWorkshopRecord(const std::string& text);

// -1: ask the environment variable (the default); 0: absent; 1: present.
void SetClientPresentForTests(int present);
// Drive path of the cloud folder; empty restores the default.
void SetRemoteStorageFolderForTests(const std::u16string& drivePath);
// Drive paths of the workshop and install folders; empty restores the defaults.
void SetWorkshopFoldersForTests(const std::u16string& workshop, const std::u16string& install);
// Forgets the user's subscriptions, votes, installs, queued results and
// every test setting below.
void ResetWorkshopForTests();
void SetUserSteamIdForTests(uint64_t steamId);
// The call result made after skip others carries this result code, or an I/O
// failure; with a result id, only results of that id count.
void FailNextResultForTests(int32_t result, bool ioFailure, int skip = 0, int resultId = 0);
// Call results made while set are never delivered.
void WithholdResultsForTests(bool withhold);
// Creates and updates answer that the user must accept the legal agreement.
void SetNeedsLegalAgreementForTests(bool needs);
// Overrides an item's state bits.
void SetItemStateForTests(PublishedFileId id, uint32_t bits);
// The next call of this name ("CreateItem", "FileWriteAsync",
// "SendQueryUGCRequest", "GetUserItemVote", "SendHTTPRequest", ...) gives no call handle.
void RefuseNextCallForTests(const std::string& callName);
// GetAllItems answers false this many times first.
void SetInventoryRefusalsForTests(int count);
int GetInventoryRequestCountForTests();
int GetInitCountForTests();
int GetRegisteredCallResultCountForTests();
int GetDownloadRequestCountForTests(PublishedFileId id);
// Downloads stay pending (state bits 16) while set.
void SetDownloadsHeldForTests(bool held);
// GetItemInstallInfo and GetItemDownloadInfo answer false while set.
void SetItemInfoWithheldForTests(bool withheld);
void SetSubscribedForTests(PublishedFileId id, bool subscribed);
// Installs an item's current content at once, as an earlier run would have.
bool InstallItemForTests(PublishedFileId id);
// Another user changed an item: installed copies need an update; queues 1330.
void UpdateItemForTests(PublishedFileId id);
// The item's owner deleted it: its folder goes; queues 1323.
void DeleteItemForTests(PublishedFileId id);
// Friends' names; announce queues a persona change (304) with the name bit.
void SetPersonaNameForTests(uint64_t steamId, const std::string& name, bool announce);
// "METHOD address" of every HTTP request sent, and the requests not released.
std::vector<std::string> GetHTTPRequestsForTests();
int GetOpenHTTPRequestCountForTests();
// Drive path of an item's folder in the workshop folder.
std::u16string GetWorkshopItemFolder(PublishedFileId id);
// Writes an item's record into its folder (created when missing).
bool SaveWorkshopRecord(PublishedFileId id, const WorkshopRecord& record);

// Starts the API; false when no Steam client is there.
bool Init();
void Shutdown();
bool IsRunning();

// Callbacks: registered per callback id, called by RunCallbacks with the record.
using CallbackFunction = void (*)(void* context, const void* record);
// A registration number, 0 when the API is not running.
int RegisterCallback(int callbackId, CallbackFunction function, void* context);
void UnregisterCallback(int registration);
// Call results: one function per call handle, called once with the record and
// the I/O-failure flag, then forgotten. A zero handle registers nothing.
using CallResultFunction = void (*)(void* context, const void* record, bool ioFailure);
bool RegisterCallResult(SteamAPICall call, CallResultFunction function, void* context);
void UnregisterCallResult(SteamAPICall call);
// Delivers finished downloads' callbacks, queued callbacks and call results.
void RunCallbacks();

// The friends interface's overlay: shows a web page over the game. There is
// no overlay here; the last page asked for is kept for the tests.
void ActivateGameOverlayToWebPage(const std::string& url);
std::string GetLastOverlayWebPageForTests();

bool ControllerInit();
bool ControllerShutdown();
// The controller interface was started and the API still runs.
bool IsControllerRunning();

// Remote storage. File names are plain names (no folders); every call fails
// while the API is not running or for a name that is not plain.
bool RemoteFileExists(const std::string& name);
// -1 when the file is missing.
int64_t RemoteFileSize(const std::string& name);
// Reads up to size bytes; the number read, -1 on failure.
int64_t RemoteFileRead(const std::string& name, void* buffer, int64_t size);
// Result RemoteStorageFileWriteAsyncComplete_t; 0 when the write could not start.
SteamAPICall FileWriteAsync(const std::string& name, const void* data, int64_t size);
bool RemoteFileDelete(const std::string& name);

// User and friends.
uint64_t GetSteamID();
// False when the name is known already (no request needed).
bool RequestUserInformation(uint64_t steamId, bool nameOnly);
// "[unknown]" for a user whose name is not known.
std::string GetFriendPersonaName(uint64_t steamId);

// Inventory: asks for the user's items; false when it could not be asked.
bool GetAllItems();

// Workshop queries: a handle, 0 when the query cannot be made. Pages start at 1.
UGCQueryHandle CreateQueryAllUGCRequest(int32_t queryType, int32_t matchingType, uint32_t creatorAppId,
                                        uint32_t consumerAppId, uint32_t page);
UGCQueryHandle CreateQueryUserUGCRequest(uint32_t accountId, int32_t listType, int32_t matchingType,
                                         int32_t sortOrder, uint32_t creatorAppId, uint32_t consumerAppId,
                                         uint32_t page);
bool SetReturnMetadata(UGCQueryHandle handle, bool on);
bool SetReturnKeyValueTags(UGCQueryHandle handle, bool on);
// Result SteamUGCQueryCompleted_t.
SteamAPICall SendQueryUGCRequest(UGCQueryHandle handle);
bool GetQueryUGCResult(UGCQueryHandle handle, uint32_t index, SteamUGCDetails_t* details);
// Texts are cut to fit the buffer and always end with a zero.
bool GetQueryUGCMetadata(UGCQueryHandle handle, uint32_t index, char* metadata, uint32_t size);
uint32_t GetQueryUGCNumKeyValueTags(UGCQueryHandle handle, uint32_t index);
bool GetQueryUGCKeyValueTag(UGCQueryHandle handle, uint32_t index, uint32_t tagIndex, char* key, uint32_t keySize,
                            char* value, uint32_t valueSize);
bool ReleaseQueryUGCRequest(UGCQueryHandle handle);

// Workshop items of the user.
uint32_t GetItemState(PublishedFileId id);
bool GetItemInstallInfo(PublishedFileId id, uint64_t* sizeOnDisk, char* folder, uint32_t folderSize,
                        uint32_t* timeStamp);
bool GetItemDownloadInfo(PublishedFileId id, uint64_t* downloaded, uint64_t* total);
// Queues the download; it completes in a later RunCallbacks (3405, 3406).
bool DownloadItem(PublishedFileId id, bool highPriority);
// Subscribing queues 1321 and a download; unsubscribing queues 1322.
SteamAPICall SubscribeItem(PublishedFileId id);
SteamAPICall UnsubscribeItem(PublishedFileId id);
SteamAPICall SetUserItemVote(PublishedFileId id, bool voteUp);
// Result GetUserItemVoteResult_t.
SteamAPICall GetUserItemVote(PublishedFileId id);
// Result CreateItemResult_t: a new item folder owned by the user.
SteamAPICall CreateItem(uint32_t consumerAppId, int32_t fileType);

// Item updates: the changes gather on the handle and reach the item's folder
// (record, content and preview) when SubmitItemUpdate is made. Each setter
// answers false for an unknown handle or a refused call.
using UGCUpdateHandle = uint64_t;
UGCUpdateHandle StartItemUpdate(uint32_t consumerAppId, PublishedFileId id);
bool SetItemTitle(UGCUpdateHandle handle, const std::string& title);
bool SetItemDescription(UGCUpdateHandle handle, const std::string& description);
bool SetItemUpdateLanguage(UGCUpdateHandle handle, const std::string& language);
bool SetItemMetadata(UGCUpdateHandle handle, const std::string& metadata);
bool SetItemVisibility(UGCUpdateHandle handle, int32_t visibility);
bool SetItemTags(UGCUpdateHandle handle, const std::vector<std::string>& tags);
bool RemoveItemKeyValueTags(UGCUpdateHandle handle, const std::string& key);
bool AddItemKeyValueTag(UGCUpdateHandle handle, const std::string& key, const std::string& value);
// A folder and a file, as full engine paths narrowed one character per byte.
bool SetItemContent(UGCUpdateHandle handle, const std::string& folder);
bool SetItemPreview(UGCUpdateHandle handle, const std::string& file);
// Result SubmitItemUpdateResult_t.
SteamAPICall SubmitItemUpdate(UGCUpdateHandle handle, const std::string& changeNote);

// HTTP: requests are recorded and answered with status 200.
HTTPRequestHandle CreateHTTPRequest(const std::string& method, const std::string& address);
// Result HTTPRequestCompleted_t into call.
bool SendHTTPRequest(HTTPRequestHandle request, SteamAPICall* call);
bool ReleaseHTTPRequest(HTTPRequestHandle request);

}  // namespace SLV::steamworks
