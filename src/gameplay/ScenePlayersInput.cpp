// Once per frame the scene turns the state of the input devices into the
// device words, aim and move values of its players; the controllers' own
// input step turns those into the action bits of each update step.
//
// A bit's first source in a controller's mapping sets or clears its down
// bit; later sources only set it. Presses and releases are ORed into the
// pulse words, so a press and a release inside one frame both arrive.
#include <cmath>

#include "assembly/Assembly.h"
#include "foundation/Pi.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/PlayerInput.h"
#include "gameplay/ScenePlayers.h"
#include "world/SceneEditorState.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {

namespace {

// SDL key codes.
namespace Key {
// SDL gives letter keys the code of their lower-case ASCII character, so W is 119, the code of w.
constexpr int32_t W = 119, S = 115, A = 97, D = 100, E = 101, Q = 113, F = 102, X = 120;
constexpr int32_t Enter = 13, Esc = 27, Space = 32;
// Keys without a character carry their scancode with bit 0x40000000 set, so the arrow up is
// scancode 0x52.
constexpr int32_t ArrowUp = 0x40000052, ArrowDown = 0x40000051, ArrowLeft = 0x40000050, ArrowRight = 0x4000004F;
constexpr int32_t F1 = 0x4000003A;
constexpr int32_t LeftCtrl = 0x400000E0, LeftShift = 0x400000E1, RightCtrl = 0x400000E4, RightShift = 0x400000E5;
}  // namespace Key

constexpr int MouseLeft = 1;
// SDL numbers the middle button 2, so the right one is 3.
constexpr int MouseRight = 3;

// One source: pressed this frame, held now, released this frame. A source
// pressed and released within the frame is not held: its bit arrives as a
// press and a release, one step each.
struct Edge
{
    bool mPressed;
    bool mDown;
    bool mReleased;
};

Edge KeyEdge(const PlayerInput& in, int32_t key)
{
    return {in.IsKeyPressed(0, key), in.IsKeyHeld(0, key), in.IsKeyReleased(0, key)};
}

Edge MouseEdge(const PlayerInput& in, int button)
{
    return {in.IsMouseButtonPressed(0, button), in.IsMouseButtonHeld(0, button),
            in.IsMouseButtonReleased(0, button)};
}

Edge PadEdge(const PlayerInput& in, int32_t pad, int button)
{
    return {in.IsJoyButtonPressed(pad, button), in.IsJoyButtonHeld(pad, button), in.IsJoyButtonReleased(pad, button)};
}

Edge DirEdge(const PlayerInput& in, int32_t pad, JoyDirection d)
{
    return {in.IsJoyDirectionPressed(pad, d), in.IsJoyDirectionHeld(pad, d), in.IsJoyDirectionReleased(pad, d)};
}

Edge HatEdge(const PlayerInput& in, int32_t pad, JoyHatDirection d)
{
    return {in.IsJoyHatPressed(pad, d), in.IsJoyHatHeld(pad, d), in.IsJoyHatReleased(pad, d)};
}

// Writes the sources of one controller's mapping.
class BitWriter
{
public:
    // Make one writer per controller and mapping pass. It starts with no action marked as written,
    // which is what lets the first source of an action replace the down bit left by the frame
    // before.
    explicit BitWriter(Controller& c) : mC(c) {}

