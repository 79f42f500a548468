// The Lua class "Scene" on the shared scene: its table of objects, lights,
// timers, ray casts, ranges, lists, undo, day light and zones, every call
// without a current scene, and the rules of those families through real Lua.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>
#include <cstdint>
#include <memory>
#include <string>

#include "assembly/Assembly.h"
#include "common/LuaClassTables.h"
#include "common/Paths.h"
#include "common/SharedScene.h"
#include "editor/SceneEditorCalls.h"
#include "foundation/SLVLogger.h"
#include "foundation/Timer.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneContent.h"
#include "physics/ExplosionWave.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "script/LuaMan.h"
#include "script/bind/CurrentScene.h"
#include "script/bind/LightRef.h"
#include "script/bind/LuaClassNames.h"
#include "script/bind/SoundWrap.h"
#include "script/handles/Handles.h"
#include "world/DayLightAnim.h"
#include "world/SceneDayLight.h"
#include "world/SceneFields.h"
#include "world/SceneIdentity.h"
#include "world/SceneTerrain.h"
#include "world/SceneTimers.h"
#include "world/TO.h"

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
        // The value of a sound that has ended: its serial finds nothing.
        luabind::globals(Lua().mLuaState)["fixture"]["endedsound"] = SoundWrap{};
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
    // The chunk's one result as a number (NaN when it is none).
    double Num(const std::string& chunk)
    {
        lua_State* state = Lua().mLuaState;
        const int top = lua_gettop(state);
        double value = std::nan("");
        if (Lua().RunString(chunk, false) && lua_isnumber(state, -1))
            value = lua_tonumber(state, -1);
        lua_settop(state, top);
        return value;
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

// The whole class, with the scene editor's hooks in place: the editor's
// calls reach its real operations.
TEST_F(LuaSceneCalls, EveryRowOfTheSceneTableHolds)
{
    SceneEditorCalls editor;
    SetSceneEditorHooks(&editor);
    ExpectClassTable(Lua(), "Scene", "fixture", {});
    SetSceneEditorHooks(nullptr);
    // The clean-up waits for the scene's next step; the terrain object's
    // request for the edit step. Neither is left for the next case.
    EXPECT_TRUE(Lua().HasDeferred());
    EXPECT_TRUE(mScene->mEditInput.mReqCreateTO);
    mScene->mEditInput.mReqCreateTO = false;
}

// Every form of the table's rows while no scene is current: neutral results
// (nil, false, 0, "", empty tables, zero vectors, rectangles and colours, or
// the value the form names), no error, no generator step.
TEST_F(LuaSceneCalls, WithoutACurrentSceneEveryCallIsNeutral)
{
    const RandomPosition before = mScene->mRandom.GetPosition();
    const int32_t lights = mScene->mLights.GetCount();
    const int32_t timers = mScene->mTimers.mTimers.count;
    const int32_t assemblies = mScene->mAssemblies.count;
    const std::string name = mScene->mName;
    const int32_t tags = mScene->Identity().mTags.count;
    const VectorF gravity = mScene->Fields().mGravityCenter;
    std::string failures;
    {
        // The rows come from the table files, read outside the sandbox.
        lua_State* state = Lua().mLuaState;
        ASSERT_EQ(PushClassTable(state, "Scene"), "");
        lua_getfield(state, -1, "rows");
        lua_setglobal(state, "rows");
        lua_pop(state, 1);
        lua_pushcfunction(state, [](lua_State* s) {
            const std::string name = LuaClassOf(s, 1);
            lua_pushstring(s, name.empty() ? luaL_typename(s, 1) : name.c_str());
            return 1;
        });
        lua_setglobal(state, "classof");
        CurrentScene none(nullptr);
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
    EXPECT_EQ(failures, "type Scene, text '', equal true");
    EXPECT_EQ(mScene->mRandom.GetState(), before.mState) << "no generator steps without a scene";
    EXPECT_EQ(mScene->mLights.GetCount(), lights);
    EXPECT_EQ(mScene->mTimers.mTimers.count, timers);
    EXPECT_EQ(mScene->mAssemblies.count, assemblies);
    EXPECT_EQ(mScene->mName, name);
    EXPECT_EQ(mScene->Identity().mTags.count, tags);
    EXPECT_EQ(mScene->Fields().mGravityCenter, gravity);
    EXPECT_FALSE(Lua().HasDeferred()) << "no clean-up was asked for";
    EXPECT_EQ(Lua().GetErrorCount(), 0);
}

TEST_F(LuaSceneCalls, TheSceneValueNamesTheCurrentScene)
{
    mScene->mName = "Demo";
    mScene->mFrame = 42;
    EXPECT_EQ(Run("return scene:type() .. ' ' .. tostring(scene) .. ' ' .. tostring(scene == scene)"),
              "Scene Scene, file name: Demo; current frame: 42 true");
}


// The test's own copy of the generator's step, from the scene's state.
int32_t NextState(int32_t state)
{
    state = 16807 * (state % 127773) - 2836 * (state / 127773);
    if (state <= 0)
        state += 2147483647;
    return state < 0 ? 1 : state;
}

TEST_F(LuaSceneCalls, RandomNumbersFollowTheGeneratorRule)
{
    RandomGenerator& random = mScene->mRandom;
    random.SetSeed(90210);
    int32_t state = 90210;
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
             const float v = 2.0f + float(s * (1.0 / 2147483647.0)) * 4.0f;
             return double((b & 8) ? -v : v);
         }},
    };
    for (int round = 0; round < 40; ++round)
        for (const auto& c : cases)
        {
            const int32_t before = state;
            state = NextState(state);
            EXPECT_EQ(Num(std::string("return ") + c.call), c.expected(before, state)) << c.call << " round " << round;
        }
    // Both ends of a small range come up; a zero spread draws nothing.
    EXPECT_EQ(Run("local lo, hi = 9, 0 for i = 1, 1000 do local r = scene:GetRandomI(5, 2) "
                  "lo = math.min(lo, r) hi = math.max(hi, r) end return lo .. ' ' .. hi"),
              "2 5");
    const int32_t kept = random.GetState();
    EXPECT_EQ(Num("return scene:GetRandomFS(0)"), 0.0);
    EXPECT_EQ(random.GetState(), kept);
}

