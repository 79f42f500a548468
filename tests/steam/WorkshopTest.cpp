/*
 * Drives SteamService against the simulated Steam layer and checks what comes out: the item list,
 * states, signals, downloads, votes, cloud writes and published items. A typical test publishes
 * records, calls Init, lets Update or SyncSubscribedItems build the list, and compares item
 * fields, recorded events and the layer's request counters. An accepted asynchronous call is
 * answered while callbacks run, inside Update or RunCallbacks, so many checks come in pairs before
 * and after that step. Pending operations sit in one global list, which should be empty again once
 * they complete or the service shuts down.
 */
#include "steam/SteamService.h"

#include <gtest/gtest.h>

#include "WorkshopFixture.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/PackedFiles.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "platform/win/WinApi.h"
#include "foundation/settings/SLVConfig.h"

namespace SLV::test {
namespace {

using WorkshopService = WorkshopFixture;

// Keeps the order of the list, which several tests compare as well as its content.
std::vector<uint64_t> Ids(const SteamService& steam)
{
    std::vector<uint64_t> ids;
    for (const auto& item : steam.mItems)
        ids.push_back(item->mId);
    return ids;
}

TEST_F(WorkshopService, NotRunningEveryOperationDoesNothing)
{
    steamworks::SetClientPresentForTests(0);
    // The item really exists, so the zero request counts below show that the service held back,
    // not that there was nothing to ask for.
    Publish(1, {.name = "Alpha"});
    SteamService steam;
    EXPECT_FALSE(steam.Init());
    steam.Update();
    EXPECT_FALSE(steam.mSynced);
    EXPECT_TRUE(steam.mItems.empty());
    EXPECT_EQ(steamworks::GetInventoryRequestCountForTests(), 0);
    EXPECT_FALSE(steam.HTTPPost("https://example.invalid/stat"));
    EXPECT_TRUE(steamworks::GetHTTPRequestsForTests().empty());
    WorkshopItem item;
    item.mId = 1;
    EXPECT_FALSE(steam.SyncSubscribedItems());
    EXPECT_FALSE(steam.DownloadItem(&item));
    // The wish must not be set when no request could be made, or a later Update would act on it.
    EXPECT_FALSE(item.mWantsDownload);
    // 0 means that nothing was asked; a request under way gives -2.
    EXPECT_EQ(steam.RequestUserItemVote(&item), 0);
    EXPECT_EQ(steamworks::GetDownloadRequestCountForTests(1), 0);
    EXPECT_TRUE(gSteamAsyncOperations.empty());
}

TEST_F(WorkshopService, InitStartsOnceAndTheInventoryIsAskedUntilItAnswers)
{
    SteamService steam;
    ASSERT_TRUE(steam.Init());
    // A second Init reports success without starting the layer again, as the count of 1 shows.
    ASSERT_TRUE(steam.Init());
    EXPECT_EQ(steamworks::GetInitCountForTests(), 1);

    steamworks::SetInventoryRefusalsForTests(2);
    // With two refusals the first and second Update ask in vain, the third is accepted, and the
    // count then stays at 3.
    for (int expected : {1, 2, 3, 3, 3})
    {
        steam.Update();
        EXPECT_EQ(steamworks::GetInventoryRequestCountForTests(), expected);
    }
    EXPECT_TRUE(steam.mInventoryRequested);
}

TEST_F(WorkshopService, CompletionsRunInsideRunCallbacksAndLeaveTheListInOrder)
{
    SteamService steam;
    ASSERT_TRUE(steam.Init());
    std::vector<uint64_t> completed;
    // Starts a vote query and returns its operation, which Start has just put at the end of the
    // global list. Withholding must be on when the call is made and off again before the next one,
    // so that it affects this call alone.
    auto start = [&completed](uint64_t id, bool withheld) {
        steamworks::WithholdResultsForTests(withheld);
        CSteamAsyncOperation<steamworks::GetUserItemVoteResult_t>::Start(
            steamworks::GetUserItemVote(id),
            [&completed, id](const steamworks::GetUserItemVoteResult_t& result, bool ioFailure) {
                EXPECT_FALSE(ioFailure);
                EXPECT_EQ(result.mPublishedFileId, id);
                completed.push_back(id);
            });
        steamworks::WithholdResultsForTests(false);
        return gSteamAsyncOperations.back();
    };
    CSteamAsyncOperations* first = start(1, true);
    start(2, false);
    CSteamAsyncOperations* third = start(3, true);
    ASSERT_EQ(gSteamAsyncOperations.size(), 3u);
    // Starting an accepted call must not run its completion; the caller may not be ready for it
    // yet.
    EXPECT_TRUE(completed.empty());

    steamworks::RunCallbacks();
    EXPECT_EQ(completed, std::vector<uint64_t>{2});
    // Only the answered operation is removed, from the middle of the list, and the two still
    // waiting keep their order.
    EXPECT_EQ(gSteamAsyncOperations, (std::vector<CSteamAsyncOperations*>{first, third}));
}

TEST_F(WorkshopService, ShutDownDeletesEveryPendingOperationOnce)
{
    // Each callback captures a copy of the pointer, so the use count tells how many callbacks are
    // alive: four owners with three operations pending, one after they are deleted.
    auto token = std::make_shared<int>(0);
    {
        SteamService steam;
        ASSERT_TRUE(steam.Init());
        steamworks::WithholdResultsForTests(true);
        for (uint64_t id : {1, 2, 3})
            CSteamAsyncOperation<steamworks::GetUserItemVoteResult_t>::Start(
                steamworks::GetUserItemVote(id), [token](const steamworks::GetUserItemVoteResult_t&, bool) { ++*token; });
        EXPECT_EQ(gSteamAsyncOperations.size(), 3u);
        EXPECT_EQ(steamworks::GetRegisteredCallResultCountForTests(), 3);
        // The service is destroyed at the end of this block, after the explicit Shutdown, so
        // cleaning up twice must be harmless too.
        steam.Shutdown();
        EXPECT_TRUE(gSteamAsyncOperations.empty());
        EXPECT_EQ(steamworks::GetRegisteredCallResultCountForTests(), 0);
        EXPECT_EQ(token.use_count(), 1);
    }
    // The callbacks are deleted without being run.
    EXPECT_EQ(*token, 0);
}

TEST_F(WorkshopService, AFailedCloudWriteIsLoggedAndNotRetried)
{
    struct Case
    {
        int32_t result;
        bool ioFailure;
    };
    // Either sign of failure has to count: a bad result that arrived properly, and an OK result
    // that comes with an I/O failure.
    for (const Case& c : {Case{steamworks::ResultFail, false}, Case{steamworks::ResultOK, true}})
    {
        SteamService steam;
        ASSERT_TRUE(steam.Init());
        File archive;
        archive.SaveBytes("cfg", 3);
        steamworks::FailNextResultForTests(c.result, c.ioFailure);
        const int errors = mLogger.errors.count;
        // True only says that the write was started; its failure becomes known in the next Update.
        EXPECT_TRUE(steam.CloudWriteAsync("UserConfig", archive));
        EXPECT_EQ(mLogger.errors.count, errors);
        steam.Update();
        EXPECT_EQ(SLVLogger::GetLastError(), "file UserConfig failed save on cloud");
        // Two further Updates would bring a second error or a pending operation if the write were
        // tried again.
        steam.Update();
        steam.Update();
        EXPECT_EQ(mLogger.errors.count, errors + 1);
        EXPECT_TRUE(gSteamAsyncOperations.empty());
    }
}

TEST_F(WorkshopService, ACallThatGivesNoHandleCompletesAtOnceAsAnIOFailure)
{
    SteamService steam;
    ASSERT_TRUE(steam.Init());
    File archive;
    archive.SaveBytes("cfg", 3);
    steamworks::RefuseNextCallForTests("FileWriteAsync");
    const int errors = mLogger.errors.count;
    steam.CloudWriteAsync("UserConfig", archive);
    // The error is there before any Update: without a handle no answer can arrive, so the
    // completion has to run during the call itself.
    EXPECT_EQ(mLogger.errors.count, errors + 1);
    EXPECT_EQ(SLVLogger::GetLastError(), "file UserConfig failed save on cloud");

    steamworks::RefuseNextCallForTests("CreateItem");
    // The flag proves that the callback ran inside Start, as no callbacks are pumped in between.
    // It receives an empty result, hence the id 0.
    bool ran = false;
    CSteamAsyncOperation<steamworks::CreateItemResult_t>::Start(
        steamworks::CreateItem(SteamAppId(), steamworks::FileTypeCommunity),
        [&ran](const steamworks::CreateItemResult_t& result, bool ioFailure) {
            ran = true;
            EXPECT_TRUE(ioFailure);
            EXPECT_EQ(result.mPublishedFileId, 0u);
        });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(gSteamAsyncOperations.empty());
    EXPECT_EQ(steamworks::GetRegisteredCallResultCountForTests(), 0);
}

TEST_F(WorkshopService, HTTPPostIsRecordedAndItsRequestReleased)
{
    SteamService steam;
    ASSERT_TRUE(steam.Init());
    EXPECT_TRUE(steam.HTTPPost("https://example.invalid/stat?a=1"));
    EXPECT_EQ(steamworks::GetHTTPRequestsForTests(), std::vector<std::string>{"POST https://example.invalid/stat?a=1"});
    // The request has to stay open until its answer arrives; the Update below delivers it and
    // releases the handle.
    EXPECT_EQ(steamworks::GetOpenHTTPRequestCountForTests(), 1);
    steam.Update();
    EXPECT_EQ(steamworks::GetOpenHTTPRequestCountForTests(), 0);

    // When sending is refused no completion will come, so the request must be released on the
    // spot. It is not recorded either, and the list stays at one entry.
    steamworks::RefuseNextCallForTests("SendHTTPRequest");
    EXPECT_FALSE(steam.HTTPPost("https://example.invalid/other"));
    EXPECT_EQ(steamworks::GetOpenHTTPRequestCountForTests(), 0);
    EXPECT_EQ(steamworks::GetHTTPRequestsForTests().size(), 1u);
}

TEST_F(WorkshopService, QueriesReadEveryPage)
{
    // Newest first, over page edges of 50.
    for (int count : {0, 1, 50, 51, 120})
    {
        SCOPED_TRACE(count);
        steamworks::ResetWorkshopForTests();
        SteamService steam;
        ASSERT_TRUE(steam.Init());
        std::vector<uint64_t> expected;
        for (int i = 1; i <= count; ++i)
        {
            // The ids of the runs do not overlap: 50 items start at 500001 and 51 items at 510001.
            const uint64_t id = uint64_t(10000 * count + i);
            Publish(id, {.name = "Item " + std::to_string(i), .created = 1600000000u + uint32_t(i)});
            // Each item is created a second after the one before, so inserting at the front gives
            // the newest first.
            expected.insert(expected.begin(), id);
        }
        EXPECT_TRUE(steam.SyncSubscribedItems());
        EXPECT_EQ(Ids(steam), expected);
        steam.Shutdown();
        // The records lie in the scratch folder, which all the counts share, so they have to go
        // before the next run.
        for (uint64_t id : expected)
            steamworks::DeleteItemForTests(id);
    }
}

TEST_F(WorkshopService, SynchronisationBuildsOneRecordPerItem)
{
    // 120 public items: 119 of others and one of the user's.
    for (uint64_t id = 1; id <= 119; ++id)
        Publish(id, {.name = "Public " + std::to_string(id), .created = 1600000000u + uint32_t(id)});
    // Replaces the record 5 written by the loop, with the same creation time, so the number of
    // items and their order do not change.
    Publish(5, {.name = "Odd type", .itype = "Decal", .created = 1600000005u});
    // The oldest creation time puts it last among the public items. Both the public query and the
    // query for the user's items return it, yet it may be listed only once.
    Publish(301, {.name = "Own public", .owner = UserId, .created = 1500000000u});
    Publish(300, {.name = "Own private", .owner = UserId, .visibility = steamworks::VisibilityPrivate});
    Publish(302, {.name = "Own banned", .owner = UserId, .banned = true});
    Publish(400, {.name = "Friends only", .visibility = steamworks::VisibilityFriendsOnly});
    Publish(500, {.name = "Banned", .banned = true});
    // 10 is also public, 300 is also the user's own, 400 is reachable only through its
    // subscription, and 500 is banned.
    for (uint64_t id : {300, 400, 10, 500})
        steamworks::SetSubscribedForTests(id, true);
    ASSERT_TRUE(steamworks::InstallItemForTests(7));
    ASSERT_TRUE(steamworks::InstallItemForTests(300));

    SteamService steam;
    ASSERT_TRUE(steam.Init());
    EventLog log;
    steam.mItemStateChanged.Connect(&log, &EventLog::OnChanged);
    steam.Update();

    std::vector<uint64_t> ids = Ids(steam);
    // 119 public items of others, the user's public one, the private 300 and the friends-only 400
    // make 122. The banned 302 and 500 are left out.
    ASSERT_EQ(ids.size(), 122u);
    EXPECT_EQ(std::set<uint64_t>(ids.begin(), ids.end()).size(), ids.size());
    // The public items come first, newest to oldest, at 0 to 119; then the user's remaining item
    // at 120 and the remaining subscription at 121.
    EXPECT_EQ(ids[0], 119u);
    EXPECT_EQ(ids[119], 301u);
    EXPECT_EQ(ids[120], 300u);
    EXPECT_EQ(ids[121], 400u);
    EXPECT_EQ(steam.FindItem(302), nullptr);
    EXPECT_EQ(steam.FindItem(500), nullptr);

    const WorkshopItem& both = *steam.FindItem(300);
    EXPECT_TRUE(both.mPublishedByUser && both.mSubscribed);
    // An item counts as an automatic download only if the user neither published nor subscribed to
    // it.
    EXPECT_FALSE(both.mAutoDownload);
    const WorkshopItem& publicOnly = *steam.FindItem(8);
    EXPECT_TRUE(publicOnly.mAutoDownload);
    EXPECT_FALSE(publicOnly.mPublishedByUser || publicOnly.mSubscribed);
    EXPECT_EQ(publicOnly.mType, 3);
    EXPECT_EQ(publicOnly.mName, "Public 8");
    EXPECT_EQ(publicOnly.mUpVoteFraction, 1.0f);
    // The record says "Blueprint,tank": the type tag is dropped and the other one gets a capital
    // letter.
    EXPECT_EQ(publicOnly.mTags.count, 1);
    EXPECT_EQ(publicOnly.mTags.strings[0], "Tank");
    EXPECT_EQ(steam.FindItem(5)->mType, 0);
    EXPECT_TRUE(steam.FindItem(10)->mSubscribed);
    EXPECT_TRUE(steam.FindItem(301)->mPublishedByUser);

    // Event 7 for every item in list order, before any download was asked for.
    ASSERT_GE(log.entries.size(), ids.size());
    // Only the beginning of the log is compared, because the downloads asked for afterwards may
    // add entries of their own.
    for (size_t i = 0; i < ids.size(); ++i)
    {
        EXPECT_EQ(log.entries[i].id, ids[i]);
        EXPECT_EQ(log.entries[i].event, WorkshopEventListSynchronised);
    }
    for (uint64_t id : ids)
    {
        const bool installed = id == 7 || id == 300;
        // Steam fetches subscribed items itself: their state stays "None" and nothing is asked.
        const bool subscribedOnly = id == 10 || id == 400;
        // The conditional operator binds weaker than ||, so both groups together expect 0 requests
        // and the others 1.
        EXPECT_EQ(steamworks::GetDownloadRequestCountForTests(id), installed || subscribedOnly ? 0 : 1) << id;
        // Item 300 keeps the wish although it is installed, whereas 7, installed and merely
        // public, has none.
        EXPECT_EQ(steam.FindItem(id)->mWantsDownload, !installed || id == 300) << id;
    }
}

TEST_F(WorkshopService, AFailedSecondQueryStopsTheSynchronisation)
{
    for (uint64_t id = 1; id <= 60; ++id)
        Publish(id, {.name = "Public " + std::to_string(id)});
    Publish(300, {.name = "Own", .owner = UserId});
    SteamService steam;
    ASSERT_TRUE(steam.Init());
    EventLog log;
    steam.mItemStateChanged.Connect(&log, &EventLog::OnChanged);
    // Two pages of public items, then the user's items fail.
    steamworks::FailNextResultForTests(steamworks::ResultTimeout, false, 2, steamworks::SteamUGCQueryCompleted_t::Id);
    // The public items, 60 of others and the user's own, fill one page and 11 places of the next.
    // They stay in the list, but a failed query must prevent the events and the downloads that
    // would follow a complete one.
    EXPECT_FALSE(steam.SyncSubscribedItems());
    EXPECT_EQ(steam.mItems.size(), 61u);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(steamworks::GetDownloadRequestCountForTests(1), 0);
}

TEST_F(WorkshopService, AQueryWhoseAnswerNeverComesFailsAfterTheTimeLimit)
{
    SLVConfig options;
    // Shortens the wait, since the test has to sit through the whole limit.
    options.mWorkshopQueryTimeLimit = 0.2f;
    Publish(1, {.name = "Alpha"});
    SteamService steam;
    ASSERT_TRUE(steam.Init());
    steamworks::WithholdResultsForTests(true);
    EXPECT_FALSE(steam.SyncSubscribedItems());
    EXPECT_NE(SLVLogger::GetLastError().find("Workshop query failed: no answer within 0.2 seconds"), std::string::npos)
        << SLVLogger::GetLastError();
    EXPECT_TRUE(steam.mItems.empty());
    // The call given up must also be unregistered, or a late answer would reach a query that no
    // longer exists.
    EXPECT_EQ(steamworks::GetRegisteredCallResultCountForTests(), 0);
}

TEST_F(WorkshopService, ItemEventsMapSteamsStateBits)
{
    // Steam's bits 4 installed, 8 needs update, 16 downloading, 32 pending;
    // the state for every event but delete, and for delete. 0 = unchanged.
    struct Row
    {
        uint32_t bits;
        int32_t state;
        int32_t stateOnDelete;
    };
    // The sixteen rows cover the combinations of the four bits. Installed decides first: with
    // needs-update it gives 3, without it 2, whatever the download bits say. Without installed,
    // downloading or pending gives 4. For example 4 | 16 gives 2, but on delete the state stays 0.
    // Needs-update alone changes nothing.
    const Row rows[] = {
        {0, 1, 1},        {4, 2, 0},        {8, 0, 0},        {4 | 8, 3, 3},       {16, 4, 4},
        {32, 4, 4},       {16 | 32, 4, 4},  {4 | 16, 2, 0},   {4 | 8 | 16, 3, 3},  {4 | 32, 2, 0},
        {8 | 16, 4, 4},   {8 | 32, 4, 4},   {4 | 8 | 32, 3, 3}, {4 | 16 | 32, 2, 0}, {8 | 16 | 32, 4, 4},
        {4 | 8 | 16 | 32, 3, 3},
    };
    const int32_t events[] = {0, 1, 2, 3, 4, 6, 7};
    Publish(42, {.name = "Alpha"});
    ASSERT_TRUE(steamworks::InstallItemForTests(42));
    SteamService steam;
    ASSERT_TRUE(steam.Init());
    EventLog first, second;
    std::vector<int> order;
    steam.mItemStateChanged.Connect(&first, &EventLog::OnChanged);
    steam.mItemStateChanged.Connect(&second, &EventLog::OnChanged);
    for (const Row& row : rows)
        for (int32_t event : events)
        {
            SCOPED_TRACE("bits " + std::to_string(row.bits) + " event " + std::to_string(event));
            steam.mItems.clear();
            steam.mItems.push_back(std::make_unique<WorkshopItem>());
            WorkshopItem& item = *steam.mItems.back();
            item.mId = 42;
            // The item starts subscribed for event 1 and unsubscribed for the others, so the check
            // below sees event 0 set the flag and event 1 clear it.
            item.mSubscribed = event == 1;
            steamworks::SetItemStateForTests(42, row.bits);
            first.entries.clear();
            second.entries.clear();
            ASSERT_TRUE(steam.OnItemEvent(&item, event));
            // The reference is still good after event 3, because a deleted item is moved to
            // mDeletedItems and not destroyed.
            EXPECT_EQ(item.mState, event == 3 ? row.stateOnDelete : row.state);
            EXPECT_EQ(item.mSubscribed, event == 0);
            EXPECT_EQ(steam.mItems.empty(), event == 3);
            // The install folder is read only for a current installation: state 3 is installed too
            // but leaves it empty, and a delete does not read it.
            const bool infoRead = event != 3 && row.state == 2;
            EXPECT_EQ(item.mInstallFolder.empty(), !infoRead);
            // Progress is asked for only while a download is really running. A pending one, 16 |
            // 32, is in state 4 as well but stays at 0.
            const bool downloading = row.state == 4 && (row.bits & 16) && !(row.bits & 32);
            EXPECT_EQ(item.mDownloadProgress, infoRead ? 1.0f : downloading ? 0.5f : 0.0f);
            ASSERT_EQ(first.entries.size(), 1u);
            ASSERT_EQ(second.entries.size(), 1u);
            EXPECT_EQ(first.entries[0].oldState, 0);
            EXPECT_EQ(first.entries[0].event, event);
            EXPECT_EQ(second.entries[0].newState, item.mState);
        }
    // The list was cleared between the events, but the deleted items remain: one for each row.
    EXPECT_EQ(steam.mDeletedItems.size(), std::size(rows));
    EXPECT_FALSE(steam.OnItemEvent(nullptr, 0));
}

TEST_F(WorkshopService, TheSignalReachesEverySlotInConnectionOrder)
{
    // The slots write into one shared list, so the order of the calls between them is recorded as
    // well.
    struct Slot : has_slots<>
    {
        std::vector<std::string>* calls;
        std::string name;
        void On(WorkshopItem& item, WorkshopItemStateChange change)
        {
            calls->push_back(name + " " + std::to_string(change.mOldState) + ">" + std::to_string(item.mState) + " e" +
                             std::to_string(change.mEvent));
        }
    };
    std::vector<std::string> calls;
    Slot a, b;
    a.calls = b.calls = &calls;
    a.name = "a";
    b.name = "b";
    SteamService steam;
    ASSERT_TRUE(steam.Init());
    // b is connected before a, so the expected order can come only from the connections, not from
    // names or addresses.
    steam.mItemStateChanged.Connect(&b, &Slot::On);
    steam.mItemStateChanged.Connect(&a, &Slot::On);
    WorkshopItem item;
    item.mId = 9;
    // Nothing was published as 9, so Steam reports no bits for it and the state falls from 2 to 1;
    // the slots get the old value in the change and the new one in the item.
    item.mState = WorkshopStateInstalled;
    steam.OnItemEvent(&item, WorkshopEventUpdated);
    EXPECT_EQ(calls, (std::vector<std::string>{"b 2>1 e2", "a 2>1 e2"}));
}

TEST_F(WorkshopService, InstallInformationSteamDoesNotGiveLeavesFolderAndProgress)
{
    Publish(42, {.name = "Alpha"});
    ASSERT_TRUE(steamworks::InstallItemForTests(42));
    SteamService steam;
    ASSERT_TRUE(steam.Init());
    WorkshopItem item;
    item.mId = 42;
    item.mInstallFolder = u"old";
    item.mDownloadProgress = 0.25f;
    steamworks::SetItemInfoWithheldForTests(true);
    // 4 would lead to reading the install folder and 16 to reading the progress. As neither is
    // given, the old values must survive instead of being overwritten with empty ones.
    for (uint32_t bits : {4u, 16u})
    {
        steamworks::SetItemStateForTests(42, bits);
        steam.OnItemEvent(&item, WorkshopEventInstalled);
        EXPECT_EQ(item.mInstallFolder, u"old");
        EXPECT_EQ(item.mDownloadProgress, 0.25f);
    }
}

TEST_F(WorkshopService, TheLibraryHolderIsChosenByTheRules)
{
    // The item fields that take part in the choice; name and type are the same for the candidates
    // of a case.
    struct Candidate
    {
        bool subscribed;
        bool published;
        bool curated;
        int32_t state;
        uint32_t installTime;
    };
    struct Case
    {
        const char* what;
        std::vector<Candidate> items;
        int holder;  // index, -1 for none
    };
    // Only states 2 and 3 are eligible. A curated item of the user's own beats the rest, and among
    // several the last in the list wins, even with install time 10 against 90. Next come
    // subscribed items, then those that are merely public, each by the latest install time, with a
    // tie going to the later one. A curated item of someone else is passed over.
    const Case cases[] = {
        {"the one installed later", {{true, false, false, 2, 20}, {true, false, false, 2, 30}}, 1},
        {"installed later, earlier in the list", {{true, false, false, 3, 30}, {true, false, false, 2, 20}}, 0},
        {"a tie goes to the later item", {{true, false, false, 2, 20}, {true, false, false, 2, 20}}, 1},
        {"the user's curated item wins", {{false, true, true, 2, 10}, {true, false, false, 2, 90}}, 0},
        {"a later curated one replaces it", {{false, true, true, 2, 90}, {false, true, true, 2, 10}}, 1},
        {"only public items still get one", {{false, false, false, 2, 10}, {false, false, false, 2, 5}}, 0},
        {"subscribed beats a newer public one", {{true, false, false, 2, 10}, {false, false, false, 2, 50}}, 0},
        {"another's curated item is not eligible", {{true, false, true, 2, 50}, {true, false, false, 2, 10}}, 1},
        {"nothing installed, no holder", {{true, false, false, 1, 10}, {true, false, false, 4, 10}}, -1},
    };
    SteamService steam;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        steam.mItems.clear();
        for (const Candidate& candidate : c.items)
        {
            auto item = std::make_unique<WorkshopItem>();
            item->mName = "Alpha";
            item->mType = 3;
            item->mSubscribed = candidate.subscribed;
            item->mPublishedByUser = candidate.published;
            item->mCurated = candidate.curated;
            item->mState = candidate.state;
            item->mInstallTime = candidate.installTime;
            steam.mItems.push_back(std::move(item));
        }
        // Another name and type take no part.
        steam.mItems.push_back(std::make_unique<WorkshopItem>());
        // Its install time of 1000 is above that of every candidate, so it would win if the type
        // were not compared.
        steam.mItems.back()->mName = "Alpha";
        steam.mItems.back()->mType = 2;
        steam.mItems.back()->mState = 2;
        steam.mItems.back()->mInstallTime = 1000;
        // Marks the first candidate as the holder so far: the call must report it as previous and
        // clear the mark if another one is chosen.
        steam.mItems[0]->mLibraryHolder = true;

        WorkshopItem* previous = nullptr;
        WorkshopItem* holder = steam.SelectLibraryHolder("Alpha", 3, &previous);
        EXPECT_EQ(previous, steam.mItems[0].get());
        EXPECT_EQ(holder, c.holder < 0 ? nullptr : steam.mItems[size_t(c.holder)].get());
        // Runs over the additional item too, so no second holder can remain anywhere in the list.
        for (size_t i = 0; i < steam.mItems.size(); ++i)
            EXPECT_EQ(steam.mItems[i]->mLibraryHolder, int(i) == c.holder) << i;
        EXPECT_EQ(steam.FindHolderByName("Alpha", 3), holder);
    }
}

TEST_F(WorkshopService, UpdateAsksAgainForDownloadsThatStopped)
{
    struct Row
    {
        uint32_t bits;
        bool holder;
        bool wants;
        int requests;
    };
    // A new request needs a holder that still wants its download and a state in which nothing is
    // on its way: not installed, or out of date. Running, pending and current items are left
    // alone, as are items without the mark or the wish.
    const Row rows[] = {
        {0, true, true, 1},         {4 | 8, true, true, 1},  {16, true, true, 0}, {32, true, true, 0},
        {4, true, true, 0},         {0, false, true, 0},     {0, true, false, 0},
    };
    Publish(42, {.name = "Alpha"});
    SteamService steam;
    ASSERT_TRUE(steam.Init());
    // Without this, the first Update in the loop would synchronise and interfere with the list
    // built by hand.
    steam.Update();  // the first one synchronises
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.bits);
        // Sets the request counter back for each row; the state bits have to be set after it.
        steamworks::ResetWorkshopForTests();
        steam.mItems.clear();
        steam.mItems.push_back(std::make_unique<WorkshopItem>());
        WorkshopItem& item = *steam.mItems.back();
        item.mId = 42;
        item.mLibraryHolder = row.holder;
        item.mWantsDownload = row.wants;
        item.mDownloadProgress = 0.5f;
        steamworks::SetItemStateForTests(42, row.bits);
        steam.Update();
        EXPECT_EQ(steamworks::GetDownloadRequestCountForTests(42), row.requests);
        // Progress starts again from 0 only when a new request was made.
        EXPECT_EQ(item.mDownloadProgress, row.requests ? 0.0f : 0.5f);
        EXPECT_EQ(item.mWantsDownload, row.wants);
    }
}

