#include "script/LuaSandboxLimits.h"

#include <lua.hpp>

#include <algorithm>

#include "script/LuaMan.h"

namespace SLV {

namespace {

// "setmetatable" without "__gc": the original is the upvalue.
int SetMetatableWithoutFinalizer(lua_State* state)
{
    if (lua_istable(state, 2))
    {
        lua_pushliteral(state, "__gc");
        lua_rawget(state, 2);
        const bool finalizer = !lua_isnil(state, -1);
        lua_pop(state, 1);
        if (finalizer)
            return luaL_error(state, "setmetatable: __gc is not available to scripts");
    }
    const int arguments = lua_gettop(state);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, arguments, LUA_MULTRET);
    return lua_gettop(state);
}

size_t StringLength(lua_State* state, int index)
{
    size_t length = 0;
    if (lua_type(state, index) == LUA_TSTRING)
        lua_tolstring(state, index, &length);
    return length;
}

// What a call could make at most, before it runs; 0 when it is not known.
size_t RepSize(lua_State* state)
{
    const lua_Number count = lua_tonumber(state, 2);
    if (!(count > 0))
        return 0;
    const double each = double(StringLength(state, 1) + StringLength(state, 3));
    return each * count > double(LuaMan::MaxStringSize) * 4 ? LuaMan::MaxStringSize * 4 : size_t(each * count);
}

// Each conversion of a format makes at most its argument's text twice over
// (%q) or a number's few hundred digits.
size_t FormatSize(lua_State* state)
{
    size_t size = StringLength(state, 1);
    for (int i = 2; i <= lua_gettop(state); ++i)
        size += lua_type(state, i) == LUA_TSTRING ? 2 * StringLength(state, i) + 2 : 512;
    return size;
}

// How a call's result is bounded before it runs.
enum class Bound
{
    None,
    Rep,
    Format,
};

// A long string function: upvalue 1 the original, 2 its name, 3 its Bound,
// 4 whether its subject (the first argument) is bounded too.
int LongStringCall(lua_State* state)
{
    LuaMan* man = LuaMan::Of(state);
    const char* name = lua_tostring(state, lua_upvalueindex(2));
    const Bound bound = Bound(lua_tointeger(state, lua_upvalueindex(3)));
    const bool boundedSubject = lua_toboolean(state, lua_upvalueindex(4)) != 0;
    if (!man)
        return luaL_error(state, "%s: no state", name);
    man->StopOverdueRun(state);
    const size_t cap = std::min(LuaMan::MaxStringWorkSize, man->GetMaxStringSize());
    const size_t before = bound == Bound::Rep ? RepSize(state) : bound == Bound::Format ? FormatSize(state) : 0;
    if (before > cap || (boundedSubject && StringLength(state, 1) > cap))
        return luaL_error(state, "%s: strings larger than %d bytes are not available to scripts", name, int(cap));
    // A buffer doubles as it grows: twice the cap bounds it.
    const size_t outerCap = man->mBlockCap;
    const bool outerHit = man->mBlockCapHit;
    man->mBlockCap = 2 * cap + 64;
    man->mBlockCapHit = false;
    const int arguments = lua_gettop(state);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    const int status = lua_pcall(state, arguments, LUA_MULTRET, 0);
    const bool hit = man->mBlockCapHit;
    man->mBlockCap = outerCap;
    man->mBlockCapHit = outerHit;
    if (status == LUA_ERRMEM && hit)
        return luaL_error(state, "%s: strings larger than %d bytes are not available to scripts", name, int(cap));
    if (status != LUA_OK)
        return lua_error(state);
    // The result may still be over the cap without a block over twice it.
    for (int i = 1; i <= lua_gettop(state); ++i)
        if (StringLength(state, i) > cap)
            return luaL_error(state, "%s: strings larger than %d bytes are not available to scripts", name, int(cap));
    return lua_gettop(state);
}

void WrapStringFunction(lua_State* state, const char* name, const char* shown, Bound bound, bool boundedSubject)
{
    lua_getfield(state, -1, name);
    if (!lua_isfunction(state, -1))
    {
        lua_pop(state, 1);
        return;
    }
    lua_pushstring(state, shown);
    lua_pushinteger(state, lua_Integer(bound));
    lua_pushboolean(state, boundedSubject);
    lua_pushcclosure(state, &LongStringCall, 4);
    lua_setfield(state, -2, name);
}

}  // namespace

void InstallRunLimits(lua_State* state)
{
    const int top = lua_gettop(state);
    lua_getglobal(state, "setmetatable");
    if (lua_isfunction(state, -1))
    {
        lua_pushcclosure(state, &SetMetatableWithoutFinalizer, 1);
        lua_setglobal(state, "setmetatable");
    }
    lua_settop(state, top);
    // Strings' methods are this same table, so s:gsub is bounded as well.
    lua_getglobal(state, "string");
    if (lua_istable(state, -1))
    {
        WrapStringFunction(state, "rep", "string.rep", Bound::Rep, false);
        WrapStringFunction(state, "format", "string.format", Bound::Format, false);
        WrapStringFunction(state, "gsub", "string.gsub", Bound::None, true);
    }
    lua_settop(state, top);
}

}  // namespace SLV