TEST_F(LuaSceneCalls, LightSelectionAmbientAndTheEditedLight)
{
    Scene& s = *mScene;
    Light* second = s.mLights.AddLight(true);
    Light* third = s.mLights.AddLight(true);
    ASSERT_TRUE(second && third);
    second->mScene = third->mScene = &s;
    s.mLights.mLights.selected = 2;
    Run("scene:LightsSelectNext()");
    EXPECT_EQ(s.mLights.mLights.selected, 0) << "from the last back to the first";
    Run("scene:LightsSelectPrev()");
    EXPECT_EQ(s.mLights.mLights.selected, 2) << "below the first to the last";
    s.mLights.mLights.selected = -1;
    Run("scene:LightsSelectPrev()");
    EXPECT_EQ(s.mLights.mLights.selected, 2);
    s.mBlueprintEditLightsOn = true;
    EXPECT_EQ(Run("return scene:SelectLightByIndex(1)"), "true");
    EXPECT_FALSE(s.mBlueprintEditLightsOn);
    EXPECT_EQ(Run("return tostring(scene:SelectLightByIndex(3)) .. tostring(scene:GetLight(3)) .. "
                  "tostring(scene:GetLightByID(99))"),
              "falsenilnil");

    Run("scene:SetAmbientLightColor(ColorRGBA(255, 0, 51, 255))");
    EXPECT_NEAR(s.mAmbientLightColor.mRed, 1.0f, 1e-6f);
    EXPECT_EQ(s.mAmbientLightColor.mGreen, 0.0f);
    EXPECT_NEAR(s.mAmbientLightColor.mBlue, 0.2f, 1e-6f);
    EXPECT_NEAR(s.mAmbientLightColor.mAlpha, 1.0f, 1e-6f);

    // A spot light switched back to a plain light loses its spot and is relit.
    second->mRayLight = second->mSpotLight = true;
    second->mChanged = false;
    Run("scene:SLI_SetRayLight(false)");
    EXPECT_FALSE(second->mSpotLight);
    EXPECT_TRUE(second->mChanged);

    // A new terrain falloff rebuilds the rays at once.
    second->mRayLight = true;
    Run("scene:SLI_SetRayLightTOFalloff(4.5)");
    EXPECT_EQ(second->mRaysTOFalloff, 4.5f);
    EXPECT_TRUE(second->mMeshChanged);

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
        EXPECT_FLOAT_EQ(second->mRadiusSq, c.expected * c.expected);
    }

    // A kept value of the edited light after its deletion answers neutral values.
    EXPECT_EQ(Run("r = scene:SLI() scene:LightsDelete() return r:GetRadius()"), "0");
    EXPECT_EQ(s.mLights.GetCount(), 2);
    EXPECT_GE(Lua().GetErrorCount(), 1);
    Lua().ClearErrors();
}

