// What the players' input mapping reads of the input devices. The input
// manager of the application implements it; the scene's players take it
// as an argument, so gameplay reaches the devices without including them.
#pragma once

#include <cstdint>

#include "foundation/Vector.h"

namespace SLV {

// The ten stick and trigger directions that keep edges.
enum JoyDirection : int
{
    JoyLeftStickUp,
    JoyLeftStickDown,
    JoyLeftStickLeft,
    JoyLeftStickRight,
    JoyRightStickUp,
    JoyRightStickDown,
    JoyRightStickLeft,
    JoyRightStickRight,
    JoyLeftTrigger,
    JoyRightTrigger,
    JoyDirectionCount
};

// The four directions of hat 0.
enum JoyHatDirection : int
{
    JoyHatUp,
    JoyHatDown,
    JoyHatLeft,
    JoyHatRight,
    JoyHatDirectionCount
};

class PlayerInput
{
public:
    virtual ~PlayerInput() = default;

    // Keys are SDL key codes; a negative keyboard index asks every keyboard.
    virtual bool IsKeyDown(int keyboard, int32_t key) const = 0;
    virtual bool IsKeyPressed(int keyboard, int32_t key) const = 0;
    virtual bool IsKeyReleased(int keyboard, int32_t key) const = 0;
    // Held now: a key pressed and released within the frame is not.
    virtual bool IsKeyHeld(int keyboard, int32_t key) const = 0;
    // Exactly the non-zero keys among a, b, c make up the chord pressed this frame.
    virtual bool IsChordPressed(int keyboard, int32_t a, int32_t b, int32_t c) const = 0;
    // Exactly the non-zero keys among a, b, c are held now.
    virtual bool IsChordDown(int keyboard, int32_t a, int32_t b, int32_t c) const = 0;
    // Any key event on keyboard 0 this frame.
    virtual bool IsAnyKeyEvent() const = 0;
    // A movement key, F1, mouse 0's left or right button or its wheel.
    virtual bool IsAnyGameKeyDown() const = 0;

    // Mouse buttons are SDL button numbers; "down" includes a press this frame.
    virtual bool IsMouseButtonDown(int mouse, int button) const = 0;
    virtual bool IsMouseButtonPressed(int mouse, int button) const = 0;
    virtual bool IsMouseButtonReleased(int mouse, int button) const = 0;
    virtual bool IsMouseButtonHeld(int mouse, int button) const = 0;
    // Released this frame after the pointer moved at most 2 pixels while held.
    virtual bool IsMouseButtonClicked(int mouse, int button) const = 0;
    // This frame's wheel movement and whether the mouse moved; 0 and false without that mouse.
    virtual int32_t GetMouseWheel(int mouse) const = 0;
    virtual bool IsMouseMoved(int mouse) const = 0;

    // The pads in list order, by engine id (1, 2, ..., never reused).
    virtual int GetPadCount() const = 0;
    virtual int32_t GetPadId(int index) const = 0;
    virtual bool IsSteamPad(int32_t id) const = 0;
    // 0 none, 1 pad, 2 Steam Controller, 4 NVIDIA Shield.
    virtual int32_t GetControllerType(int32_t id) const = 0;
    // Engine ids of the pads removed since the list was last cleared.
    virtual int GetRemovedPadCount() const = 0;
    virtual int32_t GetRemovedPadId(int index) const = 0;
    virtual void ClearRemovedPads() = 0;

    // Pad queries by engine id (id 0 asks every pad for the buttons).
    virtual bool IsJoyButtonDown(int32_t id, int button) const = 0;
    virtual bool IsJoyButtonPressed(int32_t id, int button) const = 0;
    virtual bool IsJoyButtonReleased(int32_t id, int button) const = 0;
    virtual bool IsJoyButtonHeld(int32_t id, int button) const = 0;
    // A button held, a stick pushed beyond 0.3 or a trigger beyond 0.3.
    virtual bool IsJoystickActive(int32_t id) const = 0;
    // Null for an unknown id.
    virtual const VectorF* GetLeftStick(int32_t id) const = 0;
    virtual const VectorF* GetRightStick(int32_t id) const = 0;
    virtual bool IsJoyDirectionPressed(int32_t id, JoyDirection direction) const = 0;
    virtual bool IsJoyDirectionHeld(int32_t id, JoyDirection direction) const = 0;
    virtual bool IsJoyDirectionReleased(int32_t id, JoyDirection direction) const = 0;
    virtual bool IsJoyHatPressed(int32_t id, JoyHatDirection direction) const = 0;
    virtual bool IsJoyHatHeld(int32_t id, JoyHatDirection direction) const = 0;
    virtual bool IsJoyHatReleased(int32_t id, JoyHatDirection direction) const = 0;
};

// The live input manager, for the players' calls that take no input
// argument (scripts); null while there is none.
extern PlayerInput* gPlayerInput;

}  // namespace SLV
