// The mouse and joystick side of the input manager.
#include "app/InputMan.h"

#include <cstring>
#include <initializer_list>

#include <SDL2/SDL.h>
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_haptic.h>
#include <SDL2/SDL_joystick.h>

#include "foundation/Strings.h"
#include "platform/win/WinApi.h"

namespace SLV {

namespace {

// Devices are accepted by their game-controller name; one that SDL does not
// know as a game controller counts as the first.
constexpr const char* AcceptedNames[] = {"X360 Controller", "XInput Controller", "NVIDIA Shield Controller",
                                         "Logitech RumblePad 2 USB", ""};
// Compared as a whole with the GUID text that AddJoystickRecord stores, so it has to keep the 32
// lowercase hex digits SDL writes; a change of case or length would stop GetControllerType from
// ever giving 4.
constexpr const char* NvidiaGuidText = "4e564944494120436f72706f72617469";

// The match is exact, case and spaces included. The empty entry in the list lets through a
// controller for which SDL has no name, because ScanJoysticks turns a null name into an empty
// string.
bool IsAcceptedName(const char* name)
{
    for (const char* accepted : AcceptedNames)
        if (std::strcmp(name, accepted) == 0)
            return true;
    return false;
}

// A short fading pulse, made once per device so that it is ready to play.
void PrepareHaptic(SDL_Haptic* haptic)
{
    // Static because the effect holds a pointer to the samples, not the samples themselves; a
    // local array would be gone once this function returns while the device still has the effect.
    static Uint16 samples[12] = {0, 32767, 0, 16383, 0, 8191, 32767, 0, 16383, 0, 8191, 0};
    // Two ways, tried in order. A device that takes the custom effect is finished here with
    // nothing played. One without custom effects, or whose upload fails, falls through to SDL's
    // simple rumble, which plays at full strength for 100 ms straight away.
    if (SDL_HapticQuery(haptic) & SDL_HAPTIC_CUSTOM)
    {
        SDL_HapticEffect effect;
        // The delay, direction and envelope fields are not set below, so without this they would
        // hand SDL leftover stack bytes.
        std::memset(&effect, 0, sizeof(effect));
        effect.type = SDL_HAPTIC_CUSTOM;
        effect.custom.type = SDL_HAPTIC_CUSTOM;
        effect.custom.length = 500;
        effect.custom.channels = 1;
        effect.custom.period = 100;
        effect.custom.samples = 12;
        effect.custom.data = samples;
        if (SDL_HapticNewEffect(haptic, &effect) >= 0)
            return;
    }
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
        SDL_HapticRumblePlay(haptic, 1.0f, 100);
}

}  // namespace

// Mice.

const MouseState* InputMan::MouseAt(int index) const
{
    // Queries come through here and never add a mouse, unlike GetMouseForEvent. Before the first
    // event of a mouse the result is null, which the callers turn into false, 0 or a zero vector.
    return index >= 0 && index < mMice.count ? mMice.data[index] : nullptr;
}

// The record's place in the list is the mouse's index, so gaps have to be filled: with an empty
// list, index 2 adds mice 0, 1 and 2 and returns the last. The MaxMice limit keeps a stray large
// index from adding a record for each number below it.
MouseState* InputMan::GetMouseForEvent(int index)
{
    if (index < 0 || index >= MaxMice)
        return nullptr;
    while (mMice.count <= index)
        if (!AddMouse())
            return nullptr;
    // Every index up to the highest seen is kept, so a second mouse does not
    // silence the first.
    return mMice.data[index];
}

void InputMan::MouseButtonDown(int mouse, int button, uint32_t now)
{
    if (MouseState* state = GetMouseForEvent(mouse))
        state->ButtonDown(button, now);
}

void InputMan::MouseButtonUp(int mouse, int button)
{
    if (MouseState* state = GetMouseForEvent(mouse))
        state->ButtonUp(button);
}

void InputMan::SetMousePosition(int mouse, int32_t x, int32_t y)
{
    if (MouseState* state = GetMouseForEvent(mouse))
        state->SetPosition(x, y);
}

// Counts steps by direction and ignores the size of the movement: an event with y = 3 adds 1, one
// with y = -2 takes 1 away, and y = 0 changes nothing.
void InputMan::AddMouseWheel(int mouse, int32_t y)
{
    MouseState* state = GetMouseForEvent(mouse);
    if (!state)
        return;
    if (y > 0)
        ++state->mWheel;
    else if (y < 0)
        --state->mWheel;
}

// Runs the test on one mouse, or on each in turn until one passes when the index is negative. A
// missing mouse fails the test, and so does an empty list.
template <typename Test>
bool InputMan::AnyMouse(int mouse, Test test) const
{
    if (mouse >= 0)
    {
        const MouseState* state = MouseAt(mouse);
        return state && test(*state);
    }
    for (int i = 0; i < mMice.count; ++i)
        if (test(*mMice.data[i]))
            return true;
    return false;
}

namespace {

// The tests passed to AnyMouse index the per-button arrays without a check of their own, so this
// has to come first in each && chain.
bool ValidButton(int button)
{
    return button >= 0 && button < MouseState::ButtonCount;
}

}  // namespace

// The press mark counts as well as the held state, so a button pressed and let go within one frame
// still reads as down for that frame.
bool InputMan::IsMouseButtonDown(int mouse, int button) const
{
    return ValidButton(button) &&
           AnyMouse(mouse, [button](const MouseState& m) { return m.mDown[button] || m.mPressed[button]; });
}

bool InputMan::IsMouseButtonPressed(int mouse, int button) const
{
    return ValidButton(button) && AnyMouse(mouse, [button](const MouseState& m) { return m.mPressed[button] != 0; });
}

bool InputMan::IsMouseButtonReleased(int mouse, int button) const
{
    return ValidButton(button) &&
           AnyMouse(mouse, [button](const MouseState& m) { return m.mReleased[button] != 0; });
}

bool InputMan::IsMouseButtonClicked(int mouse, int button) const
{
    return ValidButton(button) && AnyMouse(mouse, [button](const MouseState& m) { return m.mClicked[button] != 0; });
}

// Both flags are needed: a drag flag on a button that is no longer down does not count as
// dragging.
bool InputMan::IsMouseDragging(int mouse, int button) const
{
    return ValidButton(button) &&
           AnyMouse(mouse, [button](const MouseState& m) { return m.mDown[button] && m.mDragging[button]; });
}

bool InputMan::IsMouseDragStarted(int mouse, int button) const
{
    return ValidButton(button) && AnyMouse(mouse, [button](const MouseState& m) { return m.mDragStarted[button] != 0; });
}

// A position belongs to one mouse, so this uses MouseAt and a negative index gives the zero
// vector. Callers cannot tell that result from a real position of 0, 0.
VectorI InputMan::GetMousePressPosition(int mouse, int button) const
{
    const MouseState* state = MouseAt(mouse);
    return state && ValidButton(button) ? state->mPressPosition[button] : VectorI();
}

VectorI InputMan::GetMouseDragPosition(int mouse, int button) const
{
    const MouseState* state = MouseAt(mouse);
    return state && ValidButton(button) ? state->mDragPosition[button] : VectorI();
}

VectorI InputMan::GetMouseReleasePosition(int mouse, int button) const
{
    const MouseState* state = MouseAt(mouse);
    return state && ValidButton(button) ? state->mReleasePosition[button] : VectorI();
}

VectorI InputMan::GetMousePosition(int mouse) const
{
    const MouseState* state = MouseAt(mouse);
    return state ? state->mPosition : VectorI();
}

VectorF InputMan::GetMouseDelta(int mouse) const
{
    const MouseState* state = MouseAt(mouse);
    return state ? state->mDelta.GetVectorF() : VectorF();
}

// Joysticks.

void InputMan::ScanJoysticks()
{
    // SDL gives a negative number on failure, in which case the loop below does not run.
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index)
    {
        // The index is just a place in SDL's present list and may mean another device after a plug
        // or unplug. Records are therefore matched by instance id, which is read from the opened
        // handle.
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        if (!joystick)
            continue;
        SDL_GameController* controller = SDL_IsGameController(index) ? SDL_GameControllerOpen(index) : nullptr;
        // Stands for a plain joystick and must stay equal to an entry of AcceptedNames, or
        // joysticks without a game-controller mapping would be turned away.
        const char* name = "X360 Controller";
        if (controller)
        {
            const char* controllerName = SDL_GameControllerName(controller);
            name = controllerName ? controllerName : "";
        }
        // A known device was opened once more above; its record keeps the
        // first handles, so the extra ones are closed like a rejected device's.
        if (!IsAcceptedName(name) || FindJoystickByInstance(SDL_JoystickInstanceID(joystick)) >= 0)
        {
            // SDL counts opens of the same device, so these closes undo just the opens of this
            // pass; a known device stays open through the handles in its record.
            if (controller)
                SDL_GameControllerClose(controller);
            SDL_JoystickClose(joystick);
            continue;
        }
        AddJoystickRecord(joystick, controller, name);
    }
}