TEST_F(LuaSceneCalls, RayCastsThroughTheGrid)
{
    // The fixture's box sits on the ground with its top at y = 101.
    const std::string above = "VectorF(512.2, 110)";
    EXPECT_EQ(Run("return scene:RayCastVectorMO(" + above + ", VectorF(0, -20)) == fixture.mo"), "true");
    EXPECT_EQ(Run("return tostring(scene:RayCastVectorMO(VectorF(512.2, 90), VectorF(0, 20)))"), "nil")
        << "the ground hides the box from below";
    EXPECT_EQ(Run("return scene:RayCastVectorTerrain(" + above + ", VectorF(0, -9.5))"), "true")
        << "only the box in the way";
    EXPECT_EQ(Run("t = VectorF(7, 7) local hit, f = scene:RayCastVector(" + above +
                  ", VectorF(0, -20), t, true, true, nil, nil) return tostring(hit) .. ' ' .. string.format('%.4f', f) .. ' ' .. t.y"),
              "true 0.4500 101");
    EXPECT_EQ(Run("return select('#', scene:RayCastLine(" + above +
                  ", VectorF(512.2, 90), nil, 3, true, true, nil, nil))"),
              "1");
    EXPECT_EQ(Run("local hit, f = scene:RayCastLine(VectorF(0, 900), VectorF(1, 900), nil, true, true, nil, nil) "
                  "return tostring(hit) .. ' ' .. f"),
              "false 0");
    EXPECT_EQ(Run("return select('#', scene:RayCastVector(" + above + ", VectorF(0, -20)))"), "1");

    // Ends that are not finite are refused as misses.
    EXPECT_EQ(Run("return tostring(scene:RayCastVector(VectorF(0/0, 110), VectorF(0, -20))) .. "
                  "tostring(scene:RayCastLineMO(VectorF(512, 110), VectorF(1/0, 90), nil, nil, nil))"),
              "falsenil");
    EXPECT_EQ(Logged("scene:RayCastVector: an end point that is not finite; the ray was not cast"), 1);
    EXPECT_EQ(Logged("scene:RayCastLineMO: an end point that is not finite; the ray was not cast"), 1);

    // With the debug rays on, a hit draws the segment and its part up to the hit.
    if (gSLVOptions)
    {
        gSLVOptions->mShowAllRadars = true;
        mScene->mDebugWireMesh.ResetLines();
        Run("scene:RayCastVector(" + above + ", VectorF(0, -20)) scene:RayCastVector(VectorF(0, 900), VectorF(1, 0))");
        const Mesh& wires = mScene->mDebugWireMesh;
        ASSERT_EQ(wires.mVertices.count, 4) << "two lines for the hit, none for the miss";
        EXPECT_EQ(wires.mColors.data[0], ColorRGBA(255, 255, 255, 100));
        EXPECT_EQ(wires.mColors.data[2], ColorRGBA(255, 0, 0, 255)) << "an MO was hit";
        gSLVOptions->mShowAllRadars = false;
    }
}

