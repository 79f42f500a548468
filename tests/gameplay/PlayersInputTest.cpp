// The input mapping of the players and the menu controller over the
// keyboard, mouse and pad tables, attaching and detaching devices, and the
// input step as the scene runs it, all fed by real SDL events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayersInputFixture.h"
#include "gameplay/Controller.h"
#include "gameplay/ScenePlayers.h"
#include "platform/steamworks/SteamController.h"
#include "platform/steamworks/Steamworks.h"
#include "steam/SteamService.h"

namespace SLV {
namespace {

using test::PlayersInputTest;

constexpr uint32_t B(int32_t a) { return ActionBit(a); }
// Expected next to the mapped bits for keys and pad sources, but not for mouse buttons.
constexpr uint32_t Any = B(Action::AnyDeviceButton);

// A non-null marker that makes a player count as placing something. No object lies at address 16,
// so the code under test must not read through it.
Construct* const SomeConstruct = reinterpret_cast<Construct*>(uintptr_t(16));

// Tests that call Map without Steps use this between rows, so that pulse and release bits of one
// row cannot spoil the exact compares of the next.
void Clear(Controller& c)
{
    c.mDeviceActions = c.mPulseActions = c.mForceReleaseActions = 0;
}

// Each row is pressed for one frame and released in the next, with player and menu compared
// against their own masks. They differ: w gives the player Jump but not the menu, while e gives
// the menu Jump on top of Pickup.
TEST_F(PlayersInputTest, EachKeyAndButtonSetsItsBitsForAPlayerAndTheMenu)
{
    struct Case
    {
        const char* what;
        SDL_Keycode key;  // 0: mouse button
        int button;
        uint32_t player, menu;
    } cases[] = {
        {"w", SDLK_w, 0, B(Action::MenuUp) | B(Action::Jump) | B(Action::Up), B(Action::MenuUp) | B(Action::Up)},
        {"s", SDLK_s, 0, B(Action::MenuDown) | B(Action::Prone) | B(Action::Down),
         B(Action::MenuDown) | B(Action::Down)},
        {"a", SDLK_a, 0, B(Action::MenuLeft) | B(Action::Left), B(Action::MenuLeft) | B(Action::Left)},
        {"d", SDLK_d, 0, B(Action::MenuRight) | B(Action::Right), B(Action::MenuRight) | B(Action::Right)},
        {"Enter", SDLK_RETURN, 0, B(Action::MenuAccept), B(Action::MenuAccept)},
        {"Esc", SDLK_ESCAPE, 0, B(Action::MenuBack) | B(Action::Pause), B(Action::MenuBack) | B(Action::Pause)},
        {"up", SDLK_UP, 0, B(Action::MenuUp) | B(Action::AimUp), B(Action::MenuUp)},
        {"down", SDLK_DOWN, 0, B(Action::MenuDown) | B(Action::AimDown), B(Action::MenuDown)},
        {"left", SDLK_LEFT, 0, B(Action::MenuLeft) | B(Action::AimLeft), B(Action::MenuLeft)},
        {"right", SDLK_RIGHT, 0, B(Action::MenuRight) | B(Action::AimRight), B(Action::MenuRight)},
        {"right Ctrl", SDLK_RCTRL, 0, B(Action::MenuAccept) | B(Action::Tool2), 0},
        {"left Ctrl", SDLK_LCTRL, 0, B(Action::MenuAccept), 0},
        {"Space", SDLK_SPACE, 0, B(Action::MenuAccept), B(Action::MenuAccept)},
        {"e", SDLK_e, 0, B(Action::Pickup), B(Action::Jump) | B(Action::Pickup)},
        {"q", SDLK_q, 0, B(Action::Jetpack), B(Action::Jetpack)},
        {"f", SDLK_f, 0, B(Action::EnterExit), B(Action::Prone) | B(Action::EnterExit)},
        {"left Shift", SDLK_LSHIFT, 0, B(Action::Shield), B(Action::Shield)},
        {"F1", SDLK_F1, 0, B(Action::Help), B(Action::Help)},
        {"x", SDLK_x, 0, B(Action::Reset), B(Action::Reset)},
        {"right Shift", SDLK_RSHIFT, 0, B(Action::Tool1), 0},
        {"mouse 1", 0, 1, B(Action::PointerPrimary) | B(Action::Tool1), B(Action::PointerPrimary) | B(Action::Tool1)},
        {"mouse 3", 0, 3, B(Action::PointerSecondary) | B(Action::Tool2),
         B(Action::PointerSecondary) | B(Action::Tool2)},
    };
    // Id 0 stands for the keyboard and mouse together. Attaching them up front keeps the table
    // apart from the rules for automatic attaching.
    ASSERT_TRUE(mPlayers->AttachGameController(0, mP1, mInput.get()));
    for (const Case& c : cases)
    {
        const uint32_t keyEvent = c.key ? Any : 0;
        c.key ? Key(true, c.key) : Mouse(true, c.button);
        Drain();
        Map(1);
        EXPECT_EQ(mP1->mDeviceActions, c.player | keyEvent) << c.what;
        EXPECT_EQ(mP1->mPulseActions, c.player | keyEvent) << c.what;
        EXPECT_EQ(mMenu->mDeviceActions, c.menu | keyEvent) << c.what;
        // mP2 has no device, so nothing typed may reach it.
        EXPECT_EQ(mP2->mDeviceActions, 0u) << c.what;
        EndFrame();
        c.key ? Key(false, c.key) : Mouse(false, c.button);
        Drain();
        Map(1);
        // The key-up is a key event too, so the any-device bit is still set in the release frame
        // while the mapped bits are gone. For a mouse button the whole mask is 0.
        EXPECT_EQ(mP1->mDeviceActions, keyEvent) << c.what;
        EXPECT_EQ(mP1->mForceReleaseActions, c.player | keyEvent) << c.what;
        EndFrame();
        Clear(*mP1);
        Clear(*mMenu);
    }
}

TEST_F(PlayersInputTest, EachPadSourceSetsItsBitsForItsPlayerAndTheMenu)
{
    // A menu mask of 0 means the menu gets the same bits as the player. The right stick row needs
    // its own: the player gets MenuUp from it, the menu MenuUp and Up.
    struct Case
    {
        const char* what;
        int button;  // -1: an axis, -2: the hat up
        int axis;
        float value;
        uint32_t player, menu;
    } cases[] = {
        {"button 0", 0, 0, 0, B(Action::MenuAccept) | B(Action::Jump), 0},
        {"button 1", 1, 0, 0, B(Action::MenuBack) | B(Action::Prone) | B(Action::EnterExit), 0},
        {"button 2", 2, 0, 0, B(Action::MenuBack) | B(Action::Pickup), 0},
        {"button 3", 3, 0, 0, B(Action::MenuBack) | B(Action::Jetpack), 0},
        {"button 4", 4, 0, 0, B(Action::Prone), 0},
        {"button 5", 5, 0, 0, B(Action::Shield), 0},
        {"button 6", 6, 0, 0, B(Action::Reset), 0},
        {"button 7", 7, 0, 0, B(Action::Pause), 0},
        {"button 8", 8, 0, 0, B(Action::Jump), 0},
        {"button 20", 20, 0, 0, B(Action::Tool1), 0},
        {"button 21", 21, 0, 0, B(Action::MenuAccept) | B(Action::Tool2), 0},
        {"button 22", 22, 0, 0, B(Action::ZoomIn), 0},
        {"button 23", 23, 0, 0, B(Action::ZoomOut), 0},
        {"left stick up", -1, 1, 1.0f, B(Action::MenuUp) | B(Action::Up), 0},
        {"left stick left", -1, 0, -1.0f, B(Action::MenuLeft) | B(Action::Left), 0},
        {"right stick up", -1, 4, 1.0f, B(Action::MenuUp), B(Action::MenuUp) | B(Action::Up)},
        {"right trigger", -1, 5, 1.0f, B(Action::MenuAccept) | B(Action::Tool1), 0},
        {"left trigger", -1, 2, 1.0f, B(Action::MenuAccept) | B(Action::Tool2), 0},
        // The hat also drives button 22; the menu only sees that button.
        {"hat up", -2, 0, 0, B(Action::MenuUp) | B(Action::ZoomIn), B(Action::ZoomIn)},
    };
    const int32_t pad = AttachPad();
    ASSERT_TRUE(mPlayers->AttachGameController(pad, mP1, mInput.get()));
    // Type 1 is a pad; the tests below expect 2 for a Steam controller and 3 for the keyboard and
    // mouse.
    EXPECT_EQ(mP1->mGameControllerType, 1);
    for (const Case& c : cases)
    {
        // Puts the row's source on or back to rest. The helpers drain for themselves, so Map can
        // follow at once.
        auto set = [&](bool on) {
            if (c.button >= 0)
                Button(pad, c.button, on);
            else if (c.button == -1)
                Axis(pad, c.axis, on ? c.value : 0.0f);
            else
                Hat(pad, on ? SDL_HAT_UP : SDL_HAT_CENTERED);
        };
        set(true);
        Map(1);
        EXPECT_EQ(mP1->mDeviceActions, c.player | Any) << c.what;
        EXPECT_EQ(mMenu->mDeviceActions, (c.menu ? c.menu : c.player) | Any) << c.what;
        EXPECT_EQ(mP2->mDeviceActions, 0u) << c.what;
        EndFrame();
        set(false);
        Map(1);
        // Unlike a key, a released pad leaves no any-device bit behind, so the whole mask must be
        // 0.
        EXPECT_EQ(mP1->mDeviceActions, 0u) << c.what;
        EndFrame();
        Clear(*mP1);
        Clear(*mMenu);
    }
}

TEST_F(PlayersInputTest, APressAndReleaseInOneFrameGiveBothPulses)
{
    ASSERT_TRUE(mPlayers->AttachGameController(0, mP1, mInput.get()));
    Key(true, SDLK_e);
    Key(false, SDLK_e);
    Drain();
    Map(1);
    EXPECT_TRUE(mP1->mPulseActions & B(Action::Pickup));
    EXPECT_TRUE(mP1->mForceReleaseActions & B(Action::Pickup));
    // The key is up again by the time of the mapping, so the held state misses the tap and the two
    // pulse masks alone carry it.
    EXPECT_FALSE(mP1->mDeviceActions & B(Action::Pickup));
    // Both pulses came from one mapping, yet the steps report them in turn: the press in the
    // first, the release in the second. Otherwise game code could miss a quick tap.
    Steps(1);
    EXPECT_TRUE(mP1->BtnPress(Action::Pickup));
    Steps(1);
    EXPECT_TRUE(mP1->BtnRelease(Action::Pickup));
    EndFrame();

    // The same for a pad button between two update steps.
    const int32_t pad = AttachPad();
    // The pad goes to mP2 because mP1 already has the keyboard and mouse from the first half.
    ASSERT_TRUE(mPlayers->AttachGameController(pad, mP2, mInput.get()));
    Button(pad, 5, true);
    Button(pad, 5, false);
    Map(1);
    Steps(1);
    EXPECT_TRUE(mP2->BtnPress(Action::Shield));
    Steps(1);
    EXPECT_TRUE(mP2->BtnRelease(Action::Shield));
}

TEST_F(PlayersInputTest, AWheelNotchHoldsZoomUntilTheNextFrame)
{
    ASSERT_TRUE(mPlayers->AttachGameController(0, mP1, mInput.get()));
    Wheel(1);
    Drain();
    // Three steps are due in this frame, and the loop below runs them one at a time to see the
    // zoom held in every one.
    Map(3);
    // The wheel also gives the player a MenuLeft tap: pulse and release together, with no held
    // bit. Zoom differs in that it stays on for the whole frame.
    EXPECT_TRUE(mP1->mPulseActions & B(Action::MenuLeft));
    EXPECT_TRUE(mP1->mForceReleaseActions & B(Action::MenuLeft));
    EXPECT_FALSE(mP1->mDeviceActions & B(Action::MenuLeft));
    for (int step = 0; step < 3; ++step)
    {
        Steps(1);
        EXPECT_TRUE(mP1->Btn(Action::ZoomIn)) << step;
        EXPECT_TRUE(mMenu->Btn(Action::ZoomIn)) << step;
    }
    EndFrame();
    // No wheel event arrives in this frame, so its single step must report the release of the
    // zoom.
    Frame(1);
    EXPECT_TRUE(mP1->BtnRelease(Action::ZoomIn));
    EXPECT_TRUE(mMenu->BtnRelease(Action::ZoomIn));
    EXPECT_FALSE(mMenu->mPulseActions & B(Action::MenuLeft)) << "the menu gets no menu pulses from the wheel";
}

TEST_F(PlayersInputTest, F1WithAModifierIsNoHelpForAPlayer)
{
    ASSERT_TRUE(mPlayers->AttachGameController(0, mP1, mInput.get()));
    for (SDL_Keycode modifier : {SDLK_LSHIFT, SDLK_LCTRL, SDLK_RSHIFT, SDLK_RCTRL})
    {
        // The modifier is sent as a key of its own, since Key leaves the modifier field of the F1
        // event at zero. The manager has to know it is down from this earlier event.
        Key(true, modifier);
        Key(true, SDLK_F1);
        Drain();
        Map(1);
        EXPECT_FALSE(mP1->mDeviceActions & B(Action::Help)) << modifier;
        EXPECT_FALSE(mP1->mPulseActions & B(Action::Help)) << modifier;
        // The menu has no such exception and still gets Help from the same key press.
        EXPECT_TRUE(mMenu->mDeviceActions & B(Action::Help)) << modifier;
        EndFrame();
        // Both keys are let go and mapped before the masks are cleared, so the next modifier is
        // tested alone.
        Key(false, modifier);
        Key(false, SDLK_F1);
        Drain();
        Map(1);
        EndFrame();
        Clear(*mP1);
        Clear(*mMenu);
    }
}

TEST_F(PlayersInputTest, AKeyboardPlayerPlacingAHologramTurnsItWithAAndD)
{
    ASSERT_TRUE(mPlayers->AttachGameController(0, mP1, mInput.get()));
    mP1->mPlacingConstruct = SomeConstruct;
    // w is held through the whole test. While placing, it must give neither Jump nor a y move, so
    // the move vector is (-1, 0) from a alone.
    Key(true, SDLK_w);
    Key(true, SDLK_a);
    Frame(4);
    Frame(4);  // the turn follows the latched Left
    EXPECT_FALSE(mP1->mDeviceActions & (B(Action::Jump) | B(Action::Prone)));
    EXPECT_EQ(mP1->mDeviceMoveVector, VectorF(-1.0f, 0.0f)) << "only the x of the move";
    EXPECT_GT(mP1->mHologramAngle, 0.0f) << "a turns it";
    EXPECT_GT(mP1->mHologramAngularSpeed, 0.0f);
    Key(false, SDLK_a);
    Key(true, SDLK_d);
    // The hologram is still turning the other way from a, so d gets 4 frames of 4 steps, 16 in
    // all, to bring the speed below zero.
    for (int i = 0; i < 4; ++i)
        Frame(4);
    EXPECT_LT(mP1->mHologramAngularSpeed, 0.0f) << "d turns it the other way";
    mP1->mPlacingConstruct = nullptr;
    Key(false, SDLK_d);
    // Without a construct the angle goes back to 0 in one frame, and w, still down, acts as Jump
    // again with no new press.
    Frame(1);
    EXPECT_EQ(mP1->mHologramAngle, 0.0f);
    EXPECT_TRUE(mP1->Btn(Action::Jump)) << "w jumps again";
}

TEST_F(PlayersInputTest, APadPlayerPlacingAHologramSteersTheCursorWithARamp)
{
    const int32_t pad = AttachPad();
    ASSERT_TRUE(mPlayers->AttachGameController(pad, mP1, mInput.get()));
    mP1->mPlacingConstruct = SomeConstruct;
    // Starts the aim at zero, so that a positive y at the end can come from the stick.
    mP1->mStickAim = VectorF();
    Axis(pad, 1, 1.0f);  // left stick up
    const int32_t stepsPerFrame = 21;  // 0.1 s
    // The ramp must still be below 1 after 4 frames, or 84 steps, and reach it by the fifth, at
    // 105 steps. The stick moves the cursor meanwhile, so Up and Down stay clear.
    for (int frame = 1; frame <= 5; ++frame)
    {
        Frame(stepsPerFrame);
        if (frame < 5)
        {
            EXPECT_LT(mP1->mStickAimRamp, 1.0f) << frame;
        }
        EXPECT_FALSE(mP1->mDeviceActions & (B(Action::Up) | B(Action::Down))) << frame;
    }
    EXPECT_FLOAT_EQ(mP1->mStickAimRamp, 1.0f) << "full speed after 0.5 s of steps";
    EXPECT_GT(mP1->mStickAim.mY, 0.0f);
    // The left stick is centred first, so that the right one acts alone. Right gives a negative
    // angle, the same direction as d on the keyboard.
    Axis(pad, 1, 0.0f);
    Axis(pad, 3, 1.0f);  // right stick right turns it
    Frame(stepsPerFrame);
    EXPECT_LT(mP1->mHologramAngle, 0.0f);
}

// Both players start each row without a device. Keys such as Space, Enter, Esc and x leave the
// keyboard free, while a game key, mouse 1 or 3, or the wheel hands it to mP1 and not to mP2.
TEST_F(PlayersInputTest, TheKeyboardGoesToTheFirstDevicelessPlayerOnlyByGameKeys)
{
    struct Case
    {
        const char* what;
        SDL_Keycode key;
        int button;
        int32_t wheel;
        bool attaches;
    } cases[] = {
        {"Space", SDLK_SPACE, 0, 0, false}, {"Enter", SDLK_RETURN, 0, 0, false}, {"x", SDLK_x, 0, 0, false},
        {"Esc", SDLK_ESCAPE, 0, 0, false},  {"w", SDLK_w, 0, 0, true},           {"a", SDLK_a, 0, 0, true},
        {"s", SDLK_s, 0, 0, true},          {"d", SDLK_d, 0, 0, true},           {"e", SDLK_e, 0, 0, true},
        {"q", SDLK_q, 0, 0, true},          {"f", SDLK_f, 0, 0, true},           {"up", SDLK_UP, 0, 0, true},
        {"down", SDLK_DOWN, 0, 0, true},    {"left", SDLK_LEFT, 0, 0, true},     {"right", SDLK_RIGHT, 0, 0, true},
        {"F1", SDLK_F1, 0, 0, true},        {"mouse 1", 0, 1, 0, true},          {"mouse 3", 0, 3, 0, true},
        {"mouse 2", 0, 2, 0, false},        {"wheel", 0, 0, -1, true},
    };
    for (const Case& c : cases)
    {
        if (c.key)
            Key(true, c.key);
        else if (c.button)
            Mouse(true, c.button);
        else
            Wheel(c.wheel);
        Frame(1);
        EXPECT_EQ(mP1->mHasKeyboardMouse, c.attaches) << c.what;
        EXPECT_FALSE(mP2->mHasKeyboardMouse) << c.what;
        EXPECT_EQ(mP1->mGameControllerType, c.attaches ? 3 : 0) << c.what;
        // A wheel notch has no release event, so that row sends nothing here.
        if (c.key)
            Key(false, c.key);
        else if (c.button)
            Mouse(false, c.button);
        Frame(1);
        // Detached by hand after the release was taken in. If mP1 kept the keyboard, a later row
        // that must not attach would fail.
        mP1->mHasKeyboardMouse = false;
        mP1->mGameControllerType = 0;
    }
}

TEST_F(PlayersInputTest, ASteamControllerIsAttachedBeforeAPadAndTheEarlierPadFirst)
{
    // Set before Init, which is asserted to succeed, and put back to -1 after the shutdown so that
    // the setting does not leak into other tests.
    steamworks::SetClientPresentForTests(1);
    SteamService steam;
    ASSERT_TRUE(steam.Init());
    const int32_t first = AttachPad();
    const int32_t second = AttachPad();
    constexpr uint64_t SteamPad = 0x7001;
    steamworks::ConnectControllerForTests(SteamPad);
    mInput->UpdateSteamControllers();
    EndFrame();
    // The Steam controller was connected last, so it stands at index 2, behind both pads.
    ASSERT_EQ(mInput->GetPadCount(), 3);
    const int32_t steamId = mInput->GetPadId(2);
    // Its state for a frame is read at the end of the one before.
    steamworks::SetDigitalActionForTests(SteamPad, "Jump", true);
    EndFrame();
    // The later pad is pressed first, to show that the place in the list decides and not the order
    // of the presses. All three devices are active for two players: the Steam controller goes to
    // mP1, the first pad to mP2, and the second pad is left over.
    Button(second, 0, true);
    Button(first, 0, true);
    Frame(1);
    EXPECT_EQ(mP1->mGameControllerID, steamId);
    EXPECT_EQ(mP1->mGameControllerType, 2);
    EXPECT_EQ(mP2->mGameControllerID, first) << "the earlier in the list";
    EXPECT_EQ(mP2->mAimMode, 1);
    steamworks::DisconnectAllControllersForTests();
    steam.Shutdown();
    steamworks::SetClientPresentForTests(-1);
}

TEST_F(PlayersInputTest, AnUnpluggedPadDetachesItsPlayerAndLetsGoOfItsButtons)
{
    const int32_t pad = AttachPad();
    Button(pad, 0, true);
    Frame(1);
    ASSERT_EQ(mP1->mGameControllerID, pad);
    // One frame is given for attaching the pad, and another for its held button 0 to show up as
    // Jump.
    Frame(1);
    ASSERT_TRUE(mP1->Btn(Action::Jump));
    // The pad is pulled while button 0 is still down, and the test itself sends no release for it.
    DetachPad(pad);
    Frame(1);
    EXPECT_EQ(mP1->mGameControllerID, 0);
    EXPECT_EQ(mP1->mGameControllerType, 0);
    EXPECT_FALSE(mP1->Btn(Action::Jump)) << "no button stays held for ever";
    Frame(1);
    EXPECT_FALSE(mP1->Btn(Action::Jump));
    // The manager must not keep the removed pad on its list once the player has let go of it.
    EXPECT_EQ(mInput->GetRemovedPadCount(), 0);
}

TEST_F(PlayersInputTest, TheSceneAsksForDevicesAndAttachesThem)
{
    // Asking for -1 finds the first player without a device. That is mP1 here, and mP2 once mP1
    // holds the pad.
    EXPECT_EQ(mPlayers->GetControllerWithGameControllerAttached(-1), mP1);
    const int32_t pad = AttachPad();
    // The frame is not ended after this press, so the pad still counts as active in both queries
    // below.
    Button(pad, 2, true);
    mPlayers->mGameHasInput = false;
    EXPECT_EQ(mPlayers->GetFreeGameControllerWithActiveInput(mInput.get()), -1) << "an editor window holds the input";
    mPlayers->mGameHasInput = true;
    EXPECT_EQ(mPlayers->GetFreeGameControllerWithActiveInput(mInput.get()), pad);

    EXPECT_FALSE(mPlayers->AttachGameController(pad + 7, mP1, mInput.get())) << "not a pad of the manager";
    EXPECT_FALSE(mPlayers->AttachGameController(-1, mP1, mInput.get()));
    ASSERT_TRUE(mPlayers->AttachGameController(pad, mP1, mInput.get()));
    EXPECT_FALSE(mPlayers->AttachGameController(pad, mP2, mInput.get())) << "in use";
    EXPECT_EQ(mPlayers->GetControllerWithGameControllerAttached(-1), mP2);
    // A player can hold a pad and the keyboard at once: id 0 leaves mGameControllerID alone, and
    // asking for 0 then finds mP1.
    ASSERT_TRUE(mPlayers->AttachGameController(0, mP1, mInput.get()));
    EXPECT_EQ(mP1->mGameControllerID, pad) << "the keyboard keeps the pad";
    EXPECT_EQ(mPlayers->GetControllerWithGameControllerAttached(0), mP1);
    // The keyboard and mouse are refused to a second player just as a pad in use is.
    EXPECT_FALSE(mPlayers->AttachGameController(0, mP2, mInput.get()));
}

}  // namespace
}  // namespace SLV
