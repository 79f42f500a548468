// Steam Controllers through the Steam stand-in's fake controllers: records
// come and go with the connected handles, and each frame's end copies the
// actions of "InGameControls" into the same buttons and axes an X360 pad uses.
#include "app/InputMan.h"

#include <gtest/gtest.h>

#include "foundation/SLVLogger.h"
#include "platform/steamworks/SteamController.h"
#include "platform/steamworks/Steamworks.h"
#include "steam/SteamService.h"

namespace SLV {
namespace {

// Handles only need to differ from each other. They are not the engine ids, which the tests read
// from the records.
constexpr uint64_t PadA = 0x7001;
constexpr uint64_t PadB = 0x7002;
const VectorF View(1280.0f, 720.0f);

class SteamControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before Init, which fails when the client is set as absent.
        steamworks::SetClientPresentForTests(1);
        ASSERT_TRUE(mSteam.Init());
    }
    void TearDown() override
    {
        steamworks::DisconnectAllControllersForTests();
        mSteam.Shutdown();
        steamworks::SetClientPresentForTests(-1);
    }

    // One frame as the game runs it: new controllers, then the frame's end,
    // which reads the controllers for the next frame.
    void Frame(const VectorF& view = View)
    {
        // Records are made before EndFrame reads the controllers, so a controller connected before
        // this call has a record and its first readings when the call returns. Actions set
        // beforehand show up in the same way.
        mInput.UpdateSteamControllers();
        mInput.EndFrame(view);
    }
    // Returns null unless there is exactly one record, so a test should assert the result once
    // before using it.
    JoystickState* Only()
    {
        EXPECT_EQ(mInput.mJoysticks.count, 1);
        return mInput.mJoysticks.count == 1 ? mInput.mJoysticks.data[0] : nullptr;
    }

    // Members are built in this order and destroyed in reverse, so the logger exists for as long
    // as the other two.
    SLVLogger mLogger;
    SteamService mSteam;
    InputMan mInput;
};

// Does not use the fixture, whose SetUp insists that Init succeeds.
TEST(SteamControllerOff, WithoutSteamNoRecordIsMade)
{
    steamworks::SetClientPresentForTests(0);
    SteamService steam;
    EXPECT_FALSE(steam.Init());
    // The controller is connected all the same, so the missing record can only be due to Steam
    // being off.
    steamworks::ConnectControllerForTests(PadA);
    InputMan input;
    input.UpdateSteamControllers();
    input.EndFrame(View);
    EXPECT_EQ(input.mJoysticks.count, 0);
    // Type 2 is what a Steam Controller's record reports, so no id may give it here.
    for (int32_t id = 0; id < 4; ++id)
        EXPECT_NE(input.GetControllerType(id), 2);
    steamworks::DisconnectAllControllersForTests();
    steamworks::SetClientPresentForTests(-1);
}

TEST_F(SteamControllerTest, ControllersComeAndGoWithFreshEngineIds)
{
    steamworks::ConnectControllerForTests(PadA);
    Frame();
    JoystickState* record = Only();
    ASSERT_NE(record, nullptr);
    // Ids are copied rather than read through the record later, because the record goes away when
    // its controller does.
    const int32_t first = record->mEngineId;
    EXPECT_EQ(record->mSteamHandle, PadA);
    EXPECT_EQ(mInput.GetControllerType(first), 2);
    EXPECT_EQ(steamworks::GetActiveActionSetForTests(PadA), "InGameControls");

    // Known handles get no second record; a second controller gets its own.
    steamworks::ConnectControllerForTests(PadB);
    Frame();
    ASSERT_EQ(mInput.mJoysticks.count, 2);
    const int32_t second = mInput.mJoysticks.data[1]->mEngineId;
    EXPECT_NE(second, first);

    steamworks::DisconnectControllerForTests(PadA);
    Frame();
    EXPECT_EQ(mInput.GetJoystick(first), nullptr);
    EXPECT_NE(mInput.GetJoystick(second), nullptr);
    EXPECT_EQ(mInput.mRemovedJoystickIds.count, 1);

    steamworks::ConnectControllerForTests(PadA);
    Frame();
    ASSERT_EQ(mInput.mJoysticks.count, 2);
    // With the first record removed, PadB has moved to index 0 and the returning PadA stands at
    // index 1.
    const int32_t again = mInput.mJoysticks.data[1]->mEngineId;
    // The same handle gets a new id, so an id kept from before the disconnection cannot reach the
    // new record.
    EXPECT_NE(again, first);
    EXPECT_NE(again, second);
    EXPECT_EQ(mInput.GetControllerType(again), 2);
}

