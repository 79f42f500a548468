// Keyboard side of the input manager, driven by real SDL events through the
// main loop's drain.
#include "app/InputMan.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Fixtures.h"

namespace SLV {
namespace {

constexpr SDL_Keycode A = SDLK_a;
constexpr SDL_Keycode Ctrl = SDLK_LCTRL;
constexpr SDL_Keycode Shift = SDLK_LSHIFT;
constexpr SDL_Keycode F1 = SDLK_F1;
constexpr SDL_Keycode F2 = SDLK_F2;

// A list of these makes one frame, and the list order is the order of the SDL events. There is no
// repeat flag: a second down of a key with no up between them stands for the system's repeat.
struct KeyEvent
{
    bool down;
    SDL_Keycode key;
};

class KeyboardTest : public test::SdlTest
{
protected:
    // Each test starts with one keyboard and one mouse, both at index 0, which the queries and the
    // direct mouse calls below name.
    void SetUp() override
    {
        SdlTest::SetUp();
        mInput.AddKeyboard();
        mInput.AddMouse();
    }

    // One frame: the events go through SDL's queue into the manager; the
    // caller checks, then calls EndFrame.
    void Frame(const std::vector<KeyEvent>& events)
    {
        for (const KeyEvent& e : events)
            PushKey(e.down, e.key);
        // One drain takes the whole list, so all its events fall in the same input frame. Nothing
        // ends that frame here: two Frame calls without EndFrame between them add to the same one.
        Drain(mInput);
    }
    // Closes the input frame: presses, releases and text events are forgotten, while a key still
    // held stays down.
    void EndFrame() { mInput.EndFrame(VectorF()); }