    // Folds one source into the action's bit. With W up and the arrow up held, W clears MenuUp as
    // first source and the arrow sets it again, so the menu sees it held. Swapping the two gives
    // the same result.
    void Source(int32_t action, const Edge& e)
    {
        const uint32_t bit = ActionBit(action);
        if (e.mPressed)
            mC.mPulseActions |= bit;
        if (e.mReleased)
            mC.mForceReleaseActions |= bit;
        // Just the first source may clear. If later ones did too, an idle second key would cancel
        // a held first one.
        if (!(mWritten & bit))
        {
            mWritten |= bit;
            if (e.mDown)
                mC.mDeviceActions |= bit;
            else
                mC.mDeviceActions &= ~bit;
        }
        else if (e.mDown)
            mC.mDeviceActions |= bit;
    }
    // Pulses only; the down bit stays as it is.
    void Pulse(int32_t action)
    {
        mC.mPulseActions |= ActionBit(action);
        mC.mForceReleaseActions |= ActionBit(action);
    }
    // Marks the action as written, so a source that follows can set the bit but no longer clears
    // it. Pulses already recorded are untouched.
    void ClearDown(int32_t action)
    {
        mC.mDeviceActions &= ~ActionBit(action);
        mWritten |= ActionBit(action);
    }
    // All three flags equal to on; the down bit cleared without it.
    void Activity(bool on)
    {
        Source(Action::AnyDeviceButton, Edge{on, on, on});
    }
    // One wheel notch holds the action from the first update step of its
    // frame until the first update step of the next one.
    void WheelZoom(int32_t wheel)
    {
        for (const auto& [action, on] : {std::pair{Action::ZoomIn, wheel > 0}, std::pair{Action::ZoomOut, wheel < 0}})
        {
            const uint32_t bit = ActionBit(action);
            // The action is already running from an earlier notch, so it is let go now, even if
            // the wheel turned again this frame. Steady scrolling therefore alternates between
            // press and release instead of holding the zoom.
            if (mC.mActions & bit)
            {
                mC.mForceReleaseActions |= bit;
                mC.mDeviceActions &= ~bit;
            }
            else if (on)
            {
                // Reached when the action is not running and the wheel turned. With neither,
                // nothing is written, so a notch from a frame without an update step keeps its
                // down bit until a step takes it up.
                mC.mPulseActions |= bit;
                mC.mDeviceActions |= bit;
            }
            // Marked as written in all cases, so pad zoom buttons mapped afterwards can add to the
            // notch but not clear it.
            mWritten |= bit;
        }
    }

private:
    Controller& mC;
    uint32_t mWritten = 0;
};

// A null stick counts as centred. A stick shorter than 0.2 gives zero and a longer one comes back
// unscaled: (0.1, 0.1) has length 0.14 and becomes zero, while (0.3, 0) stays as it is.
VectorF DeadZone(const VectorF* stick)
{
    if (!stick)
        return VectorF();
    const float l = std::sqrt(stick->mX * stick->mX + stick->mY * stick->mY);
    return l < 0.2f ? VectorF() : *stick;
}

float VectorLength(const VectorF& v) { return std::sqrt(v.mX * v.mX + v.mY * v.mY); }

// A zero vector has no direction to stretch, so it comes back unchanged and nothing is divided by
// zero.
VectorF WithLength(const VectorF& v, float length)
{
    const float l = VectorLength(v);
    return l > 0.0f ? v * (length / l) : v;
}

float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

// The conversion cuts the fraction off, so 12.9 becomes pixel 12.
VectorI MousePixel(const float (&screen)[2]) { return VectorI(int32_t(screen[0]), int32_t(screen[1])); }

void SetMousePixel(Controller& c, const float (&screen)[2])
{
    const VectorI p = MousePixel(screen);
    c.mMousePixel[0] = p.mX;
    c.mMousePixel[1] = p.mY;
}

bool PadListed(const PlayerInput& input, int32_t id)
{
    for (int p = 0; p < input.GetPadCount(); ++p)
        if (input.GetPadId(p) == id)
            return true;
    return false;
}

}  // namespace

// Takes away the pad but leaves the keyboard, unlike DetachGameController, which drops both. A
// player who still has the keyboard goes to type 3 and keeps the held actions.
void ScenePlayers::DetachPad(Controller& c) const
{
    c.mGameControllerID = 0;
    c.mGameControllerType = c.mHasKeyboardMouse ? 3 : 0;
    if (!c.mHasKeyboardMouse)
    {
        // Nothing maps into this player any more: what the pad held is let go.
        c.mForceReleaseActions |= c.mActions;
        c.mDeviceActions = 0;
    }
}

