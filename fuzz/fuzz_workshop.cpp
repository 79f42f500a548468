// Feeds arbitrary bytes to the local workshop's item-record reader and to the
// Steam service's reading of an item's metadata and key/value tags. A record
// read back from its own text must be the same record, and an item's type is
// only ever none, scene or blueprint. The first eight bytes, as the Lua
// number a script passes for an item id, give a whole id or none (and no
// undefined conversion).
#include "platform/steamworks/Steamworks.h"
#include "script/WorkshopItem.h"
#include "steam/SteamService.h"
#include "steam/WorkshopScriptItems.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

using namespace SLV;

namespace {

bool SameRecord(const steamworks::WorkshopRecord& a, const steamworks::WorkshopRecord& b)
{
    const steamworks::SteamUGCDetails_t& x = a.mDetails;
    const steamworks::SteamUGCDetails_t& y = b.mDetails;
    return x.mConsumerAppId == y.mConsumerAppId && x.mOwner == y.mOwner && x.mTitle == y.mTitle &&
           x.mDescription == y.mDescription && x.mVisibility == y.mVisibility && x.mBanned == y.mBanned &&
           x.mFileType == y.mFileType && x.mTags == y.mTags && x.mVotesUp == y.mVotesUp &&
           x.mVotesDown == y.mVotesDown && x.mScore == y.mScore && x.mTimeCreated == y.mTimeCreated &&
           x.mTimeUpdated == y.mTimeUpdated && x.mPreviewFile == y.mPreviewFile && a.mMetadata == b.mMetadata &&
           a.mKeyValueTags == b.mKeyValueTags;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const steamworks::WorkshopRecord record = steamworks::ReadWorkshopRecord(text);
    const steamworks::WorkshopRecord again = steamworks::ReadWorkshopRecord(steamworks::WriteWorkshopRecord(record));
    if (!SameRecord(record, again))
        __builtin_trap();

    // As a query hands them over: the metadata, then key, value, ... split at
    // NUL bytes, each cut to the 5000-character buffers.
    StringArray tags;
    std::string metadata;
    size_t start = 0;
    for (bool first = true; start <= text.size(); first = false)
    {
        size_t end = text.find('\0', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = text.substr(start, std::min<size_t>(end - start, 4999));
        if (first)
            metadata = part;
        else
            tags.Add(part);
        start = end + 1;
    }
    WorkshopItem item;
    SteamService::ReadItemTags(item, metadata, tags);
    if (item.mType != 0 && item.mType != 2 && item.mType != 3)
        __builtin_trap();
    if (item.mMetadata != metadata || item.mKeyValueTags.count != tags.count)
        __builtin_trap();

    if (size >= sizeof(double))
    {
        double number = 0.0;
        std::memcpy(&number, data, sizeof(number));
        const uint64_t id = WorkshopScriptItems::IdFromNumber(number);
        if (id != 0 && (double(id) != number || std::floor(number) != number))
            __builtin_trap();
    }
    return 0;
}
