#include "script/bind/LuaWorkshopItem.h"

#include "script/WorkshopItem.h"

#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

luabind::object MakeWorkshopItemTable(lua_State* state, const WorkshopItem* item)
{
    if (!item)
        return luabind::object();
    luabind::object table = luabind::newtable(state);
    // Lua numbers are doubles: the id is converted as unsigned.
    table["workshopID"] = static_cast<lua_Number>(item->mId);
    table["name"] = item->mTitle;
    table["authorName"] = item->mAuthorName;
    luabind::object tags = luabind::newtable(state);
    for (size_t i = 0; i < item->mTags.size(); ++i)
        tags[i + 1] = item->mTags[i];
    table["tags"] = tags;
    table["upvotes"] = item->mUpVotes;
    table["downvotes"] = item->mDownVotes;
    table["scorePercent"] = item->mScorePercent;
    table["scoreSteam"] = item->mStoreScore;
    table["ageCreated"] = item->mAgeCreated;
    table["ageUpdated"] = item->mAgeUpdated;
    return table;
}

}  // namespace SLV
