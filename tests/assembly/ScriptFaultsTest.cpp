// Hostile scripts in a scene's own Lua state: casts handed the wrong kind of
// value, endless loops, floods of errors and runaway allocations. Each must
// leave the game running and say what happened.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <chrono>
#include <memory>
#include <string>

#include "assembly/Activity.h"
#include "assembly/ActivityFixtures.h"
#include "common/PrivateCopy.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "script/LuaMan.h"

namespace SLV {
namespace {

class ScriptFaultsTest : public test::ActivityTest
{
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        mConfig = std::make_unique<SLVConfig>();
        RuntimeOf(Core()).mLuaMan->Open();
        ASSERT_TRUE(RuntimeOf(Core()).mLuaMan->IsOpen());
        A().RegisterScript();
        ASSERT_TRUE(A().mScriptObject.mRegistered);
    }
    void TearDown() override
    {
        RuntimeOf(Core()).mLuaMan->Close();
        mConfig.reset();
        ActivityTest::TearDown();
    }
    LuaMan& Lua() { return *RuntimeOf(Core()).mLuaMan; }
    // tostring of the chunk's result, or "(error) <message>".
    std::string Eval(const std::string& chunk)
    {
        lua_State* state = Lua().mLuaState;
        std::string text;
        if (luaL_dostring(state, chunk.c_str()) == 0)
            text = lua_isnil(state, -1) ? "nil" : luaL_tolstring(state, -1, nullptr);
        else
            text = std::string("(error) ") + (lua_isstring(state, -1) ? lua_tostring(state, -1) : "?");
        lua_settop(state, 0);
        return text;
    }