TEST_F(SteamControllerTest, DigitalActionsDriveThePadButtons)
{
    // A second button of -1 means none; it never matches in the loop below, which counts from 0.
    struct Case
    {
        const char* action;
        int button;
        int secondButton;
    };
    const Case cases[] = {
        {"Tool1", 20, -1},    {"Tool2", 21, -1},   {"Jetpack", 4, -1},  {"Pickup", 5, -1},
        {"Jump", 0, -1},      {"Prone", 1, -1},    {"ZoomDefault", 2, 25}, {"Mount", 3, -1},
        {"Restart", 7, -1},   {"Help", 6, -1},     {"ZoomIn", 22, -1},  {"ZoomOut", 23, -1},
        {"ZoomMap", 24, -1},
    };
    steamworks::ConnectControllerForTests(PadA);
    Frame();
    ASSERT_NE(Only(), nullptr);
    const int32_t id = Only()->mEngineId;

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.action);
        steamworks::SetDigitalActionForTests(PadA, c.action, true);
        Frame();
        for (int b = 0; b < JoystickState::ButtonCount; ++b)
        {
            // Checks all buttons, so an action that also drives a wrong one is caught.
            // "ZoomDefault" is the one action here that drives two, 2 and 25.
            const bool driven = b == c.button || b == c.secondButton;
            EXPECT_EQ(mInput.IsJoyButtonDown(id, b), driven) << "button " << b;
            EXPECT_EQ(mInput.IsJoyButtonPressed(id, b), driven) << "button " << b;
        }
        // Held: down without a new press.
        Frame();
        EXPECT_TRUE(mInput.IsJoyButtonDown(id, c.button));
        EXPECT_FALSE(mInput.IsJoyButtonPressed(id, c.button));

        // Let go before the next case, which expects every button but its own to be up.
        steamworks::SetDigitalActionForTests(PadA, c.action, false);
        Frame();
        EXPECT_FALSE(mInput.IsJoyButtonDown(id, c.button));
        EXPECT_TRUE(mInput.IsJoyButtonReleased(id, c.button));
        if (c.secondButton >= 0)
        {
            EXPECT_TRUE(mInput.IsJoyButtonReleased(id, c.secondButton));
        }
    }
    // The two actions that are looked up but never read drive nothing.
    steamworks::SetDigitalActionForTests(PadA, "Brake", true);
    steamworks::SetDigitalActionForTests(PadA, "BPMenu", true);
    Frame();
    EXPECT_FALSE(Only()->IsActive());
}

