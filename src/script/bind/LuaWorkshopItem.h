// The Lua table form of a workshop item. Included by binding files only.
#pragma once

#include <luabind/object.hpp>

namespace SLV {

struct WorkshopItem;

// Nil for no item; else a table with workshopID, name, authorName, tags,
// upvotes, downvotes, scorePercent, scoreSteam, ageCreated and ageUpdated.
luabind::object MakeWorkshopItemTable(lua_State* state, const WorkshopItem* item);

}  // namespace SLV
