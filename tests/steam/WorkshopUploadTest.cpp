// The service's create, update and submit sequence against the local
// workshop: what reaches the item's record, folder and subscriptions, and
// what the completion is told, for each way the sequence can end.
#include "steam/SteamService.h"

#include <gtest/gtest.h>

#include "WorkshopFixture.h"

#include <optional>
#include <string>
#include <vector>

#include "foundation/Drives.h"
#include "foundation/Strings.h"

namespace SLV::test {
namespace {

// What one completion call reported. The item is kept as its id rather than as a pointer, so a
// test can read the outcome after the call has returned.
struct Outcome
{
    SteamRes res;
    uint64_t id;  // 0 without an item
    bool ioFailure;
    uint32_t result;
    std::string url;
};

class WorkshopUpload : public WorkshopFixture
{
protected:
    // The base fixture comes first. The two files written here are the ones Data() points at, so
    // an upload has something to copy. If Init() fails, the test body does not run.
    void SetUp() override
    {
        WorkshopFixture::SetUp();
        mFolder.WriteFile("upload/content/Rover.png", "packed");
        mFolder.WriteFile("upload/preview.png", "preview");
        ASSERT_TRUE(mSteam.Init());
    }

    WorkshopItemData Data() const
    {
        WorkshopItemData data;
        data.mTitle = "Rover";
        data.mVisibility = 2;
        data.mTags.Add("tank");
        data.mTags.Add("fast");
        // A flat list of alternating names and values: these six entries make the three pairs the
        // creation test reads back.
        for (const char* text : {"itype", "Blueprint", "iname", "Rover", "isha", "abc"})
            data.mKeyValueTags.Add(text);
        data.mContentFolder = ResolvePath(mFolder.DrivePath() + u"\\upload\\content");
        data.mPreviewFile = ResolvePath(mFolder.DrivePath() + u"\\upload\\preview.png");
        return data;
    }
    // The returned callback writes into this fixture's mOutcomes. A null item is recorded as id 0,
    // which the failure test reads as "no item".
    WorkshopCompletion Completion()
    {
        return [this](SteamRes res, WorkshopItem* item, const WorkshopItemData&, bool ioFailure, uint32_t result,
                      const std::string& url) {
            mOutcomes.push_back({res, item ? item->mId : 0, ioFailure, result, url});
        };
    }
    // Several passes, because the result of one call can start the next, whose own result is
    // delivered later: a create result, then a submit result.
    static void Pump()
    {
        for (int i = 0; i < 3; ++i)
            steamworks::RunCallbacks();
    }
    // Reads the item's file from the workshop folder, so the checks see what was stored and not
    // what the service holds in memory.
    steamworks::WorkshopRecord Record(uint64_t id) const
    {
        return steamworks::ReadWorkshopRecord(
            mFolder.ReadFile("Workshop/" + std::to_string(id) + "/item.txt"));
    }
    // Gives nothing for no call and for more than one, so asserting on the value also checks that
    // the completion ran exactly once.
    std::optional<Outcome> Only() const
    {
        if (mOutcomes.size() != 1)
            return std::nullopt;
        return mOutcomes.front();
    }

    SteamService mSteam;
    std::vector<Outcome> mOutcomes;
};

TEST_F(WorkshopUpload, ACreatedItemCarriesTheDataAndItsUserIsSubscribed)
{
    for (const bool curated : {false, true})
    {
        SCOPED_TRACE(curated);
        // Only() counts every entry, so the outcome of the earlier round must go first.
        mOutcomes.clear();
        mSteam.CreateItem(Data(), "Initial commit.", curated, Completion());
        // The completion must not run inside CreateItem; it waits for the callbacks to be pumped.
        EXPECT_TRUE(mOutcomes.empty());
        Pump();
        const std::optional<Outcome> outcome = Only();
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->res, SteamResOK);
        EXPECT_FALSE(outcome->ioFailure);
        EXPECT_EQ(outcome->url, "");
        const WorkshopItem* item = mSteam.FindItem(outcome->id);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->mPublishedByUser);
        EXPECT_EQ(item->mCurated, curated);

        const steamworks::WorkshopRecord record = Record(outcome->id);
        EXPECT_EQ(record.mDetails.mTitle, "Rover");
        // The 2 set in Data() is stored as private.
        EXPECT_EQ(record.mDetails.mVisibility, steamworks::VisibilityPrivate);
        EXPECT_EQ(record.mDetails.mTags, "tank,fast");
        const std::vector<std::pair<std::string, std::string>> tags = {
            {"itype", "Blueprint"}, {"iname", "Rover"}, {"isha", "abc"}};
        EXPECT_EQ(record.mKeyValueTags, tags);
        EXPECT_EQ(mFolder.ReadFile("Workshop/" + std::to_string(outcome->id) + "/content/Rover.png"), "packed");
        EXPECT_EQ(mFolder.ReadFile("Workshop/" + std::to_string(outcome->id) + "/preview.png"), "preview");
        // Only the plain item is subscribed to; a curated one is created the same way but left
        // unsubscribed.
        EXPECT_EQ((steamworks::GetItemState(outcome->id) & steamworks::ItemStateSubscribed) != 0, !curated);
    }
}