// Handles unplugged pads first, then goes through the controllers: menu controllers get their own
// mapping, local players may be given a free device and are then mapped from the one they have.
// With null input nothing changes, not even mInputReleased.
void ScenePlayers::MapControllersInput(PlayerInput* device, int32_t stepsDue)
{
    if (!device)
        return;
    PlayerInput& input = *device;
    ControllerList& list = *mRuntime.mControllers;
    mInputReleased = false;
    if (input.GetRemovedPadCount() > 0)
    {
        for (int32_t i = 0; i < list.Count(); ++i)
        {
            Controller& c = *list.At(i);
            // DetachPad sets the id to 0, which also ends this loop.
            for (int r = 0; c.mGameControllerID > 0 && r < input.GetRemovedPadCount(); ++r)
                if (input.GetRemovedPadId(r) == c.mGameControllerID)
                    DetachPad(c);
        }
        // Cleared after the whole list was checked, so each removal is seen by every controller
        // and handled once.
        input.ClearRemovedPads();
    }
    for (int32_t i = 0; i < list.Count(); ++i)
    {
        Controller& c = *list.At(i);
        // Tested before the player flags, so a menu controller need not be a player, and it takes
        // no part in the automatic attaching below.
        if (c.mIsMenuController)
        {
            MapKeyboardMouseInput(&input, stepsDue, &c);
            continue;
        }
        // While the assembly is under construction its player is passed over, and the device words
        // stay as they were.
        if (!c.mIsPlayer || !c.mIsOnThisComputer || (c.mAssemblyLinked && c.mAssemblyLinked->mBeingConstructed))
            continue;
        // Devices write nothing into this player. It aims at its camera's position, with the
        // direction vectors cleared so no old stick aim remains.
        if (c.mSimulatedInputOnly)
        {
            c.mAimMode = 2;
            c.mDeviceAimPoint = c.mCamera.GetShakenPosition();
            c.mAimDirection = c.mStickAim = VectorF();
            continue;
        }
        // Catches a pad that is missing from the current list although no removal named it.
        if (c.mGameControllerID != 0 && !PadListed(input, c.mGameControllerID))
            DetachPad(c);
        if (mAutoAttachGameControllers)
        {
            // The first player in list order without a device takes the keyboard when a key goes
            // down. The lookup runs anew for each player, so with two players waiting, one key
            // press serves the first and the second goes on waiting.
            if (!c.mHasKeyboardMouse && c.mGameControllerID == 0 && !GetKeyboardMouseController() &&
                input.IsAnyGameKeyDown())
            {
                c.mHasKeyboardMouse = true;
                c.mGameControllerType = 3;
                c.mGameControllerID = 0;
                c.mAimPoint = c.mDeviceAimPoint = mEditorState.mMouseWorldPoint;
                c.mAimMode = 2;
            }
            // Tested again because the block above may just have given this player the keyboard.
            if (!c.mHasKeyboardMouse && c.mGameControllerID == 0)
            {
                const int32_t id = list.FindActiveFreeDevice(input);
                if (id > 0)
                {
                    c.mGameControllerID = id;
                    c.mGameControllerType = input.GetControllerType(id);
                    // Without a stick aim yet, the player starts out aiming along positive x, so
                    // there is a direction before the stick is moved.
                    if (c.mStickAim.IsZero())
                        c.mStickAim = VectorF(1.0f, 0.0f);
                    c.mAimMode = 1;
                }
            }
        }
        // The keyboard wins: a player who has it and a pad id is not mapped from the pad.
        if (c.mHasKeyboardMouse)
            MapPlayerKeyboardMouse(input, stepsDue, c);
        else if (c.mGameControllerID > 0)
            MapPlayerPad(input, stepsDue, c);
    }
}

