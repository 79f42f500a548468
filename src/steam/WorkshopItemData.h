// What an item creation or update sends to the workshop, and the outcome
// that its completion reports back to the game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/StringArray.h"

namespace SLV {

struct WorkshopItem;

struct WorkshopItemData
{
    std::string mTitle;        // empty: left unchanged
    std::string mDescription;  // empty: left unchanged
    std::string mLanguage;
    std::string mMetadata;
    int32_t mVisibility = 0;   // 0 public, 1 friends-only, 2 private, -1 left unchanged
    StringArray mTags;
    StringArray mKeyValueTags;  // key, value, key, value ...
    std::u16string mContentFolder;  // full paths
    std::u16string mPreviewFile;
};

enum SteamRes : int32_t
{
    SteamResOK = 0,
    SteamResNotUsersItem = 1,
    SteamResCreateFailed = 2,
    SteamResUpdateFailed = 3,
    SteamResNoItem = 5,
};

// (outcome, the item or null, the data sent, I/O failure, Steam's result code,
// a page to open in the overlay or "").
using WorkshopCompletion = std::function<void(SteamRes, WorkshopItem*, const WorkshopItemData&, bool ioFailure,
                                              uint32_t result, const std::string& url)>;

// The item's page in the overlay; the whole 64-bit id.
std::string WorkshopItemPageAddress(uint64_t id);

}  // namespace SLV
