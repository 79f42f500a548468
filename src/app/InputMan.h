// All user input: keyboards, mice, joysticks and game controllers, and the
// frame's raw key and text events. Input is frame-based: SDL events set
// "this frame" marks, every query sees them until the game's update has run,
// and EndFrame removes them. One instance, reached through gInputMan.
//
// The main loop drains SDL's queue into HandleEvent; the game calls EndFrame
// at the end of its update.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include <SDL2/SDL_events.h>

#include "foundation/BasicArray.h"
#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"
#include "app/JoystickState.h"
#include "app/KeyboardState.h"
#include "app/MouseState.h"
#include "game/GameInput.h"

namespace SLV {

class InputMan final : public GameInput
{
public:
    static constexpr int MaxMice = 64;
    // Hat 0 also drives these buttons.
    static constexpr int HatUpButton = 22;
    static constexpr int HatDownButton = 23;
    static constexpr int HatLeftButton = 24;
    static constexpr int HatRightButton = 25;
    // SDL axis values to -1..1 (slightly short of 1/32768, as always).
    static constexpr float AxisScale = 0.00003051f;

    InputMan();
    ~InputMan() override;
    InputMan(const InputMan&) = delete;
    InputMan& operator=(const InputMan&) = delete;

    // One SDL event of the main loop's drain. Only the input side: the main
    // loop does its own part (quit, window, video abort, scene pause) itself.
    void HandleEvent(const SDL_Event& event);
    // Forgets all input, held keys and buttons included (focus change, reset).
    // Called from another thread (a scene reset on a loading task) it only
    // asks: the thread that made the manager clears at its next pass.
    void ClearAll() override;
    // The main loop's pass start: the clear another thread asked for.
    void ApplyRequestedClear();
    // The end of a frame: this frame's marks and both event lists go.
    void EndFrame(const VectorF& viewSize) override;

    // Devices.
    KeyboardState* AddKeyboard();
    MouseState* AddMouse();
    void DeleteAllKeyboards();
    void DeleteAllMice();
    void DeleteAllJoysticks();
    KeyboardState* GetKeyboard(int index);
    // The mouse of an SDL mouse index 0..63, added with any below it on first
    // use; null for other indices.
    MouseState* GetMouseForEvent(int index);

    // Keyboard queries. A negative index asks every keyboard; an index past
    // the last keyboard gives false.
    bool IsKeyDown(int keyboard, int32_t key) const override;
    bool IsKeyPressed(int keyboard, int32_t key) const override;
    bool IsKeyReleased(int keyboard, int32_t key) const override;
    bool IsKeyHeld(int keyboard, int32_t key) const override;
    bool IsKeyPressedOrRepeated(int keyboard, int32_t key) const override;
    bool IsChordPressed(int keyboard, int32_t a, int32_t b, int32_t c) const override;
    bool IsChordDown(int keyboard, int32_t a, int32_t b, int32_t c) const override;
    bool IsChordReleased(int keyboard, int32_t a, int32_t b, int32_t c) const override;
    bool IsAnyKeyEvent() const override;
    // A movement key, F1, mouse 0's left or right button or its wheel.
    bool IsAnyGameKeyDown() const override;

    // Mouse events; now is the SDL tick count in ms.
    void MouseButtonDown(int mouse, int button, uint32_t now);
    void MouseButtonUp(int mouse, int button);
    void SetMousePosition(int mouse, int32_t x, int32_t y);
    void AddMouseWheel(int mouse, int32_t y);

    // Mouse queries. A negative index asks every mouse for the button
    // queries; a bad index gives false or a zero vector.
    bool IsMouseButtonDown(int mouse, int button) const override;
    bool IsMouseButtonPressed(int mouse, int button) const override;
    bool IsMouseButtonReleased(int mouse, int button) const override;
    bool IsMouseButtonHeld(int mouse, int button) const override;
    int32_t GetMouseWheel(int mouse) const override;
    bool IsMouseMoved(int mouse) const override;
    bool IsMouseButtonClicked(int mouse, int button) const override;
    bool IsMouseDragging(int mouse, int button) const override;
    bool IsMouseDragStarted(int mouse, int button) const override;
    VectorI GetMousePressPosition(int mouse, int button) const override;
    VectorI GetMouseDragPosition(int mouse, int button) const override;
    VectorI GetMouseReleasePosition(int mouse, int button) const override;
    VectorI GetMousePosition(int mouse) const override;
    VectorF GetMouseDelta(int mouse) const override;

    // Joystick events, by SDL instance id.
    // Opens every joystick SDL lists and keeps the accepted ones not yet known.
    void ScanJoysticks();
    // Deletes the record at a list index (-1: nothing), keeping its engine id
    // in the removed list.
    void RemoveJoystick(int listIndex);
    void JoyButtonDown(int32_t instanceId, int button);
    void JoyButtonUp(int32_t instanceId, int button);
    void SetJoyButton(int32_t instanceId, int button, bool on);
    void OnJoyAxis(int32_t instanceId, int axis, float value);
    void OnJoyBall(int32_t instanceId, int ball, int32_t dx, int32_t dy);
    void OnJoyHat(int32_t instanceId, int hat, uint8_t value);
    // List index of the record with that instance id, -1 when none.
    int FindJoystickByInstance(int32_t instanceId) const;
    JoystickState* GetJoystickByInstance(int32_t instanceId);
    // Null for id 0 and unknown ids.
    JoystickState* GetJoystick(int32_t engineId);
    const JoystickState* GetJoystick(int32_t engineId) const;