// Maps one keyboard player. A key may feed several actions at once, as W does for MenuUp, Jump and
// Up, so menu and game both receive it and the reader of the bits decides which one counts. Aim
// mode, hologram and movement are settled after the bits are written.
void ScenePlayers::MapPlayerKeyboardMouse(PlayerInput& input, int32_t stepsDue, Controller& c)
{
    const bool placing = c.mPlacingConstruct != nullptr;
    const int32_t wheel = input.GetMouseWheel(0);
    BitWriter w(c);
    w.Source(Action::MenuUp, KeyEdge(input, Key::W));
    w.Source(Action::MenuDown, KeyEdge(input, Key::S));
    w.Source(Action::MenuLeft, KeyEdge(input, Key::A));
    w.Source(Action::MenuRight, KeyEdge(input, Key::D));
    w.Source(Action::MenuAccept, KeyEdge(input, Key::Enter));
    w.Source(Action::MenuBack, KeyEdge(input, Key::Esc));
    w.Source(Action::MenuUp, KeyEdge(input, Key::ArrowUp));
    w.Source(Action::MenuDown, KeyEdge(input, Key::ArrowDown));
    w.Source(Action::MenuLeft, KeyEdge(input, Key::ArrowLeft));
    w.Source(Action::MenuRight, KeyEdge(input, Key::ArrowRight));
    w.Source(Action::MenuAccept, KeyEdge(input, Key::RightCtrl));
    w.Source(Action::MenuAccept, KeyEdge(input, Key::LeftCtrl));
    w.Source(Action::MenuAccept, KeyEdge(input, Key::Space));
    w.Source(Action::PointerPrimary, MouseEdge(input, MouseLeft));
    w.Source(Action::PointerSecondary, MouseEdge(input, MouseRight));
    // The wheel steps the menu: pulses only.
    if (wheel > 0)
        w.Pulse(Action::MenuLeft);
    else if (wheel < 0)
        w.Pulse(Action::MenuRight);
    // While placing, W and S do not jump or go prone. The down bits are cleared, not just skipped,
    // since one held from before would otherwise stay set; Up and Down still receive the keys.
    if (placing)
    {
        w.ClearDown(Action::Jump);
        w.ClearDown(Action::Prone);
    }
    else
    {
        w.Source(Action::Jump, KeyEdge(input, Key::W));
        w.Source(Action::Prone, KeyEdge(input, Key::S));
    }
    w.Source(Action::Up, KeyEdge(input, Key::W));
    w.Source(Action::Down, KeyEdge(input, Key::S));
    w.Source(Action::Left, KeyEdge(input, Key::A));
    w.Source(Action::Right, KeyEdge(input, Key::D));
    w.Source(Action::AimUp, KeyEdge(input, Key::ArrowUp));
    w.Source(Action::AimDown, KeyEdge(input, Key::ArrowDown));
    w.Source(Action::AimLeft, KeyEdge(input, Key::ArrowLeft));
    w.Source(Action::AimRight, KeyEdge(input, Key::ArrowRight));
    w.Source(Action::Tool1, MouseEdge(input, MouseLeft));
    w.Source(Action::Tool2, MouseEdge(input, MouseRight));
    w.Source(Action::Pickup, KeyEdge(input, Key::E));
    w.Source(Action::Jetpack, KeyEdge(input, Key::Q));
    w.Source(Action::EnterExit, KeyEdge(input, Key::F));
    w.Source(Action::Shield, KeyEdge(input, Key::LeftShift));
    // F1 with a modifier belongs to the editor, not to the player.
    const bool modifier = input.IsKeyDown(0, Key::LeftShift) || input.IsKeyDown(0, Key::LeftCtrl) ||
                          input.IsKeyDown(0, Key::RightShift) || input.IsKeyDown(0, Key::RightCtrl);
    // Clearing matters when F1 was held before the modifier: without it Help would stay down.
    if (modifier)
        w.ClearDown(Action::Help);
    else
        w.Source(Action::Help, KeyEdge(input, Key::F1));
    w.Source(Action::Reset, KeyEdge(input, Key::X));
    w.Source(Action::Pause, KeyEdge(input, Key::Esc));
    w.Activity(input.IsAnyKeyEvent());
    // Second sources for the two tools. They come after the mouse buttons, so they add to them:
    // right shift fires Tool1 with the left button up, and an idle key does not cancel a held
    // button.
    w.Source(Action::Tool1, KeyEdge(input, Key::RightShift));
    w.Source(Action::Tool2, KeyEdge(input, Key::RightCtrl));

    // The actions read here are those the last update step left, not the device bits just written,
    // so a fresh aim key takes effect after the next step.
    const Controller& a = *c.GetInputController();
    const uint32_t aimBits = ActionBit(Action::AimUp) | ActionBit(Action::AimDown) | ActionBit(Action::AimLeft) |
                             ActionBit(Action::AimRight);
    // Aim keys switch to mode 0, provided an assembly is linked. Leaving mouse aim clears the
    // stick aim first, so the key aim does not start from an old value.
    if (c.mAssemblyLinked && (a.mActions & aimBits))
    {
        if (c.mAimMode == 2)
            c.mStickAim = VectorF();
        c.mAimMode = 0;
    }
    else if (mMouseMoved || c.mAimMode == 2)
    {
        // Moving the mouse returns to mouse aim. Once in mode 2 the aim point is refreshed each
        // frame, even with the mouse still.
        c.mAimMode = 2;
        c.mDeviceAimPoint = mEditorState.mMouseWorldPoint;
        c.mAimDirection = c.mStickAim = VectorF();
    }
    w.WheelZoom(wheel);
    SetMousePixel(c, mMouseScreenPoint);
    const VectorF m = c.GetDeviceMoveDirection();
    // Outside placement the hologram angle is held at zero, so the next placement starts unturned.
    if (!placing)
    {
        c.mDeviceMoveVector = m;
        c.mHologramAngle = 0.0f;
        return;
    }
    // Left wins when both are held. The sign is turned round in the call below, so left rotates by
    // 1 and right by -1.
    const float r = (a.mActions & ActionBit(Action::Left)) ? -1.0f : ((a.mActions & ActionBit(Action::Right)) ? 1.0f : 0.0f);
    // Turning is done per due update step, not per frame, so its speed does not depend on the
    // frame rate. A wheel notch in a frame with three steps turns the hologram by 0.21, and in a
    // frame with none not at all.
    for (int32_t step = 0; step < stepsDue; ++step)
    {
        c.RotateHologram(-r);
        if (wheel != 0)
        {
            const float turn = wheel > 0 ? 1.0f : -1.0f;
            // Keeps the angle between -Pi and Pi. From 3.10 a positive turn gives 3.17; adding Pi
            // makes 6.312, the remainder is 0.028, and the result is -3.113.
            float angle = std::fmod(c.mHologramAngle + turn * 0.07f + Pi, TwoPi) - Pi;
            // fmod keeps the sign of its first argument, so a turn below -Pi needs a full circle
            // added: from -3.10 a negative turn gives -3.17, which becomes 3.113.
            if (angle < -Pi)
                angle += TwoPi;
            c.mHologramAngle = angle;
        }
    }
    // While placing, the vertical part is dropped and just the sideways movement remains.
    c.mDeviceMoveVector = VectorF(m.mX, 0.0f);
}

