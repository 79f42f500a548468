#include "script/bind/DownloadedScripts.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/detail/class_rep.hpp>

#include <string>
#include <vector>

#include "script/LuaMan.h"
#include "script/bind/LuaClassNames.h"
#include "script/bind/detail/LuaOperators.h"

namespace SLV {

namespace {

// Upvalues: the original function, the method's name.
int GuardedCall(lua_State* state)
{
    LuaMan* man = LuaMan::Of(state);
    if (man && man->RefuseInDownloadedRun(lua_tostring(state, lua_upvalueindex(2))))
        return 0;
    const int arguments = lua_gettop(state);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, arguments, LUA_MULTRET);
    return lua_gettop(state);
}

// Replaces the function at the top of the stack with its guard.
void PushGuard(lua_State* state, const std::string& method)
{
    lua_pushstring(state, method.c_str());
    lua_pushcclosure(state, &GuardedCall, 2);
}

// A property is luabind's tag closure over its getter and setter: a new one
// over the guarded pair, so a closure shared with a base class stays as it is.
void PushGuardedProperty(lua_State* state, int property, const std::string& method)
{
    property = lua_absindex(state, property);
    for (int i = 1; i <= 2; ++i)
    {
        lua_getupvalue(state, property, i);
        if (lua_isnil(state, -1))
            continue;
        PushGuard(state, method);
    }
    lua_pushcclosure(state, &luabind::detail::property_tag, 2);
}

void GuardClass(lua_State* state, const std::string& className, luabind::detail::class_rep& rep)
{
    rep.get_table(state);
    const int table = lua_gettop(state);
    // Collected first: a table must not change while it is walked.
    std::vector<std::string> unlisted;
    lua_pushnil(state);
    while (lua_next(state, table))
    {
        if (lua_type(state, -2) == LUA_TSTRING && lua_isfunction(state, -1))
        {
            const std::string name = lua_tostring(state, -2);
            if (!IsOnDownloadedScriptAllowList(className + "." + name))
                unlisted.push_back(name);
        }
        lua_pop(state, 1);
    }
    for (const std::string& name : unlisted)
    {
        lua_getfield(state, table, name.c_str());
        if (lua_tocfunction(state, -1) == &luabind::detail::property_tag)
        {
            PushGuardedProperty(state, -1, name);
        }
        else
        {
            lua_pushvalue(state, -1);
            PushGuard(state, name);
        }
        lua_setfield(state, table, name.c_str());
        lua_pop(state, 1);
    }
    lua_settop(state, table - 1);
}

}  // namespace

void GuardUnlistedMethods(lua_State* state)
{
    const int top = lua_gettop(state);
    for (const std::string& className : LuaClassNames(state))
    {
        lua_getglobal(state, className.c_str());
        if (luabind::detail::class_rep* rep = ClassRepAt(state, -1))
            GuardClass(state, className, *rep);
        lua_settop(state, top);
    }
}

}  // namespace SLV
