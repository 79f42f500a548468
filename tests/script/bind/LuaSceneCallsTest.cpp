// The Lua class "Scene" on the shared scene: its table of objects, lights,
// timers, ray casts, ranges, lists, undo, day light and zones, every call
// without a current scene, and the rules of those families through real Lua.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <utility>
#include <algorithm>
#include <cstdint>
#include <vector>
#include <memory>
#include <tuple>
#include <string>

#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "common/LuaClassTables.h"
#include "common/Paths.h"
#include "common/ScriptState.h"
#include "common/SharedWorld.h"
#include "editor/SceneEditorCalls.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Timer.h"
#include "foundation/UndoHistory.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneContent.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/SceneUpdate.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "persistence/SceneUndo.h"
#include "physics/ExplosionWave.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "script/LuaMan.h"
#include "script/bind/CurrentScene.h"
#include "script/bind/LightRef.h"
#include "script/bind/LuaClassNames.h"
#include "script/bind/LuaFields.h"
#include "script/bind/SoundWrap.h"
#include "script/handles/Handles.h"
#include "world/BlueprintEditLists.h"
#include "world/DayLightAnim.h"
#include "world/Light.h"
#include "world/LightList.h"
#include "world/PileScene.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRequests.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneStatusLine.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/SceneTimers.h"
#include "world/SceneWorldCalls.h"
#include "world/TO.h"

namespace SLV::test {

namespace {

// A global, or a field of a global table, set to a value as scripts get it.
template <typename T>
void SetGlobal(LuaMan& lua, const char* name, const T& value)
{
    // The globals table is pushed like any other table, so a global goes through the same
    // SetLuaField as a field in SetInTable. The pop leaves the stack as high as it was.
    lua_pushglobaltable(lua.mLuaState);
    SetLuaField(lua.mLuaState, -1, name, value);
    lua_pop(lua.mLuaState, 1);
}
template <typename T>
void SetInTable(LuaMan& lua, const char* table, const char* name, const T& value)
{
    // The table has to exist as a global already. For an unknown name this pushes nil, and there
    // would be nothing to set the field in.
    lua_getglobal(lua.mLuaState, table);
    SetLuaField(lua.mLuaState, -1, name, value);
    lua_pop(lua.mLuaState, 1);
}

}  // namespace
namespace {

// Fixture on the world that SharedSceneWorld hands out. The scene is not a member and outlives the
// test, so cases that add objects or change settings delete or restore them before they end.
// Scripts reach it as the global "scene" and find ready objects in the global table "fixture".
class LuaSceneCalls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SharedWorld& world = SharedSceneWorld();
        mScene = world.mScene;
        mCore = world.mCore;
        // The fixture owns a logger only when none existed. The next line already uses gSLVLogger,
        // so the new one has to be reachable through it by then.
        if (!gSLVLogger)
            mLogger = std::make_unique<SLVLogger>();
        // Logged counts messages, so those of earlier tests are removed first.
        gSLVLogger->errors.Clear();
        // The value of a sound that has ended: its serial finds nothing.
        SetInTable(Lua(), "fixture", "endedsound", SoundWrap{});
    }
    void TearDown() override
    {
        // The values Lua holds are dropped and collected while the logger still exists; a logger
        // made by SetUp goes after them.
        Run("fixture = nil r = nil t = nil collectgarbage()");
        mLogger.reset();
    }

    LuaMan& Lua() { return *RuntimeOf(mCore)->mLuaMan; }
    // The text of the chunk's one result, or "(error) ..." when it raised one.
    std::string Run(const std::string& chunk) { return test::RunChunk(Lua(), chunk); }
    // The chunk's one result as a number (NaN when it is none).
    double Num(const std::string& chunk)
    {
        lua_State* state = Lua().mLuaState;
        const int top = lua_gettop(state);
        // NaN equals nothing, itself included. A chunk that raised an error or gave no number
        // therefore fails an EXPECT_EQ and cannot pass by chance.
        double value = std::nan("");
        if (Lua().RunString(chunk, false) && lua_isnumber(state, -1))
            value = lua_tonumber(state, -1);
        // Back to the old height whatever the chunk left behind, be it a result, several or an
        // error text.
        lua_settop(state, top);
        return value;
    }
    // Counts entries equal to the whole text. A message that merely contains it is not counted, so
    // callers give the full wording, with the name of the script call in front.
    int Logged(const std::string& text)
    {
        int n = 0;
        const MessageRing& ring = gSLVLogger->errors;
        for (int i = 0; i < ring.count; ++i)
            n += ring.entries[i] == text ? 1 : 0;
        return n;
    }

    // The holder only as the pointer its objects carry.
    Scene* mScene = nullptr;
    SceneCore* mCore = nullptr;
    std::unique_ptr<SLVLogger> mLogger;
};

// The whole class, with the scene editor's hooks in place: the editor's
// calls reach its real operations.
TEST_F(LuaSceneCalls, EveryRowOfTheSceneTableHolds)
{
    SceneEditorCalls editor;
    // The hooks point at a local object, so they are taken out again straight after the table has
    // run.
    SetSceneEditorHooks(&editor);
    ExpectClassTable(Lua(), "Scene", "fixture", {});
    SetSceneEditorHooks(nullptr);
    // The clean-up waits for the scene's next step; the terrain object's
    // request for the edit step. Neither is left for the next case.
    EXPECT_TRUE(Lua().HasDeferred());
    EXPECT_TRUE(Shared<SceneEditorState>().mEditInput.mReqCreateTO);
    Shared<SceneEditorState>().mEditInput.mReqCreateTO = false;
}