// Maps one pad player. Sticks, triggers and buttons feed menu and game actions side by side, so
// button 0 is both MenuAccept and Jump. The sticks are then read as vectors for aim, movement and,
// while placing, the hologram.
void ScenePlayers::MapPlayerPad(PlayerInput& input, int32_t stepsDue, Controller& c)
{
    const int32_t p = c.mGameControllerID;
    const bool placing = c.mPlacingConstruct != nullptr;
    BitWriter w(c);
    w.Source(Action::MenuUp, HatEdge(input, p, JoyHatUp));
    w.Source(Action::MenuDown, HatEdge(input, p, JoyHatDown));
    w.Source(Action::MenuLeft, HatEdge(input, p, JoyHatLeft));
    w.Source(Action::MenuRight, HatEdge(input, p, JoyHatRight));
    // Adding 1, 2 and 3 relies on JoyDirection listing up, down, left and right in that order for
    // each stick. Reordering the enumeration would mix up the menu directions here.
    for (JoyDirection first : {JoyLeftStickUp, JoyRightStickUp})
    {
        w.Source(Action::MenuUp, DirEdge(input, p, JoyDirection(first)));
        w.Source(Action::MenuDown, DirEdge(input, p, JoyDirection(first + 1)));
        w.Source(Action::MenuLeft, DirEdge(input, p, JoyDirection(first + 2)));
        w.Source(Action::MenuRight, DirEdge(input, p, JoyDirection(first + 3)));
    }
    w.Source(Action::MenuAccept, DirEdge(input, p, JoyRightTrigger));
    w.Source(Action::MenuAccept, DirEdge(input, p, JoyLeftTrigger));
    w.Source(Action::MenuAccept, PadEdge(input, p, 21));
    w.Source(Action::MenuAccept, PadEdge(input, p, 0));
    for (int b : {1, 2, 3})
        w.Source(Action::MenuBack, PadEdge(input, p, b));
    // While placing, the left stick steers the hologram's aim, so its vertical direction must not
    // reach Up and Down. Left and Right are still mapped below.
    if (placing)
    {
        w.ClearDown(Action::Up);
        w.ClearDown(Action::Down);
    }
    else
    {
        w.Source(Action::Up, DirEdge(input, p, JoyLeftStickUp));
        w.Source(Action::Down, DirEdge(input, p, JoyLeftStickDown));
    }
    w.Source(Action::Left, DirEdge(input, p, JoyLeftStickLeft));
    w.Source(Action::Right, DirEdge(input, p, JoyLeftStickRight));
    w.Source(Action::Jump, PadEdge(input, p, 0));
    w.Source(Action::Jump, PadEdge(input, p, 8));
    w.Source(Action::Prone, PadEdge(input, p, 1));
    w.Source(Action::Prone, PadEdge(input, p, 4));
    w.Source(Action::Tool1, DirEdge(input, p, JoyRightTrigger));
    w.Source(Action::Tool2, DirEdge(input, p, JoyLeftTrigger));
    w.Source(Action::Tool1, PadEdge(input, p, 20));
    w.Source(Action::Tool2, PadEdge(input, p, 21));
    w.Source(Action::Jetpack, PadEdge(input, p, 3));
    w.Source(Action::Pickup, PadEdge(input, p, 2));
    w.Source(Action::EnterExit, PadEdge(input, p, 1));
    w.Source(Action::Shield, PadEdge(input, p, 5));
    // Help comes from the keyboard for pad players too, here without the test for modifiers.
    w.Source(Action::Help, KeyEdge(input, Key::F1));
    w.Source(Action::Reset, PadEdge(input, p, 6));
    w.Source(Action::Pause, PadEdge(input, p, 7));
    w.Source(Action::ZoomIn, PadEdge(input, p, 22));
    w.Source(Action::ZoomOut, PadEdge(input, p, 23));
    w.Activity(input.IsJoystickActive(p));

    SetMousePixel(c, mMouseScreenPoint);
    VectorF r = DeadZone(input.GetRightStick(p));
    VectorF l = DeadZone(input.GetLeftStick(p));
    // While placing, the sticks trade roles: from here on r is the left stick and l the right one.
    if (placing)
        std::swap(r, l);
    const float dt = mStep.mDt;
    if (placing && !r.IsZero())
    {
        // The dead zone is taken off the length, so motion starts from zero at its edge, and
        // squaring gives finer control for small tilts. A tilt of 0.7 leaves 0.5, squared 0.25,
        // which at a time step of 1/60 makes 0.025 before the ramp.
        VectorF d = r - WithLength(r, 0.2f);
        d = WithLength(d, VectorLength(d) * VectorLength(d));
        d = d * (6.0f * dt);
        for (int32_t step = 0; step < stepsDue; ++step)
        {
            // The ramp gains 2 * dt per due step and stops at 1, so with a time step of 0.02 it is
            // full after 25 steps.
            c.mStickAimRamp = Clamp01(c.mStickAimRamp + 2.0f * dt);
            r = c.mStickAim + d * c.mStickAimRamp;
            // Keeps the aim within the unit circle: (0.9, 0.6) has length 1.08 and is shortened to
            // 1 in the same direction.
            if (r.mX * r.mX + r.mY * r.mY > 1.0f)
                r = WithLength(r, 1.0f);
        }
    }
    else
        c.mStickAimRamp = Clamp01(c.mStickAimRamp - 6.0f * dt);
    // Outside placement, a released stick keeps its direction but the aim shrinks to length 0.2,
    // so (0, 1) becomes (0, 0.2). The margin of 0.001 lets an aim that rounding left just under
    // 0.2 still count. While placing, the aim stays where it was put.
    if (!r.IsZero())
        c.SetStickAim(r);
    else if (!placing && VectorLength(c.mStickAim) + 0.001f > 0.2f)
        c.SetStickAim(WithLength(c.mStickAim, 0.2f));
    // Because of the swap above, l is the right stick here, and its sideways tilt turns the
    // hologram once per due step.
    if (placing)
        for (int32_t step = 0; step < stepsDue; ++step)
            c.RotateHologram(-l.mX);
    else
        c.mHologramAngle = 0.0f;
    // This is the left stick in normal play and the right one while placing.
    c.mDeviceMoveVector = l;
}

