/*
 * Turns SDL events into per-frame keyboard, mouse and joystick state and answers the game's
 * questions about keys. HandleEvent routes each event to the device it belongs to and also queues
 * key and text events, with a count that preserves their order. EndFrame then closes the frame on
 * the devices and empties the queues, so queries and queue readers have to run before it. ClearAll
 * does its work only on the owner thread; a call from elsewhere leaves a request that
 * ApplyRequestedClear carries out later.
 */
#include "app/InputMan.h"

#include <initializer_list>

#include "foundation/Strings.h"
#include "platform/win/WinApi.h"

namespace SLV {

InputMan* gInputMan = nullptr;

namespace {

constexpr int32_t EventListStep = 32;

// SDL reports touch input as its own mouse id; it counts as mouse 0.
int MouseIndexOf(Uint32 which)
{
    // Tested first because the touch id is a huge unsigned number, which the range check below
    // would turn into -1.
    if (which == SDL_TOUCH_MOUSEID)
        return 0;
    return which < Uint32(InputMan::MaxMice) ? int(which) : -1;
}

void DebugText(const std::string& text)
{
    win::OutputDebugStringA(text);
}

}  // namespace

// Registers the object under all three global pointers, so the instance built last is the one in
// use.
InputMan::InputMan()
{
    gInputMan = this;
    gGameInput = this;
    gPlayerInput = this;
    mRemovedJoystickIds.SetSize(0, 4);
    mEvents.growStep = EventListStep;
    mEvents.SetSize(0, EventListStep);
    mTextEvents.growStep = EventListStep;
    mTextEvents.SetSize(0, EventListStep);
    mTextKeyCounts.growStep = EventListStep;
    mTextKeyCounts.SetSize(0, EventListStep);
}

InputMan::~InputMan()
{
    DeleteAllKeyboards();
    DeleteAllMice();
    DeleteAllJoysticks();
    // Each pointer is cleared only if it still refers to this object, which leaves a newer
    // instance registered.
    if (gInputMan == this)
        gInputMan = nullptr;
    if (gGameInput == this)
        gGameInput = nullptr;
    if (gPlayerInput == this)
        gPlayerInput = nullptr;
}

KeyboardState* InputMan::AddKeyboard()
{
    return mKeyboards.AddNew();
}

MouseState* InputMan::AddMouse()
{
    return mMice.AddNew();
}

void InputMan::DeleteAllKeyboards()
{
    mKeyboards.DeleteAll();
}

void InputMan::DeleteAllMice()
{
    mMice.DeleteAll();
}

void InputMan::DeleteAllJoysticks()
{
    mJoysticks.DeleteAll();
}

// Gives null for a negative index or one past the last keyboard, so callers have to check the
// result.
KeyboardState* InputMan::GetKeyboard(int index)
{
    return index >= 0 && index < mKeyboards.count ? mKeyboards.data[index] : nullptr;
}

const KeyboardState* InputMan::KeyboardAt(int index) const
{
    return index >= 0 && index < mKeyboards.count ? mKeyboards.data[index] : nullptr;
}

void InputMan::HandleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
        HandleKey(event, true);
        break;
    case SDL_KEYUP:
        HandleKey(event, false);
        break;
    case SDL_TEXTINPUT:
        mTextEvents.Add(event.text);
        // Records how many key events came before this text. After two key events the count is 2,
        // which places the text between the second and the third. Both text lists must grow and
        // empty together, as entries pair up by index.
        mTextKeyCounts.Add(mEvents.count);
        break;
    case SDL_MOUSEMOTION:
        SetMousePosition(MouseIndexOf(event.motion.which), event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    {
        const int mouse = MouseIndexOf(event.button.which);
        // The position is updated before the button, so the press is handled at the place the
        // event reports.
        SetMousePosition(mouse, event.button.x, event.button.y);
        MouseButtonDown(mouse, event.button.button, event.button.timestamp);
        break;
    }
    case SDL_MOUSEBUTTONUP:
    {
        const int mouse = MouseIndexOf(event.button.which);
        SetMousePosition(mouse, event.button.x, event.button.y);
        MouseButtonUp(mouse, event.button.button);
        break;
    }
    case SDL_MOUSEWHEEL:
        AddMouseWheel(MouseIndexOf(event.wheel.which), event.wheel.y);
        break;
    case SDL_JOYAXISMOTION:
    {
        const int axis = event.jaxis.axis;
        float value = float(event.jaxis.value) * AxisScale;
        if (axis == 1 || axis == 4)
            value = -value;  // stick y points up
        // The 0.2 limit only keeps small movements out of the debug text; OnJoyAxis gets every
        // value.
        if (value > 0.2f || value < -0.2f)
            DebugText("SDL_JOYAXISMOTION : Axis " + IntToString(axis) + "(" + FloatToString(value, 3) + ")" +
                      " motion on Joystick with Instance ID " + IntToString(event.jaxis.which) + "\n");
        OnJoyAxis(event.jaxis.which, axis, value);
        break;
    }
    case SDL_JOYBALLMOTION:
        OnJoyBall(event.jball.which, event.jball.ball, event.jball.xrel, event.jball.yrel);
        break;
    case SDL_JOYHATMOTION:
    {
        const SDL_JoyHatEvent& hat = event.jhat;
        OnJoyHat(hat.which, hat.hat, hat.value);
        if (hat.hat == 0)
        {
            // Hat 0 also acts as four buttons. All four are set on each event, so a direction that
            // was left is released: up-right sets up and right and clears down and left.
            SetJoyButton(hat.which, HatUpButton, hat.value & SDL_HAT_UP);
            SetJoyButton(hat.which, HatRightButton, hat.value & SDL_HAT_RIGHT);
            SetJoyButton(hat.which, HatDownButton, hat.value & SDL_HAT_DOWN);
            SetJoyButton(hat.which, HatLeftButton, hat.value & SDL_HAT_LEFT);
        }
        DebugText("SDL_JOYHATMOTION : hat " + IntToString(hat.hat) + " (" + IntToString(hat.value) + ")" +
                  " on Joystick with Instance ID " + IntToString(hat.which) + "\n");
        break;
    }
    case SDL_JOYBUTTONDOWN:
        JoyButtonDown(event.jbutton.which, event.jbutton.button);
        DebugText("SDL_JOYBUTTONDOWN : Button " + IntToString(event.jbutton.button) +
                  " down on Joystick with Instance ID " + IntToString(event.jbutton.which) + "\n");
        break;
    case SDL_JOYBUTTONUP:
        JoyButtonUp(event.jbutton.which, event.jbutton.button);
        DebugText("SDL_JOYBUTTONUP : Button " + IntToString(event.jbutton.button) +
                  " up on Joystick with Instance ID " + IntToString(event.jbutton.which) + "\n");
        break;
    case SDL_JOYDEVICEADDED:
        DebugText("SDL_JOYDEVICEADDED\n");
        // For an added device SDL sends a device index, not an instance id, so the joysticks are
        // scanned instead of looked up by instance.
        ScanJoysticks();
        break;
    case SDL_JOYDEVICEREMOVED:
        DebugText("SDL_JOYDEVICEREMOVED\n");
        // Here the event carries the instance id, which is what the lookup needs.
        RemoveJoystick(FindJoystickByInstance(event.jdevice.which));
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // The three game controller events are only logged; devices come and go through the
        // joystick events above.
        DebugText("SDL_CONTROLLERDEVICEADDED\n");
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        DebugText("SDL_CONTROLLERDEVICEREMOVED\n");
        break;
    case SDL_CONTROLLERDEVICEREMAPPED:
        DebugText("SDL_CONTROLLERDEVICEREMAPPED\n");
        break;
    default:
        break;
    }
}

