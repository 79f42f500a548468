// Joysticks and game controllers through SDL's virtual joysticks, so no
// hardware is needed: devices come and go with SDL's own device events.
#include "app/InputMan.h"

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "game/WindowInput.h"

namespace SLV {
namespace {

// Gives each test an input manager with keyboard and mouse and the tools to plug in virtual
// devices. A change made through SDL reaches mInput only after a Drain, and its pressed and
// released edges last until EndFrame.
class JoystickTest : public test::SdlTest
{
protected:
    // SDL has to be running before the input manager gets its devices.
    void SetUp() override
    {
        SdlTest::SetUp();
        mInput.AddKeyboard();
        mInput.AddMouse();
    }
    void TearDown() override
    {
        // Records close their handles before SDL goes.
        mInput.DeleteAllJoysticks();
        SdlTest::TearDown();
    }

    // Attaches a virtual device and drains its arrival; returns its device index.
    int Attach(SDL_JoystickType type, const char* name)
    {
        // Zeroed first so that unused fields and callbacks are null; SDL then checks the version
        // field and refuses a description that does not match.
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = Uint16(type);
        desc.naxes = 6;
        desc.nbuttons = 15;
        desc.nhats = 1;
        desc.name = name;
        // One bit for each of the 15 buttons, and below one for each of the 6 axes, telling SDL
        // which of them the device has.
        desc.button_mask = 0x7fff;
        desc.axis_mask = 0x3f;
        // The result is a device index, which shifts when an earlier device is detached. The
        // instance id behind it stays the same, so records are looked up by that.
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        // The arrival event creates the engine's record, so Handle finds nothing before this
        // drain. It also finds nothing for a device the engine turned down, and the centring is
        // then skipped.
        Drain(mInput);
        // SDL's virtual controller starts its trigger axes (4 and 5 in its
        // layout) at the far end; the engine reads the X360 layout, so all
        // axes start centred here.
        if (SDL_Joystick* joystick = Handle(index))
        {
            for (int axis = 0; axis < 6; ++axis)
                SDL_JoystickSetVirtualAxis(joystick, axis, 0);
            // Centring the axes raises events too; ending the frame afterwards clears their edges,
            // so a test starts with no presses or releases pending.
            Drain(mInput);
            EndFrame();
        }
        return index;
    }
    // The SDL handle of our record for a device index.
    SDL_Joystick* Handle(int deviceIndex)
    {
        JoystickState* record = mInput.GetJoystickByInstance(SDL_JoystickGetDeviceInstanceID(deviceIndex));
        return record ? record->mJoystick : nullptr;
    }
    // Sets an axis from a -1..1 value, as the device would report it.
    void Axis(SDL_Joystick* joystick, int axis, Sint16 raw)
    {
        // The value is in SDL's raw range of -32768 to 32767, so 16384 arrives in the engine as
        // about 0.5. Setting the value an axis already has raises no event.
        SDL_JoystickSetVirtualAxis(joystick, axis, raw);
        Drain(mInput);
    }
    void EndFrame() { mInput.EndFrame(VectorF()); }

    // GoogleTest destroys the fixture after TearDown, when SDL has already quit; that is why the
    // joysticks are deleted in TearDown and not left to this member.
    InputMan mInput;
};

// Three devices are attached and two accepted. The rejected one takes up a device index but no
// engine id, so the ids are 1 and 2 while the device indices are 0 and 2.
TEST_F(JoystickTest, DevicesAreAcceptedByNameAndGetEngineIdsThatAreNeverReused)
{
    Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "X360 Controller");
    Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "Foo Pad");  // a controller of another name
    // Not a game controller for SDL: taken as "X360 Controller".
    Attach(SDL_JOYSTICK_TYPE_FLIGHT_STICK, "Some Stick");
    ASSERT_EQ(mInput.mJoysticks.count, 2);
    EXPECT_EQ(mInput.mJoysticks.data[0]->mEngineId, 1);
    EXPECT_EQ(mInput.mJoysticks.data[1]->mEngineId, 2);
    EXPECT_EQ(mInput.mJoysticks.data[0]->mInstanceId, SDL_JoystickGetDeviceInstanceID(0));
    EXPECT_EQ(mInput.mJoysticks.data[1]->mInstanceId, SDL_JoystickGetDeviceInstanceID(2));
    // The stick is read as a plain joystick, as SDL has no controller mapping for it.
    EXPECT_EQ(mInput.mJoysticks.data[1]->mGameController, nullptr);
    // A GUID has 16 bytes, written as two hex digits each.
    EXPECT_EQ(mInput.mJoysticks.data[0]->mGuidText.size(), 32u);
    EXPECT_EQ(mInput.GetControllerType(1), 1);

