// The Lua class "Timer" through real Lua on the scene's timer lists: the
// update rule, the clamping flag, the one dead path with its ring source,
// identity by id, and handles kept across a reset.
#include <cmath>
#include <string>

#include "ScriptClassFixture.h"
#include "foundation/Timer.h"
#include "gameplay/SceneUpdate.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneStep.h"
#include "world/SceneTimers.h"

namespace SLV {
namespace {

class LuaTimerTest : public test::ScriptClassTest
{
protected:
    void SetUp() override
    {
        ScriptClassTest::SetUp();
        Own<SceneTimers>().ClearTimers();
        mTimer = Own<SceneTimers>().CreateTimer();
        ASSERT_NE(mTimer, nullptr);
        SetGlobal("t", HandleOfTimer(mTimer));
    }
    void TearDown() override
    {
        Run("t = nil u = nil collectgarbage()");
        Own<SceneTimers>().ClearTimers();
        ScriptClassTest::TearDown();
    }
    Timer* mTimer = nullptr;
};

TEST_F(LuaTimerTest, UpdateTimerFollowsTheRuleInSinglePrecision)
{
    // Expected values written out in float steps: add dt, then one subtraction
    // or addition of the limit, then the remainder when still outside.
    const struct
    {
        const char* setup;
        float dt;
        float expected;
    } cases[] = {
        {"t:SetTimer(0.9, 1) t:SetLooping(true)", 2.5f, std::fmod(0.9f + 2.5f - 1.0f, 1.0f)},
        {"t:SetTimer(0.2, 1) t:SetLooping(true)", -0.5f, 0.2f - 0.5f + 1.0f},
        {"t:SetTimer(0.5, 1) t:SetLooping(true)", -3.7f, std::fmod(0.5f - 3.7f + 1.0f, 1.0f) + 1.0f},
        {"t:SetTimer(0, 2) t:SetLooping(true)", 7.0f, std::fmod(7.0f - 2.0f, 2.0f)},
        {"t:SetTimer(2.5, 3) t:SetLooping(false)", 1.0f, 3.0f},
        {"t:SetTimer(2.5, 3) t:SetLooping(false)", -4.0f, 2.5f - 4.0f},
        {"t:SetTimer(1, 0) t:SetLooping(true)", 10.0f, 11.0f},  // no limit: only accumulates
        {"t:SetTimer(1, 2) t:SetPaused(true)", 5.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        Run(std::string("t:SetPaused(false) ") + c.setup + " t:UpdateTimer(" + std::to_string(c.dt) + ")");
        EXPECT_EQ(mTimer->mTime, c.expected) << c.setup << " by " << c.dt;
    }
    Run("t:SetTimer(2.5, 3) t:SetPaused(false) t:SetLooping(false) t:UpdateTimer(1)");
    EXPECT_EQ(Run("return tostring(t:GetPlaying()) .. ' ' .. tostring(t:TimeIsUp())"), "false true");
}

TEST_F(LuaTimerTest, LimitsClampingAndReadings)
{
    // Reset with a limit sets the clamping flag from it; without one it keeps all.
    Run("t:SetTimer(1, 5) t:Reset(0)");
    EXPECT_FALSE(mTimer->mHasLimit);
    EXPECT_EQ(mTimer->mTimeLimit, 0.0f);
    Run("t:SetTime(1) t:Reset(2)");
    EXPECT_TRUE(mTimer->mHasLimit);
    EXPECT_EQ(mTimer->mTime, 0.0f);
    Run("t:SetTime(1) t:Reset()");
    EXPECT_EQ(mTimer->mTime, 0.0f);
    EXPECT_EQ(mTimer->mTimeLimit, 2.0f) << "Reset() is the other operation: the limit stays";
    EXPECT_TRUE(mTimer->mHasLimit);

    // Limit 0 at time 0.
    Run("t:SetTimer(0, 0)");
    EXPECT_EQ(Run("return t:GetMorphTime() .. ' ' .. t:GetMorphTimeInv() .. ' ' .. tostring(t:TimeIsUp()) .. ' ' .. "
                  "tostring(t:GetPlaying())"),
              "0 1 true false");
    EXPECT_EQ(Run("t:SetTimer(-1, 4) return t:GetMorphTime() .. ' ' .. t:GetMorphTimeInv()"), "-0.25 1.25");
    EXPECT_EQ(Run("t:SetTime(2) return tostring(t:Elapsed(2)) .. ' ' .. tostring(t:Elapsed(2.001))"), "true false");

    // Play and Resume: one operation.
    EXPECT_EQ(Run("t:Pause() t:Play() local a = t:GetPaused() t:Pause() t:Resume() "
                  "return tostring(a) .. ' ' .. tostring(t:GetPaused())"),
              "false false");
    EXPECT_EQ(Run("t:SetLooping(true) return tostring(t:GetLooping()) .. ' ' .. t:GetTimeLimit() .. ' ' .. t:type()"),
              "true 4 Timer");
}

TEST_F(LuaTimerTest, TheSceneAdvancesItsTimersAndALimitWithoutClampingCountsOn)
{
    // Made without a limit: SetTimeLimit leaves the clamping off.
    Run("t:SetTimeLimit(5) t:SetTime(4.99)");
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Own<SceneUpdate>().Update());
    EXPECT_GT(mTimer->mTime, 5.0f) << "counts past the limit";
    EXPECT_EQ(Run("return t:GetMorphTime() .. ' ' .. tostring(t:TimeIsUp())"), "1 true");

    const float before = mTimer->mTime;
    Own<SceneUpdate>().Update();
    EXPECT_FLOAT_EQ(mTimer->mTime, before + StepOf(sCore)->mDt) << "one step of the scene";
    Run("t:Pause()");
    Own<SceneUpdate>().Update();
    EXPECT_FLOAT_EQ(mTimer->mTime, before + StepOf(sCore)->mDt) << "paused";

    // A timer of the blueprint editor's list is found there.
    Timer* editTimer = BlueprintEditListsOf(sCore)->mBlueprintEditTimers.Create();
    ASSERT_NE(editTimer, nullptr);
    editTimer->mInBlueprintEditList = true;
    editTimer->mTime = 7.0f;
    SetGlobal("u", HandleOfTimer(editTimer));
    EXPECT_EQ(Run("return u:GetTime()"), "7");
}

TEST_F(LuaTimerTest, DeadAndEmptyHandlesAndIdentity)
{
    SetGlobal("none", TimerWrap());
    Lua().ClearErrors();
    EXPECT_EQ(Run("return none:GetTime() .. tostring(none:GetPaused()) .. tostring(none)"), "0false");
    EXPECT_EQ(Lua().GetErrorCount(), 0) << "a handle of no timer is silent";

    // Equal ids in the two lists compare equal; the handle's list flag is not compared.
    Run("u = t");
    Timer* editTimer = BlueprintEditListsOf(sCore)->mBlueprintEditTimers.Create();
    ASSERT_NE(editTimer, nullptr);
    ASSERT_EQ(editTimer->mID, mTimer->mID);
    editTimer->mInBlueprintEditList = true;
    SetGlobal("e", HandleOfTimer(editTimer));
    EXPECT_EQ(Run("return tostring(t == e) .. ' ' .. tostring(t == u)"), "true true");
    EXPECT_EQ(Run("return tostring(t)"), "Timer, time: 0; time limit: 0; paused: No; looping: No");

    Own<SceneTimers>().DestroyTimer(mTimer);
    Lua().ClearErrors();
    const char* neutral[][2] = {
        {"t:GetTime()", "0"},           {"t:GetTimeLimit()", "0"},      {"t:GetMorphTime()", "0"},
        {"t:GetMorphTimeInv()", "0"},   {"t:Elapsed(0)", "false"},      {"t:GetPlaying()", "false"},
        {"t:TimeIsUp()", "false"},      {"t:GetPaused()", "false"},     {"t:GetLooping()", "false"},
        {"select('#', t:SetTimer(1, 2))", "0"}, {"select('#', t:Reset())", "0"}, {"select('#', t:UpdateTimer(1))", "0"},
        {"tostring(t)", ""},            {"t == e", "false"},
    };
    int reports = 0;
    for (const auto& row : neutral)
    {
        EXPECT_EQ(Run(std::string("return ") + row[0]), row[1]) << row[0];
        ++reports;
    }
    ASSERT_EQ(Lua().GetErrorCount(), 1) << "one entry, counted up";
    const LuaError& entry = Lua().GetErrorEntry(0);
    EXPECT_EQ(entry.mText, "attempt to dereference a nil Timer object");
    EXPECT_EQ(entry.mSource, "attempt to dereference a nil engine object");
    EXPECT_EQ(entry.mOccurrences, reports);
    EXPECT_EQ(Run("return t:type()"), "Timer");
    EXPECT_EQ(Lua().GetErrorEntry(0).mOccurrences, reports) << "type does not dereference";

    // Across a reset of the lists the handle reaches no timer made afterwards,
    // not even one that took its id.
    SetGlobal("kept", HandleOfTimer(Own<SceneTimers>().CreateTimer(3.0f, 10.0f)));
    EXPECT_EQ(Run("return kept:GetTime()"), "3");
    Own<SceneTimers>().ClearTimers();
    Timer* fresh = nullptr;
    for (int i = 0; i < 3; ++i)
        fresh = Own<SceneTimers>().CreateTimer(9.0f, 10.0f);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(Run("return kept:GetTime()"), "0");
    Run("kept = nil e = nil none = nil");
}

TEST_F(LuaTimerTest, AnAssemblysTimersLiveInTheListOfItsScene)
{
    // A world assembly's timer sits in the world list, one in the blueprint
    // editor in the editor's; each handle finds its own.
    Assembly* world = NewAssembly();
    Assembly* edited = NewAssembly();
    ASSERT_TRUE(world && edited);
    SetGlobal("a", HandleOfAssembly(world));
    SetGlobal("b", HandleOfAssembly(edited));
    // Marked as the editor's after its handle was made, which still finds it
    // in the world's list of assemblies.
    edited->mSecondaryList = true;
    EXPECT_EQ(Run("u = a:CreateTimer(2, 10) v = b:CreateTimer(7, 10) return u:GetTime() .. ' ' .. v:GetTime()"), "2 7");
    ASSERT_EQ(BlueprintEditListsOf(sCore)->mBlueprintEditTimers.mTimers.count, 1);
    EXPECT_EQ(BlueprintEditListsOf(sCore)->mBlueprintEditTimers.mTimers.data[0]->mTime, 7.0f);
    EXPECT_TRUE(BlueprintEditListsOf(sCore)->mBlueprintEditTimers.mTimers.data[0]->mInBlueprintEditList);
    EXPECT_EQ(Lua().GetErrorCount(), 0);
    edited->mSecondaryList = false;
    Run("a = nil b = nil v = nil");
}

// A time or limit that is not finite would print as garbage and never (or
// always) be reached: no timer is made for it.
TEST_F(LuaTimerTest, NonFiniteTimesAndLimitsMakeNoTimer)
{
    SceneTimers& timers = Own<SceneTimers>();
    const int32_t before = timers.mTimerIDs.count;
    const float nan = std::nanf(""), inf = INFINITY;
    EXPECT_EQ(timers.CreateTimer(1.0f, nan), nullptr);
    EXPECT_EQ(timers.CreateTimer(1.0f, inf), nullptr);
    EXPECT_EQ(timers.CreateTimer(-inf, 2.0f), nullptr);
    EXPECT_EQ(timers.CreateTimer(nan), nullptr);
    EXPECT_EQ(timers.CreateTimer(1.0f, inf, false, true), nullptr);
    EXPECT_EQ(timers.mTimerIDs.count, before);
    Timer* kept = timers.CreateTimer(-1.0f, 2.0f);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->mTimeLimit, 2.0f);
    timers.DestroyTimer(kept);
}

TEST_F(LuaTimerTest, WrongArgumentsRaiseTheBindingErrorAndChangeNothing)
{
    Run("t:SetTimer(1, 2)");
    for (const char* call : {"t:Reset(1, 2)", "t:SetTimer('a', 1)", "t:UpdateTimer(t)", "Timer()"})
        EXPECT_EQ(Run(call).rfind("(error)", 0), 0u) << call;
    EXPECT_EQ(mTimer->mTime, 1.0f);
    EXPECT_EQ(mTimer->mTimeLimit, 2.0f);
}

}  // namespace
}  // namespace SLV