void InputMan::HandleKey(const SDL_Event& event, bool down)
{
    // The first key creates the keyboard if none has been added, so that key is not lost.
    if (mKeyboards.count == 0)
        AddKeyboard();
    // Several keyboards cannot be told apart by SDL; keys go to the only one.
    if (mKeyboards.count == 1)
    {
        if (down)
            mKeyboards.data[0]->KeyDown(event.key.keysym.sym);
        else
            mKeyboards.data[0]->KeyUp(event.key.keysym.sym);
    }
    // Queued even when several keyboards exist and none of them took the key.
    mEvents.Add(event);
}

void InputMan::ClearAll()
{
    // The device and event lists are changed without a lock, so another thread may only leave a
    // request.
    if (std::this_thread::get_id() != mOwnerThread)
    {
        mClearRequested.store(true);
        return;
    }
    // Reset before the clearing starts, so a request that arrives meanwhile survives for the next
    // ApplyRequestedClear.
    mClearRequested.store(false);
    for (int i = 0; i < mKeyboards.count; ++i)
        mKeyboards.data[i]->Clear();
    for (int i = 0; i < mMice.count; ++i)
        mMice.data[i]->Clear();
    for (int i = 0; i < mJoysticks.count; ++i)
    {
        JoystickState* joystick = mJoysticks.data[i];
        // No view size is passed in here, so the one kept by the last EndFrame is used. Held
        // buttons are then zeroed separately and read as up until they are pressed again.
        joystick->EndFrame(mViewSize);
        for (uint8_t& down : joystick->mButtonDown)
            down = 0;
    }
    // Text events are kept while key events go, so their counts must drop too: a count of 3 would
    // point past the emptied list.
    mEvents.count = 0;
    // The kept text now comes before every key event.
    for (int32_t i = 0; i < mTextKeyCounts.count; ++i)
        mTextKeyCounts.data[i] = 0;
}