TEST_F(SteamControllerTest, SticksAndTriggersGoThroughTheAxisEdges)
{
    steamworks::ConnectControllerForTests(PadA);
    Frame();
    ASSERT_NE(Only(), nullptr);
    const int32_t id = Only()->mEngineId;
    // Released triggers sit at -1, as on a pad.
    EXPECT_FLOAT_EQ(Only()->mLeftTrigger, -1.0f);
    EXPECT_FLOAT_EQ(Only()->mRightTrigger, -1.0f);

    steamworks::SetAnalogActionForTests(PadA, "Move", 0.5f, -0.8f);
    steamworks::SetAnalogActionForTests(PadA, "Aiming2", -0.4f, 0.9f);
    // A throttle from 0 to 1 is stretched to a trigger from -1 to 1 by doubling it and taking away
    // 1: 0.75 gives 0.5 and 0.6 gives 0.2. The second value, 0.3, has no effect.
    steamworks::SetAnalogActionForTests(PadA, "Tool1_Throttle", 0.75f, 0.3f);
    steamworks::SetAnalogActionForTests(PadA, "Tool2_Throttle", 0.6f, 0.0f);
    Frame();
    // These pointers lead into the record itself, so the left one shows the new value after the
    // next frame without being fetched again.
    const VectorF* left = mInput.GetLeftStick(id);
    const VectorF* right = mInput.GetRightStick(id);
    ASSERT_TRUE(left && right);
    EXPECT_FLOAT_EQ(left->mX, 0.5f);
    EXPECT_FLOAT_EQ(left->mY, -0.8f);
    EXPECT_FLOAT_EQ(right->mX, -0.4f);
    EXPECT_FLOAT_EQ(right->mY, 0.9f);
    EXPECT_TRUE(mInput.IsJoyDirectionPressed(id, JoyLeftStickRight));
    // The sticks keep the sign of y, so -0.8 is down; only aiming turns it round.
    EXPECT_TRUE(mInput.IsJoyDirectionPressed(id, JoyLeftStickDown));
    EXPECT_TRUE(mInput.IsJoyDirectionPressed(id, JoyRightStickLeft));
    EXPECT_TRUE(mInput.IsJoyDirectionPressed(id, JoyRightStickUp));
    EXPECT_FALSE(mInput.IsJoyDirectionHeld(id, JoyLeftStickLeft));
    EXPECT_FLOAT_EQ(Only()->mLeftTrigger, 0.5f);
    EXPECT_NEAR(Only()->mRightTrigger, 0.2f, 1e-6f);
    EXPECT_TRUE(mInput.IsLeftTriggerPressed(id));
    EXPECT_TRUE(mInput.IsRightTriggerPressed(id));

    // An action that turns inactive reads as centred, which releases its edges.
    steamworks::SetAnalogActionForTests(PadA, "Move", 0.5f, -0.8f, false);
    steamworks::SetAnalogActionForTests(PadA, "Tool1_Throttle", 0.75f, 0.0f, false);
    Frame();
    EXPECT_FLOAT_EQ(left->mX, 0.0f);
    EXPECT_TRUE(mInput.IsLeftStickRightReleased(id));
    EXPECT_FLOAT_EQ(Only()->mLeftTrigger, -1.0f);
    EXPECT_TRUE(mInput.IsLeftTriggerReleased(id));
    // "Tool2_Throttle" was left alone, so its trigger goes from pressed to held.
    EXPECT_TRUE(mInput.IsRightTriggerHeld(id));
}

TEST_F(SteamControllerTest, AimingMovesTheCursorInsideTheView)
{
    steamworks::ConnectControllerForTests(PadA);
    Frame();
    JoystickState* record = Only();
    ASSERT_NE(record, nullptr);
    // Close to the top right corner, so that a few frames reach both edges.
    record->mAimCursor = VectorF(1270.0f, 10.0f);

    // Stick up is view y down.
    steamworks::SetAnalogActionForTests(PadA, "Aiming", 5.0f, 3.0f);
    Frame();
    // 1270 + 5 = 1275 across, and 10 - 3 = 7 down.
    EXPECT_FLOAT_EQ(record->mAimCursor.mX, 1275.0f);
    EXPECT_FLOAT_EQ(record->mAimCursor.mY, 7.0f);
    EXPECT_FLOAT_EQ(record->mAimDelta.mX, 5.0f);
    EXPECT_FLOAT_EQ(record->mAimDelta.mY, -3.0f);

    // Unbounded, four more frames would lead to 1295 and -5; the cursor stops at 1280 and 0
    // instead.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_FLOAT_EQ(record->mAimCursor.mX, 1280.0f);
    EXPECT_FLOAT_EQ(record->mAimCursor.mY, 0.0f);
    // The delta is the last frame's movement only.
    EXPECT_FLOAT_EQ(record->mAimDelta.mX, 5.0f);

    // A view of (0, 0) does not bound the cursor.
    Frame(VectorF());
    // Goes on from the edge by one full step: 1280 + 5 and 0 - 3.
    EXPECT_FLOAT_EQ(record->mAimCursor.mX, 1285.0f);
    EXPECT_FLOAT_EQ(record->mAimCursor.mY, -3.0f);
}

TEST_F(SteamControllerTest, StopsReadingWhenSteamStops)
{
    steamworks::ConnectControllerForTests(PadA);
    Frame();
    ASSERT_NE(Only(), nullptr);
    const int32_t id = Only()->mEngineId;
    const int activations = steamworks::GetActivationCountForTests(PadA);
    EXPECT_GE(activations, 2);  // at start and at each poll

    mSteam.Shutdown();
    // "Jump" drives button 0 while Steam runs, so the button staying up shows that the controller
    // is no longer read.
    steamworks::SetDigitalActionForTests(PadA, "Jump", true);
    Frame();
    EXPECT_FALSE(mInput.IsJoyButtonDown(id, 0));
    // The record stays; nothing adds or removes records while Steam is off.
    EXPECT_NE(mInput.GetJoystick(id), nullptr);
}

}  // namespace
}  // namespace SLV
