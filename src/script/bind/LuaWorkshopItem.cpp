/*
 * Builds a fresh Lua table from a workshop item's fields, one key per field, with the tags as a
 * table of their own.
 */
#include "script/bind/LuaWorkshopItem.h"

#include "script/WorkshopItem.h"
#include "script/bind/detail/LuaConventions.h"

#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

luabind::object MakeWorkshopItemTable(lua_State* state, const WorkshopItem* item)
{
    // An object built without a state holds no value and reaches Lua as nil.
    if (!item)
        return luabind::object();
    luabind::object table = luabind::newtable(state);
    // Lua numbers are doubles: the id is converted as unsigned.
    table["workshopID"] = static_cast<lua_Number>(item->mId);
    table["name"] = item->mName;
    table["authorName"] = item->mAuthorName;
    table["tags"] = StringTable(state, item->mTags);
    table["upvotes"] = item->mVotesUp;
    table["downvotes"] = item->mVotesDown;
    // Passed unscaled: a stored 0.75 reaches the script as 0.75.
    table["scorePercent"] = item->mUpVoteFraction;
    table["scoreSteam"] = item->mScoreSteam;
    table["ageCreated"] = item->mAgeCreated;
    table["ageUpdated"] = item->mAgeUpdated;
    return table;
}

}  // namespace SLV