TEST_F(WorkshopService, CallbacksOfOtherGamesAreIgnoredButNamesAreNot)
{
    Publish(1, {.name = "Ours"});
    Publish(2, {.name = "Theirs", .app = 12345});
    SteamService steam;
    ASSERT_TRUE(steam.Init());
    steam.Update();
    ASSERT_EQ(Ids(steam), std::vector<uint64_t>{1});
    // Steam reports subscriptions of every game. This one belongs to app 12345 and must not bring
    // item 2 into the list, while the next one updates item 1.
    steamworks::SubscribeItem(2);
    steamworks::SubscribeItem(1);
    // A user's name belongs to no game, so this change has to get through.
    steamworks::SetPersonaNameForTests(OtherUserId, "Ada", true);
    steam.Update();
    EXPECT_EQ(Ids(steam), std::vector<uint64_t>{1});
    EXPECT_TRUE(steam.FindItem(1)->mSubscribed);
    EXPECT_EQ(steam.FindItem(1)->mAuthorName, "Ada");
    // "[unknown]" never replaces a name.
    steam.SetOwnerName(OtherUserId, "[unknown]");
    EXPECT_EQ(steam.FindItem(1)->mAuthorName, "Ada");
}

TEST_F(WorkshopService, TheUsersVoteArrivesLater)
{
    Publish(1, {.name = "Alpha"});
    SteamService steam;
    ASSERT_TRUE(steam.Init());
    steam.Update();
    WorkshopItem* item = steam.FindItem(1);
    ASSERT_NE(item, nullptr);
    steamworks::SetUserItemVote(1, false);
    // -2 says that the answer is still to come; the item keeps its old vote until the Update.
    EXPECT_EQ(steam.RequestUserItemVote(item), -2);
    EXPECT_EQ(item->mUserVote, 0);
    steam.Update();
    // A vote down, passed as false above, becomes -1; 0 stands for no vote.
    EXPECT_EQ(item->mUserVote, -1);
    // A failed answer changes nothing.
    steamworks::SetUserItemVote(1, true);
    steamworks::FailNextResultForTests(steamworks::ResultFail, false);
    steam.RequestUserItemVote(item);
    steam.Update();
    // Had the failed answer been taken over, the vote would now be 1.
    EXPECT_EQ(item->mUserVote, -1);
}

