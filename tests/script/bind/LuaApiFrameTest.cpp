// The frame of the Lua API in a scene's state: what registration creates and
// in which order, the globals after a reset, the free functions and casts,
// kept handles of deleted objects (also in a coroutine and from a hook the
// engine calls), tables made for another state, the scene clean-up a script
// asks for, and a registration step that fails.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "assembly/Activity.h"
#include "assembly/Assembly.h"
#include "common/SharedWorld.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneUpdate.h"
#include "script/AssemblyWrap.h"
#include "script/LuaAPI.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaObj.h"
#include "script/LuaPresetMan.h"
#include "world/PileScene.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"

namespace SLV::test {

namespace {

// Every name registration creates, in the order scripts must see them made.
const char* const ApiNames[] = {
    "VectorF", "VectorI", "Angle", "IntervalF", "IntervalI", "RectI", "RectF", "ColorRGB", "ColorRGBA", "TO", "MO",
    "MOsSet", "PS", "Timer", "Joint", "JointsSet", "Blueprint", "Assembly", "Controller", "BPsAddedToControllers",
    "BPAddedToControllerInfo", "UIBar", "Light", "DrawOptions", "Activity", "SoundSet", "SoundSetMan", "Sound",
    "Radar", "RadarMan", "RadarSignal", "Camera", "Construct", "GetCurrentlyScriptedObject", "ToAssembly",
    "ToBlueprint", "ToActivity", "Material", "Scene", "ZurOzududa", "SLVGame", "UserConfig", "SLVConfig", "slv",
    "scene", "activity", "cfg", "slvcfg"};
const std::set<std::string> FreeFunctions = {"GetCurrentlyScriptedObject", "ToAssembly", "ToBlueprint",
                                             "ToActivity"};
// Classes whose registration comes with a later step. Each is reported
// missing until then; one that turns up must leave this list.
const std::set<std::string> PendingNames = {};

LuaApiHooks gRealApi;

// Registration with every new global recorded in order, with its type.
void RecordCreation(lua_State* state)
{
    luaL_dostring(state, "local made = {} ApiCreated = made setmetatable(_G, {__newindex = function(t, k, v) "
                         "made[#made + 1] = k .. ':' .. type(v) rawset(t, k, v) end})");
    gRealApi.mRegister(state);
    luaL_dostring(state, "setmetatable(_G, nil)");
}

// The real opening, then a global table that refuses the class "Material".
void OpenRefusingMaterial(lua_State* state)
{
    gRealApi.mOpen(state);
    luaL_dostring(state, "setmetatable(_G, {__newindex = function(t, k, v) "
                         "if k == 'Material' then error('no room for ' .. k) end rawset(t, k, v) end})");
}

// Replaces the hooks for the states opened while it lives.
class ApiHooks
{
public:
    explicit ApiHooks(LuaApiHooks hooks)
    {
        gRealApi = gLuaApi;
        gLuaApi = hooks;
    }
    ~ApiHooks() { gLuaApi = gRealApi; }
    ApiHooks(const ApiHooks&) = delete;
    ApiHooks& operator=(const ApiHooks&) = delete;
};

class LuaApiFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mWorld = &SharedSceneWorld();
        mLua = RuntimeOf(mWorld->mCore)->mLuaMan;
    }
    void TearDown() override
    {
        if (mLua->IsOpen())
            Run("fixture = nil collectgarbage()");
    }

    // The chunk's results as texts joined by " ", or "(error) ..." when it
    // raised one; it runs as one of the manager's runs.
    static std::string Run(LuaMan& lua, const std::string& chunk)
    {
        lua_State* state = lua.mLuaState;
        const int top = lua_gettop(state);
        std::string text;
        if (lua.RunString(chunk, false))
        {
            for (int i = top + 1; i <= lua_gettop(state); ++i)
            {
                text += i > top + 1 ? " " : "";
                text += luaL_tolstring(state, i, nullptr);
                lua_pop(state, 1);
            }
        }
        else
        {
            text = std::string("(error) ") + (lua_isstring(state, -1) ? lua_tostring(state, -1) : "?");
        }
        lua_settop(state, top);
        return text;
    }
    std::string Run(const std::string& chunk) { return Run(*mLua, chunk); }

    SharedWorld* mWorld = nullptr;
    LuaMan* mLua = nullptr;
};

