// Script objects and presets through real Lua: shared preset tables, hooks on
// the objects' own variables, presets across a reopened state, script files,
// errors, and hook calls that allocate nothing once running.
#include "LuaTestFixture.h"

#include <lua.hpp>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

#include <unistd.h>

#include "assembly/Assembly.h"
#include "common/CountedNew.h"
#include "common/SharedOwners.h"
#include "foundation/Drives.h"
#include "platform/win/WinApi.h"
#include "script/LuaAPI.h"
#include "script/LuaObj.h"
#include "world/SceneLists.h"
#include "world/SceneWorldCalls.h"

// Counts the engine's heap allocations while a test asks for it. Every
// unaligned form of new and delete is replaced, so that each pair matches.

namespace SLV::test {
namespace {

namespace fs = std::filesystem;

class LuaObjTest : public LuaTest
{
protected:
    // A registered object of class "Blueprint" with its preset's script set.
    // Its Lua variable is an assembly handle made from the owner, so the owner
    // is always a real assembly (a shared scene-less one unless given).
    void Make(LuaObj& object, const std::string& preset, const std::string& script, void* owner = nullptr)
    {
        object.mLuaMan = &mLua;
        object.Register(owner ? owner : &mOwner, "Blueprint", preset);
        ASSERT_TRUE(object.mRegistered);
        ASSERT_NE(object.mPreset, nullptr);
        if (!script.empty())
            object.SetScript(script);
    }

