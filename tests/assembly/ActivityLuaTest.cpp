// The methods of the Lua class "Activity" called through real Lua, as the
// activity editor's page and the activity script call them.
#include <gtest/gtest.h>

#include <lua.hpp>
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/ActivityFixtures.h"
#include "foundation/Timer.h"
#include "persistence/SceneFileIO.h"
#include "script/LuaMan.h"
#include "script/handles/Handles.h"
#include "world/SceneLists.h"
#include "world/SceneTimers.h"
#include "world/TimerList.h"

namespace SLV {
namespace {

// Runs each test against a live Lua state in which the activity is already registered, with the
// global a as its short name. Calls then go through the real binding, argument conversion
// included, while the test reads the C++ side through A().
class ActivityLuaTest : public test::ActivityTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the lines after it need the scene's runtime and its
        // activity. A failed ASSERT here makes the test framework skip the test body, so no test
        // runs on a closed state.
        ActivityTest::SetUp();
        RuntimeOf(Core()).mLuaMan->Open();
        ASSERT_TRUE(RuntimeOf(Core()).mLuaMan->IsOpen());
        A().RegisterScript();
        ASSERT_TRUE(A().mScriptObject.mRegistered);
        // RegisterScript puts the activity under the Lua name in mVarName; the alias lets the
        // chunks write a:Method() without knowing that name.
        Run("a = " + A().mScriptObject.mVarName);
    }
    void TearDown() override
    {
        // Teardown goes in the reverse order of SetUp: Lua closes while the scene its objects
        // point to still exists.
        RuntimeOf(Core()).mLuaMan->Close();
        ActivityTest::TearDown();
    }
    // Runs a chunk for its effects and drops whatever it returned. A Lua error fails the test with
    // Lua's own message, but ASSERT_EQ only leaves Run, so the calling test continues.
    void Run(const std::string& text)
    {
        lua_State* state = RuntimeOf(Core()).mLuaMan->mLuaState;
        ASSERT_EQ(luaL_dostring(state, text.c_str()), 0) << lua_tostring(state, -1);
        lua_settop(state, 0);
    }
    // tostring of the chunk's result.
    std::string Eval(const std::string& expression)
    {
        // The value goes through Lua's tostring, so numbers, booleans and nil all compare as text:
        // "1", "false", "nil". ADD_FAILURE does not return, so after an error the stack is still
        // emptied and the result is "".
        lua_State* state = RuntimeOf(Core()).mLuaMan->mLuaState;
        std::string text;
        if (luaL_dostring(state, ("return tostring(" + expression + ")").c_str()) == 0)
            text = lua_tostring(state, -1);
        else
            ADD_FAILURE() << lua_tostring(state, -1);
        lua_settop(state, 0);
        return text;
    }
};

TEST_F(ActivityLuaTest, WithNothingSelectedSettersDoNothingAndGettersAreNeutral)
{
    // One entry exists on purpose: a setter that fell back to entry 0 instead of heeding the
    // missing selection would change it and be caught below.
    A().AddNewBlueprint();
    A().mBlueprints.selected = -1;
    // Adding the entry may itself have marked the activity, so both flags start from false and can
    // only be raised by the setters.
    A().mChanged = A().mUnsaved = false;
    Run("a:SetSelectedBlueprintPosX(5) a:SetSelectedBlueprintOrientation(2) a:SetSelectedBlueprintIsConstruct(true) "
        "a:SetSelectedBlueprintIsPlayer(true) a:SetSelectedBlueprintHomeZone('z') a:SetSelectedBlueprintBrokenPart(0.5) "
        "a:SetBPConstructAssembledPart(0.5) a:BPSetTargetName('n') a:BPSetTargetValuesNumber(3) "
        "a:SetSelectedBlueprintPosition(VectorF(1, 2)) a:SetSelectedBlueprintMirror(true)");
    EXPECT_FALSE(A().mChanged || A().mUnsaved);
    const ActivityBlueprint& entry = *A().GetAt(0);
    EXPECT_EQ(entry.mPosition, VectorF());
    EXPECT_FALSE(entry.mIsConstruct || entry.mIsPlayer || entry.mMirror);
    // Neutral is not always zero: the broken part reads 1, the value an entry has when its record
    // lacks the field, and the selected vector index reads -1.
    EXPECT_EQ(Eval("a:GetSelectedBlueprintBrokenPart()"), "1");
    for (const char* getter : {"GetSelectedBlueprintPosX", "GetSelectedBlueprintPosY", "GetSelectedBlueprintOrientation",
                               "GetBPConstructAssembledPart", "BPGetTargetValuesNumber", "BPGetTargetsCount"})
        EXPECT_EQ(Eval(std::string("a:") + getter + "()"), "0") << getter;
    EXPECT_EQ(Eval("a:GetSelectedBlueprintName()"), "");
    EXPECT_EQ(Eval("a:BPGetSelectedTargetVector()"), "-1");
    EXPECT_EQ(Eval("a:BPGetTargetsCountStr()"), "No targets");
}