    // Joystick queries by engine id; id 0 asks every joystick for the button
    // queries and gives false or null for the others.
    bool IsJoyButtonDown(int32_t id, int button) const override;
    bool IsJoyButtonPressed(int32_t id, int button) const override;
    bool IsJoyButtonReleased(int32_t id, int button) const override;
    bool IsJoyButtonHeld(int32_t id, int button) const override;
    bool IsJoystickActive(int32_t id) const override;
    const VectorF* GetLeftStick(int32_t id) const override;
    const VectorF* GetRightStick(int32_t id) const override;
    bool IsJoyDirectionPressed(int32_t id, JoyDirection direction) const override;
    bool IsJoyDirectionHeld(int32_t id, JoyDirection direction) const override;
    bool IsJoyDirectionReleased(int32_t id, JoyDirection direction) const override;
    bool IsJoyHatPressed(int32_t id, JoyHatDirection direction) const override;
    bool IsJoyHatHeld(int32_t id, JoyHatDirection direction) const override;
    bool IsJoyHatReleased(int32_t id, JoyHatDirection direction) const override;
    int GetPadCount() const override { return mJoysticks.count; }
    int32_t GetPadId(int index) const override;
    bool IsSteamPad(int32_t id) const override;
    int GetRemovedPadCount() const override { return mRemovedJoystickIds.count; }
    int32_t GetRemovedPadId(int index) const override;
    void ClearRemovedPads() override;
    bool IsLeftStickDownPressed(int32_t id) const { return IsJoyDirectionPressed(id, JoyLeftStickDown); }
    bool IsLeftStickDownHeld(int32_t id) const { return IsJoyDirectionHeld(id, JoyLeftStickDown); }
    bool IsLeftStickLeftPressed(int32_t id) const { return IsJoyDirectionPressed(id, JoyLeftStickLeft); }
    bool IsLeftStickLeftHeld(int32_t id) const { return IsJoyDirectionHeld(id, JoyLeftStickLeft); }
    bool IsLeftStickLeftReleased(int32_t id) const { return IsJoyDirectionReleased(id, JoyLeftStickLeft); }
    bool IsLeftStickRightPressed(int32_t id) const { return IsJoyDirectionPressed(id, JoyLeftStickRight); }
    bool IsLeftStickRightHeld(int32_t id) const { return IsJoyDirectionHeld(id, JoyLeftStickRight); }
    bool IsLeftStickRightReleased(int32_t id) const { return IsJoyDirectionReleased(id, JoyLeftStickRight); }
    bool IsLeftTriggerPressed(int32_t id) const { return IsJoyDirectionPressed(id, JoyLeftTrigger); }
    bool IsLeftTriggerHeld(int32_t id) const { return IsJoyDirectionHeld(id, JoyLeftTrigger); }
    bool IsLeftTriggerReleased(int32_t id) const { return IsJoyDirectionReleased(id, JoyLeftTrigger); }
    bool IsRightTriggerPressed(int32_t id) const { return IsJoyDirectionPressed(id, JoyRightTrigger); }
    bool IsRightTriggerHeld(int32_t id) const { return IsJoyDirectionHeld(id, JoyRightTrigger); }
    bool IsRightTriggerReleased(int32_t id) const { return IsJoyDirectionReleased(id, JoyRightTrigger); }
    // Once per frame before EndFrame, while Steam runs: a record for each
    // newly connected Steam Controller, removal of the disconnected ones.
    void UpdateSteamControllers() override;
    // 0 none, 1 joystick or game controller, 2 Steam Controller, 4 NVIDIA controller.
    int32_t GetControllerType(int32_t id) const override;

    const BasicArray<SDL_Event>& GetKeyEvents() const override { return mEvents; }
    const BasicArray<SDL_TextInputEvent>& GetTextEvents() const override { return mTextEvents; }
    const BasicArray<int32_t>& GetTextEventKeyCounts() const override { return mTextKeyCounts; }

    DefaultMan<KeyboardState> mKeyboards;
    DefaultMan<MouseState> mMice;
    DefaultMan<JoystickState> mJoysticks;
    int32_t mNextJoystickId = 1;
    BasicArray<int32_t> mRemovedJoystickIds;
    // This frame's key-down and key-up events, and text-input events, for the UI.
    BasicArray<SDL_Event> mEvents;
    BasicArray<SDL_TextInputEvent> mTextEvents;
    BasicArray<int32_t> mTextKeyCounts;  // per text event: the key events before it
    VectorF mViewSize;

private:
    std::thread::id mOwnerThread = std::this_thread::get_id();
    std::atomic<bool> mClearRequested{false};

    const KeyboardState* KeyboardAt(int index) const;
    const MouseState* MouseAt(int index) const;
    template <typename Test>
    bool AnyKeyboard(int keyboard, Test test) const;
    template <typename Test>
    bool AnyMouse(int mouse, Test test) const;
    template <typename Test>
    bool AnyJoystick(int32_t id, Test test) const;
    void HandleKey(const SDL_Event& event, bool down);
    void AddJoystickRecord(SDL_Joystick* joystick, SDL_GameController* controller, const char* name);
};

// The one input manager, set by its constructor and cleared by its destructor.
extern InputMan* gInputMan;

}  // namespace SLV