TEST_F(WorkshopService, PublishingWritesTheItemIntoTheWorkshop)
{
    SteamService steam;
    ASSERT_TRUE(steam.Init());
    steamworks::CreateItemResult_t created;
    // The callback copies the result into a local variable, so callbacks have to run before it is
    // read and while it is still in scope.
    CSteamAsyncOperation<steamworks::CreateItemResult_t>::Start(
        steamworks::CreateItem(SteamAppId(), steamworks::FileTypeCommunity),
        [&created](const steamworks::CreateItemResult_t& result, bool) { created = result; });
    steamworks::RunCallbacks();
    ASSERT_EQ(created.mResult, steamworks::ResultOK);
    const uint64_t id = created.mPublishedFileId;

    mFolder.WriteFile("Upload/Tank.png", PackedBlueprintBytes("Tank"));
    mFolder.WriteFile("Preview.png", "picture");
    // The update calls are given real paths in UTF-8, so the drive paths are resolved first.
    const std::string upload = win::Utf16ToUtf8(ResolvePath(mFolder.DrivePath() + u"\\Upload"));
    const std::string preview = win::Utf16ToUtf8(ResolvePath(mFolder.DrivePath() + u"\\Preview.png"));
    // The handle collects the changes that follow until they are submitted together. After that it
    // is used up, which is why setting the title late fails.
    const steamworks::UGCUpdateHandle update = steamworks::StartItemUpdate(SteamAppId(), id);
    ASSERT_NE(update, 0u);
    EXPECT_TRUE(steamworks::SetItemTitle(update, "Tank"));
    EXPECT_TRUE(steamworks::SetItemVisibility(update, steamworks::VisibilityPublic));
    EXPECT_TRUE(steamworks::SetItemTags(update, {"Blueprint", "Tracks"}));
    EXPECT_TRUE(steamworks::AddItemKeyValueTag(update, "itype", "Blueprint"));
    EXPECT_TRUE(steamworks::AddItemKeyValueTag(update, "iname", "Tank"));
    EXPECT_TRUE(steamworks::SetItemContent(update, upload));
    EXPECT_TRUE(steamworks::SetItemPreview(update, preview));
    steamworks::SubmitItemUpdateResult_t submitted;
    CSteamAsyncOperation<steamworks::SubmitItemUpdateResult_t>::Start(
        steamworks::SubmitItemUpdate(update, "Initial commit."),
        [&submitted](const steamworks::SubmitItemUpdateResult_t& result, bool) { submitted = result; });
    steamworks::RunCallbacks();
    EXPECT_EQ(submitted.mResult, steamworks::ResultOK);
    EXPECT_FALSE(steamworks::SetItemTitle(update, "late"));

    const std::string folder = "Workshop/" + std::to_string(id);
    // The content folder is copied with its file names, whereas the preview always gets the same
    // name.
    EXPECT_EQ(mFolder.ReadFile(folder + "/content/Tank.png"), PackedBlueprintBytes("Tank"));
    EXPECT_EQ(mFolder.ReadFile(folder + "/preview.png"), "picture");
    // Reads the new item back through the ordinary synchronisation, which shows that the published
    // record is complete enough for the game.
    ASSERT_TRUE(steam.SyncSubscribedItems());
    WorkshopItem* item = steam.FindItem(id);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->mPublishedByUser);
    EXPECT_EQ(item->mName, "Tank");
    EXPECT_EQ(item->mType, 3);
    EXPECT_EQ(item->mTitle, "Tank");
    // "Blueprint" is dropped as the type tag, which leaves "Tracks".
    EXPECT_EQ(item->mTags.count, 1);

    // Steam may first want the legal agreement accepted.
    steamworks::SetNeedsLegalAgreementForTests(true);
    CSteamAsyncOperation<steamworks::CreateItemResult_t>::Start(
        steamworks::CreateItem(SteamAppId(), steamworks::FileTypeCommunity),
        [&created](const steamworks::CreateItemResult_t& result, bool) { created = result; });
    steamworks::RunCallbacks();
    // The creation must not count as a success until the agreement is accepted; the flag tells the
    // caller why.
    EXPECT_NE(created.mResult, steamworks::ResultOK);
    EXPECT_TRUE(created.mUserNeedsToAcceptWorkshopLegalAgreement);
}

