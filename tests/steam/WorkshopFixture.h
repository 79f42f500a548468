// A local workshop for one test: the Steam layer running, its workshop and
// install folders in a scratch folder, the user's state forgotten, and
// helpers that publish items as other users (or the user) would.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/ScratchFolder.h"
#include "foundation/SLVLogger.h"
#include "foundation/Signals.h"
#include "platform/steamworks/Steamworks.h"
#include "script/WorkshopItem.h"

namespace SLV::test {

constexpr uint64_t UserId = 76561198000000001ull;
constexpr uint64_t OtherUserId = 76561198000000777ull;

struct NewItem
{
    std::string name = {};           // "iname" and the header name
    const char* itype = "Blueprint";  // "Blueprint", "Scene" or anything else
    uint64_t owner = OtherUserId;
    int32_t visibility = steamworks::VisibilityPublic;
    bool banned = false;
    int32_t fileType = steamworks::FileTypeCommunity;
    uint32_t created = 1600000000;
    uint32_t app = 0;  // 0: the game's
    std::string content = {};  // the packed file's bytes; empty: made from the name
};

// Records every signal emission: (id, old state, event, new state).
struct EventLog : has_slots<>
{
    struct Entry
    {
        uint64_t id;
        int32_t oldState;
        int32_t event;
        int32_t newState;
    };
    void OnChanged(WorkshopItem& item, WorkshopItemStateChange change)
    {
        entries.push_back({item.mId, change.mOldState, change.mEvent, item.mState});
    }
    std::vector<Entry> entries;
};

class WorkshopFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the item's record and its packed file into the workshop folder.
    void Publish(uint64_t id, const NewItem& item);

    SLVLogger mLogger;
    TempDataFolder mFolder;
};

}  // namespace SLV::test