TEST_F(ActivityLuaTest, ScriptChangesCountOnlyAfterDecoding)
{
    A().mScript = "x = 1";
    // The text arrives percent-encoded: %20 is a space and %3D an equals sign, so this decodes to
    // "x = 1", the script already held. Comparing the encoded text instead would report a change.
    Run("a:SetScript('x%20%3D%201')");
    EXPECT_EQ(Eval("a:GetChanged()"), "false");
    Run("a:SetScript('x%20%3D%202')");
    EXPECT_EQ(A().mScript, "x = 2");
    EXPECT_EQ(Eval("a:GetChanged()"), "true");
    Run("a:SetSavedOK()");
    EXPECT_EQ(Eval("a:GetChanged()"), "false");
    // A malformed escape decodes to the empty text.
    Run("a:SetScript('%4')");
    EXPECT_EQ(A().mScript, "");
}

TEST_F(ActivityLuaTest, RenamingABlueprintRenamesEveryEntryAndTarget)
{
    // Entries store the file name with ".png", while the script call and the target names use the
    // bare name; the rename has to match both forms.
    for (const char* name : {"Tank.png", "Crane.png", "Tank.png"})
        A().AddNewBlueprint()->mName = name;
    A().GetAt(1)->AddTargetAssembly("gun", "", "Tank", 0);
    // An empty new name is refused, otherwise the entries would be left without a blueprint name.
    Run("a:ChangeBPsName('Tank', '')");
    EXPECT_EQ(A().GetAt(0)->mName, "Tank.png");
    Run("a:ChangeBPsName('Tank', 'Heavy Tank')");
    EXPECT_EQ(A().GetAt(0)->mName, "Heavy Tank.png");
    EXPECT_EQ(A().GetAt(2)->mName, "Heavy Tank.png");
    EXPECT_EQ(A().GetAt(1)->mName, "Crane.png");
    EXPECT_EQ(A().GetAt(1)->mTargetAssemblies.data[0]->mTargetName, "Heavy Tank");
    EXPECT_EQ(Eval("a:GetBlueprintsListArray()"), "['Heavy%20Tank','Crane','Heavy%20Tank']");
}

TEST_F(ActivityLuaTest, TimersBelongToTheActivity)
{
    // One number alone lands in mTimeLimit, yet the timer has no active limit. With two, the first
    // is the starting time and the second the limit, where 0 means none; the two flags are paused
    // and looping.
    Run("t0 = a:CreateTimer() t1 = a:CreateTimer(3) t2 = a:CreateTimer(1, 0) t4 = a:CreateTimer(1, 2, true, true)");
    ASSERT_EQ(A().mTimerIds.count, 4);
    const Timer* one = ListsOf(Core()).mTimers.GetByID(A().mTimerIds.data[1]);
    EXPECT_FLOAT_EQ(one->mTimeLimit, 3.0f);
    EXPECT_FALSE(one->mHasLimit);
    const Timer* two = ListsOf(Core()).mTimers.GetByID(A().mTimerIds.data[2]);
    EXPECT_FLOAT_EQ(two->mTime, 1.0f);
    EXPECT_FALSE(two->mHasLimit);
    const Timer* four = ListsOf(Core()).mTimers.GetByID(A().mTimerIds.data[3]);
    EXPECT_TRUE(four->mHasLimit && four->mPaused && four->mLooping);

    // A timer the scene made is not the activity's to destroy.
    Timer* foreign = Own<SceneTimers>().CreateTimer();
    ASSERT_NE(foreign, nullptr);
    lua_State* state = RuntimeOf(Core()).mLuaMan->mLuaState;
    // The handle carries id and serial of a timer that exists but is not in mTimerIds, so only the
    // ownership check can stop DestroyTimer.
    luabind::globals(state)["foreign"] = TimerWrap(foreign->mID, mScene.get(), false, foreign->mSerial);
    Run("a:DestroyTimer(foreign) a:DestroyTimer(nil)");
    EXPECT_EQ(ListsOf(Core()).mTimers.GetByID(foreign->mID), foreign);
    // The id is noted first, since destroying the timer also takes it out of mTimerIds.
    const int32_t firstId = A().mTimerIds.data[0];
    Run("a:DestroyTimer(t0)");
    EXPECT_EQ(ListsOf(Core()).mTimers.GetByID(firstId), nullptr);
    EXPECT_EQ(A().mTimerIds.count, 3);
    // A handle whose timer is gone changes nothing.
    Run("a:DestroyTimer(t0)");
    EXPECT_EQ(A().mTimerIds.count, 3);
}