TEST_F(LuaSceneCalls, TimersWavesAndZOrderNames)
{
    Scene& s = *mScene;
    s.Timers().ClearTimers();
    EXPECT_EQ(Run("t = { scene:CreateTimer(), scene:CreateTimer(5), scene:CreateTimer(1, 2), scene:CreateTimer(1, -2), "
                  "scene:CreateTimer(0.5, 3, true, true) } return #t"),
              "5");
    const struct
    {
        float time, limit;
        bool hasLimit, paused, looping;
    } expected[] = {{0, 0, false, false, false}, {0, 5, false, false, false}, {1, 2, true, false, false},
                    {1, -2, false, false, false}, {0.5f, 3, true, true, true}};
    for (int i = 0; i < 5; ++i)
    {
        Timer* t = s.mTimers.GetByID(i);
        ASSERT_NE(t, nullptr) << i;
        EXPECT_EQ(t->mTime, expected[i].time) << i;
        EXPECT_EQ(t->mTimeLimit, expected[i].limit) << i;
        EXPECT_EQ(t->mHasLimit, expected[i].hasLimit) << i;
        EXPECT_EQ(t->mPaused, expected[i].paused) << i;
        EXPECT_EQ(t->mLooping, expected[i].looping) << i;
    }
    EXPECT_NE(Run("return scene:CreateTimer(1, 2, 3)").find("No matching overload found, candidates:"),
              std::string::npos);
    Run("scene:DestroyTimer(nil) scene:DestroyTimer(t[1]) t[6] = scene:CreateTimer()");
    EXPECT_EQ(s.mTimers.GetByID(0), nullptr);
    ASSERT_NE(s.mTimers.GetByID(5), nullptr) << "ids are not reused";
    EXPECT_EQ(s.Timers().mTimerIDs.count, 5);
    Run("t = nil");
    s.Timers().ClearTimers();

    s.mExplosionWaves.DeleteAll();
    Run("scene:MakeExplosionWave(VectorF(1, 2), 0, 5) scene:MakeExplosionWave(VectorF(1, 2), 3, 5, 0.5, 7) "
        "scene:MakeExplosionWave(VectorF(1, 2), 3, 5, 0, 7, 0.25) "
        "scene:MakeExplosionWave(VectorF(0/0, 2), 3, 5) scene:MakeExplosionWave(VectorF(1, 2), 1/0, 5)");
    ASSERT_EQ(s.mExplosionWaves.count, 3) << "waves of numbers that are not finite are refused";
    const ExplosionWave& a = *s.mExplosionWaves.data[0];
    const ExplosionWave& b = *s.mExplosionWaves.data[1];
    const ExplosionWave& c = *s.mExplosionWaves.data[2];
    EXPECT_EQ(a.mRadius, 1e-5f);
    EXPECT_EQ(a.mRadiusSqr, 1e-5f * 1e-5f);
    EXPECT_EQ(a.mInnerRadius, 1e-5f);
    EXPECT_EQ(a.mInnerStrength, 0.0f);
    EXPECT_EQ(b.mInnerRadius, 0.5f);
    EXPECT_EQ(b.mInnerRadiusSqr, 0.25f);
    EXPECT_EQ(b.mInnerStrength, 7.0f);
    EXPECT_EQ(b.mDelay, 0.0f);
    EXPECT_EQ(c.mInnerRadius, 1e-5f);
    EXPECT_EQ(c.mDelay, 0.25f);
    EXPECT_EQ(Logged("scene:MakeExplosionWave: a number that is not finite; no wave was added"), 2);
    s.mExplosionWaves.DeleteAll();

    EXPECT_EQ(Run("scene:ZOrderClear() scene:ZOrderAdd('a') scene:ZOrderAdd('b') "
                  "return scene:ZOrderGet(-1) .. '|' .. scene:ZOrderGet(1) .. '|' .. scene:ZOrderGet(scene:ZOrderGetCount())"),
              "|b|");
}

TEST_F(LuaSceneCalls, RangesComeNearestFirst)
{
    Scene& s = *mScene;
    // Around (300, 300): a at distance 2, b and c at 1 (b first in the list).
    MO* a = AddBox(s, {302.0f, 300.0f}, 0.5f);
    MO* b = AddBox(s, {300.0f, 301.0f}, 0.5f);
    MO* c = AddBox(s, {299.0f, 300.0f}, 0.5f);
    MO* hidden = AddBox(s, {300.0f, 300.5f}, 0.5f);
    MO* centre = AddBox(s, {300.0f, 300.0f}, 0.5f);
    ASSERT_TRUE(a && b && c && hidden && centre);
    hidden->mHidden = true;
    luabind::globals(Lua().mLuaState)["r"] = luabind::newtable(Lua().mLuaState);
    for (auto [name, mo] : {std::pair{"a", a}, {"b", b}, {"c", c}, {"centre", centre}})
        luabind::globals(Lua().mLuaState)["r"][name] = HandleOfMO(mo);
    const std::string names = "local function n(t) local out = {} for i, m in ipairs(t) do "
                              "for k, v in pairs(r) do if v == m then out[#out + 1] = k end end end "
                              "return table.concat(out, ' ') end ";
    // Equal distances: the later entry of the list wins the scan, then the
    // swap-remove keeps the rest in place.
    EXPECT_EQ(Run(names + "return n(scene:GetMOsInRange(VectorF(300, 300), 2.5))"), "centre c b a");
    EXPECT_EQ(Run(names + "return n(scene:GetMOsInRange(VectorF(300, 300), -1))"), "centre c b");
    EXPECT_EQ(Run(names + "return n(scene:GetMOsInRange(VectorF(300, 300), 0))"), "centre");
    // Only MOs of an explode-when-broken material that have not exploded yet.
    for (MO* mo : {a, c})
    {
        mo->mPrivateMaterial = new Material;  // the MO owns it
        mo->mPrivateMaterial->mExplodeWhenBroken = true;
    }
    c->mExploded = true;
    EXPECT_EQ(Run(names + "return n(scene:GetExplosiveMOsInRange(VectorF(300, 300), 5))"), "a");
    EXPECT_EQ(Run("return #scene:GetMOsInRange(VectorF(0/0, 300), 5) + #scene:GetAssembliesInRange(VectorF(300, 300), 1/0)"),
              "0");
    EXPECT_EQ(Logged("scene:GetMOsInRange: a centre or range that is not finite; nothing was looked up"), 1);
    EXPECT_EQ(Logged("scene:GetAssembliesInRange: a centre or range that is not finite; nothing was looked up"), 1);
    EXPECT_EQ(Logged("GetAssembliesInRange out of grid error"), 0) << "the grid is not looked at";
    // Whole lists have keys 1..n without gaps after a middle entry goes.
    s.Content().DeleteMO(b);
    EXPECT_EQ(Run("local t = scene:GetMOs() local n = 0 for k in pairs(t) do n = n + 1 end "
                  "return tostring(n == #t) .. ' ' .. tostring(t[#t] == r.centre)"),
              "true true");
    for (MO* mo : {a, c, hidden, centre})
        s.Content().DeleteMO(mo);
}