    Assembly mOwner;
};

TEST_F(LuaObjTest, ObjectsOfOnePresetShareItsTableAndSeeTheirOwnVariables)
{
    const std::string script = "function Blueprint.Build(o) seen = seen or {} seen[#seen + 1] = o end";
    test::OwnScene scene = test::MakeScene();
    Assembly* owners[3];
    for (Assembly*& owner : owners)
    {
        owner = ListsOf(test::CoreOf(*scene)).mAssemblies.Add();
        ASSERT_NE(owner, nullptr);
        PutInScene(*owner, NamesOf(test::CoreOf(*scene)));
    }
    LuaObj first, second, other;
    Make(first, "Kelvan", script, owners[0]);
    Make(second, "Kelvan", "", owners[1]);
    Make(other, "Rover", "function Blueprint.Build(o) rover = o end", owners[2]);
    EXPECT_EQ(first.mPreset, second.mPreset);
    EXPECT_NE(first.mPreset, other.mPreset);
    EXPECT_EQ(first.mVarName, "Blueprints." + first.mObjName);
    EXPECT_NE(first.mVarName, second.mVarName);
    EXPECT_EQ(first.mPreset->mTableName.rfind("Blueprints.Pre", 0), 0u);

    EXPECT_TRUE(second.CallBuild());
    EXPECT_TRUE(first.CallBuild());
    EXPECT_TRUE(other.CallBuild());
    EXPECT_TRUE(Eval("#seen == 2 and seen[1] == " + second.mVarName + " and seen[2] == " + first.mVarName));
    EXPECT_TRUE(Eval("seen[1] ~= seen[2] and rover == " + other.mVarName));
    // Presets of one class do not see each other's functions.
    EXPECT_TRUE(Eval(other.mPreset->mTableName + ".Build ~= " + first.mPreset->mTableName + ".Build"));
    // A missing hook is no error; the variables hold the scripted objects' handles.
    EXPECT_TRUE(first.CallUpdate());
    EXPECT_TRUE(Eval("getmetatable(" + first.mVarName + ") ~= nil"));
    EXPECT_EQ(ScriptedObjectOf(GetCurrentlyScriptedObject(), "Blueprint"), owners[2]);
    EXPECT_EQ(mLua.GetErrorCount(), 0) << mLua.GetErrorEntry(0).mText;

    first.Unregister();
    EXPECT_FALSE(first.mRegistered);
    EXPECT_TRUE(Eval(first.mVarName + " == nil and " + second.mVarName + " ~= nil"));
    EXPECT_FALSE(first.CallBuild());
}

TEST_F(LuaObjTest, EmptyPresetNamesAreCountedAcrossScenes)
{
    LuaMan otherScene;
    otherScene.Open();
    LuaObj a, b, c;
    Make(a, "", "");
    b.mLuaMan = &otherScene;
    b.Register(&mOwner, "Blueprint", "");
    Make(c, "", "");
    EXPECT_EQ(a.mPresetName, "AutoPreset 0");
    EXPECT_EQ(b.mPresetName, "AutoPreset 1");
    EXPECT_EQ(c.mPresetName, "AutoPreset 2");
    EXPECT_EQ(b.mPreset->mLuaMan, &otherScene);

    // Unknown classes and missing owners leave the object unregistered.
    LuaObj unknown, ownerless;
    unknown.mLuaMan = ownerless.mLuaMan = &mLua;
    unknown.Register(&unknown, "Vehicle", "x");
    ownerless.Register(nullptr, "Blueprint", "x");
    EXPECT_FALSE(unknown.mRegistered || ownerless.mRegistered);
    LuaObj unlinked;
    unlinked.Register(&unlinked, "Blueprint", "x");
    EXPECT_FALSE(unlinked.mRegistered);
    EXPECT_FALSE(unlinked.CallBuild());
    otherScene.Close();
}

TEST_F(LuaObjTest, AReopenedStateRegistersTheSamePresetUnderANewTable)
{
    LuaObj object;
    Make(object, "Kelvan", "function Blueprint.Build(o) built = (built or 0) + 1 end");
    LuaPreset* preset = object.mPreset;
    const std::string firstTable = preset->mTableName;
    mLua.Close();
    EXPECT_FALSE(preset->mRegistered);
    mLua.Open();
    EXPECT_EQ(mPresets.GetPreset("Blueprint", "Kelvan", &mLua), preset);
    EXPECT_TRUE(preset->mRegistered);
    EXPECT_NE(preset->mTableName, firstTable);
    EXPECT_EQ(mPresets.mPresets.count, 1);

    // Bound again in the new state, the object calls the reloaded script.
    object.mRegistered = false;
    object.Register(&mOwner, "Blueprint", "Kelvan");
    preset->LoadScript(object.mScriptPath);
    EXPECT_TRUE(object.CallBuild());
    EXPECT_TRUE(Eval("built == 1"));
}

TEST_F(LuaObjTest, ScriptFilesComeFirstAndFallBackToTheInlineScript)
{
    LuaObj object;
    Make(object, "Kelvan", "");
    object.SetScriptPath(u"Lua\\Kelvan.lua");
    object.SetScript("function Blueprint.Build(o) built_from = 'inline' end");
    EXPECT_TRUE(object.CallBuild());
    EXPECT_TRUE(Eval("built_from == 'file'"));
    // The file differs from the inline script.
    EXPECT_TRUE(object.CheckScriptChanged());
    EXPECT_TRUE(object.mScriptFileChanged);

    for (const char16_t* path : {u"Lua\\Missing.lua", u"..\\..\\etc\\passwd"})
    {
        object.SetScriptPath(path);
        object.SetScript("function Blueprint.Build(o) built_from = 'inline' end");
        EXPECT_TRUE(object.CallBuild());
        EXPECT_TRUE(Eval("built_from == 'inline'"));
        EXPECT_FALSE(object.CheckScriptChanged());
    }

    // An empty or default-only script runs no hook.
    for (const char* script : {"", "function Blueprint:Build() end\n-- nothing\nfunction Blueprint:Update() end"})
    {
        object.SetScriptPath(u"");
        object.SetScript(script);
        EXPECT_TRUE(object.mPreset->mEmptyScript) << script;
        EXPECT_FALSE(object.CallBuild()) << script;
    }
    EXPECT_EQ(mLua.GetErrorCount(), 0) << mLua.GetErrorEntry(0).mText;
}

TEST_F(LuaObjTest, AFailingHookLeavesItsMessageForTheCaller)
{
    LuaObj object;
    Make(object, "Kelvan", "function Blueprint.Build(o) error('no wheels') end\nfunction Blueprint.Update(o) end");
    lua_State* state = mLua.mLuaState;
    const int top = lua_gettop(state);
    EXPECT_FALSE(object.CallBuild());
    EXPECT_EQ(lua_gettop(state), top + 1);
    mLua.CollectErrors("assembly build", 12, false);
    ASSERT_EQ(mLua.GetErrorCount(), 1);
    EXPECT_NE(mLua.GetErrorEntry(0).mText.find("no wheels"), std::string::npos);
    EXPECT_EQ(mLua.GetErrorText(0), "assembly build (Frame: 12, Occurrence: 1)");
    // Nothing is switched off: the next failure counts as a repeat.
    EXPECT_FALSE(object.CallBuild());
    mLua.CollectErrors("assembly build", 13, false);
    EXPECT_EQ(mLua.GetErrorText(0), "assembly build (Frame: 13, Occurrence: 2)");
    EXPECT_TRUE(object.CallUpdate());

    // A script that does not load is recorded under the preset's source.
    object.SetScript("function Blueprint.Build(o");
    EXPECT_EQ(mLua.GetErrorText(0), "register script with preset: Kelvan (Frame: -1, Occurrence: 1)");
}

LuaMan* gHandleMan = nullptr;

// A handle call whose object is gone.
int UseGoneMO(lua_State*)
{
    PushDeadObjectError(*gHandleMan, "attempt to dereference a nil MO object");
    return 0;
}

TEST_F(LuaObjTest, AGoneObjectsHandleReportsIntoTheRing)
{
    gHandleMan = &mLua;
    lua_register(mLua.mLuaState, "UseGoneMO", &UseGoneMO);
    EXPECT_TRUE(mLua.RunString("UseGoneMO() UseGoneMO() after = true", true));
    EXPECT_TRUE(Eval("after"));
    ASSERT_EQ(mLua.GetErrorCount(), 1);
    EXPECT_EQ(mLua.GetErrorEntry(0).mText, "attempt to dereference a nil MO object");
    EXPECT_EQ(mLua.GetErrorText(0), "attempt to dereference a nil MO object (Frame: -1, Occurrence: 2)");
}

// One step: the Update hook of every object of the preset.
void Step(std::vector<LuaObj>& objects)
{
    for (LuaObj& object : objects)
        object.CallUpdate();
}

TEST_F(LuaObjTest, HookCallsAllocateNothingOnceRunning)
{
    std::vector<LuaObj> objects(1000);
    for (LuaObj& object : objects)
        Make(object, "Counter", "");
    objects[0].SetScript("local P = Blueprint P.total = 0\n"
                         "function P.Update(o) P.total = P.total + 2 * 1.5 - 1 end");
    Step(objects);
    EXPECT_TRUE(Eval(objects[0].mPreset->mTableName + ".total == 2000"));

    const uint64_t luaBefore = mLua.mAllocationCount;
    const int64_t newsBefore = test::gNewCount.load();
    for (int i = 0; i < 100; ++i)
        Step(objects);
    EXPECT_EQ(test::gNewCount.load() - newsBefore, 0);
    EXPECT_EQ(mLua.mAllocationCount - luaBefore, 0u);
    EXPECT_TRUE(Eval(objects[0].mPreset->mTableName + ".total == 202000"));
}

}  // namespace
}  // namespace SLV::test