    InputMan mInput;
};

TEST_F(KeyboardTest, PressRepeatAndReleaseAreSeenForTheirFrameOnly)
{
    struct Step
    {
        std::vector<KeyEvent> events;
        // A key counts as down for the whole frame in which it was pressed, even if its up event
        // came in the same drain.
        bool down, pressed, released, pressedOrRepeated;
    };
    // The rows are one running sequence, not separate cases: each starts from the key state the
    // row before it left, so their order matters.
    const Step steps[] = {
        {{{true, A}}, true, true, false, true},    // press
        {{}, true, false, false, false},           // held
        {{{true, A}}, true, false, false, true},   // system repeat
        {{{true, A}}, true, false, false, true},   // and another
        {{}, true, false, false, false},
        {{{false, A}}, false, false, true, false},  // release
        {{}, false, false, false, false},
        {{{true, A}, {false, A}}, true, true, true, true},  // tap inside one frame
        {{}, false, false, false, false},
    };
    // Names the failing row, counted from 0: "frame 7" is the tap.
    int frame = 0;
    for (const Step& s : steps)
    {
        Frame(s.events);
        EXPECT_EQ(mInput.IsKeyDown(0, A), s.down) << "frame " << frame;
        EXPECT_EQ(mInput.IsKeyPressed(0, A), s.pressed) << "frame " << frame;
        EXPECT_EQ(mInput.IsKeyReleased(0, A), s.released) << "frame " << frame;
        EXPECT_EQ(mInput.IsKeyPressedOrRepeated(0, A), s.pressedOrRepeated) << "frame " << frame;
        // A repeat or a release is a key event too, so this follows the pushed list and not the
        // key's state.
        EXPECT_EQ(mInput.IsAnyKeyEvent(), !s.events.empty()) << "frame " << frame;
        EndFrame();
        ++frame;
    }
}

TEST_F(KeyboardTest, ChordIsPressedOnceHeldThroughoutAndReleasedOnce)
{
    struct Step
    {
        std::vector<KeyEvent> events;
        bool pressed, down, released;
    };
    // F1 completes the chord in row 2. Letting go of Shift in row 4 breaks and releases it, so the
    // ups of Ctrl and F1 in rows 5 and 6 must not report a second release.
    const Step steps[] = {
        {{{true, Ctrl}}, false, false, false},
        {{{true, Shift}}, false, false, false},
        {{{true, F1}}, true, true, false},
        {{}, false, true, false},
        {{{false, Shift}}, false, false, true},
        {{{false, Ctrl}}, false, false, false},
        {{{false, F1}}, false, false, false},
    };
    int frame = 0;
    for (const Step& s : steps)
    {
        Frame(s.events);
        // The order of the keys does not matter.
        EXPECT_EQ(mInput.IsChordPressed(0, Ctrl, Shift, F1), s.pressed) << "frame " << frame;
        EXPECT_EQ(mInput.IsChordPressed(0, F1, Ctrl, Shift), s.pressed) << "frame " << frame;
        EXPECT_EQ(mInput.IsChordDown(0, Ctrl, Shift, F1), s.down) << "frame " << frame;
        EXPECT_EQ(mInput.IsChordReleased(0, Shift, F1, Ctrl), s.released) << "frame " << frame;
        EndFrame();
        ++frame;
    }
}

TEST_F(KeyboardTest, AChordTappedInsideOneFrameIsPressedDownAndReleasedInIt)
{
    // Ctrl+Z at a slow frame rate: all four events come between two frames.
    Frame({{true, Ctrl}, {true, A}, {false, A}, {false, Ctrl}});
    // A 0 is an unused slot, so this asks for the two-key chord of Ctrl and A.
    EXPECT_TRUE(mInput.IsChordPressed(0, Ctrl, A, 0));
    EXPECT_TRUE(mInput.IsChordDown(0, Ctrl, A, 0));
    EXPECT_TRUE(mInput.IsChordReleased(0, Ctrl, A, 0));
    EndFrame();
    Frame({});
    EXPECT_FALSE(mInput.IsChordPressed(0, Ctrl, A, 0));
    EXPECT_FALSE(mInput.IsChordDown(0, Ctrl, A, 0));
    EXPECT_FALSE(mInput.IsChordReleased(0, Ctrl, A, 0));
    EndFrame();
    // With Ctrl held from before, a quick A makes the chord for its frame.
    Frame({{true, Ctrl}});
    EndFrame();
    Frame({{true, A}, {false, A}});
    EXPECT_TRUE(mInput.IsChordDown(0, Ctrl, A, 0));
    EndFrame();
    Frame({});
    EXPECT_FALSE(mInput.IsChordDown(0, Ctrl, A, 0));
    // Ctrl alone matches only because the tapped A is gone; if A still counted as down, it would
    // be an extra key and the chord would fail.
    EXPECT_TRUE(mInput.IsChordDown(0, Ctrl, 0, 0));
}

TEST_F(KeyboardTest, ChordWithAnExtraKeyHeldDoesNotMatch)
{
    Frame({{true, Ctrl}, {true, F2}});
    // F2 did go down in this frame, but a chord must name the full set of held keys, and Ctrl is
    // missing from it. The single-key query below has no such rule.
    EXPECT_FALSE(mInput.IsChordPressed(0, F2, 0, 0));
    EXPECT_FALSE(mInput.IsChordDown(0, F2, 0, 0));
    EXPECT_TRUE(mInput.IsChordPressed(0, Ctrl, F2, 0));
    EXPECT_TRUE(mInput.IsKeyPressed(0, F2));
    EndFrame();
    Frame({{false, Ctrl}});
    // Ctrl was pressed in an earlier frame, so its up takes effect at once and leaves F2 as the
    // whole set.
    EXPECT_TRUE(mInput.IsChordDown(0, F2, 0, 0));
    // A chord of empty slots names no key and is not pressed.
    EXPECT_FALSE(mInput.IsChordPressed(0, 0, 0, 0));
}

TEST_F(KeyboardTest, KeypadKeysFoldOntoNavigationKeysAndCapsLockIsIgnored)
{
    const struct
    {
        SDL_Keycode pad, nav;
    } folds[] = {{SDLK_KP_1, SDLK_END},    {SDLK_KP_3, SDLK_PAGEDOWN}, {SDLK_KP_7, SDLK_HOME},
                 {SDLK_KP_9, SDLK_PAGEUP}, {SDLK_KP_0, SDLK_INSERT},   {SDLK_KP_PERIOD, SDLK_DELETE}};
    for (const auto& f : folds)
    {
        Frame({{true, f.pad}});
        EXPECT_TRUE(mInput.IsKeyPressed(0, f.nav)) << f.pad;
        // The press is stored under the navigation key alone, so asking for the keypad's own code
        // finds nothing.
        EXPECT_FALSE(mInput.IsKeyDown(0, f.pad)) << f.pad;
        EndFrame();
        // The up event has to be folded as well, or the navigation key would stay held after the
        // keypad key was let go.
        Frame({{false, f.pad}});
        EXPECT_TRUE(mInput.IsKeyReleased(0, f.nav)) << f.pad;
        EXPECT_FALSE(mInput.IsKeyDown(0, f.nav)) << f.pad;
        EndFrame();
    }
    // Other keypad keys keep their codes.
    Frame({{true, SDLK_KP_5}});
    EXPECT_TRUE(mInput.IsKeyPressed(0, SDLK_KP_5));
    EndFrame();

    Frame({{true, SDLK_CAPSLOCK}});
    EXPECT_FALSE(mInput.IsKeyDown(0, SDLK_CAPSLOCK));
    // Caps Lock is dropped before it counts as an event, not just left out of the key states.
    EXPECT_FALSE(mInput.IsAnyKeyEvent());
    EndFrame();
    Frame({{false, SDLK_CAPSLOCK}});
    EXPECT_FALSE(mInput.IsKeyReleased(0, SDLK_CAPSLOCK));
}

TEST_F(KeyboardTest, ClearAllForgetsHeldKeysSoTheNextDownIsANewPress)
{
    Frame({{true, A}});
    EndFrame();
    // Called on the thread that owns the manager, so it takes effect at once. Without it the next
    // down would count as a repeat, and IsKeyPressed would be false.
    mInput.ClearAll();
    EXPECT_FALSE(mInput.IsKeyDown(0, A));
    Frame({{true, A}});
    EXPECT_TRUE(mInput.IsKeyPressed(0, A));
    EXPECT_FALSE(mInput.IsKeyPressedOrRepeated(0, A) && !mInput.IsKeyPressed(0, A));
}

TEST_F(KeyboardTest, ClearAllFromAnotherThreadWaitsForTheOwnersNextPass)
{
    // A scene reset on a loading task must not write the key states the
    // main thread is reading.
    Frame({{true, A}});
    EndFrame();
    // Off the owner's thread ClearAll only leaves a request, which ApplyRequestedClear carries out
    // later.
    std::thread task([this] { mInput.ClearAll(); });
    // Joining first makes sure the request has been made, so the check below shows that it waits
    // and not that the thread was late.
    task.join();
    EXPECT_TRUE(mInput.IsKeyDown(0, A)) << "untouched until the owner's pass";
    mInput.ApplyRequestedClear();
    EXPECT_FALSE(mInput.IsKeyDown(0, A));
    Frame({{true, A}});
    // The request was used up by the first call, so this one must leave the new press alone.
    mInput.ApplyRequestedClear();
    EXPECT_TRUE(mInput.IsKeyDown(0, A)) << "one request clears once";
}

TEST_F(KeyboardTest, KeyboardIndexRules)
{
    Frame({{true, A}});
    // Index -1 asks all keyboards; an index with no keyboard behind it, such as 1 here, answers
    // false.
    EXPECT_TRUE(mInput.IsKeyDown(-1, A));
    EXPECT_FALSE(mInput.IsKeyDown(1, A));
    EXPECT_FALSE(mInput.IsChordDown(1, A, 0, 0));

    // With a second keyboard SDL's keys cannot be told apart: none is fed.
    mInput.AddKeyboard();
    Frame({{true, SDLK_b}});
    EXPECT_FALSE(mInput.IsKeyDown(-1, SDLK_b));
    // Adding a keyboard does not clear the first one: A is still held there and -1 finds it.
    EXPECT_TRUE(mInput.IsKeyDown(-1, A));
}

TEST_F(KeyboardTest, WithoutKeyboardsQueriesAreFalseAndTheFirstKeyAddsOne)
{
    mInput.DeleteAllKeyboards();
    EXPECT_FALSE(mInput.IsKeyDown(-1, A));
    EXPECT_FALSE(mInput.IsKeyDown(0, A));
    EXPECT_FALSE(mInput.IsChordDown(-1, A, 0, 0));
    EXPECT_FALSE(mInput.IsAnyKeyEvent());
    EXPECT_FALSE(mInput.IsAnyGameKeyDown());
    // The event that adds the keyboard is not lost: it is also recorded as a press on it.
    Frame({{true, A}});
    ASSERT_EQ(mInput.mKeyboards.count, 1);
    EXPECT_TRUE(mInput.IsKeyPressed(0, A));
}

TEST_F(KeyboardTest, EventListsHoldTheFramesRecordsUntilItsEnd)
{
    Frame({{true, A}, {false, A}});
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "a");
    PushEvent(text);
    // A second drain in the same frame appends, so both key events are still listed beside the
    // text.
    Drain(mInput);
    ASSERT_EQ(mInput.mEvents.count, 2);
    EXPECT_EQ(mInput.mEvents.data[0].type, Uint32(SDL_KEYDOWN));
    EXPECT_EQ(mInput.mEvents.data[1].key.keysym.sym, A);
    ASSERT_EQ(mInput.mTextEvents.count, 1);
    EXPECT_STREQ(mInput.mTextEvents.data[0].text, "a");
    // The text came after both key events: the pages get them in that order.
    ASSERT_EQ(mInput.GetTextEventKeyCounts().count, 1);
    // The count is the number of key events that came before the text: here A's down and up.
    EXPECT_EQ(mInput.GetTextEventKeyCounts().data[0], 2);