TEST_F(LuaSceneCalls, DayLightTemperatureAndZoomFade)
{
    Scene& s = *mScene;
    DayLightAnim& day = s.DayLight().mDayLight;
    day.mSurfaceAmbientColors.SetSize(0, day.mSurfaceAmbientColors.capacity);
    EXPECT_EQ(Run("local c = scene:GetSurfaceAmbientColorDay() return c.mRed .. ' ' .. c.mGreen .. ' ' .. c.mBlue"),
              "60 60 60");
    EXPECT_EQ(day.mSurfaceAmbientColors.count, 2);
    Run("scene:SetSurfaceAmbientColorNight(ColorRGB(1, 2, 3))");
    EXPECT_EQ(day.mSurfaceAmbientColors.data[0].mColor, ColorRGBA(1, 2, 3, 255));

    const float period = day.mDayTimer.mTimeLimit;
    day.mDayTimer.mTimeLimit = 10.0f;
    EXPECT_FLOAT_EQ(float(Num("scene:SetGleboraOrientation(23) return scene:GetGleboraOrientation()")), 3.0f);
    day.mDayTimer.mTimeLimit = 0.0f;
    EXPECT_EQ(Num("scene:SetGleboraOrientation(23) return scene:GetGleboraOrientation()"), 0.0);
    day.mDayTimer.mTimeLimit = period;
    EXPECT_EQ(Num("scene:SetDayLightAnimPresetFramesCount(5000) return scene:GetDayLightAnimPresetFramesCount()"), 5000);

    EXPECT_EQ(Run("scene:SetLightHeatingSpeed(0) scene:SetShadowCoolingSpeed(3) return "
                  "scene:GetAmbientTemperatureChangeSpeed() .. ' ' .. scene:GetShadowCoolingSpeed() .. ' ' .. "
                  "tostring(scene:GetLightHeatingOrCoolingON())"),
              "-3 3 true");
    EXPECT_EQ(Run("scene:SetAmbientTemperatureChangeSpeed(0) return tostring(scene:GetAmbientTemperatureChangesON())"),
              "false");

    // Outside edit mode the field is rebuilt at once; in edit mode later.
    SceneFields& fields = s.Fields();
    Run("scene:SetAmbientTemperatureMax(7)");
    ASSERT_GT(s.mWorldGrid.mHeatingField.count, 0);
    EXPECT_EQ(s.mWorldGrid.mHeatingField[0].mMaxTemperature, 7.0f);
    s.mEditMode = true;
    fields.mHeatingTimer.mTime = 0.3f;
    fields.mHeatingTimer.mPaused = true;
    Run("scene:SetLightHeatingMax(9)");
    EXPECT_EQ(fields.mAmbientTemperatureMax, 9.0f);
    EXPECT_EQ(s.mWorldGrid.mHeatingField[0].mMaxTemperature, 7.0f);
    EXPECT_EQ(fields.mHeatingTimer.mTime, 0.0f);
    EXPECT_FALSE(fields.mHeatingTimer.mPaused);
    s.mEditMode = false;
    fields.SetAmbientTemperatureMax(1.0f);

    EXPECT_EQ(Run("scene:SetZoomFadeInnerLimit(1.5) scene:SetZoomFadeOuterLimit(12) return "
                  "scene:GetZoomFadeInnerLimit() .. ' ' .. scene:GetZoomFadeOuterLimit()"),
              "1.5 12");
    EXPECT_EQ(Run("return tostring(scene:IsDiscovered(VectorF(-5, 300)))"), "true") << "outside the grid";
    EXPECT_EQ(Run("scene:SaveDiscoveryMap() scene:LoadDiscoveryMap() scene:ResetDiscoveryMap()"), "nil");
    EXPECT_TRUE(s.TakeSaveDiscoveryMapRequest());
    EXPECT_TRUE(s.TakeLoadDiscoveryMapRequest());
    EXPECT_TRUE(s.mDiscoveryMapReset);
}

