// One player of a scene, as far as the shell reads it: how the player is bound
// to the input devices and whether it is placing a construct.
#pragma once

#include <cstdint>

namespace SLV {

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
};

}  // namespace SLV