    // A focus change keeps the text events, now before any key event.
    mInput.ClearAll();
    EXPECT_EQ(mInput.mEvents.count, 0);
    EXPECT_EQ(mInput.mTextEvents.count, 1);
    // The count falls from 2 to 0 along with the emptied key list, so it never points past that
    // list's end.
    EXPECT_EQ(mInput.GetTextEventKeyCounts().data[0], 0);
    EndFrame();
    EXPECT_EQ(mInput.mTextEvents.count, 0);
}

TEST_F(KeyboardTest, PlayerInputFromMovementKeysAndMouse)
{
    EXPECT_FALSE(mInput.IsAnyGameKeyDown());
    for (SDL_Keycode key : {SDLK_w, SDLK_q, SDLK_f, SDLK_LEFT, SDLK_F1})
    {
        Frame({{true, key}});
        EXPECT_TRUE(mInput.IsAnyGameKeyDown()) << key;
        // The release goes into the same frame as the press, so the key counts as down until
        // EndFrame; that is why the check for false comes after it.
        Frame({{false, key}});
        EndFrame();
        EXPECT_FALSE(mInput.IsAnyGameKeyDown()) << key;
    }
    // X is not a game key and stays held from here on, so the results below come from the mouse
    // alone.
    Frame({{true, SDLK_x}});
    EXPECT_FALSE(mInput.IsAnyGameKeyDown());

    mInput.AddMouseWheel(0, -3);
    EXPECT_TRUE(mInput.IsAnyGameKeyDown());
    EndFrame();
    mInput.MouseButtonDown(0, SDL_BUTTON_RIGHT, 1000);
    EXPECT_TRUE(mInput.IsAnyGameKeyDown());
    // The right button must be up and its frame ended before the middle one is tried, or it would
    // still count and hide that the middle button does not.
    mInput.MouseButtonUp(0, SDL_BUTTON_RIGHT);
    EndFrame();
    mInput.MouseButtonDown(0, SDL_BUTTON_MIDDLE, 2000);
    EXPECT_FALSE(mInput.IsAnyGameKeyDown());
}

}  // namespace
}  // namespace SLV