// Two overlapping "Camp" objects and a "Lake" with a zone text.
TEST_F(LuaSceneCalls, ZonesThroughTheZoneCells)
{
    Scene& s = *mScene;
    auto block = [&s](const RectF& r, const char* zone, const char* text) {
        TO* to = s.Terrain().AddTO();
        to->mOutline.mPoints.SetSize(4, 4);
        to->mOutline.mPoints.data[0] = r.mP1;
        to->mOutline.mPoints.data[1] = {r.mP2.mX, r.mP1.mY};
        to->mOutline.mPoints.data[2] = r.mP2;
        to->mOutline.mPoints.data[3] = {r.mP1.mX, r.mP2.mY};
        to->mOutlineBounds = r;
        to->mZoneName = zone;
        to->mZoneText = text;
    };
    const int32_t before = s.Terrain().mTOs.count;
    block(RectF(200, 200, 210, 210), "Camp", "tents");
    block(RectF(205, 205, 220, 215), "Camp", "fire");
    block(RectF(250, 200, 260, 204), "Lake", "cold water");
    s.Fields().RebuildZoneList();
    s.Fields().ComputeZonesGrid();

    EXPECT_EQ(Run("local bad = 0 for x = 195, 265, 0.5 do for y = 195, 220, 0.5 do local p = VectorF(x, y) "
                  "if scene:IsInsideZone(p, 'Camp') ~= scene:IsInsideZonePoly(p, 'Camp') then bad = bad + 1 end "
                  "end end return bad"),
              "0");
    EXPECT_EQ(Run("return table.concat(scene:GetZoneNamesAtPoint(VectorF(207.5, 207.5)), ',') .. '|' .. "
                  "table.concat(scene:GetAllZones(), ',') .. '|' .. tostring(scene:ZoneExists('Lake')) .. "
                  "tostring(scene:ZoneExists('')) .. tostring(scene:IsInsideZone(VectorF(255, 202), 'Lake'))"),
              "Camp|Camp,Lake|truefalsetrue");
    EXPECT_EQ(Run("local c = scene:GetZoneCenter('Camp') local cs = scene:GetZoneCenters('Camp') "
                  "local b = scene:GetZoneCenterByPoint('Camp', VectorF(215, 212)) "
                  "return c.x .. ',' .. c.y .. ' ' .. #cs .. ' ' .. cs[2].x .. ',' .. cs[2].y .. ' ' .. b.x .. ',' .. b.y"),
              "205,205 2 212.5,210 212.5,210");
    EXPECT_EQ(Run("return scene:GetZoneTextAtPoint('Lake', VectorF(255, 202)) .. '|' .. "
                  "scene:GetZoneTextAtPoint('Camp', VectorF(255, 202)) .. '|' .. scene:GetZoneNameAtPoint(VectorF(100, 300))"),
              "cold water||");
    EXPECT_EQ(Run("local u = scene:GetZoneCenter('Nowhere') return u.x .. ',' .. u.y .. ' ' .. "
                  "#scene:GetAssembliesInsideZone('Nowhere') .. ' ' .. #scene:GetSceneLightsInsideZone('Nowhere')"),
              "0,0 0 0");

    // A random point of a zone takes three draws; an unknown zone none.
    RandomGenerator& random = s.mRandom;
    random.SetSeed(4242);
    const std::string point = Run("local p = scene:GetRandomPointInsideZone('Camp') return p.x .. ',' .. p.y");
    EXPECT_EQ(random.GetState(), NextState(NextState(NextState(4242))));
    float x = 0, y = 0;
    ASSERT_EQ(std::sscanf(point.c_str(), "%f,%f", &x, &y), 2) << point;
    const bool inFirst = x >= 200 && x <= 210 && y >= 200 && y <= 210;
    const bool inSecond = x >= 205 && x <= 220 && y >= 205 && y <= 215;
    EXPECT_TRUE(inFirst || inSecond) << point;
    Run("scene:GetRandomPointInsideZone('Nowhere')");
    EXPECT_EQ(random.GetState(), NextState(NextState(NextState(4242))));

    while (s.Terrain().mTOs.count > before)
        s.Terrain().DeleteTO(s.Terrain().mTOs.count - 1);
    s.Fields().RebuildZoneList();
    s.Fields().ComputeZonesGrid();
}

TEST_F(LuaSceneCalls, TheUndoSizeTextHasThreeRanges)
{
    const int32_t kept = mScene->mUndo.mTotalSize;
    const struct
    {
        int32_t bytes;
        const char* text;
    } cases[] = {{0, "0 bytes"}, {999, "999 bytes"}, {1000, "0.977 KB"}, {99999, "97.655 KB"},
                 {100000, "0.095 MB"}, {134217728, "128 MB"}};
    for (const auto& c : cases)
    {
        mScene->mUndo.mTotalSize = c.bytes;
        EXPECT_EQ(Run("return scene:GetTotalUndoSizeString()"), c.text) << c.bytes;
    }
    mScene->mUndo.mTotalSize = kept;
}