// First in the suite: no script object has been registered in this program yet.
TEST_F(LuaApiFrameTest, TheCastsTrustOnlyNumbersOfLiveScriptObjects)
{
    if (GetCurrentlyScriptedObject() == 0)
    {
        EXPECT_EQ(Run("return GetCurrentlyScriptedObject()"), "0");
    }

    // The class list the script objects register with, kept until the
    // assembly is gone, however the test ends.
    LuaClassMan classes;
    LuaPresetMan presets;
    struct Drop
    {
        SharedWorld& mWorld;
        ~Drop()
        {
            if (mWorld.mAssembly)
                Shared<SceneContent>().DeleteAssembly(mWorld.mAssembly);
            mWorld.mAssembly = nullptr;
        }
    } drop{*mWorld};
    Assembly* assembly = mWorld->mAssembly;
    ASSERT_NE(assembly, nullptr);
    assembly->mScriptObject.mLuaMan = mLua;
    assembly->mScriptObject.Register(assembly, "Blueprint", "Rover");
    ASSERT_TRUE(assembly->mScriptObject.mRegistered);
    const std::string number = Run("kept = GetCurrentlyScriptedObject() return kept");
    EXPECT_NE(number, "0");
    EXPECT_EQ(Run("return type(kept)"), "number");
    {
        // A fragment's state reads the same number.
        LuaMan other;
        other.Open();
        EXPECT_EQ(Run(other, "return GetCurrentlyScriptedObject()"), number);
    }

    // Two casts, two new handles: distinct values that compare equal.
    const int32_t total = AssemblyWrap::GetTotalCount();
    Run("b = ToBlueprint(kept) a = ToAssembly(kept)");
    EXPECT_EQ(AssemblyWrap::GetTotalCount(), total + 2);
    EXPECT_EQ(Run("return rawequal(a, b), a == b, a:GetID() == fixture.assembly:GetID()"), "false true true");

    // Numbers that are no live script object's reach nothing.
    RuntimeOf(mWorld->mCore)->mActivity->mScript = "-- marker";
    mLua->ClearErrors();
    for (const char* bad : {"0", "1.5", "-1", "2^53", "0/0", "kept + 8", "1/0"})
    {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Run(std::string("local h = ToAssembly(") + bad + ") return h:GetID(), h:GetName(), h:IsDead()"),
                  "0  false");
        EXPECT_EQ(Run(std::string("return ToBlueprint(") + bad + ") == a, ToActivity(" + bad + ")"), "false nil");
    }
    // An assembly's number is no activity's.
    EXPECT_EQ(Run("return ToActivity(kept)"), "nil");
    EXPECT_EQ(mLua->GetErrorCount(), 0) << "the empty handle names no object, so none died";
    for (const char* call : {"ToAssembly()", "ToAssembly('x')", "ToAssembly('1')", "ToBlueprint(1, 2)",
                             "ToActivity(nil)", "ToAssembly(fixture.assembly)"})
        EXPECT_EQ(Run(std::string("return ") + call).rfind("(error) No matching overload found, candidates:", 0), 0u)
            << call;

    // After the assembly's deletion its number is the empty handle's.
    Shared<SceneContent>().DeleteAssembly(assembly);
    mWorld->mAssembly = nullptr;
    EXPECT_EQ(Run("return ToAssembly(kept):GetID(), ToAssembly(kept) == a"), "0 false");
    Run("a = nil b = nil kept = nil collectgarbage()");
}