TEST_F(ActivityLuaTest, TargetListsOfTheSelectedEntry)
{
    ActivityBlueprint* entry = A().AddBlueprint("Tank", -1);
    entry->AddTargetAssembly("gun", "mount", "Crane", 1);
    entry->AddTargetAssembly("", "", "", 1);
    EXPECT_EQ(Eval("a:BPGetTargetsCountStr()"), "2 targets");
    // Decoded, the rows read "gun <mount> - Crane" and "(no name) - (no name)": an empty connector
    // drops its brackets, an empty name gets a placeholder.
    EXPECT_EQ(Eval("a:BPGetTargetAssembliesArray()"),
              "['gun%20%3Cmount%3E%20%2D%20Crane','%28no%20name%29%20%2D%20%28no%20name%29']");
    Run("a:BPSelectTargetAssembly(0) a:BPDeleteTargetAssembly()");
    EXPECT_EQ(Eval("a:BPGetTargetsCountStr()"), "1 target");
    entry->mTargetVectors.AddNew()->mOffset = {1.25f, -2.0f};
    EXPECT_EQ(Eval("a:BPGetTargetVectorsCountStr()"), "1 target vector");
    // Decodes to "(no name) -> 1.25,-2"; the offset is printed without trailing zeros.
    EXPECT_EQ(Eval("a:BPGetTargetVectorsArray()"), "['%28no%20name%29%20%2D%3E%201%2E25%2C%2D2']");
    entry->mTargetVectors.AddNew();
    EXPECT_EQ(Eval("a:BPGetTargetVectorsCountStr()"), "2 target vectors");
}

TEST_F(ActivityLuaTest, ListColoursTellTheLibrary)
{
    Own<SceneFileIO>().mIncludeBlueprints = true;
    AddBlueprint(Main, "InMain");
    AddBlueprint(Workshop, "InWorkshop");
    AddBlueprint(Downloaded, "InDownloaded");
    AddBlueprint(SceneFolder, "InScene");
    // Four names exist in one library each, one exists nowhere, and the last has no file but is
    // still not marked as lost.
    for (const char* name : {"InMain.png", "InWorkshop.png", "InDownloaded.png", "InScene.png", "Nowhere.png",
                             "Standard Kelvan"})
        A().AddNewBlueprint()->mName = name;
    // With %23 read as "#", the main library gives no colour, the other three one each, and a name
    // found nowhere gets #AA0000. The colours keep the order of the entries.
    EXPECT_EQ(Eval("a:GetBlueprintsListColorsArray()"),
              "['','%231E2B3B','%231E3B2B','%233B1E2B','%23AA0000','']");
}

TEST_F(ActivityLuaTest, ToActivityTrustsOnlyLiveActivities)
{
    A().AddNewBlueprint();
    // The script object converted back must be this very activity, which the count of one entry
    // shows; plain numbers that match no live activity give nil.
    EXPECT_EQ(Eval("ToActivity(GetCurrentlyScriptedObject()):GetBlueprintsCount()"), "1");
    EXPECT_EQ(Eval("tostring(a)"), "Activity");
    EXPECT_EQ(Eval("ToActivity(0)"), "nil");
    EXPECT_EQ(Eval("ToActivity(12)"), "nil");
}

}  // namespace
}  // namespace SLV