TEST_F(LuaSceneCalls, SceneUndoThroughScripts)
{
    UndoHistory& undo = mScene->mUndo;
    const int32_t limit = undo.mMaxSize;
    Run("scene:SceneUndoAutoSaveEndSerie()");
    undo.SetMaxSize(0);  // an empty history to start from
    undo.SetMaxSize(100000000);
    const int32_t before = undo.GetCount();
    ASSERT_EQ(before, 0);
    mScene->mSceneChanged = false;
    Run("scene:SceneUndoAutoSave('Move', 'terrain')");
    EXPECT_EQ(undo.GetCount(), before + 1);
    EXPECT_TRUE(mScene->mSceneChanged);
    // A series adds one snapshot however many saves it holds.
    Run("scene:SceneUndoAutoSaveStartSerie('Drag') for i = 1, 3 do scene:SceneUndoAutoSave('Drag step') end "
        "scene:SceneUndoAutoSaveEndSerie()");
    EXPECT_EQ(undo.GetCount(), before + 2);
    EXPECT_EQ(Run("return tostring(scene:CanUndo()) .. ' ' .. tostring(scene:CanRedo())"),
              std::string(undo.CanUndo() ? "true" : "false") + " " + (undo.CanRedo() ? "true" : "false"));
    // A negative limit is 0: every snapshot goes.
    EXPECT_EQ(Run("scene:SetMaximumUndoSize(-5) return scene:GetMaximumUndoSize() .. ' ' .. scene:GetTotalUndoSize()"),
              "0 0");
    EXPECT_EQ(undo.GetCount(), 0);
    EXPECT_EQ(Run("return tostring(scene:CanUndo())"), "false");
    EXPECT_NE(Run("scene:SetMaximumUndoSize('x')").find("No matching overload found"), std::string::npos);
    undo.SetMaxSize(limit);
}