TEST_F(LuaApiFrameTest, RegistrationCreatesEveryNameInOrderBeforeTheStartUpScript)
{
    LuaApiHooks recording = gLuaApi;
    recording.mRegister = &RecordCreation;
    ApiHooks hooks(recording);
    LuaMan lua;
    lua.Open();
    EXPECT_EQ(lua.GetErrorCount(), 0) << lua.GetErrorEntry(0).mText;
    // The start-up script ran after it.
    EXPECT_EQ(Run(lua, "return type(Blueprints), type(slv_update)"), "table table");

    std::vector<std::string> made;
    lua_State* state = lua.mLuaState;
    lua_getglobal(state, "ApiCreated");
    for (int i = 1; lua_rawgeti(state, -1, i), lua_isstring(state, -1); ++i)
    {
        made.push_back(lua_tostring(state, -1));
        lua_pop(state, 1);
    }
    lua_settop(state, 0);

    std::vector<std::string> expected;
    for (const char* name : ApiNames)
    {
        const std::string n = name;
        std::string type = FreeFunctions.count(n) ? "function" : "userdata";
        if ((n == "slv") || (n == "cfg" && !gUserConfig) || (n == "slvcfg" && !gSLVOptions))
            type = "nil";
        if (!PendingNames.count(n))
            expected.push_back(n + ":" + type);
    }
    // Only the API's names, in the order made; every pending one still missing.
    std::vector<std::string> seen;
    for (const std::string& entry : made)
    {
        const std::string name = entry.substr(0, entry.find(':'));
        EXPECT_FALSE(PendingNames.count(name)) << name << " is registered now: take it off the pending list";
        for (const char* api : ApiNames)
            if (name == api)
                seen.push_back(entry);
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(LuaApiFrameTest, AResetBringsBackTheGlobalsAndDropsTheScriptsOwn)
{
    SceneCore& scene = *mWorld->mCore;
    RuntimeOf(scene).mActivity->mScript = "-- the scene's own";
    Run("mine = 1 scene = nil slv = 2 activity = 3 cfg = 4 slvcfg = 5 VectorF = nil");
    // Overwritten in Lua, nothing changed in the engine.
    EXPECT_EQ(RuntimeOf(scene).mActivity->mScript, "-- the scene's own");
    Shared<SceneSetUp>().Reset();
    EXPECT_EQ(Run("return tostring(mine), type(scene), activity:GetScript(), type(VectorF), tostring(slv)"),
              "nil userdata -- the scene's own userdata nil");
    EXPECT_EQ(Run("return tostring(cfg), tostring(slvcfg)"),
              std::string(gUserConfig ? "User configuration" : "nil") + " " +
                  (gSLVOptions ? "Engine configuration" : "nil"));
    EXPECT_EQ(Run("return scene:GetName() == '" + NamesOf(scene).mName + "'"), "true");
}

TEST_F(LuaApiFrameTest, AKeptHandleOfADeletedObjectAnswersOnlyItsNeutralResults)
{
    const std::string kinds = Run("stale = fixture.deadmo live = fixture.mo return stale:type(), live:type()");
    ASSERT_EQ(kinds, "MO MO");
    mLua->ClearErrors();
    EXPECT_EQ(Run("local a, b = stale:GetMass() return a, b"), "0 nil");
    EXPECT_EQ(Run("return select('#', stale:SetName('x'))"), "0");
    ASSERT_EQ(mLua->GetErrorCount(), 1);
    EXPECT_EQ(mLua->GetErrorEntry(0).mText, "attempt to dereference a nil MO object");
    EXPECT_EQ(mLua->GetErrorEntry(0).mFrame, -1);
    EXPECT_EQ(mLua->GetErrorEntry(0).mOccurrences, 2);
    Run("stale:GetMass()");
    EXPECT_EQ(mLua->GetErrorEntry(0).mOccurrences, 3);
    // Lua compares one value with itself without a call.
    EXPECT_EQ(Run("return stale == live, stale == stale, '[' .. tostring(stale) .. ']'"), "false true []");

    // In a coroutine: each resume gets just its own values.
    EXPECT_EQ(Run("local co = coroutine.create(function() local a, b = stale:GetMass() coroutine.yield(a, b) "
                  "return select('#', stale:SetName('y')) end) "
                  "local _, a, b = coroutine.resume(co) local _, n = coroutine.resume(co) return a, b, n"),
              "0 nil 0");

    // From a hook the engine calls: the caller's stack stays as it was.
    Run("function hook(arg) local a, b = stale:GetMass() hooked = arg .. ' ' .. tostring(a) .. ' ' .. "
        "tostring(b) .. ' ' .. select('#', stale:SetName('y')) .. ' ' .. tostring(stale == live) end");
    lua_State* state = mLua->mLuaState;
    lua_getglobal(state, "hook");
    const int ref = mLua->RefFunction(state, -1);
    lua_pop(state, 1);
    lua_pushliteral(state, "the caller's");
    const int top = lua_gettop(state);
    std::string error;
    EXPECT_EQ(mLua->CallRef(ref, "click", error), LUA_OK) << error;
    EXPECT_EQ(lua_gettop(state), top);
    EXPECT_STREQ(lua_tostring(state, -1), "the caller's");
    lua_pop(state, 1);
    mLua->ReleaseRef(ref);
    EXPECT_EQ(Run("return hooked"), "click 0 nil 0 false");
    EXPECT_EQ(mLua->GetErrorCount(), 1);
    Run("stale = nil live = nil hook = nil hooked = nil");
}

TEST_F(LuaApiFrameTest, TablesAreMadeInTheStateThatCalls)
{
    // A fragment scene's state: "scene" there is the current scene.
    LuaMan fragment;
    fragment.Open();
    const std::string point = "VectorF(" + std::to_string(PileCentreX) + ", " + std::to_string(PileGroundY) + ")";
    EXPECT_EQ(Run(fragment, "local t = scene:GetMOsInRange(" + point + ", 20) local ids = {} "
                            "for i = 1, #t do ids[#ids + 1] = t[i]:GetID() end "
                            "return #t >= 2, #ids == #t, t[#t + 1] == nil"),
              "true true true");
    // And the tables of the handles made there.
    EXPECT_EQ(Run(fragment, "local n = 0 for _, mo in ipairs(scene:GetMOsInRange(" + point + ", 20)) do "
                            "n = n + #mo:GetLinkedJoints() end return n >= 2"),
              "true");
    // The scene's own state saw nothing of it.
    EXPECT_EQ(lua_gettop(mLua->mLuaState), 0);
    EXPECT_EQ(Run("return #scene:GetMOsInRange(" + point + ", 20) >= 2"), "true");
    fragment.Close();
    EXPECT_EQ(Run("return #scene:GetMOsInRange(" + point + ", 20) >= 2"), "true");
}

TEST_F(LuaApiFrameTest, AFailedRegistrationStepIsFiledAndTheOpenGoesOn)
{
    LuaApiHooks refusing = gLuaApi;
    refusing.mOpen = &OpenRefusingMaterial;
    ApiHooks hooks(refusing);
    LuaMan lua;
    lua.Open();
    // The step of "Material" stopped there; its Lua error is in the ring, and
    // "scene", whose class came after it in that step, could not be made.
    std::vector<std::string> texts;
    for (int32_t i = 0; i < lua.GetErrorCount(); ++i)
    {
        EXPECT_EQ(lua.GetErrorEntry(i).mSource, "Lua init, classes and functions bindings");
        EXPECT_EQ(lua.GetErrorEntry(i).mFrame, -1);
        texts.push_back(lua.GetErrorEntry(i).mText);
    }
    ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts[0], "Trying to use unregistered class");
    EXPECT_NE(texts[1].find("no room for Material"), std::string::npos) << texts[1];
    // The other steps, the globals and the start-up script still ran.
    EXPECT_EQ(Run(lua, "return type(VectorF), type(Construct), type(ToAssembly), type(scene), type(activity), "
                       "type(Blueprints), type(Material)"),
              "userdata userdata function nil userdata table nil");
}

// Last: the clean-up empties the shared scene.
TEST_F(LuaApiFrameTest, ACleanUpAScriptAsksForWaitsForTheScenesNextStep)
{
    SceneCore& scene = *mWorld->mCore;
    lua_State* state = mLua->mLuaState;
    // The script goes on in its own state, with the objects still there.
    EXPECT_EQ(Run("scene:CleanUp() local co = coroutine.wrap(function() scene:CleanUp() return 1 end) "
                  "after = co() + fixture.mo:GetID() return after >= 1, scene:GetName()"),
              "true " + NamesOf(scene).mName);
    EXPECT_EQ(mLua->mLuaState, state);
    EXPECT_TRUE(mLua->HasDeferred());
    EXPECT_GT(ListsOf(scene).mMOs.count, 0);
    Shared<SceneUpdate>().Update(nullptr, false);
    EXPECT_FALSE(mLua->HasDeferred());
    EXPECT_EQ(ListsOf(scene).mMOs.count, 0);
    EXPECT_EQ(NamesOf(scene).mName, "Untitled");
    EXPECT_EQ(Run("return tostring(after), type(scene)"), "nil userdata");
    // A clean-up asked for before the state closed is not carried into the new one.
    Run("scene:CleanUp()");
    NamesOf(scene).mName = "Kept";
    Shared<SceneSetUp>().Reset();
    EXPECT_FALSE(mLua->HasDeferred());
    Shared<SceneUpdate>().Update(nullptr, false);
    EXPECT_EQ(NamesOf(scene).mName, "Kept");
}

}  // namespace

}  // namespace SLV::test
