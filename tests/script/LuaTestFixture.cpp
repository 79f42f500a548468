/*
 * Opens a fresh Lua state for each test and evaluates expressions in it, putting the stack back to
 * its earlier height afterwards.
 */
#include "LuaTestFixture.h"

#include <lua.hpp>

namespace SLV::test {

void LuaTest::SetUp()
{
    mLua.Open();
    ASSERT_TRUE(mLua.IsOpen());
}

void LuaTest::TearDown()
{
    mLua.Close();
}

bool LuaTest::Eval(const std::string& expression)
{
    lua_State* state = mLua.mLuaState;
    const int top = lua_gettop(state);
    const bool ok = mLua.RunString("return (" + expression + ")", false);
    // A failed run leaves its message on the stack, and a string counts as true, so ok is tested
    // first.
    const bool value = ok && lua_toboolean(state, -1);
    lua_settop(state, top);
    return value;
}

std::string LuaTest::EvalText(const std::string& expression)
{
    lua_State* state = mLua.mLuaState;
    const int top = lua_gettop(state);
    std::string text;
    if (mLua.RunString("return tostring(" + expression + ")", false) && lua_isstring(state, -1))
        text = lua_tostring(state, -1);
    lua_settop(state, top);
    return text;
}

}  // namespace SLV::test