// Must be called on the owner thread; on any other, ClearAll would merely store the request again.
void InputMan::ApplyRequestedClear()
{
    if (mClearRequested.load())
        ClearAll();
}

void InputMan::EndFrame(const VectorF& viewSize)
{
    // Kept for ClearAll, which ends the joysticks' frame without being given a size.
    mViewSize = viewSize;
    for (int i = 0; i < mKeyboards.count; ++i)
        mKeyboards.data[i]->EndFrame();
    for (int i = 0; i < mMice.count; ++i)
        mMice.data[i]->EndFrame();
    for (int i = 0; i < mJoysticks.count; ++i)
        mJoysticks.data[i]->EndFrame(viewSize);
    mEvents.count = 0;
    mTextEvents.count = 0;
    mTextKeyCounts.count = 0;
}

// A negative index asks all keyboards and is true if one of them passes; an index without a
// keyboard gives false. The test sees one keyboard at a time, so the keys of a chord must all be
// on the same one.
template <typename Test>
bool InputMan::AnyKeyboard(int keyboard, Test test) const
{
    if (keyboard >= 0)
    {
        const KeyboardState* state = KeyboardAt(keyboard);
        return state && test(*state);
    }
    for (int i = 0; i < mKeyboards.count; ++i)
        if (test(*mKeyboards.data[i]))
            return true;
    return false;
}

bool InputMan::IsKeyDown(int keyboard, int32_t key) const
{
    // Looking in mPressed as well makes a key count as down when it is in either list.
    return AnyKeyboard(keyboard, [key](const KeyboardState& k) {
        return ContainsKey(k.mHeld, key) || ContainsKey(k.mPressed, key);
    });
}

bool InputMan::IsKeyPressed(int keyboard, int32_t key) const
{
    return AnyKeyboard(keyboard, [key](const KeyboardState& k) { return ContainsKey(k.mPressed, key); });
}

bool InputMan::IsKeyReleased(int keyboard, int32_t key) const
{
    return AnyKeyboard(keyboard, [key](const KeyboardState& k) { return ContainsKey(k.mReleased, key); });
}

bool InputMan::IsKeyPressedOrRepeated(int keyboard, int32_t key) const
{
    return AnyKeyboard(keyboard, [key](const KeyboardState& k) {
        return ContainsKey(k.mPressed, key) || ContainsKey(k.mRepeated, key);
    });
}

bool InputMan::IsChordPressed(int keyboard, int32_t a, int32_t b, int32_t c) const
{
    return AnyKeyboard(keyboard, [=](const KeyboardState& k) { return k.IsChordPressed(a, b, c); });
}

bool InputMan::IsChordDown(int keyboard, int32_t a, int32_t b, int32_t c) const
{
    return AnyKeyboard(keyboard, [=](const KeyboardState& k) { return k.IsChordDown(a, b, c); });
}

bool InputMan::IsChordReleased(int keyboard, int32_t a, int32_t b, int32_t c) const
{
    return AnyKeyboard(keyboard, [=](const KeyboardState& k) { return k.IsChordReleased(a, b, c); });
}

// Looks at keyboard 0 alone and is false when there is none.
bool InputMan::IsAnyKeyEvent() const
{
    const KeyboardState* keyboard = KeyboardAt(0);
    return keyboard && keyboard->mChanged.count > 0;
}

// Checks keyboard 0 and mouse 0 only. Mouse movement does not count, but the left or right button
// or a wheel turn in either direction does.
bool InputMan::IsAnyGameKeyDown() const
{
    static constexpr int32_t PlayerKeys[] = {SDLK_w,    SDLK_a,    SDLK_s,     SDLK_d,  SDLK_e, SDLK_q,
                                             SDLK_f,    SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_F1};
    for (int32_t key : PlayerKeys)
        if (IsKeyDown(0, key))
            return true;
    const MouseState* mouse = MouseAt(0);
    if (!mouse)
        return false;
    for (int button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT})
        if (mouse->mDown[button] || mouse->mPressed[button])
            return true;
    return mouse->mWheel != 0;
}

}  // namespace SLV
