#include "script/bind/detail/LuaConventions.h"

#include "foundation/StringArray.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

luabind::object TakeTable(lua_State* state)
{
    luabind::object table(luabind::from_stack(state, -1));
    lua_pop(state, 1);
    return table;
}

luabind::object StringTable(lua_State* state, const StringArray& list)
{
    luabind::object table = luabind::newtable(state);
    for (int32_t i = 0; i < list.count; ++i)
        table[i + 1] = list.strings[size_t(i)];
    return table;
}

luabind::object StringTable(lua_State* state, const std::vector<std::string>& list)
{
    luabind::object table = luabind::newtable(state);
    for (size_t i = 0; i < list.size(); ++i)
        table[i + 1] = list[i];
    return table;
}

luabind::object NumberTable(lua_State* state, const BasicArray<int32_t>& list)
{
    luabind::object table = luabind::newtable(state);
    for (int32_t i = 0; i < list.count; ++i)
        table[i + 1] = list.data[i];
    return table;
}

std::string JsArrayText(const std::vector<std::string>& items)
{
    std::string text = "[";
    for (const std::string& item : items)
        AppendJsArrayItem(text, item);
    CloseJsArray(text);
    return text;
}

}  // namespace SLV
