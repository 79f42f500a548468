// A player's input as scripts read it through the Lua class "Controller":
// keyboard events through the real input manager and mapping, the scene's
// input step at 120 steps a second, simulated buttons and the schedule. The
// cases are tables of steps; what each reader shows is worked out from the
// input rules step by step.
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include "PlayersInputFixture.h"
#include "common/ScriptState.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/Controller.h"
#include "gameplay/ScenePlayers.h"
#include "script/LuaMan.h"
#include "script/handles/Handles.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV::test {
namespace {

constexpr float Dt = 1.0f / 120.0f;

class LuaControllerInputTest : public PlayersInputTest
{
protected:
    void SetUp() override
    {
        PlayersInputTest::SetUp();
        if (!gSLVOptions)
            mConfig = std::make_unique<SLVConfig>();
        mHoldMinimum = gSLVOptions->mHoldButtonTimeStart;
        mDt = StepOf(mCore)->mDt;
        StepOf(mCore)->mDt = Dt;
        ASSERT_TRUE(mPlayers->AttachGameController(0, mP1, mInput.get()));
        mP3 = mPlayers->AddController(nullptr, false, true);
        luabind::globals(Lua().mLuaState)["p1"] = HandleOfController(mP1);
        luabind::globals(Lua().mLuaState)["p2"] = HandleOfController(mP2);
        luabind::globals(Lua().mLuaState)["p3"] = HandleOfController(mP3);
        Lua().ClearErrors();
    }
    void TearDown() override
    {
        Run("p1 = nil p2 = nil p3 = nil collectgarbage()");
        gSLVOptions->mHoldButtonTimeStart = mHoldMinimum;
        StepOf(mCore)->mDt = mDt;
        mConfig.reset();
        PlayersInputTest::TearDown();
    }

    LuaMan& Lua() { return *RuntimeOf(mCore)->mLuaMan; }
    // The text of the chunk's last result, or "(error) ...".
    std::string Run(const std::string& chunk) { return test::RunChunk(Lua(), chunk); }
    bool Is(const std::string& expression) { return Run("return " + expression) == "true"; }
    // One frame of one update step, the key held or not during it.
    void Step(SDL_Keycode key, bool down, bool& held)
    {
        if (down != held)
            Key(down, key);
        held = down;
        Frame(1);
    }
    void Step() { Frame(1); }