// Takes over both handles: they end up in the new record, or are closed here when no record could
// be made. The caller must not close them afterwards. The controller may be null, the joystick may
// not.
void InputMan::AddJoystickRecord(SDL_Joystick* joystick, SDL_GameController* controller, const char* name)
{
    JoystickState* record = mJoysticks.AddNew();
    if (!record)
    {
        if (controller)
            SDL_GameControllerClose(controller);
        SDL_JoystickClose(joystick);
        return;
    }
    // Numbers start at 1, which leaves 0 free to mean no joystick, or every joystick in
    // AnyJoystick. A device that is removed and found again gets a new number.
    record->mEngineId = mNextJoystickId++;
    record->mInstanceId = SDL_JoystickInstanceID(joystick);
    record->mJoystick = joystick;
    record->mGameController = controller;
    // 32 hex digits and the terminating zero.
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), guid, sizeof(guid));
    record->mGuidText = guid;
    win::OutputDebugStringA(" -> Added joystick with Instance ID " + IntToString(record->mInstanceId) + "   " +
                            name + "\n");
    // Engine start brings SDL up without its haptic part, which rumble needs.
    if (!SDL_WasInit(SDL_INIT_HAPTIC))
        SDL_InitSubSystem(SDL_INIT_HAPTIC);
    // Compared with 1 because SDL answers -1 on an error, which a plain truth test would take for
    // yes. The haptic part has to be up before this call.
    if (SDL_JoystickIsHaptic(joystick) == 1)
    {
        record->mHaptic = SDL_HapticOpenFromJoystick(joystick);
        if (record->mHaptic)
            PrepareHaptic(record->mHaptic);
    }
}

