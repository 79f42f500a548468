// The Lua manager on real Lua 5.2 and luabind: the sandbox, the error ring,
// nested runs, the restricted dofile and require, the debugger switch and the
// state's allocator.
#include "LuaTestFixture.h"

#include <lua.hpp>

#include <cstdint>
#include <cstdlib>

#include "foundation/Drives.h"
#include "platform/win/WinApi.h"
#include "script/LuaDebugRequests.h"
#include "script/WorkshopItem.h"
#include "script/bind/LuaWorkshopItem.h"

#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV::test {
namespace {

using LuaManTest = LuaTest;

std::string LuaFolderPattern()
{
    return win::NativePath(ResolvePath(u"DATA:Lua")) + "/?.lua";
}

TEST_F(LuaManTest, OpenLeavesTheSandboxAndRunsTheStartupScript)
{
    const std::string holds[] = {
        "os == nil",
        "io == nil",
        "math.random == nil and math.randomseed == nil",
        "Yes == true and No == false",
        "debug == nil and package.loaded.debug == nil",
        "package.loaded.io == nil and package.loaded.os == nil",
        "package.loadlib == nil and package.searchpath == nil",
        "loadfile == nil",
        "package.cpath == ''",
        "package.path == '" + LuaFolderPattern() + "'",
        "not pcall(require, 'debug') and not pcall(require, 'io')",
        // A C module is not found even where a file of its name would be.
        "not pcall(require, 'socket.core') and not pcall(require, 'lfs')",
        "require('mod').answer == 42",
        "type(dofile) == 'function' and type(GetCurrentlyScriptedObject) == 'function'",
        "type(slv_update.update) == 'function' and type(Blueprints) == 'table'",
        // Debian's 5.1 compatibility: no setfenv to escape with.
        "setfenv == nil and unpack ~= nil",
    };
    for (const std::string& expression : holds)
        EXPECT_TRUE(Eval(expression)) << expression;
    EXPECT_EQ(mLua.GetErrorCount(), 0) << mLua.GetErrorEntry(0).mText;
}

TEST_F(LuaManTest, BytecodeIsRefusedEverywhere)
{
    // Loading a compiled chunk fails with an error in the ring under the caller's source.
    const std::string scripts[] = {
        "assert(load(string.dump(function() return 1 end)))",
        "assert(loadstring(string.dump(function() return 1 end)))",
        "assert(load(string.dump(function() return 1 end), 'x', 'b'))",
        "local s = string.dump(function() return 1 end) local i = 0 "
        "assert(load(function() i = i + 1 return i == 1 and s or nil end))",
    };
    for (const std::string& script : scripts)
    {
        mLua.ClearErrors();
        EXPECT_FALSE(mLua.RunString(script, true)) << script;
        mLua.CollectErrors("bytecode test", 3, false);
        ASSERT_EQ(mLua.GetErrorCount(), 1) << script;
        EXPECT_NE(mLua.GetErrorEntry(0).mText.find("binary chunk"), std::string::npos) << mLua.GetErrorEntry(0).mText;
        EXPECT_EQ(mLua.GetErrorText(0), "bytecode test (Frame: 3, Occurrence: 1)");
    }
    // Text chunks still load, with an environment when one is given.
    EXPECT_TRUE(Eval("load('return 5')() == 5 and loadstring('return 6')() == 6"));
    EXPECT_TRUE(Eval("load('return x', 'n', 't', {x = 9})() == 9"));

    // A compiled chunk handed to the manager itself.
    lua_State* state = mLua.mLuaState;
    ASSERT_TRUE(mLua.RunString("return string.dump(function() return 1 end)", true));
    size_t length = 0;
    const char* dumped = lua_tolstring(state, -1, &length);
    const std::string binary(dumped, length);
    mLua.ClearStack();
    EXPECT_FALSE(mLua.RunString(binary, true));
    std::string message;
    EXPECT_TRUE(mLua.GetError(message));
    EXPECT_NE(message.find("binary chunk"), std::string::npos) << message;
}

TEST_F(LuaManTest, TheRingCountsRepeatsAndKeepsTheNewestHundred)
{
    const int32_t changes = mLua.mErrorsChanged;
    mLua.AddError("boom", "hook", 1);
    mLua.AddError("boom", "hook", 5);
    mLua.AddError("boom", "other", 6);
    mLua.AddError("", "hook", 7);
    ASSERT_EQ(mLua.GetErrorCount(), 2);
    EXPECT_EQ(mLua.GetErrorText(0), "other (Frame: 6, Occurrence: 1)");
    EXPECT_EQ(mLua.GetErrorText(1), "hook (Frame: 5, Occurrence: 2)");
    EXPECT_EQ(mLua.mErrorsChanged, changes + 3);

    for (int i = 0; i < 101; ++i)
        mLua.AddError("error " + std::to_string(i), "s", i);
    EXPECT_EQ(mLua.GetErrorCount(), 100);
    EXPECT_EQ(mLua.GetErrorEntry(0).mText, "error 100");
    EXPECT_EQ(mLua.GetErrorEntry(99).mText, "error 1");
    EXPECT_EQ(mLua.GetErrorEntry(250).mText, "error 1");
    EXPECT_EQ(mLua.GetErrorEntry(-3).mText, "error 100");

    // Clearing is a change; opening again clears without one.
    const int32_t beforeClear = mLua.mErrorsChanged;
    mLua.ClearErrors();
    EXPECT_EQ(mLua.mErrorsChanged, beforeClear + 1);
    EXPECT_EQ(mLua.GetErrorCount(), 0);
    mLua.AddError("kept", "s", 0);
    const int32_t beforeOpen = mLua.mErrorsChanged;
    mLua.Close();
    EXPECT_EQ(mLua.GetErrorCount(), 1);
    mLua.Open();
    EXPECT_EQ(mLua.GetErrorCount(), 0);
    EXPECT_EQ(mLua.mErrorsChanged, beforeOpen);
}

TEST_F(LuaManTest, OnlyErrorsInTheRingNotYetSeenAreToReport)
{
    mLua.ClearErrors();
    mLua.mErrorsSeen = 0;
    EXPECT_FALSE(mLua.HasUnseenErrors()) << "an empty ring after a clear";
    mLua.AddError("boom", "s", 1);
    EXPECT_TRUE(mLua.HasUnseenErrors());
    mLua.mErrorsSeen = mLua.mErrorsChanged;
    EXPECT_FALSE(mLua.HasUnseenErrors()) << "the report was shown";
    mLua.AddError("boom", "s", 2);
    EXPECT_TRUE(mLua.HasUnseenErrors()) << "it happened again";
}

TEST_F(LuaManTest, ValuesAndErrorsStayOnTheStackUntilCollected)
{
    lua_State* state = mLua.mLuaState;
    EXPECT_TRUE(mLua.RunString("return 1.5, 'two', {}", true));
    EXPECT_EQ(lua_gettop(state), 3);
    mLua.CollectErrors("values", -1, false);
    EXPECT_EQ(lua_gettop(state), 0);
    // Each value became an entry; a value without a text form is no message.
    ASSERT_EQ(mLua.GetErrorCount(), 2);
    EXPECT_EQ(mLua.GetErrorEntry(0).mText, "1.5");
    EXPECT_EQ(mLua.GetErrorEntry(1).mText, "two");

    EXPECT_FALSE(mLua.RunString("error('bad thing')", true));
    EXPECT_FALSE(mLua.RunString("this is not lua", false));
    EXPECT_FALSE(mLua.RunString("setfenv(1, {})", false));
    EXPECT_EQ(lua_gettop(state), 3);
    mLua.CollectErrors("errors", 2, false);
    EXPECT_EQ(mLua.GetErrorCount(), 5);
    // Collected from the top down: the oldest message is the newest entry.
    EXPECT_NE(mLua.GetErrorEntry(0).mText.find("bad thing"), std::string::npos);
    EXPECT_NE(mLua.GetErrorEntry(2).mText.find("setfenv"), std::string::npos);

    // Empty texts and paths run nothing and leave the stack alone.
    lua_pushinteger(state, 4);
    EXPECT_FALSE(mLua.RunString("", true));
    EXPECT_FALSE(mLua.RunFile(u""));
    EXPECT_EQ(lua_gettop(state), 1);
    mLua.ClearStack();

    // A closed manager runs nothing.
    mLua.Close();
    EXPECT_FALSE(mLua.RunString("x = 1", false));
    EXPECT_FALSE(mLua.RunFile(u"DATA:Lua\\sub.lua"));
    std::string text;
    EXPECT_FALSE(mLua.GetError(text));
}

// Called by a running script: runs a failing text of its own.
LuaMan* gNestedMan = nullptr;
std::string gNestedMessage;
int gNestedTopsEqual = 0;
bool gNestedFound = false;

int RunNested(lua_State* state)
{
    const int top = lua_gettop(state);
    gNestedMan->RunString("error('inner failure')", false);
    gNestedFound = gNestedMan->GetError(gNestedMessage);
    // Asked again, the same one message.
    std::string again;
    gNestedMan->GetError(again);
    gNestedTopsEqual = again == gNestedMessage;
    gNestedMan->CollectErrors("nested", 9, false);
    lua_settop(state, top);
    return 0;
}

TEST_F(LuaManTest, ANestedRunReportsItsOwnErrorAndTheOuterScriptGoesOn)
{
    gNestedMan = &mLua;
    lua_register(mLua.mLuaState, "RunNested", &RunNested);
    ASSERT_TRUE(mLua.RunString("local a, b = 1, 2 RunNested() outer = a + b", true));
    EXPECT_TRUE(gNestedFound);
    EXPECT_EQ(gNestedTopsEqual, 1);
    EXPECT_NE(gNestedMessage.find("inner failure"), std::string::npos) << gNestedMessage;
    EXPECT_TRUE(Eval("outer == 3"));
    ASSERT_EQ(mLua.GetErrorCount(), 1);
    EXPECT_EQ(mLua.GetErrorText(0), "nested (Frame: 9, Occurrence: 1)");
    // Without a nested run there is nothing pending inside a script.
    EXPECT_EQ(mLua.mRunDepth, 0);
}

TEST_F(LuaManTest, DofileRunsOnlyFilesOfTheDataLuaFolder)
{
    // Whatever the folders, the file of that name in the Lua folder runs.
    const char* const found[] = {"sub.lua", "Scripts\\\\sub.lua", "a/b/sub.lua", "../../sub.lua", "..\\\\..\\\\sub.lua",
                                 "/etc/sub.lua"};
    int runs = 0;
    for (const char* name : found)
    {
        EXPECT_TRUE(Eval(std::string("dofile('") + name + "') == 7")) << name;
        EXPECT_TRUE(Eval("sub_runs == " + std::to_string(++runs))) << name;
    }
    // Missing files and bare climbs raise an error the script's pcall receives.
    const char* const refused[] = {"missing.lua", "..", ".", "a/..", "x\\\\.", "sub.lua/", "../../../etc/passwd"};
    for (const char* name : refused)
    {
        const std::string call = std::string("pcall(dofile, '") + name + "')";
        EXPECT_TRUE(Eval("not " + call)) << name;
        EXPECT_TRUE(Eval("type(select(2, " + call + ")) == 'string'")) << name;
    }
    EXPECT_TRUE(Eval("not pcall(dofile)"));
    EXPECT_TRUE(Eval("not pcall(dofile, 'sub.lua\\0.png')"));
    EXPECT_EQ(mLua.GetErrorCount(), 0);
}

TEST_F(LuaManTest, EmptyScriptsAreTheDefaultBlueprintHooksOnly)
{
    const struct
    {
        const char* script;
        bool empty;
    } cases[] = {
        {"", true},
        {"  \n-- only a comment\n\t\n", true},
        {"function Blueprint:Build() end", true},
        {"function Blueprint:Assembled() end\r\n-- the update\nfunction Blueprint:Update() end\n\n"
         "function Blueprint:Build() end -- done",
         true},
        {"\tfunction   Blueprint:Update()   end\nfunction Blueprint:Update() end", true},
        {"function Blueprint:Build() end\nx = 1", false},
        {"function Blueprint:Build() x = 1 end", false},
        {"function Activity:Build() end", false},
        {"function Blueprint:Build() end function Blueprint:Update() end y()", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mLua.IsEmptyScript(c.script), c.empty) << c.script;
}

TEST_F(LuaManTest, ADebuggerRequestNeedsTheDeveloperSwitch)
{
    unsetenv("SLV_LUA_DEBUG");
    LuaDebugRequests requests;
    requests.RequestConnect();
    requests.Apply(&mLua);
    EXPECT_FALSE(mLua.mDebug);
    EXPECT_FALSE(requests.mConnect);
    EXPECT_TRUE(Eval("io == nil and debug == nil"));

    setenv("SLV_LUA_DEBUG", "1", 1);
    requests.RequestConnect();
    requests.Apply(&mLua);
    EXPECT_TRUE(mLua.mDebug);
    EXPECT_TRUE(mLua.mDebuggerConnected);
    requests.RequestDisconnect();
    requests.Apply(&mLua);
    EXPECT_FALSE(mLua.mDebug);
    EXPECT_FALSE(mLua.mDebuggerConnected);
    unsetenv("SLV_LUA_DEBUG");
}

TEST_F(LuaManTest, WithDebuggingTheStateOpensWithoutTheSandbox)
{
    mLua.Close();
    mLua.mDebug = true;
    mLua.Open();
    EXPECT_TRUE(mLua.mDebugLibsOpen);
    EXPECT_TRUE(Eval("type(io) == 'table' and type(os) == 'table' and type(debug) == 'table'"));
    EXPECT_TRUE(Eval("type(os_exit) == 'function' and os_exit(1, 2) == nil"));
    const std::string folder = win::NativePath(GetExecutableFolder()) + "/ZeroBraneStudio";
    const std::string tail = ";" + folder + "/lualibs/?.lua;" + folder + "/lualibs/socket/?.lua;" + folder +
                             "/lualibs/mobdebug/?.lua";
    const std::string path = EvalText("package.path");
    ASSERT_GE(path.size(), tail.size());
    EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
    // The debugger's own scripts are not installed here: their failure is recorded.
    bool started = false;
    for (int i = 0; i < mLua.GetErrorCount(); ++i)
        started = started || mLua.GetErrorEntry(i).mSource == "mobdebug start";
    EXPECT_TRUE(started);
    mLua.mDebug = false;
}

TEST_F(LuaManTest, TheAllocatorLimitsMemoryAndAlignsUserdata)
{
    lua_State* state = mLua.mLuaState;
    // luabind keeps 16-byte aligned objects in userdata.
    for (size_t size : {1u, 8u, 24u, 40u, 100u, 4096u})
    {
        void* payload = lua_newuserdata(state, size);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(payload) % 16, 0u) << size;
        lua_pop(state, 1);
    }
    EXPECT_TRUE(Eval("getmetatable(ToBlueprint(GetCurrentlyScriptedObject())) ~= nil"));
    // Tables and texts that grow and shrink through every block size keep what they hold.
    EXPECT_TRUE(Eval("(function() local t, s = {}, '' for i = 1, 700 do t[i] = i s = s .. string.char(65 + i % 26) end "
                     "for i = 700, 1, -1 do if t[i] ~= i or s:byte(i) ~= 65 + i % 26 then return false end t[i] = nil end "
                     "collectgarbage() return #t == 0 and #s == 700 end)()"));

    mLua.mMemoryLimit = mLua.mAllocatedBytes + (1u << 20);
    EXPECT_FALSE(mLua.RunString("local t = {} for i = 1, 1e7 do t[i] = i end", true));
    std::string message;
    ASSERT_TRUE(mLua.GetError(message));
    EXPECT_EQ(message, "not enough memory");
    mLua.mMemoryLimit = 0;
    EXPECT_TRUE(Eval("1 + 1 == 2"));
}

// What could hold the game inside one call, out of the run limit's sight:
// a finalizer (run with hooks off) and the long string functions on huge
// texts. Each is refused with its message; texts within the bounds work.
TEST_F(LuaManTest, FinalizersAndHugeStringsAreRefused)
{
    struct Case
    {
        const char* mChunk;
        const char* mMessage;  // a part of the error, or "" for a run that succeeds
    };
    const Case cases[] = {
        {"setmetatable({}, {__gc = function() while true do end end}) collectgarbage()",
         "setmetatable: __gc is not available to scripts"},
        {"setmetatable({}, {__gc = false})", "__gc is not available"},
        {"local s = string.rep('a', 2^24) for i = 1, 200 do s = s:gsub('a', 'a') end",
         "string.rep: strings larger than 4194304 bytes are not available to scripts"},
        {"local s = ('x'):rep(1000, ('y'):rep(5000))", "string.rep: strings larger"},
        {"local s = string.rep('a', 2^21) local t = string.format('%s%s%s', s, s, s)", "string.format: strings larger"},
        {"local s = string.rep('a', 2^20) local t = s:gsub('a', 'aaaaaaaa')", "string.gsub: strings larger"},
        {"local s = string.rep('a', 2^22) s = s .. s .. s .. s .. s", "not enough memory"},
        {"local s = string.rep('a', 2^22) s = s .. s s:gsub('a', 'b')", "string.gsub: strings larger"},
        // Within the bounds.
        {"local t = setmetatable({}, {__index = function() return 1 end}) assert(t.x == 1)", ""},
        {"assert(('ab'):rep(3, ',') == 'ab,ab,ab' and string.format('%d-%s', 4, 'x') == '4-x')", ""},
        {"assert(select(2, ('aXbX'):gsub('X', '%%')) == 2 and #string.rep('a', 2^22) == 2^22)", ""},
    };
    for (const Case& c : cases)
    {
        const bool ran = mLua.RunString(c.mChunk, true);
        std::string message;
        if (!ran)
            mLua.GetError(message);
        if (c.mMessage[0] == 0)
            EXPECT_TRUE(ran) << c.mChunk << ": " << message;
        else
            EXPECT_NE(message.find(c.mMessage), std::string::npos) << c.mChunk << ": " << message;
        mLua.ClearStack();
        EXPECT_TRUE(Eval("1 + 1 == 2")) << c.mChunk;
    }
}

// A loop around a slow string call is stopped within a few calls of the
// limit: the calls look at the run's deadline themselves.
TEST_F(LuaManTest, ALoopOfLongStringCallsIsStopped)
{
    mLua.mRunTimeLimit = 0.05;
    EXPECT_FALSE(mLua.RunString("calls = 0 local s = string.rep('a', 2^22) "
                                "for i = 1, 200 do s = s:gsub('a', 'a') calls = calls + 1 end",
                                true));
    std::string message;
    ASSERT_TRUE(mLua.GetError(message));
    EXPECT_NE(message.find("script ran too long"), std::string::npos) << message;
    // 200 passes over 4 MB take far longer than the limit on any machine.
    EXPECT_TRUE(Eval("calls < 200"));
    mLua.mRunTimeLimit = 0.0;
}

TEST_F(LuaManTest, AWorkshopItemBecomesATable)
{
    WorkshopItem item;
    item.mId = 0xFFFFFFFF00000001ull;
    item.mName = "Kelvan";
    item.mAuthorName = "Ada";
    item.mTags.Add("blueprint");
    item.mTags.Add("tank");
    item.mVotesUp = 3;
    item.mVotesDown = 1;
    item.mUpVoteFraction = 0.75f;
    item.mScoreSteam = 0.5f;
    item.mAgeCreated = 10.0;
    item.mAgeUpdated = 2.0;
    lua_State* state = mLua.mLuaState;
    luabind::globals(state)["item"] = MakeWorkshopItemTable(state, &item);
    luabind::globals(state)["none"] = MakeWorkshopItemTable(state, nullptr);
    EXPECT_TRUE(Eval("item.workshopID == 18446744069414584321 and item.name == 'Kelvan' and item.authorName == 'Ada'"));
    EXPECT_TRUE(Eval("#item.tags == 2 and item.tags[1] == 'blueprint' and item.tags[2] == 'tank'"));
    EXPECT_TRUE(Eval("item.upvotes == 3 and item.downvotes == 1 and item.scorePercent == 0.75 and "
                     "item.scoreSteam == 0.5 and item.ageCreated == 10 and item.ageUpdated == 2"));
    EXPECT_TRUE(Eval("none == nil"));
}

}  // namespace
}  // namespace SLV::test
