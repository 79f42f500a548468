// What a downloaded item's script may call: one list, and a guard before
// every registered method the list does not hold.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/ScriptState.h"
#include "script/LuaMan.h"
#include "script/bind/DownloadedScripts.h"
#include "script/bind/LuaClassNames.h"
#include "script/bind/detail/LuaOperators.h"

namespace SLV {
namespace {

// Every "Class.name" of the state's class tables, "__" names too.
std::set<std::string> RegisteredNames(lua_State* state)
{
    std::set<std::string> names;
    for (const std::string& className : LuaClassNames(state))
    {
        lua_getglobal(state, className.c_str());
        if (luabind::detail::class_rep* rep = ClassRepAt(state, -1))
        {
            rep->get_table(state);
            lua_pushnil(state);
            while (lua_next(state, -2))
            {
                if (lua_type(state, -2) == LUA_TSTRING && lua_isfunction(state, -1))
                    names.insert(className + "." + lua_tostring(state, -2));
                lua_pop(state, 1);
            }
            lua_pop(state, 1);
        }
        lua_pop(state, 1);
    }
    return names;
}

std::string Refusal(const std::string& method)
{
    return method + " is not available to downloaded scripts";
}

// Calls the class table's Class.name with no arguments while a downloaded
// item's script runs; the ring's newest text after it, or what it raised.
std::string CallDownloaded(LuaMan& lua, const std::string& className, const std::string& name)
{
    lua_State* state = lua.mLuaState;
    const int top = lua_gettop(state);
    lua.ClearErrors();
    lua_getglobal(state, className.c_str());
    ClassRepAt(state, -1)->get_table(state);
    lua_getfield(state, -1, name.c_str());
    DownloadedRun downloaded(&lua, true);
    std::string text;
    if (lua_pcall(state, 0, 0, 0) != LUA_OK)
        text = std::string("(raised) ") + lua_tostring(state, -1);
    else if (lua.GetErrorCount() > 0)
        text = lua.GetErrorEntry(0).mText;
    lua_settop(state, top);
    return text;
}

TEST(DownloadedScripts, TheListIsSortedAndNamesOnlyRegisteredMethods)
{
    test::ScriptState script;
    const std::set<std::string> registered = RegisteredNames(script.State());
    ASSERT_GT(registered.size(), 3000u);
    const auto list = DownloadedScriptAllowList();
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                               [](const char* a, const char* b) { return std::string_view(a) <= std::string_view(b); }))
        << "the list is sorted and has no name twice";
    for (const char* entry : list)
        EXPECT_TRUE(registered.count(entry)) << entry << " is listed but registered by no class";
}

// The walk the list exists for: each registered method is either listed or
// refused, with the same line for every one, and the engine is not reached.
TEST(DownloadedScripts, EveryRegisteredMethodIsListedOrRefused)
{
    test::ScriptState script;
    LuaMan& lua = script.mLua;
    int refused = 0;
    for (const std::string& qualified : RegisteredNames(script.State()))
    {
        if (IsOnDownloadedScriptAllowList(qualified))
            continue;
        const size_t dot = qualified.find('.');
        const std::string name = qualified.substr(dot + 1);
        EXPECT_EQ(CallDownloaded(lua, qualified.substr(0, dot), name), Refusal(name)) << qualified;
        ++refused;
    }
    EXPECT_GT(refused, 300);
}

// The calls a downloaded scene was seen making without a word: its files,
// the editor's pages, the window layout, exports, votes and downloads.
TEST(DownloadedScripts, TheCallsThatReachedThePlayersFilesAreOffTheList)
{
    for (const char* method :
         {"SLVGame.SavePhysicsMaterials", "SLVGame.SaveZurOzududa", "SLVGame.SaveWindowsLayout",
          "SLVGame.SaveColorPickerTableColor", "SLVGame.ExportAllBlueprints", "SLVGame.UpVoteWorkshopItem",
          "SLVGame.DownloadWorkshopItem", "SLVGame.SaveScene", "SLVGame.HTTPPost", "SLVGame.OpenFileFolderShell",
          "Scene.SaveBlueprint", "UserConfig.SetString", "SLVConfig.SetFloat", "ZurOzududa.AddNewControl"})
        EXPECT_FALSE(IsOnDownloadedScriptAllowList(method)) << method;
    for (const char* method : {"MO.GetPosition", "Scene.GetMOs", "VectorF.__add", "SLVGame.GetDateTime"})
        EXPECT_TRUE(IsOnDownloadedScriptAllowList(method)) << method;
}

struct Probe
{
    int mPokes = 0;
    int mValue = 0;
    void Poke() { ++mPokes; }
};

// A class registered after the list was written: its method and property
// work for the player and are refused to a downloaded script, until listed.
TEST(DownloadedScripts, AMethodRegisteredLaterIsRefusedUntilListed)
{
    test::ScriptState script;
    lua_State* state = script.State();
    luabind::module(state)[luabind::class_<Probe>("Probe").def("Poke", &Probe::Poke).def_readwrite("value",
                                                                                                    &Probe::mValue)];
    GuardUnlistedMethods(state);
    Probe probe;
    luabind::globals(state)["probe"] = &probe;
    LuaMan& lua = script.mLua;

    ASSERT_TRUE(lua.RunString("probe:Poke() probe.value = 7 assert(probe.value == 7)", true));
    EXPECT_EQ(probe.mPokes, 1);
    EXPECT_EQ(probe.mValue, 7);
    EXPECT_EQ(lua.GetErrorCount(), 0);

    {
        DownloadedRun downloaded(&lua, true);
        ASSERT_TRUE(lua.RunString("probe:Poke() probe.value = 9 read = probe.value", true));
    }
    EXPECT_EQ(probe.mPokes, 1);
    EXPECT_EQ(probe.mValue, 7);
    EXPECT_EQ(script.Return<bool>("return read == nil"), true);
    EXPECT_EQ(lua.GetErrorEntry(0).mText, Refusal("value"));
    EXPECT_EQ(lua.GetErrorEntry(1).mText, Refusal("Poke"));
    // The state ran downloaded code: its later runs stay refused until it reopens.
    lua.RunString("probe:Poke()", true);
    EXPECT_EQ(probe.mPokes, 1);
}

}  // namespace
}  // namespace SLV
