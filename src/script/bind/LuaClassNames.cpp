/*
 * Walks Lua tables to list the registered classes and their members, and asks luabind for the
 * class of a single value. A name found by LuaClassNames can be passed to LuaClassMembers, while
 * LuaClassOf starts from a value on the stack. Both listing functions note the stack top first and
 * restore it at the end, so callers find their stack unchanged. They sort their results because
 * lua_next promises no order.
 */
#include "script/bind/LuaClassNames.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/object_rep.hpp>

#include "script/bind/detail/LuaOperators.h"

#include <algorithm>

namespace SLV {

std::vector<LuaClassMember> LuaClassMembers(lua_State* state, const std::string& className)
{
    std::vector<LuaClassMember> members;
    const int top = lua_gettop(state);
    lua_getglobal(state, className.c_str());
    luabind::detail::class_rep* rep = ClassRepAt(state, -1);
    if (rep)
    {
        rep->get_table(state);
        lua_pushnil(state);
        while (lua_next(state, -2))
        {
            // The type is tested first because lua_tostring would turn a number key into a string
            // in place, which confuses the next lua_next.
            if (lua_type(state, -2) == LUA_TSTRING)
            {
                std::string name = lua_tostring(state, -2);
                // Looks for the prefix at position 0 only. luabind marks a property by storing
                // property_tag as its function, which sets it apart from a method.
                if (name.rfind("__", 0) != 0)
                    members.push_back({name, lua_tocfunction(state, -1) == &luabind::detail::property_tag});
            }
            // Drops the value but keeps the key, from which lua_next continues.
            lua_pop(state, 1);
        }
    }
    lua_settop(state, top);
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.mName < b.mName; });
    return members;
}

std::vector<std::string> LuaClassNames(lua_State* state)
{
    std::vector<std::string> names;
    const int top = lua_gettop(state);
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushnil(state);
    while (lua_next(state, -2))
    {
        if (lua_type(state, -2) == LUA_TSTRING && ClassRepAt(state, -1))
            names.push_back(lua_tostring(state, -2));
        lua_pop(state, 1);
    }
    lua_settop(state, top);
    std::sort(names.begin(), names.end());
    return names;
}

std::string LuaClassOf(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TUSERDATA)
        return {};
    luabind::detail::object_rep* instance = luabind::detail::get_instance(state, index);
    return instance && instance->crep() ? instance->crep()->name() : std::string();
}

}  // namespace SLV