    std::unique_ptr<SLVConfig> mConfig;
    float mHoldMinimum = 0.2f;
    float mDt = 0.0f;
    Controller* mP3 = nullptr;
};

TEST_F(LuaControllerInputTest, PressAndReleaseShowInExactlyOneStepEach)
{
    // Steps with Up ("w") held: '#', else '.'.
    const std::string holds = "..###..#.....####..#.";
    bool held = false;
    int presses = 0;
    int releases = 0;
    for (size_t i = 0; i < holds.size(); ++i)
    {
        Step(SDLK_w, holds[i] == '#', held);
        const bool now = holds[i] == '#';
        const bool before = i > 0 && holds[i - 1] == '#';
        SCOPED_TRACE(i);
        EXPECT_EQ(Is("p1:Btn_Up()"), now);
        EXPECT_EQ(Is("p1:Btn_Up_Press()"), now && !before);
        EXPECT_EQ(Is("p1:Btn_Up_Release()"), !now && before);
        presses += Is("p1:Btn_Up_Press()") ? 1 : 0;
        releases += Is("p1:Btn_Up_Release()") ? 1 : 0;
    }
    EXPECT_EQ(presses, 4);
    EXPECT_EQ(releases, 4);

    // A down and an up between two steps: a press in one step, a release in the next.
    Key(true, SDLK_w);
    Key(false, SDLK_w);
    Step();
    EXPECT_TRUE(Is("p1:Btn_Up_Press()"));
    Step();
    EXPECT_TRUE(Is("p1:Btn_Up_Release()"));
    Step();
    EXPECT_FALSE(Is("p1:Btn_Up() or p1:Btn_Up_Press() or p1:Btn_Up_Release()"));
}

TEST_F(LuaControllerInputTest, RepeatFiresWhereTheRepeatRuleSaysForHoldsOfSeveralLengths)
{
    for (int length : {30, 60, 84, 100})
    {
        SCOPED_TRACE(length);
        bool held = false;
        // The rule: held since the step before, the repeat time grows by dt;
        // a first repeat at 0.5 s, then one each time a fifth of a second more passes.
        float r = 0.0f;
        for (int k = 0; k <= length + 2; ++k)
        {
            Step(SDLK_w, k < length, held);
            bool expected = false;
            if (k >= 1 && k <= length)
            {
                const float next = r + Dt;
                expected = r >= 0.5f ? std::trunc((next - 0.5f) * 5.0f) > std::trunc((r - 0.5f) * 5.0f) : next >= 0.5f;
                r = next;
            }
            else
            {
                r = 0.0f;
            }
            ASSERT_EQ(Is("p1:Btn_Up_Repeat()"), expected) << "step " << k;
        }
    }
}

TEST_F(LuaControllerInputTest, HoldAndTapFollowTheEngineHoldMinimum)
{
    gSLVOptions->mHoldButtonTimeStart = 0.25f;
    EXPECT_EQ(Run("return p1:GetButtonHoldTimeMinimum()"), "0.25");
    for (int length : {12, 29, 30, 36})
    {
        SCOPED_TRACE(length);
        bool held = false;
        float holdTime = 0.0f;
        bool wasHeld = false;
        bool tapDue = false;
        for (int k = 0; k <= length + 2; ++k)
        {
            Step(SDLK_w, k < length, held);
            // The hold time counts the steps the action was held at the end of the step before.
            bool tap = false;
            if (wasHeld)
                holdTime += Dt;
            else
            {
                tap = tapDue;
                holdTime = 0.0f;
            }
            tapDue = false;
            if (wasHeld && k >= length)
                tapDue = holdTime > 0.0f && holdTime < 0.25f;
            wasHeld = k < length;
            ASSERT_EQ(Is("p1:Btn_Jump_Hold()"), holdTime >= 0.25f) << "step " << k;
            ASSERT_EQ(Is("p1:Btn_Jump_Tap()"), tap) << "step " << k;
        }
    }
}

TEST_F(LuaControllerInputTest, ReadersOfOneBitAgreeAtEveryStepOfARandomSequence)
{
    std::mt19937 random(78);
    bool pickup = false;
    bool jetpack = false;
    const char* pairs[][2] = {{"Btn_Pickup", "Btn_Mount"},
                              {"Btn_Pickup_Press", "Btn_Mount_Press"},
                              {"Btn_Pickup_Release", "Btn_Mount_Release"},
                              {"Btn_Jetpack", "Btn_Inventory"},
                              {"Btn_Jetpack_Press", "Btn_Inventory_Press"},
                              {"Btn_Jetpack_Release", "Btn_Inventory_Release"}};
    int moved = 0;
    for (int step = 0; step < 200; ++step)
    {
        const bool e = random() % 3 == 0;
        const bool q = random() % 2 == 0;
        if (e != pickup)
            Key(e, SDLK_e);
        if (q != jetpack)
            Key(q, SDLK_q);
        pickup = e;
        jetpack = q;
        // Now and then a script presses Mount the EnterExit way.
        if (random() % 7 == 0)
            Run(random() % 2 ? "p1:SimBtn_EnterExit_Press()" : "p1:SimBtn_EnterExit_Release()");
        Step();
        for (const auto& pair : pairs)
        {
            const bool a = Is(std::string("p1:") + pair[0] + "()");
            ASSERT_EQ(a, Is(std::string("p1:") + pair[1] + "()")) << pair[0] << " at step " << step;
            moved += a ? 1 : 0;
        }
    }
    EXPECT_GT(moved, 0);
}

TEST_F(LuaControllerInputTest, TheScheduleClicksWaitsAndClears)
{
    // A click holds Jump in exactly one step; the queue empties as its release plays.
    Run("p3:SchedBtn_Jump_Click()");
    EXPECT_FALSE(Is("p3:SchedIsEmpty()"));
    Step();
    EXPECT_TRUE(Is("p3:Btn_Jump() and p3:Btn_Jump_Press()"));
    EXPECT_FALSE(Is("p3:SchedIsEmpty()"));
    Step();
    EXPECT_TRUE(Is("not p3:Btn_Jump() and p3:Btn_Jump_Release()"));
    EXPECT_TRUE(Is("p3:SchedIsEmpty()"));

    // A wait counts down one dt a step; the press plays in the step after it ran out.
    Run("p3:SchedWait(0.25) p3:SchedBtn_Jump_Press()");
    Step();  // the wait entry plays
    float wait = 0.25f;
    int steps = 1;
    while (!(wait <= 0.0f))
    {
        wait -= Dt;
        Step();
        ++steps;
        ASSERT_FALSE(Is("p3:Btn_Jump()")) << steps;
    }
    Step();
    ++steps;
    EXPECT_TRUE(Is("p3:Btn_Jump_Press()"));
    EXPECT_NEAR(steps, 32, 1);

    // Clearing during a wait empties the queue at once; what the schedule pressed stays held.
    Run("p3:SchedWait(1) p3:SchedBtn_Jump_Release()");
    Step();
    Step();
    Run("p3:SchedClear()");
    EXPECT_TRUE(Is("p3:SchedIsEmpty()"));
    for (int i = 0; i < 150; ++i)
        Step();
    EXPECT_TRUE(Is("p3:Btn_Jump()"));
    Run("p3:SchedBtn_Jump_Release()");
    Step();
    EXPECT_FALSE(Is("p3:Btn_Jump()"));

    // A NaN wait plays the next entry in the next step.
    Run("p3:SchedWait(0/0) p3:SchedBtn_Help_Click()");
    Step();
    Step();
    EXPECT_TRUE(Is("p3:Btn_Help_Press()"));
    Step();
    EXPECT_TRUE(Is("p3:SchedIsEmpty()"));
}

TEST_F(LuaControllerInputTest, SimulatedButtonsPressAndReleaseTillReleasedAll)
{
    Run("p3:SimBtn_Help_Press()");
    Step();
    EXPECT_TRUE(Is("p3:Btn_Help() and p3:Btn_Help_Press()"));
    Step();
    EXPECT_TRUE(Is("p3:Btn_Help() and not p3:Btn_Help_Press()"));
    Run("p3:SimBtn_Help_Release()");
    Step();
    EXPECT_TRUE(Is("not p3:Btn_Help() and p3:Btn_Help_Release()"));

    // Shield's buttons press Shield; EnterExit's press Mount.
    Run("p3:SimBtn_Help_Press() p3:SimBtn_Jump_Press() p3:SimBtn_Shield_Press() p3:SimBtn_EnterExit_Press()");
    Step();
    EXPECT_TRUE(Is("p3:Btn_Help() and p3:Btn_Jump() and p3:Btn_Shield() and p3:Btn_Mount()"));
    EXPECT_FALSE(Is("p3:Btn_EnterExit()"));
    EXPECT_TRUE(Is("p3:AnyButtonHeld() and p3:AnyButtonHeldExceptMovement()"));
    Run("p3:SimBtn_ReleaseAllPressed()");
    Step();
    EXPECT_FALSE(Is("p3:Btn_Help() or p3:Btn_Jump() or p3:Btn_Shield() or p3:Btn_Mount() or p3:AnyButtonHeld()"));
    Run("p3:SchedBtn_Shield_Click() p3:SchedBtn_Jetpack_Click()");
    Step();
    EXPECT_TRUE(Is("p3:Btn_Shield_Press()"));
    Step();
    Step();
    EXPECT_TRUE(Is("p3:Btn_Inventory_Press() and p3:Btn_Jetpack_Press()"));
}

TEST_F(LuaControllerInputTest, AControlledPlayerReadsTheChainsEndAndASimulatedOneNoDevice)
{
    // p1 (the keyboard) drives p2, which drives p3: p3 reads p1's keys and keeps its own aim.
    ASSERT_TRUE(Is("p1:RemoteControlConnect(p2) and p2:RemoteControlConnect(p3)"));
    bool held = false;
    Step(SDLK_w, true, held);
    EXPECT_TRUE(Is("p3:Btn_Jump() and p3:Btn_Jump_Press()"));
    mP3->mAimPoint = VectorF(7.0f, 8.0f);
    EXPECT_TRUE(Is("p3:AimPoint() == VectorF(7, 8)"));
    Step(SDLK_w, false, held);
    EXPECT_TRUE(Is("p3:Btn_Jump_Release()"));
    Run("p1:RemoteControlDisconnectAll() p2:RemoteControlDisconnectAll()");

    // A player on simulated input only: the keyboard moves no reader.
    Run("p1:SetSimulatedInputOnly(true)");
    Step(SDLK_w, true, held);
    Step(SDLK_w, true, held);
    EXPECT_FALSE(Is("p1:Btn_Up() or p1:Btn_Jump() or p1:AnyButtonHeld() or p1:AnyButtonPressed()"));
    Step(SDLK_w, false, held);
    EXPECT_FALSE(Is("p1:Btn_Up_Release() or p1:Btn_Jump_Release()"));
    Run("p1:SetSimulatedInputOnly(false)");
}

TEST_F(LuaControllerInputTest, ThePlayersReadWhichDeviceTheyHave)
{
    EXPECT_EQ(Run("return p1:GetAttachedGameControllerType() .. ' ' .. p1:GetGameControllerID()"), "3 0");
    EXPECT_EQ(Run("return p2:GetAttachedGameControllerType() .. ' ' .. p2:GetGameControllerID()"), "0 -1");
    EXPECT_FALSE(Is("p2:HasGameControllerAttached()"));
    const int32_t pad = AttachPad();
    ASSERT_TRUE(mPlayers->AttachGameController(pad, mP2, mInput.get()));
    EXPECT_TRUE(Is("p1:HasGameControllerAttached() and p2:HasGameControllerAttached()"));
    // A pad that is no Steam Controller and no NVIDIA Shield controller is a game pad.
    EXPECT_EQ(Run("return p2:GetAttachedGameControllerType() .. ' ' .. p2:GetGameControllerID()"),
              "1 " + std::to_string(pad));
}

}  // namespace
}  // namespace SLV::test