    // A new scan leaves known devices alone.
    mInput.ScanJoysticks();
    EXPECT_EQ(mInput.mJoysticks.count, 2);

    // Detaching takes the first device away, and the stick moves from place 1 to place 0 of the
    // list with its id 2 unchanged.
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
    Drain(mInput);
    ASSERT_EQ(mInput.mJoysticks.count, 1);
    EXPECT_EQ(mInput.GetJoystick(1), nullptr);
    ASSERT_EQ(mInput.mRemovedJoystickIds.count, 1);
    EXPECT_EQ(mInput.mRemovedJoystickIds.data[0], 1);

    Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "XInput Controller");
    ASSERT_EQ(mInput.mJoysticks.count, 2);
    // The new device gets 3 although 1 is free again, so an id kept from before the removal can't
    // come to mean another device.
    EXPECT_EQ(mInput.mJoysticks.data[1]->mEngineId, 3);
}

// SDL reports the removal of a device the engine never accepted as well. Without a record there is
// no engine id to announce, so the list of removed ids stays empty, as it does for ids that were
// never given out.
TEST_F(JoystickTest, RemovalOfAnUnknownDeviceChangesNothing)
{
    Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "Foo Pad");
    ASSERT_EQ(mInput.mJoysticks.count, 0);
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
    Drain(mInput);
    EXPECT_EQ(mInput.mRemovedJoystickIds.count, 0);
    mInput.RemoveJoystick(-1);
    mInput.RemoveJoystick(5);
    EXPECT_EQ(mInput.mRemovedJoystickIds.count, 0);
}

// Each step is one frame: set an axis, check one direction, end the frame. The stick keeps its
// position between steps, so their order matters.
TEST_F(JoystickTest, StickAxesCrossTheDeadZoneWithEdges)
{
    const int index = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "X360 Controller");
    SDL_Joystick* joystick = Handle(index);
    ASSERT_NE(joystick, nullptr);
    const int32_t id = 1;
    EndFrame();

    struct Step
    {
        int axis;
        Sint16 raw;
        JoyDirection direction;
        bool pressed, held, released;
    };
    // The values place the dead zone's limit above 0.29 and at or below 0.5. When the stick jumps
    // from -16384 to 16384, one event releases left and presses right; the step after it proves
    // the press by seeing right released at 0. The repeated 16384 on axis 1 raises no event, so
    // the release of up from the step before must already be over.
    const Step steps[] = {
        {0, 9000, JoyLeftStickRight, false, false, false},   // 0.27: inside the dead zone
        {0, 16384, JoyLeftStickRight, true, true, false},    // 0.5
        {0, 20000, JoyLeftStickRight, false, true, false},   // further: no new press
        {0, 9505, JoyLeftStickRight, false, false, true},    // 0.29: back
        {0, -16384, JoyLeftStickLeft, true, true, false},
        {0, 16384, JoyLeftStickLeft, false, false, true},    // jump across: left released
        {0, 0, JoyLeftStickRight, false, false, true},
        {1, -16384, JoyLeftStickUp, true, true, false},      // SDL's y points down
        {1, 16384, JoyLeftStickDown, true, true, false},
        {1, 16384, JoyLeftStickUp, false, false, false},     // no event, edges ended
        {3, -20000, JoyRightStickLeft, true, true, false},
        {4, 20000, JoyRightStickDown, true, true, false},
    };
    int n = 0;
    for (const Step& s : steps)
    {
        Axis(joystick, s.axis, s.raw);
        const JoystickState& record = *mInput.GetJoystick(id);
        EXPECT_EQ(mInput.IsJoyDirectionPressed(id, s.direction), s.pressed) << "step " << n;
        EXPECT_EQ(mInput.IsJoyDirectionHeld(id, s.direction), s.held) << "step " << n;
        EXPECT_EQ(mInput.IsJoyDirectionReleased(id, s.direction), s.released) << "step " << n;
        // The record's own field has to agree with the query.
        EXPECT_EQ(record.mDirections[s.direction].mHeld != 0, s.held) << "step " << n;
        EndFrame();
        ++n;
    }
    // The sticks still hold their last raw values. The engine's y points up, so 16384 on axis 1
    // reads as about -0.5 and 20000 on axis 4 as about -0.61.
    EXPECT_NEAR(mInput.GetLeftStick(id)->mY, -0.4999f, 0.001f);
    EXPECT_NEAR(mInput.GetRightStick(id)->mX, -0.6102f, 0.001f);
    EXPECT_NEAR(mInput.GetRightStick(id)->mY, -0.6102f, 0.001f);
    EXPECT_TRUE(mInput.IsJoystickActive(id));
    EXPECT_TRUE(mInput.IsLeftStickDownHeld(id));
}