// Takes a list index, not an instance or engine id. The -1 that FindJoystickByInstance gives for
// an unknown device may be passed straight in and does nothing.
void InputMan::RemoveJoystick(int listIndex)
{
    if (listIndex < 0 || listIndex >= mJoysticks.count)
        return;
    JoystickState* record = mJoysticks.data[listIndex];
    // Has to happen before Delete, while the record can still be read. The id then waits in the
    // list for GetRemovedPadId until ClearRemovedPads empties it.
    mRemovedJoystickIds.Add(record->mEngineId);
    if (record->mInstanceId > 0)
        win::OutputDebugStringA(" -> Removed joystick with instance ID " + IntToString(record->mInstanceId) + "\n");
    mJoysticks.Delete(listIndex);
}

// Searches from the end, so if two records ever shared an instance id, the one later in the list
// would be found.
int InputMan::FindJoystickByInstance(int32_t instanceId) const
{
    for (int i = mJoysticks.count - 1; i >= 0; --i)
        if (mJoysticks.data[i]->mInstanceId == instanceId)
            return i;
    return -1;
}

JoystickState* InputMan::GetJoystickByInstance(int32_t instanceId)
{
    const int index = FindJoystickByInstance(instanceId);
    return index >= 0 ? mJoysticks.data[index] : nullptr;
}

// Shares the search of the const version. The cast takes back only the const added on this line,
// since the manager itself is not const here.
JoystickState* InputMan::GetJoystick(int32_t engineId)
{
    return const_cast<JoystickState*>(static_cast<const InputMan*>(this)->GetJoystick(engineId));
}