TEST(WorkshopItemTags, MetadataAndKeyValueTagsFillTheItem)
{
    struct Case
    {
        // Keys and values alternate in one flat list, as the synchronisation hands them over.
        std::vector<std::string> tags;
        int32_t type;
        const char* name;
        const char* sha;
    };
    const Case cases[] = {
        {{"itype", "Blueprint", "iname", "Tank", "isha", "ab12"}, 3, "Tank", "ab12"},
        {{"itype", "Scene", "iname", "Hills"}, 2, "Hills", "old sha"},
        {{"itype", "Decal", "iname", "X"}, 7, "X", "old sha"},
        // The last pair wins; empty values leave the field.
        {{"iname", "First", "iname", "Second", "iname", "", "isha", ""}, 7, "Second", "old sha"},
        // A key without its value is no pair.
        {{"iname", "Tank", "itype"}, 7, "Tank", "old sha"},
        {{"iname"}, 7, "old name", "old sha"},
        {{}, 7, "old name", "old sha"},
    };
    for (const Case& c : cases)
    {
        WorkshopItem item;
        // These starting values occur in none of the tags, so a field that was left alone can be
        // told from one that was reset. An unknown type such as "Decal" therefore keeps 7.
        item.mType = 7;
        item.mName = "old name";
        item.mContentSHA1 = "old sha";
        StringArray tags;
        for (const std::string& tag : c.tags)
            tags.Add(tag);
        SteamService::ReadItemTags(item, "meta", tags);
        EXPECT_EQ(item.mType, c.type);
        EXPECT_EQ(item.mName, c.name);
        EXPECT_EQ(item.mContentSHA1, c.sha);
        EXPECT_EQ(item.mMetadata, "meta");
        // The raw list is kept whole, including a key without a value.
        EXPECT_EQ(item.mKeyValueTags.count, tags.count);
    }
}