// A trigger counts as held somewhere between 0.09 and 0.104, far below the sticks' dead zone.
// Activity needs a stronger pull: 0.104 holds the trigger but leaves the device inactive, while
// 0.37 makes it active.
TEST_F(JoystickTest, TriggersUseTheirOwnThreshold)
{
    const int index = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "X360 Controller");
    SDL_Joystick* joystick = Handle(index);
    ASSERT_NE(joystick, nullptr);
    Axis(joystick, 5, 0);
    EndFrame();
    Axis(joystick, 5, 3000);  // 0.09
    EXPECT_FALSE(mInput.IsRightTriggerHeld(1));
    Axis(joystick, 5, 3400);  // 0.104
    EXPECT_TRUE(mInput.IsRightTriggerPressed(1));
    EXPECT_TRUE(mInput.IsRightTriggerHeld(1));
    EXPECT_FALSE(mInput.IsJoystickActive(1));
    EndFrame();
    // Pulling further in a later frame is no new press, because the trigger was already held when
    // the frame began.
    Axis(joystick, 5, 12000);  // 0.37
    EXPECT_FALSE(mInput.IsRightTriggerPressed(1));
    EXPECT_TRUE(mInput.IsJoystickActive(1));
    Axis(joystick, 5, 0);
    EXPECT_TRUE(mInput.IsRightTriggerReleased(1));
    EXPECT_FALSE(mInput.IsRightTriggerHeld(1));
    EXPECT_FALSE(mInput.IsLeftTriggerHeld(1));
}

// The hat answers twice, through mHatDirections and through button numbers of its own, and both
// must show the same edges.
TEST_F(JoystickTest, HatZeroGivesDirectionsAndButtons)
{
    const int index = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "X360 Controller");
    SDL_Joystick* joystick = Handle(index);
    ASSERT_NE(joystick, nullptr);
    // The reference stays usable through the test because the device is not removed.
    const JoystickState& record = *mInput.GetJoystick(1);

    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_LEFT);
    Drain(mInput);
    EXPECT_TRUE(record.mHatDirections[JoyHatLeft].mPressed);
    EXPECT_TRUE(mInput.IsJoyButtonPressed(1, InputMan::HatLeftButton));
    EndFrame();

    // One event takes the hat from left to right, so the release and the press fall in the same
    // frame.
    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_RIGHT);
    Drain(mInput);
    EXPECT_EQ(record.mHatValues[0], SDL_HAT_RIGHT);
    EXPECT_TRUE(record.mHatDirections[JoyHatLeft].mReleased);
    EXPECT_FALSE(record.mHatDirections[JoyHatLeft].mPressed);
    EXPECT_TRUE(record.mHatDirections[JoyHatRight].mPressed);
    EXPECT_TRUE(mInput.IsJoyButtonReleased(1, InputMan::HatLeftButton));
    EXPECT_TRUE(mInput.IsJoyButtonPressed(1, InputMan::HatRightButton));
    EndFrame();

    // A diagonal is the right and up bits together. Right was held before, so it stays down
    // without a new press, while up is newly pressed.
    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_RIGHTUP);
    Drain(mInput);
    EXPECT_TRUE(mInput.IsJoyButtonDown(1, InputMan::HatUpButton));
    EXPECT_TRUE(mInput.IsJoyButtonDown(1, InputMan::HatRightButton));
    EXPECT_FALSE(mInput.IsJoyButtonDown(1, InputMan::HatDownButton));
    EXPECT_FALSE(mInput.IsJoyButtonDown(1, InputMan::HatLeftButton));
    EXPECT_FALSE(mInput.IsJoyButtonPressed(1, InputMan::HatRightButton));  // still held
    EXPECT_TRUE(record.mHatDirections[JoyHatUp].mHeld);
    EndFrame();

    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_CENTERED);
    Drain(mInput);
    EXPECT_TRUE(mInput.IsJoyButtonReleased(1, InputMan::HatUpButton));
    EXPECT_TRUE(mInput.IsJoyButtonReleased(1, InputMan::HatRightButton));
    EXPECT_FALSE(mInput.IsJoystickActive(1));
}

