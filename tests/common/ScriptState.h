// An open engine Lua state for the tests that run scripts against engine
// objects. It is the engine's own LuaMan, whose allocator aligns userdata
// for luabind, never a bare luaL_newstate.
#pragma once

#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include "script/LuaMan.h"

namespace SLV::test {

class ScriptState
{
public:
    ScriptState() { mLua.Open(); }
    ~ScriptState() { mLua.Close(); }
    ScriptState(const ScriptState&) = delete;
    ScriptState& operator=(const ScriptState&) = delete;

    lua_State* State() const { return mLua.mLuaState; }

    template <typename T>
    void SetGlobal(const char* name, T value)
    {
        luabind::globals(State())[name] = value;
    }
    template <typename T>
    T Global(const char* name) const
    {
        return luabind::object_cast<T>(luabind::globals(State())[name]);
    }
    // The value the chunk returns; a failing chunk fails the test.
    template <typename T>
    T Return(const char* script)
    {
        EXPECT_EQ(luaL_dostring(State(), script), 0) << lua_tostring(State(), -1);
        T value = luabind::object_cast<T>(luabind::object(luabind::from_stack(State(), -1)));
        lua_pop(State(), 1);
        return value;
    }

    LuaMan mLua;
};

}  // namespace SLV::test