TEST_F(WorkshopService, LongMetadataAndTagsAreCutToTheirBuffers)
{
    steamworks::WorkshopRecord record;
    record.mDetails.mConsumerAppId = SteamAppId();
    record.mMetadata = std::string(7000, 'm');
    // The second pair has an overlong key, so the limit is tested for keys as well as for values.
    record.mKeyValueTags = {{"iname", std::string(7000, 'n')}, {std::string(6000, 'k'), "v"}};
    ASSERT_TRUE(steamworks::SaveWorkshopRecord(1, record));
    SteamService steam;
    ASSERT_TRUE(steam.Init());
    ASSERT_TRUE(steam.SyncSubscribedItems());
    ASSERT_EQ(steam.mItems.size(), 1u);
    const WorkshopItem& item = *steam.mItems[0];
    // 4999 characters and the terminating zero make a buffer of 5000; longer text is cut, not
    // refused.
    EXPECT_EQ(item.mMetadata, std::string(4999, 'm'));
    EXPECT_EQ(item.mName, std::string(4999, 'n'));
    // Two pairs give four strings, so the second key is at index 2.
    ASSERT_EQ(item.mKeyValueTags.count, 4);
    EXPECT_EQ(item.mKeyValueTags.strings[2], std::string(4999, 'k'));
}