// Maps the keyboard, the mouse and all pads into one menu controller, and returns at once for any
// other kind. Keyboard and mouse sources are written first, so the pads can add held actions but
// not clear them. The step count is not used.
void ScenePlayers::MapKeyboardMouseInput(PlayerInput* device, int32_t, Controller* controller)
{
    if (!device || !controller || !controller->mIsMenuController)
        return;
    PlayerInput& input = *device;
    Controller& c = *controller;
    BitWriter w(c);
    w.Source(Action::MenuUp, KeyEdge(input, Key::W));
    w.Source(Action::MenuDown, KeyEdge(input, Key::S));
    w.Source(Action::MenuLeft, KeyEdge(input, Key::A));
    w.Source(Action::MenuRight, KeyEdge(input, Key::D));
    w.Source(Action::MenuAccept, KeyEdge(input, Key::Enter));
    w.Source(Action::MenuBack, KeyEdge(input, Key::Esc));
    w.Source(Action::MenuUp, KeyEdge(input, Key::ArrowUp));
    w.Source(Action::MenuDown, KeyEdge(input, Key::ArrowDown));
    w.Source(Action::MenuLeft, KeyEdge(input, Key::ArrowLeft));
    w.Source(Action::MenuRight, KeyEdge(input, Key::ArrowRight));
    w.Source(Action::MenuAccept, KeyEdge(input, Key::Space));
    w.Source(Action::Up, KeyEdge(input, Key::W));
    w.Source(Action::Down, KeyEdge(input, Key::S));
    w.Source(Action::Left, KeyEdge(input, Key::A));
    w.Source(Action::Right, KeyEdge(input, Key::D));
    w.Source(Action::Tool1, MouseEdge(input, MouseLeft));
    w.Source(Action::Tool2, MouseEdge(input, MouseRight));
    w.Source(Action::Help, KeyEdge(input, Key::F1));
    w.Source(Action::Reset, KeyEdge(input, Key::X));
    w.Source(Action::Pause, KeyEdge(input, Key::Esc));
    // Unlike the player mapping, E and F serve for Jump and Prone here, besides Pickup and
    // EnterExit, and W and S do not.
    w.Source(Action::Jump, KeyEdge(input, Key::E));
    w.Source(Action::Prone, KeyEdge(input, Key::F));
    w.Source(Action::Pickup, KeyEdge(input, Key::E));
    w.Source(Action::Jetpack, KeyEdge(input, Key::Q));
    w.Source(Action::EnterExit, KeyEdge(input, Key::F));
    w.Source(Action::Shield, KeyEdge(input, Key::LeftShift));
    w.Activity(input.IsAnyKeyEvent());
    w.Source(Action::PointerPrimary, MouseEdge(input, MouseLeft));
    w.Source(Action::PointerSecondary, MouseEdge(input, MouseRight));
    // Comes before the pads, so their idle zoom buttons cannot clear a wheel notch.
    w.WheelZoom(input.GetMouseWheel(0));
    // The aim changes just when the mouse moves. A still mouse leaves it alone, so a stick aim
    // chosen earlier stays in force.
    if (input.IsMouseMoved(0))
    {
        c.mUsingMouse = true;
        SetMousePixel(c, mMouseScreenPoint);
        c.mAimMode = 2;
        c.mDeviceAimPoint = mEditorState.mMouseWorldPoint;
        c.mAimDirection = c.mStickAim = VectorF();
    }
    // The keyboard's direction is the starting value. A pad whose left stick is out of the dead
    // zone replaces it below, and with several such pads the last in the list wins.
    c.mDeviceMoveVector = c.GetDeviceMoveDirection();
    // Every pad adds its sources; the hat reaches the menu as buttons 22 to 25.
    for (int i = 0; i < input.GetPadCount(); ++i)
    {
        const int32_t p = input.GetPadId(i);
        for (JoyDirection first : {JoyLeftStickUp, JoyRightStickUp})
        {
            w.Source(Action::MenuUp, DirEdge(input, p, JoyDirection(first)));
            w.Source(Action::MenuDown, DirEdge(input, p, JoyDirection(first + 1)));
            w.Source(Action::MenuLeft, DirEdge(input, p, JoyDirection(first + 2)));
            w.Source(Action::MenuRight, DirEdge(input, p, JoyDirection(first + 3)));
        }
        // Both sticks drive the four directions here, whereas a pad player's right stick is kept
        // for aiming.
        for (JoyDirection first : {JoyLeftStickUp, JoyRightStickUp})
        {
            w.Source(Action::Up, DirEdge(input, p, JoyDirection(first)));
            w.Source(Action::Down, DirEdge(input, p, JoyDirection(first + 1)));
            w.Source(Action::Left, DirEdge(input, p, JoyDirection(first + 2)));
            w.Source(Action::Right, DirEdge(input, p, JoyDirection(first + 3)));
        }
        w.Source(Action::MenuAccept, DirEdge(input, p, JoyRightTrigger));
        w.Source(Action::MenuAccept, DirEdge(input, p, JoyLeftTrigger));
        w.Source(Action::MenuAccept, PadEdge(input, p, 21));
        w.Source(Action::MenuAccept, PadEdge(input, p, 0));
        for (int b : {1, 2, 3})
            w.Source(Action::MenuBack, PadEdge(input, p, b));
        w.Source(Action::Tool1, DirEdge(input, p, JoyRightTrigger));
        w.Source(Action::Tool2, DirEdge(input, p, JoyLeftTrigger));
        w.Source(Action::Tool1, PadEdge(input, p, 20));
        w.Source(Action::Tool2, PadEdge(input, p, 21));
        w.Source(Action::Jump, PadEdge(input, p, 0));
        w.Source(Action::Jump, PadEdge(input, p, 8));
        w.Source(Action::Prone, PadEdge(input, p, 1));
        w.Source(Action::Prone, PadEdge(input, p, 4));
        w.Source(Action::Jetpack, PadEdge(input, p, 3));
        w.Source(Action::Pickup, PadEdge(input, p, 2));
        w.Source(Action::EnterExit, PadEdge(input, p, 1));
        w.Source(Action::Shield, PadEdge(input, p, 5));
        w.Source(Action::Reset, PadEdge(input, p, 6));
        w.Source(Action::Pause, PadEdge(input, p, 7));
        w.Source(Action::ZoomIn, PadEdge(input, p, 22));
        w.Source(Action::ZoomOut, PadEdge(input, p, 23));
        // The keyboard's activity was written first, so an idle pad does not clear it.
        w.Activity(input.IsJoystickActive(p));
        const VectorF r = DeadZone(input.GetRightStick(p));
        const VectorF l = DeadZone(input.GetLeftStick(p));
        // Runs after the mouse block, so a tilted stick takes the aim over even when the mouse
        // moved in the same frame.
        if (!r.IsZero())
        {
            c.mUsingMouse = false;
            c.SetStickAim(r);
            c.SelectStickAim();
        }
        // Moving with the left stick also switches from mouse to stick aim, though it leaves the
        // aim's direction to the right stick.
        if (!l.IsZero())
        {
            c.mUsingMouse = false;
            c.mDeviceMoveVector = l;
            c.SelectStickAim();
        }
    }
}

}  // namespace SLV