// Assemblies of one box each, and mount joints between their boxes.
class LuaSceneAssemblies : public LuaSceneCalls
{
protected:
    Assembly* Make(const char* name, VectorF at)
    {
        Scene& s = *mScene;
        Assembly* a = s.Content().LoadBlueprintAssembly(false, "", at, 0.0f, false, false, false, false);
        MO* mo = AddBox(s, at, 1.0f);
        EXPECT_TRUE(a && mo);
        a->AddMO(mo);
        a->mApproxPosValid = false;  // from its box from now on
        luabind::globals(Lua().mLuaState)[name] = HandleOfAssembly(a);
        return a;
    }
    Joint* Mount(Assembly* carrier, Assembly* mounted, bool voluntary)
    {
        Joint* j = mScene->mJoints.Add();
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
    const int32_t joints = mScene->mJoints.count;
    EXPECT_EQ(Run("local m = A:GetMO(0) return tostring(scene:AddMountJoint('m', m, VectorF(0, 0), m, VectorF(0, 0), false))"),
              "nil");
    EXPECT_EQ(mScene->mJoints.count, joints);
    EXPECT_EQ(Run("return tostring(scene:AddMountJoint('m', nil, VectorF(0, 0), D:GetMO(0), VectorF(0, 0), false))"), "nil");
    EXPECT_EQ(Run("local j = scene:AddMountJoint('  hook  ', A:GetMO(0), VectorF(0, 0), D:GetMO(0), VectorF(0, 0), false) "
                  "return j:GetName()"),
              "hook");
    EXPECT_EQ(mScene->mJoints.count, joints + 1);
}

TEST_F(LuaSceneAssemblies, TheNearestOfTwoAtOneDistanceIsTheLaterOne)
{
    Make("A", {300, 300});
    Make("B", {297, 300});
    Assembly* c = Make("C", {303, 300});
    EXPECT_EQ(Run("return scene:GetNearestAssemblyByAT(A, '', 10) == C"), "true");
    EXPECT_EQ(Run("return tostring(scene:GetNearestAssemblyByAT(A, '', 2)) .. tostring(scene:GetNearestAssemblyByAT(nil, '', 10))"),
              "nilnil");
    (void)c;
}

// A carries B on an involuntary mount, C stands free, D is jointed to the world.
TEST_F(LuaSceneAssemblies, FlyOutLinksLeaveTheWorldJointedOut)
{
    for (bool withMounted : {false, true})
    {
        SharedSceneWorld();
        Assembly* a = Make("A", {300, 300});
        Assembly* b = Make("B", {303, 300});
        Assembly* c = Make("C", {306, 300});
        Assembly* d = Make("D", {320, 300});
        Mount(a, b, false);
        Joint* world = mScene->mJoints.Add();
        world->mMOA = d->mMOs.data[0];
        world->mWorldJoint = true;
        world->mMOA->AddJoint(world);
        d->AddJoint(world);
        Run(std::string("scene:SetFlyOutAllAssembliesNotJointedToWorld(A, ") + (withMounted ? "true" : "false") + ")");
        auto linked = [](const Assembly* x, const Assembly* y) {
            for (int32_t i = 0; i < x->mFlyOutAssemblies.count; ++i)
                if (x->mFlyOutAssemblies.data[i] == y->mID)
                    return true;
            return false;
        };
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
        Scene& s = *mScene;
        Assembly* a = Make("A", {300, 300});
        MO* a2 = AddBox(s, {302, 300}, 1.0f);
        a->AddMO(a2);
        Make("C", {320, 300});
        Assembly* r = Make("B", {310, 300});
        MO* j = AddBox(s, {330, 300}, 1.0f);
        Joint* joint = s.mJoints.Add();
        joint->mMOA = a->mMOs.data[0];
        joint->mMOB = j;
        joint->mMOA->AddJoint(joint);
        j->AddJoint(joint);
        a2->mZOrderFront = c.frontFlag;
        if (c.frontFlag)
            s.mMOs.MoveItem(s.mMOs.IndexOf(a2), s.mMOs.count - 1);  // behind the reference before the move
        Run(std::string("scene:ZOrderAssemblyByMO(A, B:GetMO(0), ") + (c.under ? "true" : "false") +
            (c.withJoined ? ", true)" : ", false)"));
        const int32_t at = s.mMOs.IndexOf(r->mMOs.data[0]);
        const std::string label = std::string(c.under ? "under" : "over") + (c.withJoined ? " joined" : "") +
                                  (c.frontFlag ? " front flag" : "");
        EXPECT_EQ(s.mMOs.IndexOf(a->mMOs.data[0]) < at, c.a1) << label;
        EXPECT_EQ(s.mMOs.IndexOf(a2) < at, c.a2 && !c.frontFlag) << label << ": a flag that differs keeps its place";
        EXPECT_EQ(s.mMOs.IndexOf(j) < at, c.j) << label;
    }
    EXPECT_EQ(Run("scene:ZOrderAssemblyByMO(nil, nil, true) return tostring(scene:GetMOByID(-1)) .. "
                  "tostring(scene:GetMOByID(#scene:GetMOs() + 100000)) .. tostring(scene:GetConstructByID(-1))"),
              "nilnilnil");
}

TEST_F(LuaSceneAssemblies, AssemblyRangesCountTheMasterMOAndTheTag)
{
    Scene& s = *mScene;
    Assembly* a = Make("A", {303, 300});
    Assembly* b = Make("B", {297, 300});
    Assembly* c = Make("C", {300, 302});
    Assembly* d = Make("D", {301, 300});
    MO* far = AddBox(s, {309, 300}, 1.0f);
    d->AddMO(far);
    d->mApproxPosValid = false;  // (305, 300), but its master MO lies 1 from the centre
    d->mMasterMO = d->mMOs.data[0];
    a->mBlueprint.mTags.Add("Kelvan");
    c->mBlueprint.mTags.Add("Kelvan");
    c->mBeingConstructed = true;
    for (Assembly* x : {a, b, c, d})
        s.mWorldGrid.AddAssembly(x);
    const std::string names = "local function n(t) local out = {} for i, x in ipairs(t) do "
                              "for _, k in ipairs({'A', 'B', 'C', 'D'}) do if _G[k] == x then out[#out + 1] = k end end end "
                              "return table.concat(out, ' ') end ";
    const std::string all = Run(names + "return n(scene:GetAssembliesInRange(VectorF(300, 300), 10))");
    EXPECT_EQ(all.substr(0, 4), "D C ") << all;
    EXPECT_EQ(all.size(), std::string("D C A B").size()) << all;
    EXPECT_EQ(Run(names + "return n(scene:GetAssembliesInRangeByTag(VectorF(300, 300), 10, ''))"), all)
        << "an empty tag keeps the one being constructed";
    EXPECT_EQ(Run(names + "return n(scene:GetAssembliesInRangeByTag(VectorF(300, 300), 10, 'Kelvan'))"), "A");
    EXPECT_EQ(Run(names + "return n(scene:GetMOsInRange(VectorF(300, 300), 10))").find('C'), std::string::npos)
        << "MOs of an assembly being constructed are left out";
    c->mBeingConstructed = false;
}

}  // namespace
}  // namespace SLV::test