// Every form of the table's rows while no scene is current: neutral results
// (nil, false, 0, "", empty tables, zero vectors, rectangles and colours, or
// the value the form names), no error, no generator step.
TEST_F(LuaSceneCalls, WithoutACurrentSceneEveryCallIsNeutral)
{
    // What the calls must not change is noted while the scene is still current: generator state,
    // list sizes, name, tags and gravity. The checks behind the block compare against these.
    const RandomPosition before = StepOf(mCore)->mRandom.GetPosition();
    const int32_t lights = ListsOf(mCore)->mLights.GetCount();
    const int32_t timers = ListsOf(mCore)->mTimers.mTimers.count;
    const int32_t assemblies = ListsOf(mCore)->mAssemblies.count;
    const std::string name = NamesOf(mCore)->mName;
    const int32_t tags = Shared<SceneIdentity>().mTags.count;
    const VectorF gravity = Shared<SceneFields>().mGravityCenter;
    std::string failures;
    {
        // The rows come from the table files, read outside the sandbox.
        lua_State* state = Lua().mLuaState;
        // PushClassTable answers with an error text, and an empty one means the table is on the
        // stack. Its "rows" become a global for the chunk below, and the pop then removes the
        // class table itself.
        ASSERT_EQ(PushClassTable(state, "Scene"), "");
        lua_getfield(state, -1, "rows");
        lua_setglobal(state, "rows");
        lua_pop(state, 1);
        // Gives the class name of its argument, or Lua's own type name for a value without a
        // class. The chunk does not call it; as a global it is within reach of the functions that
        // the rows carry.
        lua_pushcfunction(state, [](lua_State* s) {
            const std::string name = LuaClassOf(s, 1);
            lua_pushstring(s, name.empty() ? luaL_typename(s, 1) : name.c_str());
            return 1;
        });
        lua_setglobal(state, "classof");
        // No scene is current for as long as this object lives. The braces end it before the
        // checks, which look at the shared scene again.
        CurrentScene none(nullptr);
        // neutral() probes a userdata as a rectangle, a vector and a colour in turn, each under
        // pcall because asking for a field the class lacks may raise an error. Each form is called
        // through table.pack(pcall(...)): r[1] tells whether it succeeded, and the results start
        // at r[2]. The loop runs to r.n and not to #r, since results that are nil would cut the
        // length short. A call giving false and 0 has r.n == 3, and both values are checked. A
        // form's noScene, a value or a function, replaces the neutral test.
        failures = Run(R"(
            local function neutral(r)
              if r == nil or r == false or r == 0 or r == "" then return true end
              if type(r) == "table" then return next(r) == nil end
              if type(r) ~= "userdata" then return false end
              local okr, p1 = pcall(function() return r.mP1 end)
              if okr and p1 ~= nil then return p1.x == 0 and p1.y == 0 and r.mP2.x == 0 and r.mP2.y == 0 end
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
                    -- A form may name its own value without a scene, or a test of it.
                    local expected = form.noScene
                    for i = 2, r.n do
                      local holds
                      if type(expected) == "function" then holds = expected(r[i])
                      elseif expected ~= nil then holds = r[i] == expected
                      else holds = neutral(r[i]) end
                      if not holds then out[#out + 1] = name .. " gave " .. tostring(r[i]) end
                    end
                  end
                end
              end
            end
            out[#out + 1] = "type " .. scene:type() .. ", text '" .. tostring(scene) .. "', equal " .. tostring(scene == scene)
            rows = nil classof = nil
            return table.concat(out, "; "))");
    }
    // The chunk appends this entry last. If it is the whole text, no call raised an error and no
    // result broke its rule. Without a scene the value still has its type but an empty text.
    EXPECT_EQ(failures, "type Scene, text '', equal true");
    EXPECT_EQ(StepOf(mCore)->mRandom.GetState(), before.mState) << "no generator steps without a scene";
    EXPECT_EQ(ListsOf(mCore)->mLights.GetCount(), lights);
    EXPECT_EQ(ListsOf(mCore)->mTimers.mTimers.count, timers);
    EXPECT_EQ(ListsOf(mCore)->mAssemblies.count, assemblies);
    EXPECT_EQ(NamesOf(mCore)->mName, name);
    EXPECT_EQ(Shared<SceneIdentity>().mTags.count, tags);
    EXPECT_EQ(Shared<SceneFields>().mGravityCenter, gravity);
    EXPECT_FALSE(Lua().HasDeferred()) << "no clean-up was asked for";
    EXPECT_EQ(Lua().GetErrorCount(), 0);
}

TEST_F(LuaSceneCalls, TheSceneValueNamesTheCurrentScene)
{
    // The text is put together from the name and the frame, so both are set to values that can be
    // recognised in it.
    NamesOf(mCore)->mName = "Demo";
    StepOf(mCore)->mFrame = 42;
    EXPECT_EQ(Run("return scene:type() .. ' ' .. tostring(scene) .. ' ' .. tostring(scene == scene)"),
              "Scene Scene, file name: Demo; current frame: 42 true");
}


// The test's own copy of the generator's step, from the scene's state.
int32_t NextState(int32_t state)
{
    // The step is 16807 * state modulo 2147483647, split up so that no product leaves 32 bits:
    // 127773 and 2836 are the quotient and the remainder of 2147483647 by 16807. From 1 it gives
    // 16807. From 127773 it gives 0 - 2836, which the line below lifts to 2147480811.
    state = 16807 * (state % 127773) - 2836 * (state / 127773);
    if (state <= 0)
        state += 2147483647;
    return state < 0 ? 1 : state;
}

TEST_F(LuaSceneCalls, RandomNumbersFollowTheGeneratorRule)
{
    RandomGenerator& random = StepOf(mCore)->mRandom;
    random.SetSeed(90210);
    int32_t state = 90210;
    // Whole numbers are floor(s * n / 2^31) for n possible values. GetRandomI(-3) has four of
    // them, so s = 1073741824 gives 2 and the result is -2. Limits in the wrong order are swapped:
    // (5, 2) draws from 2 to 5. The products are taken as doubles because n goes up to 4294967296,
    // for the whole int range.
    const struct
    {
        const char* call;
        // The value from the state before and after the step.
        double (*expected)(int32_t before, int32_t after);
    } cases[] = {
        {"scene:GetRandomI(0)", [](int32_t, int32_t) { return 0.0; }},
        {"scene:GetRandomI(-3)", [](int32_t, int32_t s) { return -std::floor(double(s) * 4 / 2147483648.0); }},
        {"scene:GetRandomI(5, 2)", [](int32_t, int32_t s) { return 2 + std::floor(double(s) * 4 / 2147483648.0); }},
        {"scene:GetRandomI(2147483647)", [](int32_t, int32_t s) { return std::floor(double(s) * 2147483648.0 / 2147483648.0); }},
        {"scene:GetRandomI(-2147483648)", [](int32_t, int32_t s) { return -std::floor(double(s) * 2147483649.0 / 2147483648.0); }},
        {"scene:GetRandomI(-2147483648, 2147483647)",
         [](int32_t, int32_t s) { return -2147483648.0 + std::floor(double(s) * 4294967296.0 / 2147483648.0); }},
        {"scene:GetRandomBool() and 1 or 0", [](int32_t, int32_t s) { return double(s & 1); }},
        {"scene:GetRandom()", [](int32_t, int32_t s) { return double(float(s * (1.0 / 2147483647.0))); }},
        {"scene:GetRandomF(2, 6)", [](int32_t, int32_t s) { return double(2.0f + float(s * (1.0 / 2147483647.0)) * 4.0f); }},
        {"scene:GetRandomFS(2, 6)", [](int32_t b, int32_t s) {
             // The size comes from the state after the step, the sign from a bit of the state
             // before it. A fraction of 0.5 gives 2 + 0.5 * 4 = 4, or -4 when that bit was set.
             const float v = 2.0f + float(s * (1.0 / 2147483647.0)) * 4.0f;
             return double((b & 8) ? -v : v);
         }},
    };
    // The state runs on through the rounds, so each call meets a different one every time.
    for (int round = 0; round < 40; ++round)
        for (const auto& c : cases)
        {
            // Every call in the table has to take exactly one step, even GetRandomI(0) with its
            // fixed answer. If one took none or two, this copy and the generator would part and
            // the later cases would fail.
            const int32_t before = state;
            state = NextState(state);
            EXPECT_EQ(Num(std::string("return ") + c.call), c.expected(before, state)) << c.call << " round " << round;
        }
    // Both ends of a small range come up; a zero spread draws nothing.
    EXPECT_EQ(Run("local lo, hi = 9, 0 for i = 1, 1000 do local r = scene:GetRandomI(5, 2) "
                  "lo = math.min(lo, r) hi = math.max(hi, r) end return lo .. ' ' .. hi"),
              "2 5");
    // GetRandomI(0) took a step in the table above. GetRandomFS with a spread of 0 must not, so
    // the state is compared before and after.
    const int32_t kept = random.GetState();
    EXPECT_EQ(Num("return scene:GetRandomFS(0)"), 0.0);
    EXPECT_EQ(random.GetState(), kept);
}

TEST_F(LuaSceneCalls, LightSelectionAmbientAndTheEditedLight)
{
    SceneCore& s = *mCore;
    // Without lights neither step moves the selection.
    while (ListsOf(s).mLights.GetCount() > 0)
        Shared<SceneContent>().DeleteLight(ListsOf(s).mLights.GetAt(0));
    // A value no light stands for. It has to survive both calls, which shows that an empty list is
    // left before any wrapping is computed.
    ListsOf(s).mLights.mLights.selected = 4;
    Run("scene:LightsSelectNext() scene:LightsSelectPrev()");
    EXPECT_EQ(ListsOf(s).mLights.mLights.selected, 4);
    // Puts the shared scene back, which brings its one light with it. The two added below make
    // three, at the indices 0 to 2.
    SharedSceneWorld();
    Light* second = ListsOf(s).mLights.AddLight(true);
    Light* third = ListsOf(s).mLights.AddLight(true);
    ASSERT_TRUE(second && third);
    PutInScene(*second, NamesOf(s));
    PutInScene(*third, NamesOf(s));
    ListsOf(s).mLights.mLights.selected = 2;
    Run("scene:LightsSelectNext()");
    EXPECT_EQ(ListsOf(s).mLights.mLights.selected, 0) << "from the last back to the first";
    Run("scene:LightsSelectPrev()");
    EXPECT_EQ(ListsOf(s).mLights.mLights.selected, 2) << "below the first to the last";
    // With nothing selected, a step back goes to the last light, just as it does from the first.
    ListsOf(s).mLights.mLights.selected = -1;
    Run("scene:LightsSelectPrev()");
    EXPECT_EQ(ListsOf(s).mLights.mLights.selected, 2);
    // Switched on so that the next call can be seen to switch it off. Index 1 is the light
    // "second", and this selection is what the SLI_ calls further down work on.
    EditModeOf(s).mBlueprintEditLightsOn = true;
    EXPECT_EQ(Run("return scene:SelectLightByIndex(1)"), "true");
    EXPECT_FALSE(EditModeOf(s).mBlueprintEditLightsOn);
    // 3 is one past the last index and 99 an id no light has. The calls answer false or nil and
    // raise nothing.
    EXPECT_EQ(Run("return tostring(scene:SelectLightByIndex(3)) .. tostring(scene:GetLight(3)) .. "
                  "tostring(scene:GetLightByID(99))"),
              "falsenilnil");

    // Scripts give colours from 0 to 255 while the scene keeps them from 0 to 1, so 51 arrives as
    // 51 / 255 = 0.2.
    Run("scene:SetAmbientLightColor(ColorRGBA(255, 0, 51, 255))");
    EXPECT_NEAR(Shared<SceneDrawing>().mAmbientLightColor.mRed, 1.0f, 1e-6f);
    EXPECT_EQ(Shared<SceneDrawing>().mAmbientLightColor.mGreen, 0.0f);
    EXPECT_NEAR(Shared<SceneDrawing>().mAmbientLightColor.mBlue, 0.2f, 1e-6f);
    EXPECT_NEAR(Shared<SceneDrawing>().mAmbientLightColor.mAlpha, 1.0f, 1e-6f);

    // A spot light switched back to a plain light loses its spot and is relit.
    second->mRayLight = second->mSpotLight = true;
    // Cleared first, so that the check below shows that this call asked for the new lighting.
    second->mChanged = false;
    Run("scene:SLI_SetRayLight(false)");
    EXPECT_FALSE(second->mSpotLight);
    EXPECT_TRUE(second->mChanged);

    // A new terrain falloff rebuilds the rays at once.
    second->mRayLight = true;
    // The light has to be a ray light again here, as the call before turned that off.
    Run("scene:SLI_SetRayLightTOFalloff(4.5)");
    EXPECT_EQ(second->mRaysTOFalloff, 4.5f);
    EXPECT_TRUE(second->mMeshChanged);

    // The least radius is 0.1 for both kinds, so 0.01 and -4 end there. Only a ray light has an
    // upper limit: 80 stays 80 on a plain light and becomes 50 on a ray light.
    const struct
    {
        bool ray;
        const char* radius;
        float expected;
    } radii[] = {{false, "0.01", 0.1f}, {false, "80", 80.0f}, {true, "80", 50.0f}, {true, "-4", 0.1f}, {true, "20", 20.0f}};
    for (const auto& c : radii)
    {
        second->mRayLight = c.ray;
        Run(std::string("scene:SLI_SetRadius(") + c.radius + ")");
        EXPECT_FLOAT_EQ(second->mRadius, c.expected) << c.radius << (c.ray ? " ray light" : " plain light");
        // The square is stored beside the radius and has to follow it after clamping, or range
        // tests would work with the old size.
        EXPECT_FLOAT_EQ(second->mRadiusSq, c.expected * c.expected);
    }

    // A kept value of the edited light after its deletion answers neutral values.
    EXPECT_EQ(Run("r = scene:SLI() scene:LightsDelete() return r:GetRadius()"), "0");
    // Three lights less the deleted one. The script still held a value for it in r, and using that
    // counts as an error without stopping the chunk.
    EXPECT_EQ(ListsOf(s).mLights.GetCount(), 2);
    EXPECT_GE(Lua().GetErrorCount(), 1);
    // The error was expected, so it is cleared and does not show up in a later count.
    Lua().ClearErrors();
}

TEST_F(LuaSceneCalls, RayCastsThroughTheGrid)
{
    // The fixture's box sits on the ground with its top at y = 101.
    const std::string above = "VectorF(512.2, 110)";
    // The ray runs from y = 110 down to 90 and meets the box on its way.
    EXPECT_EQ(Run("return scene:RayCastVectorMO(" + above + ", VectorF(0, -20)) == fixture.mo"), "true");
    EXPECT_EQ(Run("return tostring(scene:RayCastVectorMO(VectorF(512.2, 90), VectorF(0, 20)))"), "nil")
        << "the ground hides the box from below";
    // 110 - 9.5 = 100.5 ends just below the box's top at 101, so the ray stops inside the box and
    // does not get to the ground. The terrain cast reports a hit all the same.
    EXPECT_EQ(Run("return scene:RayCastVectorTerrain(" + above + ", VectorF(0, -9.5))"), "true")
        << "only the box in the way";
    // The hit lies at (110 - 101) / 20 = 0.45 of the way. The vector t, passed in with other
    // numbers, is overwritten with the point of the hit.
    EXPECT_EQ(Run("t = VectorF(7, 7) local hit, f = scene:RayCastVector(" + above +
                  ", VectorF(0, -20), t, true, true, nil, nil) return tostring(hit) .. ' ' .. string.format('%.4f', f) .. ' ' .. t.y"),
              "true 0.4500 101");
    // With a number as fourth argument the call returns the hit alone. The form without it, tried
    // next, also returns how far along the line the hit was, which is 0 for a miss.
    EXPECT_EQ(Run("return select('#', scene:RayCastLine(" + above +
                  ", VectorF(512.2, 90), nil, 3, true, true, nil, nil))"),
              "1");
    EXPECT_EQ(Run("local hit, f = scene:RayCastLine(VectorF(0, 900), VectorF(1, 900), nil, true, true, nil, nil) "
                  "return tostring(hit) .. ' ' .. f"),
              "false 0");
    // The short form has a single result as well, without the fraction that the long form adds.
    EXPECT_EQ(Run("return select('#', scene:RayCastVector(" + above + ", VectorF(0, -20)))"), "1");

    // Ends that are not finite are refused as misses.
    EXPECT_EQ(Run("return tostring(scene:RayCastVector(VectorF(0/0, 110), VectorF(0, -20))) .. "
                  "tostring(scene:RayCastLineMO(VectorF(512, 110), VectorF(1/0, 90), nil, nil, nil))"),
              "falsenil");
    // One refused cast gives one message, and it carries the name of the call the script used, so
    // RayCastLineMO is not reported as something else.
    EXPECT_EQ(Logged("scene:RayCastVector: an end point that is not finite; the ray was not cast"), 1);
    EXPECT_EQ(Logged("scene:RayCastLineMO: an end point that is not finite; the ray was not cast"), 1);

    // With the debug rays on, a hit draws the segment and its part up to the hit.
    if (gSLVOptions)
    {
        gSLVOptions->mShowAllRadars = true;
        // Lines left by earlier casts would be counted too, so the mesh is emptied first.
        Shared<SceneDrawing>().mDebugWireMesh.ResetLines();
        Run("scene:RayCastVector(" + above + ", VectorF(0, -20)) scene:RayCastVector(VectorF(0, 900), VectorF(1, 0))");
        const Mesh& wires = Shared<SceneDrawing>().mDebugWireMesh;
        ASSERT_EQ(wires.mVertices.count, 4) << "two lines for the hit, none for the miss";
        EXPECT_EQ(wires.mColors.data[0], ColorRGBA(255, 255, 255, 100));
        // Each line has two vertices, so index 2 is the start of the second one, the part up to
        // the hit.
        EXPECT_EQ(wires.mColors.data[2], ColorRGBA(255, 0, 0, 255)) << "an MO was hit";
        gSLVOptions->mShowAllRadars = false;
    }
}

// With the debug rays on, what each cast draws: a hit its segment and the
// part up to the hit (red on an MO, magenta on terrain); a plain miss
// nothing; the MO and terrain casts mark a miss in pale yellow.
TEST_F(LuaSceneCalls, DebugWiresOfHitsAndMisses)
{
    // Settings of the test's own are made only if none exist, and they go when the test ends. The
    // code below reads gSLVOptions directly, so it has to be set by then.
    std::unique_ptr<SLVConfig> options;
    if (!gSLVOptions)
        options = std::make_unique<SLVConfig>();
    gSLVOptions->mShowAllRadars = true;
    const ColorRGBA ray(255, 255, 255, 100), red(255, 0, 0, 255), magenta(255, 0, 255, 255), pale(255, 255, 200, 255);
    const std::string mo = "VectorF(512.2, 110), VectorF(0, -20)";
    // At x = 400 the same ray meets no box and goes on to the terrain.
    const std::string ground = "VectorF(400, 110), VectorF(0, -20)";
    const std::string miss = "VectorF(0, 900), VectorF(1, 0)";
    // The colour follows the cast as well as the object: over the box, RayCastVectorTerrain draws
    // magenta where the other two draw red. For RayCastVectorMO the ground counts as a miss, so it
    // leaves one pale line there.
    const struct
    {
        std::string call;
        std::vector<ColorRGBA> lines;
    } cases[] = {
        {"RayCastVector(" + mo + ")", {ray, red}},
        {"RayCastVector(" + ground + ")", {ray, magenta}},
        {"RayCastVector(" + miss + ")", {}},
        {"RayCastVectorMO(" + mo + ")", {ray, red}},
        {"RayCastVectorMO(" + ground + ")", {pale}},
        {"RayCastVectorMO(" + miss + ")", {pale}},
        {"RayCastVectorTerrain(" + mo + ")", {ray, magenta}},
        {"RayCastVectorTerrain(" + miss + ")", {pale}},
    };
    for (const auto& c : cases)
    {
        Shared<SceneDrawing>().mDebugWireMesh.ResetLines();
        Run("scene:" + c.call);
        const Mesh& wires = Shared<SceneDrawing>().mDebugWireMesh;
        // Two vertices per line. This has to hold before the colours are read, because the loop
        // indexes the mesh by the expected lines.
        ASSERT_EQ(wires.mVertices.count, int32_t(c.lines.size() * 2)) << c.call;
        for (size_t i = 0; i < c.lines.size(); ++i)
        {
            EXPECT_EQ(wires.mColors.data[2 * i], c.lines[i]) << c.call << " line " << i;
            EXPECT_EQ(wires.mColors.data[2 * i + 1], c.lines[i]) << c.call << " line " << i;
        }
    }
    // The whole segment first, from the start.
    Shared<SceneDrawing>().mDebugWireMesh.ResetLines();
    Run("scene:RayCastVector(" + mo + ")");
    // The first vertex is the start of the ray and the second its far end, at 110 - 20 = 90. The
    // part up to the hit would end at 101 instead.
    EXPECT_EQ(Shared<SceneDrawing>().mDebugWireMesh.mVertices.data[0].mX, 512.2f);
    EXPECT_EQ(Shared<SceneDrawing>().mDebugWireMesh.mVertices.data[1].mY, 90.0f);
    // The switch and the mesh are shared with later tests, so the one is turned off and the other
    // emptied.
    gSLVOptions->mShowAllRadars = false;
    Shared<SceneDrawing>().mDebugWireMesh.ResetLines();
}

// Running timers advance by the step's length each scene step; paused ones
// stay; a destroyed timer's id is not given again.
TEST_F(LuaSceneCalls, TimersStepWithTheScene)
{
    SceneCore& s = *mCore;
    // Ids start at 0 again after this, and the lookups below rely on it.
    Shared<SceneTimers>().ClearTimers();
    // The three get the ids 0, 1 and 2: a plain one, one created paused, and one that starts at 1
    // although its limit is 0.05.
    Run("t = { scene:CreateTimer(), scene:CreateTimer(0, 5, true, false), scene:CreateTimer(1, 0.05, false, false) }");
    for (int i = 0; i < 3; ++i)
        Shared<SceneUpdate>().Update();
    const float dt = StepOf(s).mDt;
    ASSERT_GT(dt, 0.0f);
    EXPECT_NEAR(Num("return t[1]:GetTime()"), 3 * dt, 1e-5);
    EXPECT_EQ(Num("return t[2]:GetTime()"), 0.0);
    // The start lies beyond the limit, so the first step already pulls the timer back to 0.05.
    EXPECT_NEAR(Num("return t[3]:GetTime()"), std::min(1.0f + 3 * dt, 0.05f), 1e-5) << "held at its limit";
    // The new timer gets id 3. An old value that still named id 0 then finds nothing and cannot
    // meet a stranger.
    Run("scene:DestroyTimer(t[1]) t[1] = scene:CreateTimer()");
    EXPECT_EQ(ListsOf(s).mTimers.GetByID(0), nullptr);
    EXPECT_NE(ListsOf(s).mTimers.GetByID(3), nullptr) << "a new id, not the freed one";
    Shared<SceneUpdate>().Update();
    // It was made after three steps and has seen one, so it shows a single step's length.
    EXPECT_NEAR(Num("return t[1]:GetTime()"), dt, 1e-5) << "a new timer joins the steps";
    // Lua's values go before the timers they stand for are cleared.
    Run("t = nil");
    Shared<SceneTimers>().ClearTimers();
}

// The play flags a script sets live in the set-up, which also reads them:
// each is read back through the script as the set-up holds it.
TEST_F(LuaSceneCalls, ThePlayFlagsOfScriptsAreTheSetUps)
{
    SceneSetUp& setUp = Shared<SceneSetUp>();
    // Each flag is given by the name in its script calls and by the member that should hold it, so
    // another flag of this kind needs one more row and no code.
    const struct
    {
        const char* name;
        bool SceneSetUp::*field;
    } flags[] = {{"SceneFinished", &SceneSetUp::mSceneFinished},
                 {"AutoPauseSimWhenTerrainComputeLags", &SceneSetUp::mAutoPauseSimWhenTerrainComputeLags}};
    for (const auto& flag : flags)
    {
        const std::string name = flag.name;
        const bool kept = setUp.*flag.field;
        for (const bool on : {true, false})
        {
            Run("scene:Set" + name + "(" + (on ? "true" : "false") + ")");
            EXPECT_EQ(setUp.*flag.field, on) << name;
            // The member is turned round from C++, behind the script's back. After Set...(true) it
            // is made false and the getter must say "false"; a getter that remembered what the
            // script had set would say "true".
            setUp.*flag.field = !on;
            EXPECT_EQ(Run("return tostring(scene:Get" + name + "())"), on ? "false" : "true") << name;
        }
        // The set-up belongs to the shared scene and gets its old value back.
        setUp.*flag.field = kept;
    }
}

TEST_F(LuaSceneCalls, TimersWavesAndZOrderNames)
{
    SceneCore& s = *mCore;
    Shared<SceneTimers>().ClearTimers();
    EXPECT_EQ(Run("t = { scene:CreateTimer(), scene:CreateTimer(5), scene:CreateTimer(1, 2), scene:CreateTimer(1, -2), "
                  "scene:CreateTimer(0.5, 3, true, true) } return #t"),
              "5");
    // One number alone is stored as the limit but does not switch it on: CreateTimer(5) has limit
    // 5 and hasLimit false. Time and limit together switch it on if the limit is above 0, so (1,
    // 2) has one, while (1, -2) keeps the -2 without using it. The last two arguments are paused
    // and looping.
    const struct
    {
        float time, limit;
        bool hasLimit, paused, looping;
    } expected[] = {{0, 0, false, false, false}, {0, 5, false, false, false}, {1, 2, true, false, false},
                    {1, -2, false, false, false}, {0.5f, 3, true, true, true}};
    for (int i = 0; i < 5; ++i)
    {
        Timer* t = ListsOf(s).mTimers.GetByID(i);
        ASSERT_NE(t, nullptr) << i;
        EXPECT_EQ(t->mTime, expected[i].time) << i;
        EXPECT_EQ(t->mTimeLimit, expected[i].limit) << i;
        EXPECT_EQ(t->mHasLimit, expected[i].hasLimit) << i;
        EXPECT_EQ(t->mPaused, expected[i].paused) << i;
        EXPECT_EQ(t->mLooping, expected[i].looping) << i;
    }
    // There are forms for none, one, two and four arguments but none for three, so the binding
    // refuses the call and lists what it has.
    EXPECT_NE(Run("return scene:CreateTimer(1, 2, 3)").find("No matching overload found, candidates:"),
              std::string::npos);
    // A nil timer is passed over without an error. t[1] has id 0, and the sixth timer then gets id
    // 5.
    Run("scene:DestroyTimer(nil) scene:DestroyTimer(t[1]) t[6] = scene:CreateTimer()");
    EXPECT_EQ(ListsOf(s).mTimers.GetByID(0), nullptr);
    ASSERT_NE(ListsOf(s).mTimers.GetByID(5), nullptr) << "ids are not reused";
    // Six were made and one destroyed, which leaves five entries even though the highest id is 5.
    EXPECT_EQ(Shared<SceneTimers>().mTimerIDs.count, 5);
    Run("t = nil");
    Shared<SceneTimers>().ClearTimers();

    // Emptied first, so the waves made here are entries 0 to 2.
    ListsOf(s).mExplosionWaves.DeleteAll();
    // After the centre come radius and strength, then inner radius, inner strength and delay,
    // which may be left out. The last two calls contain NaN and infinity and add no wave.
    Run("scene:MakeExplosionWave(VectorF(1, 2), 0, 5) scene:MakeExplosionWave(VectorF(1, 2), 3, 5, 0.5, 7) "
        "scene:MakeExplosionWave(VectorF(1, 2), 3, 5, 0, 7, 0.25) "
        "scene:MakeExplosionWave(VectorF(0/0, 2), 3, 5) scene:MakeExplosionWave(VectorF(1, 2), 1/0, 5)");
    ASSERT_EQ(ListsOf(s).mExplosionWaves.count, 3) << "waves of numbers that are not finite are refused";
    const ExplosionWave& a = *ListsOf(s).mExplosionWaves.data[0];
    const ExplosionWave& b = *ListsOf(s).mExplosionWaves.data[1];
    const ExplosionWave& c = *ListsOf(s).mExplosionWaves.data[2];
    // A radius of 0 is raised to 1e-5, and the stored square is taken from the raised value. An
    // inner radius that was left out ends at the same least size, with strength 0.
    EXPECT_EQ(a.mRadius, 1e-5f);
    EXPECT_EQ(a.mRadiusSqr, 1e-5f * 1e-5f);
    EXPECT_EQ(a.mInnerRadius, 1e-5f);
    EXPECT_EQ(a.mInnerStrength, 0.0f);
    EXPECT_EQ(b.mInnerRadius, 0.5f);
    EXPECT_EQ(b.mInnerRadiusSqr, 0.25f);
    EXPECT_EQ(b.mInnerStrength, 7.0f);
    EXPECT_EQ(b.mDelay, 0.0f);
    // An inner radius given as 0 is raised like one left out, but the strength and the delay
    // beside it are kept.
    EXPECT_EQ(c.mInnerRadius, 1e-5f);
    EXPECT_EQ(c.mDelay, 0.25f);
    EXPECT_EQ(Logged("scene:MakeExplosionWave: a number that is not finite; no wave was added"), 2);
    ListsOf(s).mExplosionWaves.DeleteAll();

    // Indices run from 0, so 1 is 'b'. With two names, -1 and the count 2 both lie outside and
    // give an empty text, which leaves "|b|".
    EXPECT_EQ(Run("scene:ZOrderClear() scene:ZOrderAdd('a') scene:ZOrderAdd('b') "
                  "return scene:ZOrderGet(-1) .. '|' .. scene:ZOrderGet(1) .. '|' .. scene:ZOrderGet(scene:ZOrderGetCount())"),
              "|b|");
}

TEST_F(LuaSceneCalls, RangesComeNearestFirst)
{
    SceneCore& s = *mCore;
    // Around (300, 300): a at distance 2, b and c at 1 (b first in the list).
    MO* a = AddBox(s, {302.0f, 300.0f}, 0.5f);
    MO* b = AddBox(s, {300.0f, 301.0f}, 0.5f);
    MO* c = AddBox(s, {299.0f, 300.0f}, 0.5f);
    MO* hidden = AddBox(s, {300.0f, 300.5f}, 0.5f);
    MO* centre = AddBox(s, {300.0f, 300.0f}, 0.5f);
    ASSERT_TRUE(a && b && c && hidden && centre);
    // Hidden MOs are not offered by the range calls, even well inside the range.
    hidden->mHidden = true;
    // The table r maps short names to the boxes. TearDown clears it, so the handles do not outlive
    // the test.
    lua_newtable(Lua().mLuaState);
    lua_setglobal(Lua().mLuaState, "r");
    for (auto [name, mo] : {std::pair{"a", a}, {"b", b}, {"c", c}, {"centre", centre}})
        SetInTable(Lua(), "r", name, mo);
    // n(t) looks each returned MO up among the values of r and writes down its key, which turns
    // the order of a result into a text that can be compared.
    const std::string names = "local function n(t) local out = {} for i, m in ipairs(t) do "
                              "for k, v in pairs(r) do if v == m then out[#out + 1] = k end end end "
                              "return table.concat(out, ' ') end ";
    // Equal distances: the later entry of the list wins the scan, then the
    // swap-remove keeps the rest in place.
    EXPECT_EQ(Run(names + "return n(scene:GetMOsInRange(VectorF(300, 300), 2.5))"), "centre c b a");
    // A range of -1 finds the same MOs as 1 would: b and c at distance 1 are in, a at distance 2
    // is out.
    EXPECT_EQ(Run(names + "return n(scene:GetMOsInRange(VectorF(300, 300), -1))"), "centre c b");
    // Distance 0 is not greater than a range of 0, so the box on the centre itself is still found.
    EXPECT_EQ(Run(names + "return n(scene:GetMOsInRange(VectorF(300, 300), 0))"), "centre");
    c->mActive = false;
    EXPECT_EQ(Run(names + "return n(scene:GetMOsInRange(VectorF(300, 300), 2.5))"), "centre b a") << "resting MOs are left out";
    c->mActive = true;
    // Only MOs of an explode-when-broken material that have not exploded yet.
    for (MO* mo : {a, c})
    {
        mo->mPrivateMaterial = new Material;  // the MO owns it
        mo->mPrivateMaterial->mExplodeWhenBroken = true;
    }
    // Both a and c now have the right material, so this flag alone keeps c out of the result.
    c->mExploded = true;
    EXPECT_EQ(Run(names + "return n(scene:GetExplosiveMOsInRange(VectorF(300, 300), 5))"), "a");
    // Both tables are empty, so the sum of their lengths is 0. NaN in the centre and infinity as
    // the range are refused alike.
    EXPECT_EQ(Run("return #scene:GetMOsInRange(VectorF(0/0, 300), 5) + #scene:GetAssembliesInRange(VectorF(300, 300), 1/0)"),
              "0");
    EXPECT_EQ(Logged("scene:GetMOsInRange: a centre or range that is not finite; nothing was looked up"), 1);
    EXPECT_EQ(Logged("scene:GetAssembliesInRange: a centre or range that is not finite; nothing was looked up"), 1);
    EXPECT_EQ(Logged("GetAssembliesInRange out of grid error"), 0) << "the grid is not looked at";
    // A box beyond the grid is clamped into it; a grid not built has no fragments.
    EXPECT_EQ(Run("return #scene:GetAssembliesInRange(VectorF(-1e6, -1e6), 5)"), "0");
    EXPECT_EQ(Logged("GetAssembliesInRange out of grid error"), 0);
    // The flag alone makes the grid count as not built. It is set back straight after the one
    // call, as later steps and tests look things up in the grid.
    ListsOf(s).mWorldGrid.mInitialised = false;
    EXPECT_EQ(Run("return #scene:GetAssembliesInRange(VectorF(300, 300), 5)"), "0");
    ListsOf(s).mWorldGrid.mInitialised = true;
    // Exactly one: the two lookups before this one, refused or clamped, added none.
    EXPECT_EQ(Logged("GetAssembliesInRange out of grid error"), 1);
    // Whole lists have keys 1..n without gaps after a middle entry goes.
    Shared<SceneContent>().DeleteMO(b);
    // pairs() counts the entries and #t the keys without a gap; they agree only if the list was
    // closed up after b left. The box added last has to be the last entry.
    EXPECT_EQ(Run("local t = scene:GetMOs() local n = 0 for k in pairs(t) do n = n + 1 end "
                  "return tostring(n == #t) .. ' ' .. tostring(t[#t] == r.centre)"),
              "true true");
    for (MO* mo : {a, c, hidden, centre})
        Shared<SceneContent>().DeleteMO(mo);
}

// Every whole list after a middle entry of it went: keys 1..n, one per entry.
TEST_F(LuaSceneCalls, WholeListsHaveNoGaps)
{
    SceneCore& s = *mCore;
    // Makes three entries and drops the second, so the one that goes has a neighbour on either
    // side. Dropping the last would leave no gap to find.
    auto middle = [](auto make, auto drop) {
        make();
        auto gone = make();
        make();
        drop(gone);
    };
    middle(
        [] {
            return Shared<SceneContent>().LoadAssemblyFromLibrary({.mPosition = {300, 300}});
        },
        [](Assembly* a) { Shared<SceneContent>().DeleteAssembly(a); });
    middle([&s] { return AddBox(s, {300, 300}, 0.5f); }, [](MO* mo) { Shared<SceneContent>().DeleteMO(mo); });
    middle(
        [&s] {
            // A PS taken straight from its list does not know its scene yet, so the pointer is
            // filled in by hand.
            PS* ps = ListsOf(s).mPSs.AddPS();
            ps->mScene = NamesOf(s).mScene;
            return ps;
        },
        [](PS* ps) { Shared<SceneContent>().DeletePS(ps); });
    middle([&s] { return ListsOf(s).mJoints.Add(); }, [](Joint* j) { Shared<SceneContent>().DeleteJoint(j); });
    middle(
        [&s] {
            Light* l = ListsOf(s).mLights.AddLight(true);
            PutInScene(*l, NamesOf(s));
            return l;
        },
        [](Light* l) { Shared<SceneContent>().DeleteLight(l); });
    middle([] { return Shared<ScenePlayers>().AddController(nullptr, false, false); },
           [](Controller* c) { Shared<ScenePlayers>().DeleteController(c); });
    SceneConstructs& constructs = Shared<SceneConstructs>();
    middle(
        [&constructs, &s] {
            // The construct is entered in the list and in the id table by hand. Its id is its
            // place in that table, so the first three get 0, 1 and 2, and the middle one is 1.
            Construct* c = constructs.List().Add();
            constructs.mConstructIds.Add(c);
            c->mID = constructs.mConstructIds.count - 1;
            PutInScene(*c, NamesOf(s));
            return c;
        },
        [&constructs](Construct* c) { constructs.DeleteConstruct(constructs.GetConstructIndex(c)); });
    // The counts are read from the lists themselves after the deletions, so entries that were in
    // the shared scene before do not matter.
    const struct
    {
        const char* call;
        int32_t count;
    } lists[] = {{"GetAssemblies", ListsOf(s).mAssemblies.count},
                 {"GetMOs", ListsOf(s).mMOs.count},
                 {"GetPSs", ListsOf(s).mPSs.mPSs.count},
                 {"GetJoints", ListsOf(s).mJoints.count},
                 {"GetLights", ListsOf(s).mLights.GetCount()},
                 {"GetConstructs", constructs.List().count},
                 {"GetControllers", RuntimeOf(s).mControllers->Count()}};
    for (const auto& l : lists)
        EXPECT_EQ(Run(std::string("local t = scene:") + l.call + "() local n = 0 for k in pairs(t) do n = n + 1 end "
                      "return n .. ' ' .. #t"),
                  std::to_string(l.count) + " " + std::to_string(l.count))
            << l.call;
    // Ids start at 0, so the count itself is the first id past the end. Id 1 still has a place in
    // the table, but its construct is gone.
    EXPECT_EQ(Run("return tostring(scene:GetConstructByID(" + std::to_string(constructs.mConstructIds.count) + ")) .. "
                  "tostring(scene:GetConstructByID(1))"),
              "nilnil")
        << "past the table, and the middle entry that went";
    // From the end, so the remaining indices stay valid while the list shrinks.
    while (constructs.List().count > 0)
        constructs.DeleteConstruct(constructs.List().count - 1);
}

TEST_F(LuaSceneCalls, DayLightTemperatureAndZoomFade)
{
    SceneCore& s = *mCore;
    DayLightAnim& day = Shared<SceneDayLight>().mDayLight;
    // Empties the list but keeps its storage. The getter must then cope with missing colours: it
    // fills in two entries and answers with 60 for each channel.
    day.mSurfaceAmbientColors.SetSize(0, day.mSurfaceAmbientColors.capacity);
    EXPECT_EQ(Run("local c = scene:GetSurfaceAmbientColorDay() return c.mRed .. ' ' .. c.mGreen .. ' ' .. c.mBlue"),
              "60 60 60");
    EXPECT_EQ(day.mSurfaceAmbientColors.count, 2);
    Run("scene:SetSurfaceAmbientColorNight(ColorRGB(1, 2, 3))");
    // Entry 0 is the night. A colour without alpha is stored fully opaque, with 255.
    EXPECT_EQ(day.mSurfaceAmbientColors.data[0].mColor, ColorRGBA(1, 2, 3, 255));

    const float period = day.mDayTimer.mTimeLimit;
    day.mDayTimer.mTimeLimit = 10.0f;
    // The orientation wraps at the length of the day: with a limit of 10, 23 becomes 23 - 2 * 10 =
    // 3.
    EXPECT_FLOAT_EQ(float(Num("scene:SetGleboraOrientation(23) return scene:GetGleboraOrientation()")), 3.0f);
    // A day without length leaves nothing to wrap by, and the answer is then 0.
    day.mDayTimer.mTimeLimit = 0.0f;
    EXPECT_EQ(Num("scene:SetGleboraOrientation(23) return scene:GetGleboraOrientation()"), 0.0);
    // The shared scene gets its own day length back.
    day.mDayTimer.mTimeLimit = period;
    // No more frames than a scene file carries back.
    EXPECT_EQ(Num("scene:SetDayLightAnimPresetFramesCount(5000) return scene:GetDayLightAnimPresetFramesCount()"), 2000);
    // A negative blur is raised to 0, the lower end of its range.
    EXPECT_EQ(Num("scene:SetDayLightAnimPresetBlur(-1) return scene:GetDayLightAnimPresetBlur()"), 0);
    day.SetPresetFramesCount(200);
    day.SetPresetBlur(5);

    // Heating and cooling share one signed speed. Cooling by 3 is stored as -3 and its getter
    // turns the sign back; with a speed other than 0 the change counts as on.
    EXPECT_EQ(Run("scene:SetLightHeatingSpeed(0) scene:SetShadowCoolingSpeed(3) return "
                  "scene:GetAmbientTemperatureChangeSpeed() .. ' ' .. scene:GetShadowCoolingSpeed() .. ' ' .. "
                  "tostring(scene:GetLightHeatingOrCoolingON())"),
              "-3 3 true");
    // A speed of 0 is the off state; there is no separate switch to set.
    EXPECT_EQ(Run("scene:SetAmbientTemperatureChangeSpeed(0) return tostring(scene:GetAmbientTemperatureChangesON())"),
              "false");

    // Outside edit mode the field is rebuilt at once; in edit mode later.
    SceneFields& fields = Shared<SceneFields>();
    Run("scene:SetAmbientTemperatureMax(7)");
    // The entry read below has to exist.
    ASSERT_GT(ListsOf(s).mWorldGrid.mHeatingField.count, 0);
    EXPECT_EQ(ListsOf(s).mWorldGrid.mHeatingField[0].mMaxTemperature, 7.0f);
    EditModeOf(s).mEditMode = true;
    // The timer is put into a state it would not have after a restart, paused and part of the way
    // through, so that the restart can be seen.
    fields.mHeatingTimer.mTime = 0.3f;
    fields.mHeatingTimer.mPaused = true;
    Run("scene:SetLightHeatingMax(9)");
    EXPECT_EQ(fields.mAmbientTemperatureMax, 9.0f);
    // In edit mode the call stores the 9 at once, but the field keeps its 7. What it does instead
    // is restart the heating timer from 0. Both names, light heating and ambient temperature, set
    // the same value.
    EXPECT_EQ(ListsOf(s).mWorldGrid.mHeatingField[0].mMaxTemperature, 7.0f);
    EXPECT_EQ(fields.mHeatingTimer.mTime, 0.0f);
    EXPECT_FALSE(fields.mHeatingTimer.mPaused);
    // Edit mode goes off before the value is put back, so the field is rebuilt with it straight
    // away.
    EditModeOf(s).mEditMode = false;
    fields.SetAmbientTemperatureMax(1.0f);

    EXPECT_EQ(Run("scene:SetZoomFadeInnerLimit(1.5) scene:SetZoomFadeOuterLimit(12) return "
                  "scene:GetZoomFadeInnerLimit() .. ' ' .. scene:GetZoomFadeOuterLimit()"),
              "1.5 12");
    EXPECT_EQ(Run("return tostring(scene:IsDiscovered(VectorF(-5, 300)))"), "true") << "outside the grid";
    EXPECT_EQ(Run("scene:SaveDiscoveryMap() scene:LoadDiscoveryMap() scene:ResetDiscoveryMap()"), "nil");
    // The script calls only leave requests, and each Take call tells whether one was waiting. The
    // reset has a flag of its own in the drawing part.
    EXPECT_TRUE(Shared<SceneRequests>().TakeSaveDiscoveryMapRequest());
    EXPECT_TRUE(Shared<SceneRequests>().TakeLoadDiscoveryMapRequest());
    EXPECT_TRUE(Shared<SceneDrawing>().mDiscoveryMapReset);
}

// Two overlapping "Camp" objects and a "Lake" with a zone text.
TEST_F(LuaSceneCalls, ZonesThroughTheZoneCells)
{
    SceneCore& s = *mCore;
    // Writes a rectangle as an outline of four corners, in order round the edge. The bounds are
    // set by hand too, since writing the points directly does not update them.
    auto block = [](const RectF& r, const char* zone, const char* text) {
        TO* to = Shared<SceneTerrain>().AddTO();
        to->mOutline.mPoints.SetSize(4, 4);
        to->mOutline.mPoints.data[0] = r.mP1;
        to->mOutline.mPoints.data[1] = {r.mP2.mX, r.mP1.mY};
        to->mOutline.mPoints.data[2] = r.mP2;
        to->mOutline.mPoints.data[3] = {r.mP1.mX, r.mP2.mY};
        to->mOutlineBounds = r;
        to->mZoneName = zone;
        to->mZoneText = text;
    };
    // Noted so that the end of the test deletes only the objects it added.
    const int32_t before = Shared<SceneTerrain>().mTOs.count;
    block(RectF(200, 200, 210, 210), "Camp", "tents");
    block(RectF(205, 205, 220, 215), "Camp", "fire");
    block(RectF(250, 200, 260, 204), "Lake", "cold water");
    // The new objects were filled in directly, so the zones do not know them yet. The list of
    // names is rebuilt first, then the cells, and both have to be done before a lookup.
    Shared<SceneFields>().RebuildZoneList();
    Shared<SceneFields>().ComputeZonesGrid();

    // Compares the quick lookup by cells with the exact test against the polygons at 141 * 51 =
    // 7191 points. Steps of 0.5 also land on the edges and corners of the objects, and on the
    // overlap of the two camps.
    EXPECT_EQ(Run("local bad = 0 for x = 195, 265, 0.5 do for y = 195, 220, 0.5 do local p = VectorF(x, y) "
                  "if scene:IsInsideZone(p, 'Camp') ~= scene:IsInsideZonePoly(p, 'Camp') then bad = bad + 1 end "
                  "end end return bad"),
              "0");
    // The point lies in both camps, yet the name comes once, and the list of all zones has it once
    // as well.
    EXPECT_EQ(Run("return table.concat(scene:GetZoneNamesAtPoint(VectorF(207.5, 207.5)), ',') .. '|' .. "
                  "table.concat(scene:GetAllZones(), ',') .. '|' .. tostring(scene:ZoneExists('Lake')) .. "
                  "tostring(scene:ZoneExists('')) .. tostring(scene:IsInsideZone(VectorF(255, 202), 'Lake'))"),
              "Camp|Camp,Lake|truefalsetrue");
    // The first camp's centre is (205, 205). The second spans 205 to 220 and 205 to 215, so its
    // centre is (212.5, 210). A zone made of several objects answers with the first one's centre
    // unless a point picks another; (215, 212) lies only in the second.
    EXPECT_EQ(Run("local c = scene:GetZoneCenter('Camp') local cs = scene:GetZoneCenters('Camp') "
                  "local b = scene:GetZoneCenterByPoint('Camp', VectorF(215, 212)) "
                  "return c.x .. ',' .. c.y .. ' ' .. #cs .. ' ' .. cs[2].x .. ',' .. cs[2].y .. ' ' .. b.x .. ',' .. b.y"),
              "205,205 2 212.5,210 212.5,210");
    // The point has to lie in the zone that is asked for: Lake's point with the name 'Camp' gives
    // an empty text, and a point in no zone gives an empty name.
    EXPECT_EQ(Run("return scene:GetZoneTextAtPoint('Lake', VectorF(255, 202)) .. '|' .. "
                  "scene:GetZoneTextAtPoint('Camp', VectorF(255, 202)) .. '|' .. scene:GetZoneNameAtPoint(VectorF(100, 300))"),
              "cold water||");
    EXPECT_EQ(Run("local u = scene:GetZoneCenter('Nowhere') return u.x .. ',' .. u.y .. ' ' .. "
                  "#scene:GetAssembliesInsideZone('Nowhere') .. ' ' .. #scene:GetSceneLightsInsideZone('Nowhere')"),
              "0,0 0 0");

    // The objects of a zone: assemblies by their approximate position (the
    // active ones, or all), included lights and PSs, constructs by their hologram.
    auto assemblyAt = [&s, this](const char* name, VectorF at) {
        Assembly* a = Shared<SceneContent>().LoadAssemblyFromLibrary({.mPosition = at});
        MO* mo = AddBox(s, at, 1.0f);
        EXPECT_TRUE(a && mo);
        a->AddMO(mo);
        // The position kept from loading is given up, so the next lookup works it out from the box
        // just added.
        a->mApproxPosValid = false;
        SetGlobal(Lua(), name, a);
        return a;
    };
    assemblyAt("Z1", {207, 207});
    // Lies in both camps but is still being constructed, so neither of the two lists below may
    // contain it.
    assemblyAt("Z2", {208, 208})->mBeingConstructed = true;
    Assembly* resting = assemblyAt("Z3", {202, 202});
    assemblyAt("Z4", {255, 202});
    // Z3 is put to rest by hand. The last active entry takes its place in the list, and its own
    // flag is cleared below; the two have to agree.
    BasicArray<Assembly*>& active = ListsOf(s).mAssemblies.mActiveList;
    for (int32_t i = 0; i < active.count; ++i)
        if (active.data[i] == resting)
            active.data[i] = active.data[--active.count];
    resting->mActive = false;
    // Each row makes a light and a PS with the same name and place. The second lies inside a camp
    // but is not included in the scene, so it must not be listed.
    for (auto [name, at, included] : {std::tuple{"lit", VectorF(207, 207), true}, {"unlisted", VectorF(208, 208), false},
                                      {"lake", VectorF(255, 202), true}})
    {
        Light* light = ListsOf(s).mLights.AddLight(true);
        PutInScene(*light, NamesOf(s));
        light->mName = name;
        light->mPosition = at;
        light->mIncludeInScene = included;
        PS* ps = ListsOf(s).mPSs.AddPS();
        ps->mScene = NamesOf(s).mScene;
        ps->SetName(name);
        ps->mPosition = at;
        ps->mIncludeInScene = included;
    }
    SceneConstructs& constructs = Shared<SceneConstructs>();
    Assembly* hologram = BlueprintEditListsOf(s).mBlueprintEditAssemblies.Add();
    ASSERT_NE(hologram, nullptr);
    hologram->mSecondaryList = true;  // so its deletion finds it in the editor's list
    // The hologram has no MO to work a position out from, so one is given and marked as valid.
    hologram->mApproxPos = VectorF(209, 209);
    hologram->mApproxPosValid = true;
    Construct* construct = constructs.List().Add();
    constructs.mConstructIds.Add(construct);
    construct->mID = constructs.mConstructIds.count - 1;
    PutInScene(*construct, NamesOf(s));
    // A construct is placed by the assembly this id names. The point (209, 209) therefore puts it
    // into the camps.
    construct->mHologramAssemblyID = hologram->mID;
    const std::string which = "local function n(t) local out = {} for _, x in ipairs(t) do "
                              "for _, k in ipairs({'Z1', 'Z2', 'Z3', 'Z4'}) do if _G[k] == x then out[#out + 1] = k end end end "
                              "return table.concat(out, ' ') end "
                              "local function names(t) local out = {} for _, x in ipairs(t) do out[#out + 1] = x:GetName() end "
                              "return table.concat(out, ' ') end ";
    // For 'Camp' the plain call finds Z1 alone, while the All call adds the resting Z3.
    EXPECT_EQ(Run(which + "return n(scene:GetAssembliesInsideZone('Camp')) .. '|' .. n(scene:GetAssembliesInsideZoneAll('Camp')) "
                          ".. '|' .. n(scene:GetAssembliesInsideZone('Lake'))"),
              "Z1|Z1 Z3|Z4");
    EXPECT_EQ(Run(which + "return names(scene:GetSceneLightsInsideZone('Camp')) .. '|' .. names(scene:GetScenePSsInsideZone('Camp')) "
                          ".. '|' .. names(scene:GetScenePSsInsideZone('Lake'))"),
              "lit|lit|lake");
    EXPECT_EQ(Run("local t = scene:GetConstructsInsideZone('Camp') return #t .. ' ' .. t[1]:GetID() .. ' ' .. "
                  "#scene:GetConstructsInsideZone('Lake')"),
              "1 " + std::to_string(construct->mID) + " 0");
    constructs.DeleteConstruct(constructs.GetConstructIndex(construct));
    // Z3 was taken off the active list by hand above; this puts the resting assemblies back before
    // the next test.
    ListsOf(s).mAssemblies.ActivateAll();
    Run("Z1 = nil Z2 = nil Z3 = nil Z4 = nil");

    // A random point of a zone takes three draws; an unknown zone none.
    RandomGenerator& random = StepOf(s).mRandom;
    // A known seed lets the test count draws: NextState applied three times must give the
    // generator's state.
    random.SetSeed(4242);
    const std::string point = Run("local p = scene:GetRandomPointInsideZone('Camp') return p.x .. ',' .. p.y");
    EXPECT_EQ(random.GetState(), NextState(NextState(NextState(4242))));
    float x = 0, y = 0;
    ASSERT_EQ(std::sscanf(point.c_str(), "%f,%f", &x, &y), 2) << point;
    // The camps overlap without being one rectangle, so the point is checked against each of them.
    // Their common bounds would also accept the empty corners.
    const bool inFirst = x >= 200 && x <= 210 && y >= 200 && y <= 210;
    const bool inSecond = x >= 205 && x <= 220 && y >= 205 && y <= 215;
    EXPECT_TRUE(inFirst || inSecond) << point;
    Run("scene:GetRandomPointInsideZone('Nowhere')");
    // Still the state from above, so the unknown zone cost no draw.
    EXPECT_EQ(random.GetState(), NextState(NextState(NextState(4242))));

    // Deleted from the end down to the old count. The zones are then rebuilt without them, or
    // later lookups would still find the camps.
    while (Shared<SceneTerrain>().mTOs.count > before)
        Shared<SceneTerrain>().DeleteTO(Shared<SceneTerrain>().mTOs.count - 1);
    Shared<SceneFields>().RebuildZoneList();
    Shared<SceneFields>().ComputeZonesGrid();
}

TEST_F(LuaSceneCalls, TheUndoSizeTextHasThreeRanges)
{
    const int32_t kept = Shared<SceneUndo>().mUndo.mTotalSize;
    // The unit changes at 1000 and at 100000 bytes, but the division is by 1024 and by 1048576. So
    // 1000 bytes read 0.977 KB and 100000 read 0.095 MB, while 99999 are still 97.655 KB.
    const struct
    {
        int32_t bytes;
        const char* text;
    } cases[] = {{0, "0 bytes"}, {999, "999 bytes"}, {1000, "0.977 KB"}, {99999, "97.655 KB"},
                 {100000, "0.095 MB"}, {134217728, "128 MB"}};
    for (const auto& c : cases)
    {
        // The total is written directly, as the text needs only this number and no snapshots of
        // that size.
        Shared<SceneUndo>().mUndo.mTotalSize = c.bytes;
        EXPECT_EQ(Run("return scene:GetTotalUndoSizeString()"), c.text) << c.bytes;
    }
    Shared<SceneUndo>().mUndo.mTotalSize = kept;
}

TEST_F(LuaSceneCalls, SceneUndoThroughScripts)
{
    UndoHistory& undo = Shared<SceneUndo>().mUndo;
    const int32_t limit = undo.mMaxSize;
    // Ends a series an earlier test may have left open; saves inside one would not add snapshots
    // of their own.
    Run("scene:SceneUndoAutoSaveEndSerie()");
    undo.SetMaxSize(0);  // an empty history to start from
    undo.SetMaxSize(100000000);
    const int32_t before = undo.GetCount();
    ASSERT_EQ(before, 0);
    // Cleared so that the check below shows the save itself marking the scene as changed.
    EditModeOf(mCore)->mSceneChanged = false;
    Run("scene:SceneUndoAutoSave('Move', 'terrain')");
    EXPECT_EQ(undo.GetCount(), before + 1);
    EXPECT_TRUE(EditModeOf(mCore)->mSceneChanged);
    // A series adds one snapshot however many saves it holds.
    Run("scene:SceneUndoAutoSaveStartSerie('Drag') for i = 1, 3 do scene:SceneUndoAutoSave('Drag step') end "
        "scene:SceneUndoAutoSaveEndSerie()");
    EXPECT_EQ(undo.GetCount(), before + 2);
    // Compared with the history's own answers, as this case is about the script calls handing them
    // on. The exact bounds have a case of their own.
    EXPECT_EQ(Run("return tostring(scene:CanUndo()) .. ' ' .. tostring(scene:CanRedo())"),
              std::string(undo.CanUndo() ? "true" : "false") + " " + (undo.CanRedo() ? "true" : "false"));
    // A negative limit is 0: every snapshot goes.
    EXPECT_EQ(Run("scene:SetMaximumUndoSize(-5) return scene:GetMaximumUndoSize() .. ' ' .. scene:GetTotalUndoSize()"),
              "0 0");
    EXPECT_EQ(undo.GetCount(), 0);
    EXPECT_EQ(Run("return tostring(scene:CanUndo())"), "false");
    // A text that is no number fits no form and raises an error; the limit is not set from it.
    EXPECT_NE(Run("scene:SetMaximumUndoSize('x')").find("No matching overload found"), std::string::npos);
    undo.SetMaxSize(limit);
}

// The history's bounds as scripts read them, and a lower limit dropping the
// oldest snapshots while the current one stays current.
TEST_F(LuaSceneCalls, UndoBoundsAndTheSizeLimit)
{
    UndoHistory& undo = Shared<SceneUndo>().mUndo;
    const int32_t limit = undo.mMaxSize;
    // Builds a history straight in its fields: snapshots of 100 bytes, the first all 'a', the
    // second all 'b' and so on, so a snapshot can be told by its first byte. As the usual way in
    // is left out, the total has to be summed here, and the limit is not applied.
    auto fill = [&undo](int32_t count, int32_t selected) {
        undo.Empty();
        for (int32_t i = 0; i < count; ++i)
        {
            File* snapshot = undo.mSnapshots.AddNew();
            snapshot->SaveBytes(std::string(100, char('a' + i)).data(), 100);
            undo.mTotalSize += snapshot->GetSize();
        }
        undo.mSnapshots.selected = selected;
    };
    // Undo needs the selected index to be a real entry, so -1 and 3 of 3 both fail. Redo needs two
    // entries behind the selected one: at 1 of 4 there are the entries 2 and 3, at 2 of 4 only
    // entry 3.
    const struct
    {
        int32_t count, selected;
        const char* canUndoRedo;
    } bounds[] = {{0, -1, "false false"}, {2, 0, "true false"}, {4, 1, "true true"},
                  {4, 2, "true false"},   {3, -1, "false true"}, {3, 3, "false false"}};
    for (const auto& b : bounds)
    {
        fill(b.count, b.selected);
        EXPECT_EQ(Run("return tostring(scene:CanUndo()) .. ' ' .. tostring(scene:CanRedo())"), b.canUndoRedo)
            << b.count << " snapshots at " << b.selected;
    }
    // The limit is raised before the fill, so that lowering it to 250 is what drops snapshots.
    undo.SetMaxSize(100000000);
    fill(4, 2);
    // Four snapshots make 400 bytes. Dropping one leaves 300, still above 250, and dropping the
    // second leaves 200.
    EXPECT_EQ(Run("scene:SetMaximumUndoSize(250) return scene:GetTotalUndoSize() .. ' ' .. scene:GetMaximumUndoSize()"),
              "200 250");
    ASSERT_EQ(undo.mSnapshots.count, 2) << "the two oldest went";
    // The selected index moves down with the two entries that went, from 2 to 0, and so still
    // means the same snapshot.
    ASSERT_EQ(undo.mSnapshots.selected, 0);
    EXPECT_EQ(undo.mSnapshots.data[0]->GetData()[0], 'c') << "still the snapshot that was current";
    undo.Empty();
    undo.SetMaxSize(limit);
}

// An undo step restores the terrain and names the change; a redo takes it back.
TEST_F(LuaSceneCalls, SceneUndoAndRedoRestoreAndNameTheChange)
{
    UndoHistory& undo = Shared<SceneUndo>().mUndo;
    const int32_t limit = undo.mMaxSize;
    // Starts from an empty history, so the one save below is the step that is undone.
    undo.Empty();
    undo.SetMaxSize(100000000);
    Run("scene:SetDescriptionString('before') scene:SceneUndoAutoSave('Move') scene:SetDescriptionString('after')");
    // The script saved only the state with 'before'. The redo further down brings back 'after', so
    // the undo itself has to record the state it leaves.
    Run("scene:SceneUndoNow()");
    EXPECT_EQ(Run("return scene:GetDescriptionString()"), "before");
    EXPECT_EQ(Shared<SceneStatusLine>().mStatusMessage, "UNDO APPLIED > Move");
    EXPECT_EQ(Run("return tostring(scene:CanRedo())"), "true");
    Run("scene:SceneRedoNow()");
    EXPECT_EQ(Run("return scene:GetDescriptionString()"), "after");
    EXPECT_EQ(Shared<SceneStatusLine>().mStatusMessage, "REDO APPLIED > Move");
    undo.Empty();
    undo.SetMaxSize(limit);
}

// Assemblies of one box each, and mount joints between their boxes.
class LuaSceneAssemblies : public LuaSceneCalls
{
protected:
    // Makes an assembly of a single box and also stores it as a Lua global under the same name, so
    // chunks can use it directly. TearDown clears only A to D; a test that uses other names has to
    // clear those itself.
    Assembly* Make(const char* name, VectorF at)
    {
        SceneCore& s = *mCore;
        Assembly* a = Shared<SceneContent>().LoadAssemblyFromLibrary({.mPosition = at});
        MO* mo = AddBox(s, at, 1.0f);
        EXPECT_TRUE(a && mo);
        a->AddMO(mo);
        a->mApproxPosValid = false;  // from its box from now on
        SetGlobal(Lua(), name, a);
        return a;
    }
    Joint* Mount(Assembly* carrier, Assembly* mounted, bool voluntary)
    {
        // Wires a mount joint by hand. The carrier's box is side A and the mounted one side B.
        // Both boxes list the joint, but of the assemblies only the carrier does, and it is also
        // the one linked in the joint.
        Joint* j = ListsOf(mCore)->mJoints.Add();
        j->mMOA = carrier->mMOs.data[0];
        j->mMOB = mounted->mMOs.data[0];
        j->mIsMountJoint = true;
        j->mVoluntary = voluntary;
        j->mMOA->AddJoint(j);
        j->mMOB->AddJoint(j);
        carrier->AddJoint(j);
        j->mAssemblyLinked = carrier;
        return j;
    }
    void TearDown() override
    {
        // The names are dropped before the base class collects garbage, so their handles go in the
        // same sweep.
        Run("A = nil B = nil C = nil D = nil");
        LuaSceneCalls::TearDown();
    }
};

TEST_F(LuaSceneAssemblies, MountWalksOverEveryPair)
{
    Assembly* a = Make("A", {300, 300});
    Assembly* b = Make("B", {303, 300});
    Assembly* c = Make("C", {306, 300});
    Make("D", {320, 300});
    Mount(a, b, true);
    Mount(b, c, false);
    // Rows: first argument A..D; columns: second argument A..D.
    const char* voluntary[] = {"ftff", "tfff", "ffff", "ffff"};
    // The voluntary mount A-B and the involuntary B-C form a chain. A and C have no joint of their
    // own, but the walk from one to the other crosses the involuntary mount, so that pair counts
    // as involuntary and not as voluntary. Both tables are symmetric: the order of the arguments
    // does not matter.
    const char* involuntary[] = {"fftf", "fftf", "ttff", "ffff"};
    const char* names = "ABCD";
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
        {
            const std::string args = std::string("(") + names[i] + ", " + names[k] + ")";
            const std::string v = Run("return scene:GetAssembliesMountedVoluntary" + args);
            const std::string n = Run("return scene:GetAssembliesMountedInvoluntary" + args);
            EXPECT_EQ(v, voluntary[i][k] == 't' ? "true" : "false") << "voluntary " << args;
            EXPECT_EQ(n, involuntary[i][k] == 't' ? "true" : "false") << "involuntary " << args;
        }
    EXPECT_EQ(Run("return tostring(scene:GetAssembliesMountedVoluntary(nil, B))"), "false");

    // A mount joint inside one assembly is not made; between two it is.
    const int32_t joints = ListsOf(mCore)->mJoints.count;
    // Both ends are the same MO, so the joint would tie A to itself.
    EXPECT_EQ(Run("local m = A:GetMO(0) return tostring(scene:AddMountJoint('m', m, VectorF(0, 0), m, VectorF(0, 0), false))"),
              "nil");
    EXPECT_EQ(ListsOf(mCore)->mJoints.count, joints);
    EXPECT_EQ(Run("return tostring(scene:AddMountJoint('m', nil, VectorF(0, 0), D:GetMO(0), VectorF(0, 0), false))"), "nil");
    // Spaces around the name are cut off.
    EXPECT_EQ(Run("local j = scene:AddMountJoint('  hook  ', A:GetMO(0), VectorF(0, 0), D:GetMO(0), VectorF(0, 0), false) "
                  "return j:GetName()"),
              "hook");
    // Of the three attempts so far only 'hook' was added; the refused ones left nothing in the
    // list.
    EXPECT_EQ(ListsOf(mCore)->mJoints.count, joints + 1);
    // An MO of no assembly gets none; a stamped mount records the frame.
    MO* loose = AddBox(*mCore, {330, 300}, 1.0f);
    SetGlobal(Lua(), "loose", loose);
    EXPECT_EQ(Run("return tostring(scene:AddMountJoint('m', A:GetMO(0), VectorF(0, 0), loose, VectorF(0, 0), false))"),
              "nil");
    // A frame number that is easy to recognise; the last argument of the next call has the mount
    // record it.
    StepOf(mCore)->mFrame = 77;
    Run("r = scene:AddMountJoint('stamped', C:GetMO(0), VectorF(0, 0), B:GetMO(0), VectorF(0, 0), true) loose = nil");
    // New joints go to the end of the list, so the last one is the joint just made.
    const Joint* stamped = ListsOf(mCore)->mJoints.data[ListsOf(mCore)->mJoints.count - 1];
    EXPECT_EQ(stamped->mName, "stamped");
    EXPECT_TRUE(stamped->mIsMountJoint);
    EXPECT_EQ(stamped->mMOA, c->mMOs.data[0]);
    EXPECT_EQ(stamped->mMOB, b->mMOs.data[0]) << "the second MO is mounted";
    EXPECT_EQ(stamped->mMountFrame, 77);
}

// A carries B on a voluntary mount and C on an involuntary one; E is a box
// of A's joined to nothing; D does not bounce off MOs, F collides with
// nothing, G's assembly is marked for destruction.
TEST_F(LuaSceneAssemblies, TheMOAtAPointFollowsTheSwitches)
{
    SceneCore& s = *mCore;
    Assembly* a = Make("A", {300, 300});
    Mount(a, Make("B", {303, 300}), true);
    Mount(a, Make("C", {306, 300}), false);
    MO* e = AddBox(s, {310, 300}, 1.0f);
    // E belongs to A but no joint leads to it, which is what separates the two meanings of the
    // third argument below.
    a->AddMO(e);
    Make("D", {320, 300})->mMOs.data[0]->mDontBounceOffMOs = true;
    Make("F", {325, 300})->mMOs.data[0]->mAllCollisionsOFF = true;
    Make("G", {330, 300})->mToDestroy = true;
    SetGlobal(Lua(), "E", e);
    const std::string who = "local function who(m) if m == nil then return 'nil' end if m == E then return 'E' end "
                            "for _, k in ipairs({'A', 'B', 'C', 'D', 'F', 'G'}) do if m == _G[k]:GetMO(0) then return k end end "
                            "return '?' end ";
    // With joined false the MOs that belong to the given assembly are skipped; with true it is
    // those joined to it. At 310 that gives nil and then E, at 303 the other way round, B and then
    // nil. C on its involuntary mount is found with joined true. colliding leaves out F in both
    // cases, but D only while joined is false. G is not found, even without an assembly given.
    const struct
    {
        float x;
        const char* assembly;
        bool joined, colliding;
        const char* found;
    } cases[] = {
        {300, "nil", false, false, "A"}, {300, "A", false, false, "nil"}, {300, "A", true, false, "nil"},
        {303, "A", false, false, "B"},   {303, "A", true, false, "nil"},  {306, "A", true, false, "C"},
        {310, "A", false, false, "nil"}, {310, "A", true, false, "E"},    {310, "nil", true, false, "E"},
        {320, "A", false, true, "nil"},  {320, "A", true, true, "D"},     {320, "nil", false, false, "D"},
        {325, "A", true, true, "nil"},   {325, "A", true, false, "F"},    {325, "A", false, true, "nil"},
        {330, "nil", false, false, "nil"},
    };
    for (const auto& c : cases)
    {
        const std::string call = "scene:GetMOAtWorldPoint(VectorF(" + std::to_string(c.x) + ", 300), " + c.assembly +
                                 ", " + (c.joined ? "true" : "false") + ", " + (c.colliding ? "true" : "false") + ")";
        EXPECT_EQ(Run(who + "return who(" + call + ")"), c.found) << call;
    }
    // TearDown does not clear these three names.
    Run("E = nil F = nil G = nil");
}

// Tools near a living Kelvan, and free voluntary mounts of other assemblies
// near one, last in the list first.
TEST_F(LuaSceneAssemblies, ArrowTipsFollowTheTagRules)
{
    SceneCore& s = *mCore;
    auto tagged = [this](const char* name, VectorF at, const char* tag) {
        Assembly* x = Make(name, at);
        if (*tag)
            x->mBlueprint.mTags.Add(tag);
        return x;
    };
    // Only side A of the joint is set, so nothing hangs on the mount and it counts as free.
    auto freeMount = [&s](Assembly* x, const char* name, bool voluntary) {
        Joint* j = ListsOf(s).mJoints.Add();
        j->mMOA = x->mMOs.data[0];
        j->mIsMountJoint = true;
        j->mVoluntary = voluntary;
        j->mName = name;
        j->mMOA->AddJoint(j);
        x->AddJoint(j);
        j->mAssemblyLinked = x;
        return j;
    };
    Assembly* kelvan = tagged("K", {400, 300}, "Kelvan");
    // A dead Kelvan attracts nothing: T5 lies 1 from it and is still left out, as the living one
    // is 49 away.
    tagged("DK", {450, 300}, "Kelvan")->mDead = true;
    Assembly* t1 = tagged("T1", {402, 300}, "Tool");
    tagged("T2", {403, 300}, "Tool")->mBeingConstructed = true;
    tagged("T3", {401, 300}, "Tool")->mBrokenOff = true;
    // Close enough, but already mounted, so it is not offered as a tool.
    Mount(kelvan, tagged("T4", {404, 300}, "Tool"), true);
    tagged("T5", {449, 300}, "Tool");
    tagged("T6", {398, 300}, "Tool");
    Assembly* v = tagged("V", {405, 300}, "");
    freeMount(v, "j1", true);
    freeMount(v, "j2", false);
    // A free voluntary mount, but on a tool. Mounts of tools are not offered, which keeps 'jt'
    // out.
    freeMount(t1, "jt", true);
    Assembly* building = tagged("VC", {407, 300}, "");
    freeMount(building, "jc", true);
    building->mBeingConstructed = true;
    // W hangs on this mount of V, so 'jm' is taken and must not appear.
    Mount(v, tagged("W", {408, 300}, ""), true)->mName = "jm";
    freeMount(tagged("VF", {460, 300}, ""), "jf", true);
    freeMount(v, "j4", true);
    const std::string names = "local function n(t, f) local out = {} for _, x in ipairs(t) do out[#out + 1] = f(x) end "
                              "return table.concat(out, ' ') end "
                              "local function which(x) for _, k in ipairs({'T1', 'T2', 'T3', 'T4', 'T5', 'T6'}) do "
                              "if _G[k] == x then return k end end return '?' end ";
    // T2 is being constructed, T3 is broken off and T4 is mounted. T1 and T6 remain at distance 2,
    // and the later one comes first.
    EXPECT_EQ(Run(names + "return n(scene:GetAllToolsForArrowTip(10), which)"), "T6 T1");
    // j2 is involuntary, jc is on an assembly being constructed and jf is too far away. j1 and j4
    // remain, the newer first.
    EXPECT_EQ(Run(names + "return n(scene:GetAllJointsForArrowTip(10), function(j) return j:GetName() end)"), "j4 j1");
    EXPECT_EQ(Run("return #scene:GetAllToolsForArrowTip(0) + #scene:GetAllJointsForArrowTip(-1)"), "0");
    Run("K = nil DK = nil T1 = nil T2 = nil T3 = nil T4 = nil T5 = nil T6 = nil V = nil VC = nil W = nil VF = nil");
}

TEST_F(LuaSceneAssemblies, TheNearestOfTwoAtOneDistanceIsTheLaterOne)
{
    Make("A", {300, 300});
    Make("B", {297, 300});
    Assembly* c = Make("C", {303, 300});
    // B and C both lie 3 from A, and C comes later in the list. A itself is not its own nearest.
    EXPECT_EQ(Run("return scene:GetNearestAssemblyByAT(A, '', 10) == C"), "true");
    // A radius of 2 does not reach either of them, and without a starting assembly there is
    // nothing to measure from.
    EXPECT_EQ(Run("return tostring(scene:GetNearestAssemblyByAT(A, '', 2)) .. tostring(scene:GetNearestAssemblyByAT(nil, '', 10))"),
              "nilnil");
    (void)c;
}

// A carries B on an involuntary mount, C stands free, D is jointed to the world.
TEST_F(LuaSceneAssemblies, FlyOutLinksLeaveTheWorldJointedOut)
{
    for (bool withMounted : {false, true})
    {
        // Puts the shared scene back, so the assemblies and links of the first pass are not found
        // in the second.
        SharedSceneWorld();
        Assembly* a = Make("A", {300, 300});
        Assembly* b = Make("B", {303, 300});
        Assembly* c = Make("C", {306, 300});
        Assembly* d = Make("D", {320, 300});
        Mount(a, b, false);
        // A joint to the world has one MO only, and the flag marks the other side as the world.
        Joint* world = ListsOf(mCore)->mJoints.Add();
        world->mMOA = d->mMOs.data[0];
        world->mWorldJoint = true;
        world->mMOA->AddJoint(world);
        d->AddJoint(world);
        Run(std::string("scene:SetFlyOutAllAssembliesNotJointedToWorld(A, ") + (withMounted ? "true" : "false") + ")");
        // A link is the id of one assembly in the other's list. It goes one way, so the order of
        // the arguments matters.
        auto linked = [](const Assembly* x, const Assembly* y) {
            for (int32_t i = 0; i < x->mFlyOutAssemblies.count; ++i)
                if (x->mFlyOutAssemblies.data[i] == y->mID)
                    return true;
            return false;
        };
        // C is free and gets a link to A in both passes. With the mounted ones counted, B is part
        // of A's group: it gets no link to A, and C gets one to B too.
        EXPECT_EQ(linked(c, a), true) << withMounted;
        EXPECT_EQ(linked(b, a), !withMounted) << "B belongs to A's group with the mounted ones";
        EXPECT_EQ(linked(c, b), withMounted);
        EXPECT_FALSE(linked(d, a));
        EXPECT_FALSE(linked(d, b));
        EXPECT_EQ(d->mFlyOutAssemblies.count, 0);
    }
    // A nil assembly does nothing.
    EXPECT_EQ(Run("scene:SetFlyOutAllAssembliesNotJointedToWorld(nil, true)"), "nil");
}

TEST_F(LuaSceneAssemblies, ZOrderMovesTheAssemblyBesideTheReference)
{
    // The list starts as a1, a2, C's box, r, j. Going under the reference means ending before r in
    // the list. j starts behind r, so only the cases that go under with the joined MOs bring it in
    // front.
    const struct
    {
        bool under, withJoined, frontFlag;
        // Whether a1, a2 and j end before the reference r.
        bool a1, a2, j;
    } cases[] = {
        {true, true, false, true, true, true},    {true, false, false, true, true, false},
        {false, true, false, false, false, false}, {false, false, false, false, false, false},
        {true, true, true, true, true, true},     {false, true, true, false, true, false},
    };
    for (const auto& c : cases)
    {
        SharedSceneWorld();
        SceneCore& s = *mCore;
        Assembly* a = Make("A", {300, 300});
        MO* a2 = AddBox(s, {302, 300}, 1.0f);
        a->AddMO(a2);
        Make("C", {320, 300});
        Assembly* r = Make("B", {310, 300});
        MO* j = AddBox(s, {330, 300}, 1.0f);
        // The joint is known to the two MOs only, and j belongs to no assembly. It can move along
        // solely because it is joined to A's box.
        Joint* joint = ListsOf(s).mJoints.Add();
        joint->mMOA = a->mMOs.data[0];
        joint->mMOB = j;
        joint->mMOA->AddJoint(joint);
        j->AddJoint(joint);
        a2->mZOrderFront = c.frontFlag;
        // Without this a2 would already stand before the reference, and a move under it could not
        // be told from staying in place.
        if (c.frontFlag)
            ListsOf(s).mMOs.MoveItem(ListsOf(s).mMOs.IndexOf(a2),
                                     ListsOf(s).mMOs.count - 1);  // behind the reference before the move
        Run(std::string("scene:ZOrderAssemblyByMO(A, B:GetMO(0), ") + (c.under ? "true" : "false") +
            (c.withJoined ? ", true)" : ", false)"));
        const int32_t at = ListsOf(s).mMOs.IndexOf(r->mMOs.data[0]);
        const std::string label = std::string(c.under ? "under" : "over") + (c.withJoined ? " joined" : "") +
                                  (c.frontFlag ? " front flag" : "");
        EXPECT_EQ(ListsOf(s).mMOs.IndexOf(a->mMOs.data[0]) < at, c.a1) << label;
        // An MO is moved only if its front flag matches the reference's. In the flagged cases a2
        // therefore stays at the end, behind the reference, whatever the table says for it.
        EXPECT_EQ(ListsOf(s).mMOs.IndexOf(a2) < at, c.a2 && !c.frontFlag)
            << label << ": a flag that differs keeps its place";
        EXPECT_EQ(ListsOf(s).mMOs.IndexOf(j) < at, c.j) << label;
    }
    // Nil assemblies and MOs are passed over, and ids below 0 or far past the end give nil.
    EXPECT_EQ(Run("scene:ZOrderAssemblyByMO(nil, nil, true) return tostring(scene:GetMOByID(-1)) .. "
                  "tostring(scene:GetMOByID(#scene:GetMOs() + 100000)) .. tostring(scene:GetConstructByID(-1))"),
              "nilnilnil");
}

TEST_F(LuaSceneAssemblies, AssemblyRangesCountTheMasterMOAndTheTag)
{
    SceneCore& s = *mCore;
    Assembly* a = Make("A", {303, 300});
    Assembly* b = Make("B", {297, 300});
    Assembly* c = Make("C", {300, 302});
    Assembly* d = Make("D", {301, 300});
    MO* far = AddBox(s, {309, 300}, 1.0f);
    d->AddMO(far);
    // The middle of the two boxes is (301 + 309) / 2 = 305, which is 5 from the centre and would
    // put D last. Its master MO at distance 1 puts it first.
    d->mApproxPosValid = false;  // (305, 300), but its master MO lies 1 from the centre
    d->mMasterMO = d->mMOs.data[0];
    a->mBlueprint.mTags.Add("Kelvan");
    c->mBlueprint.mTags.Add("Kelvan");
    c->mBeingConstructed = true;
    // The range calls find assemblies through the grid, and these were made without a scene step
    // that would enter them.
    for (Assembly* x : {a, b, c, d})
        ListsOf(s).mWorldGrid.AddAssembly(x);
    const std::string names = "local function n(t) local out = {} for i, x in ipairs(t) do "
                              "for _, k in ipairs({'A', 'B', 'C', 'D'}) do if _G[k] == x then out[#out + 1] = k end end end "
                              "return table.concat(out, ' ') end ";
    const std::string all = Run(names + "return n(scene:GetAssembliesInRange(VectorF(300, 300), 10))");
    EXPECT_EQ(all.substr(0, 4), "D C ") << all;
    // A and B are both 3 away, so only the length is checked for them and their order is left
    // open.
    EXPECT_EQ(all.size(), std::string("D C A B").size()) << all;
    EXPECT_EQ(Run(names + "return n(scene:GetAssembliesInRangeByTag(VectorF(300, 300), 10, ''))"), all)
        << "an empty tag keeps the one being constructed";
    // C has the tag as well but is being constructed. With a tag given that leaves it out, unlike
    // the empty tag above.
    EXPECT_EQ(Run(names + "return n(scene:GetAssembliesInRangeByTag(VectorF(300, 300), 10, 'Kelvan'))"), "A");
    EXPECT_EQ(Run(names + "return n(scene:GetMOsInRange(VectorF(300, 300), 10))").find('C'), std::string::npos)
        << "MOs of an assembly being constructed are left out";
    c->mBeingConstructed = false;
}

}  // namespace
}  // namespace SLV::test