TEST_F(WorkshopUpload, EveryWayACreationFailsReachesTheCompletion)
{
    // One way to fail: either a named call is refused outright, or the result with the given id
    // arrives as a failure.
    struct Case
    {
        const char* name;
        const char* refusedCall;  // or nullptr
        int32_t failedResultId;   // with failedResult, or 0
        int32_t failedResult;
        bool ioFailure;
        SteamRes res;
        bool withItem;
        uint32_t result;
    };
    // The point of failure decides the outcome. Up to the create result there is no item and the
    // code is SteamResCreateFailed; from the setters on, the item exists and the code is
    // SteamResUpdateFailed. The last number is the result passed on, 0 when no valid result came.
    const Case cases[] = {
        {"create refused", "CreateItem", 0, 0, false, SteamResCreateFailed, false, 0},
        {"create failed", nullptr, steamworks::CreateItemResult_t::Id, steamworks::ResultTimeout, false,
         SteamResCreateFailed, false, 16},
        {"create I/O failure", nullptr, steamworks::CreateItemResult_t::Id, steamworks::ResultOK, true,
         SteamResCreateFailed, false, 0},
        {"a setter refused", "SetItemContent", 0, 0, false, SteamResUpdateFailed, true, 0},
        {"submit refused", "SubmitItemUpdate", 0, 0, false, SteamResUpdateFailed, true, 0},
        {"submit failed", nullptr, steamworks::SubmitItemUpdateResult_t::Id, steamworks::ResultFail, false,
         SteamResUpdateFailed, true, 2},
        {"submit I/O failure", nullptr, steamworks::SubmitItemUpdateResult_t::Id, steamworks::ResultOK, true,
         SteamResUpdateFailed, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mOutcomes.clear();
        // The failure has to be armed before CreateItem, which may make the refused call at once.
        if (c.refusedCall)
            steamworks::RefuseNextCallForTests(c.refusedCall);
        if (c.failedResultId)
            steamworks::FailNextResultForTests(c.failedResult, c.ioFailure, 0, c.failedResultId);
        mSteam.CreateItem(Data(), "Initial commit.", false, Completion());
        Pump();
        const std::optional<Outcome> outcome = Only();
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->res, c.res);
        EXPECT_EQ(outcome->id != 0, c.withItem);
        // A call that never started is told as an I/O failure; a refused setter is not.
        const bool neverStarted = c.refusedCall && std::string(c.refusedCall) != "SetItemContent";
        // For example, "submit refused" has false in the table but is expected as true, while "a
        // setter refused" stays false.
        EXPECT_EQ(outcome->ioFailure, c.ioFailure || neverStarted);
        EXPECT_EQ(outcome->result, c.result);
        EXPECT_EQ(outcome->url, "");
        if (outcome->id)
        {
            // These items are not curated, so success would have subscribed the user; a failed
            // update must not.
            EXPECT_EQ(steamworks::GetItemState(outcome->id) & steamworks::ItemStateSubscribed, 0u);
        }
    }
}

TEST_F(WorkshopUpload, AnUpdateChangesOnlyWhatItCarries)
{
    // Item 70 belongs to the user and 71 does not. Both are synced first so that FindItem can
    // return them.
    Publish(70, {.name = "Rover", .owner = UserId});
    Publish(71, {.name = "Theirs"});
    ASSERT_TRUE(mSteam.SyncSubscribedItems());
    EXPECT_EQ(mSteam.UpdateItem(nullptr, Data(), "Update.", Completion()), SteamResNoItem);
    EXPECT_EQ(mSteam.UpdateItem(mSteam.FindItem(71), Data(), "Update.", Completion()), SteamResNotUsersItem);
    // A rejected update is told by the return value alone, without calling the completion.
    EXPECT_TRUE(mOutcomes.empty());

    WorkshopItemData data = Data();
    // An empty title and a visibility of -1 mean "leave as it is": the record must keep "Title
    // Rover" and public.
    data.mTitle.clear();
    data.mVisibility = -1;
    // With seven entries even the three whole pairs are dropped, so "itype" and "isha" are absent
    // from the record below.
    data.mKeyValueTags.Add("odd");  // an odd count adds no pair
    // Removing the old pairs may fail without ending the update.
    steamworks::RefuseNextCallForTests("RemoveItemKeyValueTags");
    EXPECT_EQ(mSteam.UpdateItem(mSteam.FindItem(70), data, "Update.", Completion()), SteamResOK);
    Pump();
    const std::optional<Outcome> outcome = Only();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->res, SteamResOK);
    EXPECT_EQ(outcome->id, 70u);
    const steamworks::WorkshopRecord record = Record(70);
    EXPECT_EQ(record.mDetails.mTitle, "Title Rover");
    EXPECT_EQ(record.mDetails.mVisibility, steamworks::VisibilityPublic);
    // "iname" stayed only because its removal was refused.
    const std::vector<std::pair<std::string, std::string>> left = {{"iname", "Rover"}};
    EXPECT_EQ(record.mKeyValueTags, left);
    // An update never subscribes.
    EXPECT_EQ(steamworks::GetItemState(70) & steamworks::ItemStateSubscribed, 0u);
}

TEST_F(WorkshopUpload, TheLegalAgreementPageNamesTheWholeId)
{
    // The id is above 32 bits: cut short, it would give 7 instead of 4294967303.
    EXPECT_EQ(WorkshopItemPageAddress((uint64_t(1) << 32) + 7), "steam://url/CommunityFilePage/4294967303");
    Publish(72, {.name = "Rover", .owner = UserId});
    ASSERT_TRUE(mSteam.SyncSubscribedItems());
    steamworks::SetNeedsLegalAgreementForTests(true);
    // The return value only says that the update started; the refusal arrives later through the
    // completion.
    ASSERT_EQ(mSteam.UpdateItem(mSteam.FindItem(72), Data(), "Update.", Completion()), SteamResOK);
    Pump();
    const std::optional<Outcome> outcome = Only();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->res, SteamResUpdateFailed);
    EXPECT_EQ(outcome->result, uint32_t(steamworks::ResultAccessDenied));
    // The address is filled in for this failure, where the other outcomes tested here leave it
    // empty.
    EXPECT_EQ(outcome->url, "steam://url/CommunityFilePage/72");
}

}  // namespace
}  // namespace SLV::test
