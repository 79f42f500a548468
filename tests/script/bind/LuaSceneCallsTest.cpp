// The Lua class "Scene" on the shared scene: its table of objects, lights,
// timers, ray casts, ranges, lists, undo, day light and zones, every call
// without a current scene, and the rules of those families through real Lua.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "common/LuaClassTables.h"
#include "common/Paths.h"
#include "common/SharedScene.h"
#include "foundation/SLVLogger.h"
#include "script/LuaMan.h"
#include "script/bind/CurrentScene.h"

namespace SLV::test {
namespace {

class LuaSceneCalls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mWorld = &SharedSceneWorld();
        mScene = mWorld->mScene;
        if (!gSLVLogger)
            mLogger = std::make_unique<SLVLogger>();
        gSLVLogger->errors.Clear();
    }
    void TearDown() override
    {
        Run("fixture = nil r = nil t = nil collectgarbage()");
        mLogger.reset();
    }

    LuaMan& Lua() { return *mScene->mLuaMan; }
    // The text of the chunk's one result, or "(error) ..." when it raised one.
    std::string Run(const std::string& chunk)
    {
        lua_State* state = Lua().mLuaState;
        const int top = lua_gettop(state);
        std::string text = "(failed)";
        if (Lua().RunString(chunk, false))
            text = lua_isnil(state, -1) ? "nil" : luaL_tolstring(state, -1, nullptr);
        else if (lua_isstring(state, -1))
            text = std::string("(error) ") + lua_tostring(state, -1);
        lua_settop(state, top);
        return text;
    }
    double Num(const std::string& chunk)
    {
        const std::string text = Run(chunk);
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        return end && *end == 0 && !text.empty() ? value : std::nan("");
    }
    int Logged(const std::string& text)
    {
        int n = 0;
        const MessageRing& ring = gSLVLogger->errors;
        for (int i = 0; i < ring.count; ++i)
            n += ring.entries[i] == text ? 1 : 0;
        return n;
    }

    SharedWorld* mWorld = nullptr;
    Scene* mScene = nullptr;
    std::unique_ptr<SLVLogger> mLogger;
};

TEST_F(LuaSceneCalls, EveryRowOfTheSceneTableHolds)
{
    ExpectClassTable(Lua(), "Scene", "fixture", {"Scene"});
}

// Every form of the table's rows while no scene is current: neutral results
// (nil, false, 0, "", zero vectors and colours), no error, no generator step.
TEST_F(LuaSceneCalls, WithoutACurrentSceneEveryCallIsNeutral)
{
    const RandomPosition before = mScene->mRandom.GetPosition();
    const int32_t lights = mScene->mLights.GetCount();
    const int32_t timers = mScene->mTimers.mTimers.count;
    std::string failures;
    {
        // The rows come from the table file, read outside the sandbox.
        lua_State* state = Lua().mLuaState;
        const std::string table = SourceDir() + "/tests/script/lua/Scene.lua";
        ASSERT_EQ(luaL_dofile(state, table.c_str()), LUA_OK);
        lua_getfield(state, -1, "rows");
        lua_setglobal(state, "rows");
        lua_pop(state, 1);
        CurrentScene none(nullptr);
        failures = Run(R"(
            local function neutral(r)
              if r == nil or r == false or r == 0 or r == "" then return true end
              if type(r) ~= "userdata" then return false end
              local ok, x = pcall(function() return r.x end)
              if ok and x ~= nil then return x == 0 and r.y == 0 end
              local okc, red = pcall(function() return r.mRed end)
              if okc and red ~= nil then
                local oka, alpha = pcall(function() return r.mAlpha end)
                return red == 0 and r.mGreen == 0 and r.mBlue == 0 and (not oka or alpha == nil or alpha == 0)
              end
              return false
            end
            local out = {}
            for _, row in ipairs(rows) do
              for _, name in ipairs(row.names) do
                for _, form in ipairs(row.forms) do
                  local args = form.args or {}
                  if type(args) == "function" then args = args(fixture) end
                  local n = form.n or #args
                  local r = table.pack(pcall(function() return scene[name](scene, table.unpack(args, 1, n)) end))
                  if not r[1] then out[#out + 1] = name .. " raised " .. tostring(r[2])
                  else
                    for i = 2, r.n do
                      if not neutral(r[i]) then out[#out + 1] = name .. " gave " .. tostring(r[i]) end
                    end
                  end
                end
              end
            end
            out[#out + 1] = "type " .. scene:type() .. ", text '" .. tostring(scene) .. "', equal " .. tostring(scene == scene)
            rows = nil
            return table.concat(out, "; "))");
    }
    EXPECT_EQ(failures, "type Scene, text '', equal true");
    EXPECT_EQ(mScene->mRandom.GetState(), before.mState) << "no generator steps without a scene";
    EXPECT_EQ(mScene->mLights.GetCount(), lights);
    EXPECT_EQ(mScene->mTimers.mTimers.count, timers);
    EXPECT_EQ(Lua().GetErrorCount(), 0);
}

TEST_F(LuaSceneCalls, TheSceneValueNamesTheCurrentScene)
{
    mScene->mName = "Demo";
    mScene->mFrame = 42;
    EXPECT_EQ(Run("return scene:type() .. ' ' .. tostring(scene) .. ' ' .. tostring(scene == scene)"),
              "Scene Scene, file name: Demo; current frame: 42 true");
}

}  // namespace
}  // namespace SLV::test
