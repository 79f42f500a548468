/*
 * Turns device events into held states and into press and release marks for one frame, for
 * buttons, hats, and axes that cross a threshold. The event methods set marks as events arrive and
 * EndFrame wipes them, so the marks must be read before it is called. Axis edges come from
 * comparing the stored value with the new one, which is why the new value is stored only after the
 * comparison.
 */
#include "app/JoystickState.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_haptic.h>
#include <SDL2/SDL_joystick.h>

namespace SLV {

namespace {

// Edges of one stick axis: positive and negative direction around +-0.3.
void StickEdges(DirectionEdge& positive, DirectionEdge& negative, float old, float now)
{
    // The two directions are tested apart, so one large jump can touch both: from 0.5 to -0.5 it
    // releases the positive direction and presses the negative one in the same call.
    const float t = JoystickState::StickThreshold;
    if (old < t && now >= t)
        positive.mPressed = positive.mHeld = 1;
    else if (old >= t && now < t)
    {
        positive.mHeld = 0;
        positive.mReleased = 1;
    }
    if (old > -t && now <= -t)
        negative.mPressed = negative.mHeld = 1;
    else if (old <= -t && now > -t)
    {
        negative.mHeld = 0;
        negative.mReleased = 1;
    }
}

// A trigger has a single direction: going from 0.05 to 0.2 crosses 0.1 and presses it, going back
// releases it.
void TriggerEdges(DirectionEdge& edge, float old, float now)
{
    const float t = JoystickState::TriggerThreshold;
    if (old < t && now >= t)
        edge.mPressed = edge.mHeld = 1;
    else if (old >= t && now < t)
    {
        edge.mHeld = 0;
        edge.mReleased = 1;
    }
}

}  // namespace

// Setting the state it already has leaves no mark, so callers may pass the current state as often
// as they like.
void DirectionEdge::Set(bool on)
{
    if (on && !mHeld)
    {
        mHeld = 1;
        mPressed = 1;
    }
    else if (!on && mHeld)
    {
        mHeld = 0;
        mReleased = 1;
    }
}

// The haptic device and the controller are closed before the joystick, which they may depend on.
JoystickState::~JoystickState()
{
    if (mHaptic)
        SDL_HapticClose(mHaptic);
    if (mGameController)
        SDL_GameControllerClose(mGameController);
    if (mJoystick)
        SDL_JoystickClose(mJoystick);
}

void JoystickState::ButtonDown(int button)
{
    if (button < 0 || button >= ButtonCount)
        return;
    mButtonDown[button] = 1;
    mButtonPressed[button] = 1;
}

void JoystickState::ButtonUp(int button)
{
    // An up without a recorded down is dropped, so a button let go after Clear() reports no
    // release.
    if (button < 0 || button >= ButtonCount || !mButtonDown[button])
        return;
    mButtonDown[button] = 0;
    mButtonReleased[button] = 1;
}

void JoystickState::SetButton(int button, bool on)
{
    if (button < 0 || button >= ButtonCount)
        return;
    // ButtonDown() marks a press at each call; this test keeps a button that is polled as down
    // from being pressed anew each time.
    if (on && !mButtonDown[button])
        ButtonDown(button);
    else if (!on)
        ButtonUp(button);
}

void JoystickState::OnAxis(int axis, float value)
{
    switch (axis)
    {
    case 0:
        StickEdges(mDirections[JoyLeftStickRight], mDirections[JoyLeftStickLeft], mLeftStick.mX, value);
        mLeftStick.mX = value;
        break;
    case 1:
        StickEdges(mDirections[JoyLeftStickUp], mDirections[JoyLeftStickDown], mLeftStick.mY, value);
        mLeftStick.mY = value;
        break;
    case 2:
        TriggerEdges(mDirections[JoyLeftTrigger], mLeftTrigger, value);
        mLeftTrigger = value;
        break;
    case 3:
        StickEdges(mDirections[JoyRightStickRight], mDirections[JoyRightStickLeft], mRightStick.mX, value);
        mRightStick.mX = value;
        break;
    case 4:
        StickEdges(mDirections[JoyRightStickUp], mDirections[JoyRightStickDown], mRightStick.mY, value);
        mRightStick.mY = value;
        break;
    case 5:
        TriggerEdges(mDirections[JoyRightTrigger], mRightTrigger, value);
        mRightTrigger = value;
        break;
    default:
        break;
    }
}

void JoystickState::OnBall(int ball, int32_t dx, int32_t dy)
{
    if (ball < 0 || ball >= BallCount)
        return;
    mBalls[ball] += VectorI(dx, dy);
}

void JoystickState::OnHat(int hat, uint8_t value)
{
    if (hat < 0 || hat >= HatCount)
        return;
    mHatValues[hat] = value;
    // Only the first hat drives the direction edges; the others just keep their raw value.
    if (hat != 0)
        return;
    // The value is a bit set, so a diagonal holds two directions: up and right together are 1 | 2
    // = 3.
    mHatDirections[JoyHatUp].Set(value & SDL_HAT_UP);
    mHatDirections[JoyHatRight].Set(value & SDL_HAT_RIGHT);
    mHatDirections[JoyHatDown].Set(value & SDL_HAT_DOWN);
    mHatDirections[JoyHatLeft].Set(value & SDL_HAT_LEFT);
}

bool JoystickState::IsActive() const
{
    for (int b = 0; b < ButtonCount; ++b)
        if (mButtonDown[b])
            return true;
    // Triggers need more here than for a direction edge: at 0.2 a trigger is held, yet does not
    // make the device active.
    return mLeftStick.GetLength() > ActiveThreshold || mRightStick.GetLength() > ActiveThreshold ||
           mLeftTrigger > ActiveThreshold || mRightTrigger > ActiveThreshold;
}

void JoystickState::EndFrame(const VectorF& viewSize)
{
    for (int b = 0; b < ButtonCount; ++b)
    {
        mButtonPressed[b] = 0;
        mButtonReleased[b] = 0;
    }
    mAimDelta = VectorF();
    for (DirectionEdge& edge : mDirections)
        edge.mPressed = edge.mReleased = 0;
    for (DirectionEdge& edge : mHatDirections)
        edge.mPressed = edge.mReleased = 0;
    // The poll has to follow the wipe, or the edges it sets for the next frame would be lost at
    // once.
    if (mSteamHandle != 0)
        mSteamInput.Update(*this, viewSize);
}

void JoystickState::Clear()
{
    // EndFrame() may poll a Steam Controller, so the states are zeroed after it.
    EndFrame(VectorF());
    for (int b = 0; b < ButtonCount; ++b)
        mButtonDown[b] = 0;
    mAimCursor = VectorF();
    mLeftStick = VectorF();
    mRightStick = VectorF();
    mLeftTrigger = 0.0f;
    mRightTrigger = 0.0f;
}

}  // namespace SLV