// Id 0 is refused before the search, so the single-device queries built on this give false, 0 or
// null for it, while AnyJoystick treats 0 as a request for every joystick.
const JoystickState* InputMan::GetJoystick(int32_t engineId) const
{
    if (engineId == 0)
        return nullptr;
    for (int i = 0; i < mJoysticks.count; ++i)
        if (mJoysticks.data[i]->mEngineId == engineId)
            return mJoysticks.data[i];
    return nullptr;
}

// As with the other joystick events below, one from an instance id without a record is dropped;
// this is what happens to input from a device ScanJoysticks rejected. Mouse events differ, as they
// add the missing record.
void InputMan::JoyButtonDown(int32_t instanceId, int button)
{
    if (JoystickState* record = GetJoystickByInstance(instanceId))
        record->ButtonDown(button);
}

void InputMan::JoyButtonUp(int32_t instanceId, int button)
{
    if (JoystickState* record = GetJoystickByInstance(instanceId))
        record->ButtonUp(button);
}

void InputMan::SetJoyButton(int32_t instanceId, int button, bool on)
{
    if (JoystickState* record = GetJoystickByInstance(instanceId))
        record->SetButton(button, on);
}

void InputMan::OnJoyAxis(int32_t instanceId, int axis, float value)
{
    if (JoystickState* record = GetJoystickByInstance(instanceId))
        record->OnAxis(axis, value);
}

void InputMan::OnJoyBall(int32_t instanceId, int ball, int32_t dx, int32_t dy)
{
    if (JoystickState* record = GetJoystickByInstance(instanceId))
        record->OnBall(ball, dx, dy);
}

void InputMan::OnJoyHat(int32_t instanceId, int hat, uint8_t value)
{
    if (JoystickState* record = GetJoystickByInstance(instanceId))
        record->OnHat(hat, value);
}

// Here 0 is the value that asks every joystick, where AnyMouse uses negative numbers. Any other
// id, a negative one included, is looked up as a single record and fails when there is none.
template <typename Test>
bool InputMan::AnyJoystick(int32_t id, Test test) const
{
    if (id != 0)
    {
        const JoystickState* record = GetJoystick(id);
        return record && test(*record);
    }
    for (int i = 0; i < mJoysticks.count; ++i)
        if (test(*mJoysticks.data[i]))
            return true;
    return false;
}

// The range check guards the array reads in the test. As with mouse buttons, a press mark alone is
// enough, so a tap shorter than a frame is still seen.
bool InputMan::IsJoyButtonDown(int32_t id, int button) const
{
    if (button < 0 || button >= JoystickState::ButtonCount)
        return false;
    return AnyJoystick(id, [button](const JoystickState& j) {
        return j.mButtonDown[button] || j.mButtonPressed[button];
    });
}

bool InputMan::IsJoyButtonPressed(int32_t id, int button) const
{
    if (button < 0 || button >= JoystickState::ButtonCount)
        return false;
    return AnyJoystick(id, [button](const JoystickState& j) { return j.mButtonPressed[button] != 0; });
}

bool InputMan::IsJoyButtonReleased(int32_t id, int button) const
{
    if (button < 0 || button >= JoystickState::ButtonCount)
        return false;
    return AnyJoystick(id, [button](const JoystickState& j) { return j.mButtonReleased[button] != 0; });
}

bool InputMan::IsJoystickActive(int32_t id) const
{
    const JoystickState* record = GetJoystick(id);
    return record && record->IsActive();
}

// Points into the record itself, so it follows later axis events and is no longer valid once the
// joystick is removed. Fetch it again each time instead of keeping it.
const VectorF* InputMan::GetLeftStick(int32_t id) const
{
    const JoystickState* record = GetJoystick(id);
    return record ? &record->mLeftStick : nullptr;
}

const VectorF* InputMan::GetRightStick(int32_t id) const
{
    const JoystickState* record = GetJoystick(id);
    return record ? &record->mRightStick : nullptr;
}

// The direction is used as an array index, so both ends are checked before the read. An unknown id
// is caught first by the null test.
bool InputMan::IsJoyDirectionPressed(int32_t id, JoyDirection direction) const
{
    const JoystickState* record = GetJoystick(id);
    return record && direction >= 0 && direction < JoyDirectionCount && record->mDirections[direction].mPressed;
}

bool InputMan::IsJoyDirectionHeld(int32_t id, JoyDirection direction) const
{
    const JoystickState* record = GetJoystick(id);
    return record && direction >= 0 && direction < JoyDirectionCount && record->mDirections[direction].mHeld;
}