// For button queries id 0 means whichever device has the button down, but IsJoystickActive does
// not treat it that way and answers false.
TEST_F(JoystickTest, ButtonsHaveEdgesAndIdZeroAsksEveryDevice)
{
    const int first = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "X360 Controller");
    Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "X360 Controller");
    SDL_Joystick* joystick = Handle(first);
    ASSERT_NE(joystick, nullptr);

    SDL_JoystickSetVirtualButton(joystick, 3, SDL_PRESSED);
    Drain(mInput);
    EXPECT_TRUE(mInput.IsJoyButtonPressed(1, 3));
    EXPECT_TRUE(mInput.IsJoyButtonDown(1, 3));
    EXPECT_FALSE(mInput.IsJoyButtonDown(2, 3));
    EXPECT_TRUE(mInput.IsJoyButtonDown(0, 3));
    EXPECT_TRUE(mInput.IsJoystickActive(1));
    EXPECT_FALSE(mInput.IsJoystickActive(0));
    // Button numbers end at 31; a query beyond that answers false.
    EXPECT_FALSE(mInput.IsJoyButtonDown(1, 32));
    EndFrame();
    EXPECT_FALSE(mInput.IsJoyButtonPressed(1, 3));
    EXPECT_TRUE(mInput.IsJoyButtonDown(1, 3));

    SDL_JoystickSetVirtualButton(joystick, 3, SDL_RELEASED);
    Drain(mInput);
    // The release edge can be asked for through id 0 as well.
    EXPECT_TRUE(mInput.IsJoyButtonReleased(0, 3));
    EXPECT_FALSE(mInput.IsJoyButtonDown(1, 3));

    // A focus change forgets held buttons.
    SDL_JoystickSetVirtualButton(joystick, 4, SDL_PRESSED);
    Drain(mInput);
    mInput.ClearAll();
    // Clearing leaves no release edge behind. The virtual device itself still has button 4 down,
    // but SDL reports changes only, so the engine sees it as up.
    EXPECT_FALSE(mInput.IsJoyButtonDown(1, 4));
    EXPECT_FALSE(mInput.IsJoyButtonPressed(1, 4));
}

// The focused edit window's page takes the sticks' heights and the mouse as
// drained from SDL: a stick held half down scrolls one step every 0.2 s.
TEST_F(JoystickTest, TheFocusedPageReadsTheSticksAndTheMouse)
{
    Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "X360 Controller");
    const int second = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "X360 Controller");
    // Moving the second pad and not the first shows that the heights are kept per device, in the
    // order of attachment.
    Axis(Handle(second), 1, 16384);  // left stick half down
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.state = SDL_PRESSED;
    press.button.x = 30;
    press.button.y = 100;
    PushEvent(press);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    PushEvent(wheel);
    Drain(mInput);

    // Read before the frame ends, while the press edge is still there. The 600 is the window
    // height used to turn SDL's y, counted from the top, into one counted from the bottom: 600 -
    // 100 - 1 = 499.
    const WindowInputFrame frame = ReadWindowInput(mInput, 600);
    ASSERT_EQ(frame.mPadCount, 2);
    EXPECT_EQ(frame.mLeftStickY[0], 0.0f);
    EXPECT_NEAR(frame.mLeftStickY[1], -0.5f, 0.001f);
    EXPECT_EQ(frame.mRightStickY[1], 0.0f);
    // SDL numbers the right mouse button 3 and the left one 1.
    EXPECT_TRUE(frame.mPressed[3]);
    EXPECT_FALSE(frame.mPressed[1] || frame.mReleased[3]);
    // Where it was pressed, y up as the pointer the windows are given.
    EXPECT_TRUE(frame.mPlacesKnown);
    EXPECT_EQ(frame.mPressAt[3], VectorI(30, 600 - 100 - 1));
    EXPECT_EQ(frame.mWheel, -1);

    EditWindowMan windows;
    int32_t steps = 0;
    // Sixty frames of 1/60 s make one second, and at one step per 0.2 s that is five steps,
    // negative because the stick points down. The time between steps has to add up inside the
    // window manager, since a single frame is much shorter than a step.
    for (int i = 0; i < 60; ++i)
        steps += windows.TakePadWheelStep(frame.mLeftStickY[1], 1.0f / 60.0f);
    EXPECT_EQ(steps, -5);
}

