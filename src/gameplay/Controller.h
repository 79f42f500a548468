// One player of a scene, as far as the shell reads it: how the player is bound
// to the input devices and whether it is placing a construct.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"
#include "world/Camera.h"

namespace SLV {

class Assembly;
class Construct;

class Controller
{
public:
    bool mHuman = false;
    bool mLocal = false;              // plays on this computer
    bool mKeyboardAndMouse = false;   // bound to keyboard and mouse
    int32_t mGameControllerId = 0;    // engine joystick id, 0 = none
    bool mMenuController = false;
    // Set while the player's input is mapped in a frame in which mouse 0 moved;
    // cleared when one of its sticks is deflected by 0.2 or more.
    bool mMousePointer = false;
    Construct* mPlacingConstruct = nullptr;  // the construct being placed, null when none

    bool HasDevice() const { return mKeyboardAndMouse || mGameControllerId != 0; }

    // Takes up to amount from the aurium stock; what was taken.
    float ConsumeAurium(float amount);
    // The same for the four material stocks.
    float ConsumeMetals(float amount);
    float ConsumeCarbon(float amount);
    float ConsumeWater(float amount);
    float ConsumeSilicon(float amount);
    // HUD blinks: a change blink starts only when its timer is out, a full or
    // empty blink only when 0.8 s or less of it remain.
    void StartChangeBlink(float& timer) const;
    void StartFullOrEmptyBlink(float& timer) const;

    float mAurium = 0.0f;
    float mResMetals = 0.0f;
    float mResCarbon = 0.0f;
    float mResWater = 0.0f;
    float mResSilicon = 0.0f;
    // Seconds left of the material stocks' blinks.
    float mBlinkChangeOfMetals = 0.0f;
    float mBlinkEmptyOfMetals = 0.0f;
    float mBlinkChangeOfCarbon = 0.0f;
    float mBlinkEmptyOfCarbon = 0.0f;
    float mBlinkChangeOfWater = 0.0f;
    float mBlinkEmptyOfWater = 0.0f;
    float mBlinkChangeOfSilicon = 0.0f;
    float mBlinkEmptyOfSilicon = 0.0f;
    // Seconds left of the aurium and aurium-charge blinks.
    float mBlinkChangeOfAurium = 0.0f;
    float mBlinkEmptyOfAurium = 0.0f;
    float mBlinkChangeOfCharge = 0.0f;
    float mBlinkEmptyOfChargeSomeMO = 0.0f;
    float mBlinkTime = 1.0f;
    float mBlinkChangeTime = 0.2f;

    // The assembly this player drives (its mController points back); null when none.
    Assembly* mAssemblyLinked = nullptr;
    Camera mCamera;  // the player's own camera
    VectorF mFocusPoint;  // looked at while no assembly is linked
    int32_t mDirectRemoteController = -1;  // id of the controller driving this one
    bool mSimulatedInputOnly = false;  // driven by scripts only
    // A human player, or one at the end of a remote-control chain.
    bool IsPlayerOrRemote() const { return mHuman || mDirectRemoteController >= 0; }
};

}  // namespace SLV
