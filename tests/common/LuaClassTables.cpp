/*
 * Feeds a class's table of rows to ClassTableDriver.lua and copies the two lists it returns into
 * C++ strings. ExpectClassTable turns those into test failures and printed lines; RunClassTable
 * compiles the driver, sets its two helper globals and has PushClassTable merge the table with its
 * parts. The Lua stack carries everything between these steps, so the pushes must keep the order
 * of the driver's arguments. Both functions note the stack's height on entry and cut back to it on
 * a failure.
 */
#include "common/LuaClassTables.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <iostream>

#include "common/Paths.h"
#include "script/LuaMan.h"
#include "script/bind/LuaClassNames.h"

namespace SLV::test {

namespace {

// classof(v): the registered class of an engine value, else Lua's type name.
int ClassOfLua(lua_State* state)
{
    const std::string name = LuaClassOf(state, 1);
    if (name.empty())
        lua_pushstring(state, luaL_typename(state, 1));
    else
        lua_pushlstring(state, name.data(), name.size());
    return 1;
}

// ring(): the error ring's count of occurrences and its newest text.
int RingLua(lua_State* state)
{
    const LuaMan& lua = *static_cast<const LuaMan*>(lua_touserdata(state, lua_upvalueindex(1)));
    int occurrences = 0;
    // One entry may stand for several occurrences, so the counts are summed: entries with 3 and 1
    // give 4.
    for (int32_t i = 0; i < lua.GetErrorCount(); ++i)
        occurrences += lua.GetErrorEntry(i).mOccurrences;
    lua_pushinteger(state, occurrences);
    if (lua.GetErrorCount() > 0)
        lua_pushstring(state, lua.GetErrorEntry(0).mText.c_str());
    else
        lua_pushnil(state);
    return 2;
}

// Each round pops what it pushed, so a negative index such as -2 still means the same slot in the
// next one. Anything but a table gives an empty list.
std::vector<std::string> Strings(lua_State* state, int index)
{
    std::vector<std::string> out;
    if (!lua_istable(state, index))
        return out;
    const int count = int(lua_rawlen(state, index));
    for (int i = 1; i <= count; ++i)
    {
        lua_rawgeti(state, index, i);
        // An entry that is neither text nor number becomes "?", so it still counts in the list.
        out.push_back(lua_isstring(state, -1) ? lua_tostring(state, -1) : "?");
        lua_pop(state, 1);
    }
    return out;
}

}  // namespace

std::string PushClassTable(lua_State* state, const std::string& className, const std::string& tableDir)
{
    const int top = lua_gettop(state);
    const std::string folder = tableDir.empty() ? SourceDir() + "/tests/script/lua" : tableDir;
    // Leaves the file's table on top of the stack. An error text is copied into the returned
    // string, so the caller may then drop the stack.
    auto load = [&](const std::string& stem) -> std::string {
        const std::string path = folder + "/" + stem + ".lua";
        if (luaL_dofile(state, path.c_str()) != LUA_OK)
            return lua_tostring(state, -1);
        if (!lua_istable(state, -1))
            return stem + ".lua returns no table";
        lua_getfield(state, -1, "rows");
        const bool rows = lua_istable(state, -1);
        lua_pop(state, 1);
        return rows ? std::string() : stem + ".lua holds no rows";
    };
    std::string error = load(className);
    if (!error.empty())
    {
        lua_settop(state, top);
        return error;
    }
    // The class's table is at top + 1; this puts "parts" at top + 2, nil if there are none. Both
    // slots stay put while the loop pushes and pops above them. A part's own "parts" are not
    // followed.
    lua_getfield(state, top + 1, "parts");
    const int parts = lua_istable(state, -1) ? int(lua_rawlen(state, -1)) : 0;
    for (int p = 1; p <= parts; ++p)
    {
        lua_rawgeti(state, top + 2, p);
        const std::string stem = lua_isstring(state, -1) ? lua_tostring(state, -1) : "?";
        lua_pop(state, 1);
        error = load(stem);
        if (!error.empty())
            break;
        // Append the part's rows to the table's own.
        lua_getfield(state, top + 1, "rows");
        lua_getfield(state, -2, "rows");
        // The stack now ends in the part's table, the own rows and the part's rows. The own length
        // is taken once, before it grows: with 3 own rows and 2 more, the new ones land at 4 and
        // 5.
        const int own = int(lua_rawlen(state, -2));
        const int more = int(lua_rawlen(state, -1));
        for (int i = 1; i <= more; ++i)
        {
            lua_rawgeti(state, -1, i);
            lua_rawseti(state, -3, own + i);
        }
        lua_pop(state, 3);
    }
    if (!error.empty())
    {
        lua_settop(state, top);
        return error;
    }
    lua_settop(state, top + 1);
    return "";
}

ClassTableResult RunClassTable(LuaMan& lua, const std::string& className, const std::string& fixtureGlobal,
                               bool pending, const std::string& tableDir)
{
    ClassTableResult result;
    lua_State* state = lua.mLuaState;
    const int top = lua_gettop(state);
    const std::string driver = SourceDir() + "/tests/common/ClassTableDriver.lua";
    // Only compiled here; the function waits below its five arguments until lua_pcall.
    if (luaL_loadfile(state, driver.c_str()) != LUA_OK)
    {
        result.mFailures.push_back(className + ": the driver did not load: " + lua_tostring(state, -1));
        lua_settop(state, top);
        return result;
    }
    lua_pushcfunction(state, &ClassOfLua);
    lua_setglobal(state, "classof");
    lua_pushlightuserdata(state, &lua);
    lua_pushcclosure(state, &RingLua, 1);
    lua_setglobal(state, "ring");

    lua_pushstring(state, className.c_str());
    if (const std::string error = PushClassTable(state, className, tableDir); !error.empty())
    {
        lua_settop(state, top);
        if (pending)
            result.mLacking.push_back(className + ": no table");
        else
            result.mFailures.push_back(className + ": its table did not load: " + error);
        return result;
    }
    lua_newtable(state);
    for (const LuaClassMember& member : LuaClassMembers(state, className))
    {
        lua_pushstring(state, member.mProperty ? "property" : "method");
        lua_setfield(state, -2, member.mName.c_str());
    }
    lua_getglobal(state, fixtureGlobal.c_str());
    lua_pushboolean(state, pending);
    // The calls run as inside any script run of the game: operations that
    // tidy the stack between runs leave a running script's stack alone. A
    // whole class's calls are one run here, with saves and loads through the
    // game among them: the game's time limit for one script's run is lifted
    // (on a loaded machine the table passed it, against a deadline left from
    // the run before).
    const double timeLimit = lua.mRunTimeLimit;
    lua.mRunTimeLimit = 0.0;
    ++lua.mRunDepth;
    // The arguments are class name, table, member kinds, fixture and pending flag. lua_pcall
    // returns on a Lua error instead of jumping past this frame, so the depth and the time limit
    // are put back either way.
    const int status = lua_pcall(state, 5, 2, 0);
    --lua.mRunDepth;
    lua.mRunTimeLimit = timeLimit;
    if (status != LUA_OK)
        result.mFailures.push_back(className + ": the driver stopped: " + lua_tostring(state, -1));
    else
    {
        result.mFailures = Strings(state, -2);
        result.mLacking = Strings(state, -1);
    }
    lua_settop(state, top);
    // ring holds a bare pointer to the manager, so it is taken away again after the driver's run,
    // and classof with it.
    lua_pushnil(state);
    lua_setglobal(state, "classof");
    lua_pushnil(state);
    lua_setglobal(state, "ring");
    return result;
}

void ExpectClassTable(LuaMan& lua, const std::string& className, const std::string& fixtureGlobal,
                      const std::set<std::string>& pendingClasses)
{
    const bool pending = pendingClasses.count(className) > 0;
    const ClassTableResult result = RunClassTable(lua, className, fixtureGlobal, pending);
    // ADD_FAILURE does not stop the test, so one run shows every failure.
    for (const std::string& failure : result.mFailures)
        ADD_FAILURE() << failure;
    for (const std::string& lack : result.mLacking)
        std::cout << "[ pending  ] " << lack << "\n";
}

}  // namespace SLV::test