bool InputMan::IsJoyDirectionReleased(int32_t id, JoyDirection direction) const
{
    const JoystickState* record = GetJoystick(id);
    return record && direction >= 0 && direction < JoyDirectionCount && record->mDirections[direction].mReleased;
}

// The order decides: a record with a Steam handle is reported as 2 before its GUID text is looked
// at, and 1 is what remains for a known device that matches neither test.
int32_t InputMan::GetControllerType(int32_t id) const
{
    const JoystickState* record = GetJoystick(id);
    if (!record)
        return 0;
    if (record->mSteamHandle != 0)
        return 2;
    if (record->mGuidText == NvidiaGuidText)
        return 4;
    return 1;
}

}  // namespace SLV

namespace SLV {

bool InputMan::IsJoyHatPressed(int32_t id, JoyHatDirection direction) const
{
    const JoystickState* record = GetJoystick(id);
    return record && direction >= 0 && direction < JoyHatDirectionCount && record->mHatDirections[direction].mPressed;
}

// Counts the press mark too, so a hat direction tapped within one frame reads as held in that
// frame. IsJoyDirectionHeld for sticks and triggers looks at the held flag alone.
bool InputMan::IsJoyHatHeld(int32_t id, JoyHatDirection direction) const
{
    const JoystickState* record = GetJoystick(id);
    return record && direction >= 0 && direction < JoyHatDirectionCount &&
           (record->mHatDirections[direction].mHeld || record->mHatDirections[direction].mPressed);
}

bool InputMan::IsJoyHatReleased(int32_t id, JoyHatDirection direction) const
{
    const JoystickState* record = GetJoystick(id);
    return record && direction >= 0 && direction < JoyHatDirectionCount &&
           record->mHatDirections[direction].mReleased;
}

// Turns a list position into an engine id for callers that walk from 0 to GetPadCount() - 1.
// Outside that range it gives 0, which GetJoystick treats as no joystick.
int32_t InputMan::GetPadId(int index) const
{
    return index >= 0 && index < mJoysticks.count ? mJoysticks.data[index]->mEngineId : 0;
}

bool InputMan::IsSteamPad(int32_t id) const
{
    const JoystickState* record = GetJoystick(id);
    return record && record->mSteamHandle != 0;
}

int32_t InputMan::GetRemovedPadId(int index) const
{
    return index >= 0 && index < mRemovedJoystickIds.count ? mRemovedJoystickIds.data[index] : 0;
}

// Until this is called, RemoveJoystick keeps appending, so read the ids first. The present
// capacity is passed along with the size of 0, asking for an empty list and not a smaller one.
void InputMan::ClearRemovedPads() { mRemovedJoystickIds.SetSize(0, mRemovedJoystickIds.capacity); }

// The net count of wheel events: two up and one down give 1, while one of each gives 0, the same
// as an unmoved wheel or a missing mouse.
int32_t InputMan::GetMouseWheel(int mouse) const
{
    const MouseState* state = MouseAt(mouse);
    return state ? state->mWheel : 0;
}

bool InputMan::IsMouseMoved(int mouse) const
{
    const MouseState* state = MouseAt(mouse);
    return state && state->mMoved;
}

bool InputMan::IsKeyHeld(int keyboard, int32_t key) const
{
    const KeyboardState* state = KeyboardAt(keyboard);
    return state && ContainsKey(state->mHeld, key);
}

// Reads the held state alone, without the press mark that IsMouseButtonDown adds, so a button
// already let go again is not held even in the frame of its press.
bool InputMan::IsMouseButtonHeld(int mouse, int button) const
{
    const MouseState* state = MouseAt(mouse);
    return state && button >= 0 && button < MouseState::ButtonCount && state->mDown[button];
}

// The same difference from IsJoyButtonDown: mButtonPressed is left out, so a press that ended
// within the frame does not count.
bool InputMan::IsJoyButtonHeld(int32_t id, int button) const
{
    const JoystickState* record = GetJoystick(id);
    return record && button >= 0 && button < JoystickState::ButtonCount && record->mButtonDown[button];
}

}  // namespace SLV