// Stick, trigger and type queries don't take id 0 as a wildcard the way button queries do. A
// caller gets a null stick, false or type 0, so the stick pointers need a null check.
TEST_F(JoystickTest, QueriesForIdZeroOrUnknownIdsAreNeutral)
{
    Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "X360 Controller");
    EXPECT_EQ(mInput.GetLeftStick(0), nullptr);
    EXPECT_EQ(mInput.GetRightStick(7), nullptr);
    EXPECT_FALSE(mInput.IsLeftStickLeftHeld(0));
    EXPECT_FALSE(mInput.IsRightTriggerPressed(7));
    EXPECT_FALSE(mInput.IsJoyButtonDown(7, 0));
    EXPECT_EQ(mInput.GetControllerType(0), 0);
    EXPECT_EQ(mInput.GetControllerType(7), 0);
    // A Steam Controller record reports its own type.
    mInput.GetJoystick(1)->mSteamHandle = 0x1234;
    // The handle alone changes the answer from 1 to 2; the record is otherwise the same X360
    // device.
    EXPECT_EQ(mInput.GetControllerType(1), 2);
}

// Works on a bare record without SDL. Ball motion adds up within the frame: (3, -2) and (1, 1)
// give (4, -1).
TEST(JoystickState, BallsSumAndOutOfRangeInputIsIgnored)
{
    JoystickState joystick;
    joystick.OnBall(1, 3, -2);
    joystick.OnBall(1, 1, 1);
    // Each of these four calls is one past the last valid number: balls and hats end at 3, axes at
    // 5 and buttons at 31.
    joystick.OnBall(4, 9, 9);
    joystick.OnHat(4, SDL_HAT_UP);
    joystick.OnAxis(6, 1.0f);
    joystick.ButtonDown(32);
    EXPECT_EQ(joystick.mBalls[1], VectorI(4, -1));
    // Ball motion does not count as activity either, as ball 1 has moved by now.
    EXPECT_FALSE(joystick.IsActive());
    // Hats 1..3 keep their value but give no directions.
    joystick.OnHat(2, SDL_HAT_DOWN);
    EXPECT_EQ(joystick.mHatValues[2], SDL_HAT_DOWN);
    EXPECT_FALSE(joystick.mHatDirections[JoyHatDown].mHeld);
}

// EndFrame leaves what is still held and drops the pressed edge, so a button kept down goes on
// counting in the next frame. Clear also wipes the held state, the stick position and the aim
// cursor.
TEST(JoystickState, ClearForgetsAxesAndButtonsEndFrameOnlyEdges)
{
    JoystickState joystick;
    joystick.OnAxis(0, 0.8f);
    joystick.ButtonDown(2);
    joystick.mAimCursor = VectorF(5.0f, 5.0f);
    joystick.EndFrame(VectorF());
    EXPECT_TRUE(joystick.mButtonDown[2]);
    EXPECT_TRUE(joystick.mDirections[JoyLeftStickRight].mHeld);
    EXPECT_FALSE(joystick.mDirections[JoyLeftStickRight].mPressed);
    joystick.Clear();
    EXPECT_FALSE(joystick.mButtonDown[2]);
    EXPECT_EQ(joystick.mLeftStick, VectorF());
    EXPECT_EQ(joystick.mAimCursor, VectorF());
}

}  // namespace
}  // namespace SLV