    // Reopens the state, so that it takes the settings as they are now.
    void Reopen()
    {
        A().mScriptObject.Unregister();
        Lua().Close();
        Lua().Open();
        A().RegisterScript();
    }
    // Gives the activity a script whose Update hook is body and runs it as a step does.
    double CallUpdate(const std::string& body)
    {
        A().mScriptObject.SetScript("function Activity:Update()\n" + body + "\nend");
        const auto start = std::chrono::steady_clock::now();
        A().CallUpdate();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    bool RingHas(const std::string& text, const std::string& source)
    {
        for (int32_t i = 0; i < Lua().GetErrorCount(); ++i)
        {
            const LuaError& entry = Lua().GetErrorEntry(i);
            if (entry.mText.find(text) != std::string::npos && entry.mSource == source)
                return true;
        }
        return false;
    }

    std::unique_ptr<SLVConfig> mConfig;
};

// Every cast with every class of value: a wrong kind gives the empty handle
// (or nil), never a read of another object.
TEST_F(ScriptFaultsTest, CastsRefuseEveryOtherKindOfValue)
{
    int notScripted = 0;
    lua_pushlightuserdata(Lua().mLuaState, &notScripted);
    lua_setglobal(Lua().mLuaState, "stranger");
    ASSERT_EQ(Eval("activity = ToActivity(GetCurrentlyScriptedObject()) return activity ~= nil"), "true");
    // The casts take numbers only; any other value is the binding's error.
    const char* const values[] = {"VectorF(1, 2)", "{}",     "nil",      "'text'", "true", "activity",
                                  "ToAssembly(0)", "activity:CreateTimer()", "stranger", "print"};
    for (const char* value : values)
    {
        const std::string v = value;
        for (const char* cast : {"ToAssembly", "ToBlueprint", "ToActivity"})
            EXPECT_EQ(Eval(std::string("return ") + cast + "(" + v + ")").rfind("(error) No matching overload found", 0),
                      0u)
                << cast << " " << value;
    }
    EXPECT_EQ(Eval("return ToAssembly(12):GetName()"), "");
    EXPECT_EQ(Eval("return ToBlueprint(12):GetName()"), "");
    EXPECT_EQ(Eval("return ToActivity(12)"), "nil");
    // The activity's own object number is an activity, not an assembly.
    EXPECT_EQ(Eval("return ToAssembly(GetCurrentlyScriptedObject()):GetName()"), "");
    EXPECT_EQ(Eval("return ToActivity(GetCurrentlyScriptedObject()) ~= nil"), "true");
    // A handle of the wrong class is refused by the method, as an error.
    EXPECT_EQ(Eval("return (pcall(function() return activity.GetBlueprintsCount(VectorF(1, 2)) end))"), "false");
    EXPECT_EQ(Eval("return (pcall(function() return ToAssembly(0).GetName(activity) end))"), "false");
    // Once unregistered, the number is nobody's.
    EXPECT_EQ(Eval("stale = GetCurrentlyScriptedObject() return stale ~= nil"), "true");
    A().mScriptObject.Unregister();
    EXPECT_EQ(Eval("return ToActivity(stale)"), "nil");
    EXPECT_EQ(Eval("return ToAssembly(stale):GetName()"), "");
}

// Loops that never end, in the hook and in a console command, plain and
// hiding behind pcall: each is stopped, said, and the state runs on.
TEST_F(ScriptFaultsTest, EndlessLoopsAreStoppedAndTheStateRunsOn)
{
    mConfig->mScriptRunTimeLimit = 0.05f;
    Reopen();
    const char* const bodies[] = {
        "while true do end",
        "while true do pcall(function() while true do end end) end",
        "local function f() return f() end f()",
        "repeat local t = {} until false",
    };
    for (const char* body : bodies)
    {
        Lua().ClearErrors();
        EXPECT_LT(CallUpdate(body), 2.0) << body;
        EXPECT_TRUE(RingHas("script ran too long", "script on update of activity")) << body;
        EXPECT_EQ(Eval("return 1 + 1"), "2") << body;
    }
    // A console command runs through the same runs.
    Lua().ClearErrors();
    EXPECT_FALSE(Lua().RunString("while true do end", true));
    std::string message;
    ASSERT_TRUE(Lua().GetError(message));
    EXPECT_NE(message.find("script ran too long"), std::string::npos) << message;
    // Work within the limit is not touched.
    EXPECT_TRUE(Lua().RunString("local n = 0 for i = 1, 1000 do n = n + i end", true));
}

// A state limited to 64 MB: a script asking for more gets Lua's own error in
// the ring, and the state goes on.
TEST_F(ScriptFaultsTest, AScenesStateHasAMemoryLimit)
{
    mConfig->mScriptMemoryLimitMB = 64;
    // Memory, not time, must stop these runs, however loaded the machine.
    mConfig->mScriptRunTimeLimit = 60.0f;
    Reopen();
    EXPECT_EQ(Lua().mMemoryLimit, size_t(64) << 20);
    // Many texts each within the string bounds, and a table that keeps growing.
    for (const char* body : {"t = {} local s = string.rep('x', 2^22) for i = 1, 100 do t[i] = s .. i end",
                             "t = {} for i = 1, 1e8 do t[i] = i end"})
    {
        Lua().ClearErrors();
        CallUpdate(body);
        EXPECT_TRUE(RingHas("not enough memory", "script on update of activity")) << body;
        EXPECT_LE(Lua().mAllocatedBytes, size_t(64) << 20);
        EXPECT_EQ(Eval("big = nil t = nil collectgarbage() return 1 + 1"), "2") << body;
    }
    // The default limit holds for every scene state.
    mConfig.reset();
    mConfig = std::make_unique<SLVConfig>();
    Reopen();
    EXPECT_EQ(Lua().mMemoryLimit, size_t(512) << 20);
}

// A hook failing with long, distinct messages on every call: the Lua log
// gets cut messages, a bounded number per minute, and a bounded size.
class ScriptLogFloodPrivate : public ScriptFaultsTest
{
};

TEST_F(ScriptLogFloodPrivate, DISABLED_TheLuaLogStaysSmall)
{
    const std::u16string path = GetLuaLogFilePath();
    auto logSize = [&] {
        File file;
        return file.Load(path) ? file.GetSize() : -1;
    };
    DeleteFilePath(path);
    WriteLuaLogHeader();
    const int32_t empty = logSize();
    ASSERT_GT(empty, 0);
    // Distinct from their first bytes on, and past the cut.
    A().mScriptObject.SetScript("n = 0\nfunction Activity:Update()\n n = n + 1 error(n .. string.rep('x', 8192))\nend");
    auto flood = [&](int count) {
        for (int i = 0; i < count; ++i)
            A().CallUpdate();
    };
    flood(200);
    File content;
    ASSERT_TRUE(content.Load(path));
    const std::string text(reinterpret_cast<const char*>(content.GetData()), size_t(content.GetSize()));
    EXPECT_NE(text.find(" [cut: "), std::string::npos);
    EXPECT_NE(text.find("not logged:\n  script on update of activity"), std::string::npos);
    EXPECT_LE(logSize() - empty, 61 * 4300);
    // Every failure still reaches the ring.
    EXPECT_EQ(Lua().GetErrorCount(), LuaMan::ErrorRingSize);

    // The file's own cap: no per-minute limit, a 1 MB file.
    mConfig->mLuaLogEntriesPerMinute = 1000000;
    mConfig->mLuaLogMaxFileMB = 1;
    flood(300);
    EXPECT_LE(logSize(), (1 << 20) + 4300 + 200);
    ASSERT_TRUE(content.Load(path));
    const std::string full(reinterpret_cast<const char*>(content.GetData()), size_t(content.GetSize()));
    EXPECT_NE(full.find("The Lua log is full"), std::string::npos);
}

TEST(ScriptLogFlood, TheLuaLogStaysSmall)
{
    EXPECT_TRUE(test::RunInPrivateCopy("ScriptLogFloodPrivate.DISABLED_TheLuaLogStaysSmall"));
}

}  // namespace
}  // namespace SLV
