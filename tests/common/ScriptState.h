// An open engine Lua state for the tests that run scripts against engine
// objects. It is the engine's own LuaMan, whose allocator aligns userdata
// for luabind, never a bare luaL_newstate.
#pragma once

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <type_traits>

#include "script/LuaMan.h"
#include "script/bind/LuaFields.h"

namespace SLV::test {

// The text of the chunk's one result in the engine's state, or "(error) ..."
// when it raised one.
inline std::string RunChunk(LuaMan& lua, const std::string& chunk)
{
    lua_State* state = lua.mLuaState;
    const int top = lua_gettop(state);
    std::string text = "(failed)";
    if (lua.RunString(chunk, false))
        text = lua_isnil(state, -1) ? "nil" : luaL_tolstring(state, -1, nullptr);
    else if (lua_isstring(state, -1))
        text = std::string("(error) ") + lua_tostring(state, -1);
    lua_settop(state, top);
    return text;
}

class ScriptState
{
public:
    ScriptState() { mLua.Open(); }
    ~ScriptState() { mLua.Close(); }
    ScriptState(const ScriptState&) = delete;
    ScriptState& operator=(const ScriptState&) = delete;

    lua_State* State() const { return mLua.mLuaState; }

    // Any value LuaFields puts into a table.
    template <typename T>
    void SetGlobal(const char* name, T value)
    {
        lua_pushglobaltable(State());
        SetLuaField(State(), -1, name, value);
        lua_pop(State(), 1);
    }
    template <typename T>
    T Global(const char* name) const
    {
        lua_getglobal(State(), name);
        T value = Value<T>(State(), -1);
        lua_pop(State(), 1);
        return value;
    }
    // The value the chunk returns; a failing chunk fails the test.
    template <typename T>
    T Return(const char* script)
    {
        const int top = lua_gettop(State());
        EXPECT_EQ(luaL_dostring(State(), script), 0) << lua_tostring(State(), -1);
        T value = lua_gettop(State()) > top ? Value<T>(State(), -1) : T();
        lua_settop(State(), top);
        return value;
    }

    LuaMan mLua;

private:
    // A Lua value as a plain C++ value; a failing test for a value of another type.
    template <typename T>
    static T Value(lua_State* state, int index)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            EXPECT_TRUE(lua_isboolean(state, index)) << luaL_typename(state, index);
            return lua_toboolean(state, index) != 0;
        }
        else if constexpr (std::is_same_v<T, std::string>)
        {
            EXPECT_TRUE(lua_isstring(state, index)) << luaL_typename(state, index);
            size_t length = 0;
            const char* text = lua_tolstring(state, index, &length);
            return text ? std::string(text, length) : std::string();
        }
        else
        {
            static_assert(std::is_arithmetic_v<T>, "a number, a boolean or a text");
            EXPECT_EQ(lua_type(state, index), LUA_TNUMBER) << luaL_typename(state, index);
            return T(lua_tonumber(state, index));
        }
    }
};

}  // namespace SLV::test