TEST(WorkshopRecords, ReadDefensively)
{
    steamworks::WorkshopRecord record;
    record.mDetails.mOwner = OtherUserId;
    // The record holds one field to a line, so line breaks and backslashes in a text have to be
    // escaped to survive the round trip.
    record.mDetails.mTitle = "Line\none \\ two";
    record.mDetails.mVotesUp = 3;
    record.mDetails.mScore = 0.5f;
    // Only the first equals sign separates a name from its value; later ones belong to the text,
    // here and in the tag below.
    record.mMetadata = "a=b";
    record.mKeyValueTags = {{"iname", "x=y"}, {"itype", "Scene"}};
    record.mChangeNotes = {"Initial commit.", "Fixed\nthe wheels"};
    const steamworks::WorkshopRecord read = steamworks::ReadWorkshopRecord(steamworks::WriteWorkshopRecord(record));
    EXPECT_EQ(read.mDetails.mOwner, OtherUserId);
    EXPECT_EQ(read.mDetails.mTitle, record.mDetails.mTitle);
    EXPECT_EQ(read.mDetails.mVotesUp, 3u);
    EXPECT_EQ(read.mDetails.mScore, 0.5f);
    EXPECT_EQ(read.mMetadata, "a=b");
    EXPECT_EQ(read.mKeyValueTags, record.mKeyValueTags);
    EXPECT_EQ(read.mChangeNotes, record.mChangeNotes);
    // A record edited to hold too many notes keeps the newest hundred.
    std::string notes;
    for (int i = 0; i < 105; ++i)
        notes += "note=" + std::to_string(i) + "\n";
    const steamworks::WorkshopRecord many = steamworks::ReadWorkshopRecord(notes);
    // Of the notes 0 to 104 the first five are dropped, which leaves 5 to 104.
    ASSERT_EQ(many.mChangeNotes.size(), 100u);
    EXPECT_EQ(many.mChangeNotes.front(), "5");
    EXPECT_EQ(many.mChangeNotes.back(), "104");

    // Each line is broken in its own way and must cost no more than its own field: a number with
    // letters after it, a negative count, a score that is not a number, unknown names, a pair
    // without a value.
    const steamworks::WorkshopRecord odd = steamworks::ReadWorkshopRecord(
        "owner=12abc\nvotesup=-4\nscore=nan\nnonsense\ncolour=blue\nkv=novalue\ntitle=T\\\ncreated=99999999999\n"
        "banned=1");
    EXPECT_EQ(odd.mDetails.mOwner, 0u);
    EXPECT_EQ(odd.mDetails.mVotesUp, 0u);
    EXPECT_EQ(odd.mDetails.mScore, 0.0f);
    EXPECT_TRUE(odd.mKeyValueTags.empty());
    // A backslash at the end of the line has nothing to escape and is kept as it is.
    EXPECT_EQ(odd.mDetails.mTitle, "T\\");
    // 99999999999 does not fit into 32 bits, whose largest value is 4294967295, so the field stays
    // 0 instead of wrapping round.
    EXPECT_EQ(odd.mDetails.mTimeCreated, 0u);
    // The last line has no line break and must still be read.
    EXPECT_TRUE(odd.mDetails.mBanned);
}

}  // namespace
}  // namespace SLV::test
