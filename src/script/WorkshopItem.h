// A workshop item as the scripts see it. The Steam service fills these in;
// the record lives here, beside the Lua table that is made from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SLV {

struct WorkshopItem
{
    uint64_t mId = 0;
    std::string mTitle;
    std::string mAuthorName;
    std::vector<std::string> mTags;
    int32_t mUpVotes = 0;
    int32_t mDownVotes = 0;
    float mScorePercent = 0.0f;
    float mStoreScore = 0.0f;
    double mAgeCreated = 0.0;  // since creation
    double mAgeUpdated = 0.0;  // since the last update
};

}  // namespace SLV
