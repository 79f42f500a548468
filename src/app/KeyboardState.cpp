/*
 * Builds a keyboard's key lists from key events and answers chord questions from them. KeyDown and
 * KeyUp add entries, EndFrame takes out those that belong to the frame, so questions about presses
 * and releases must be asked in between. Chords have lists of their own, which copy the held keys
 * at each new key-down.
 */
#include "app/KeyboardState.h"

#include <initializer_list>

#include <SDL2/SDL_keycode.h>

namespace SLV {

namespace {

constexpr int32_t ListCapacity = 16;

// The keypad's navigation keys act as the keys they stand for.
int32_t FoldKeypadKey(int32_t key)
{
    // Both KeyDown and KeyUp fold the key, so a release finds the entry its press made.
    switch (key)
    {
    case SDLK_KP_1: return SDLK_END;
    case SDLK_KP_3: return SDLK_PAGEDOWN;
    case SDLK_KP_7: return SDLK_HOME;
    case SDLK_KP_9: return SDLK_PAGEUP;
    case SDLK_KP_0: return SDLK_INSERT;
    case SDLK_KP_PERIOD: return SDLK_DELETE;
    default: return key;
    }
}

// Later entries move down one place, so the list keeps its order. A key that is not there changes
// nothing.
void RemoveFirst(BasicArray<int32_t>& keys, int32_t key)
{
    for (int32_t i = 0; i < keys.count; ++i)
    {
        if (keys.data[i] == key)
        {
            for (int32_t j = i + 1; j < keys.count; ++j)
                keys.data[j - 1] = keys.data[j];
            --keys.count;
            return;
        }
    }
}

// The match is exact: with Ctrl, Shift and S down, asking for Ctrl and S finds both but counts 2
// against 3 and fails. An empty chord matches nothing, even when a, b and c are all zero. The
// non-zero keys must differ, since each is counted.
bool ChordMatches(const BasicArray<int32_t>& chord, int32_t a, int32_t b, int32_t c)
{
    if (chord.count == 0)
        return false;
    int32_t wanted = 0;
    for (int32_t key : {a, b, c})
    {
        if (key == 0)
            continue;
        if (!ContainsKey(chord, key))
            return false;
        ++wanted;
    }
    return chord.count == wanted;
}

}  // namespace

bool ContainsKey(const BasicArray<int32_t>& keys, int32_t key)
{
    for (int32_t i = 0; i < keys.count; ++i)
        if (keys.data[i] == key)
            return true;
    return false;
}

KeyboardState::KeyboardState()
{
    for (BasicArray<int32_t>* list : {&mPressed, &mHeld, &mReleased, &mRepeated, &mChanged, &mChordHeld,
                                      &mChordPressed, &mChordReleased, &mLastChord})
    {
        list->growStep = ListCapacity;
        list->SetSize(0, ListCapacity);
    }
}

void KeyboardState::KeyDown(int32_t key)
{
    if (key == SDLK_CAPSLOCK)
        return;
    key = FoldKeypadKey(key);
    // Auto-repeat leaves the chord lists alone, so a chord that stays held counts as pressed in
    // one frame only.
    if (ContainsKey(mHeld, key))
    {
        mRepeated.Add(key);
        mChanged.Add(key);
        return;
    }
    mHeld.Add(key);
    mPressed.Add(key);
    mChanged.Add(key);
    mChordHeld.Add(key);
    // With Ctrl held, pressing S makes this list Ctrl, S; the later key-down replaces what an
    // earlier one stored in the same frame.
    mChordPressed.Assign(mChordHeld);
    mLastChord.Assign(mChordPressed);
}

void KeyboardState::KeyUp(int32_t key)
{
    if (key == SDLK_CAPSLOCK)
        return;
    key = FoldKeypadKey(key);
    RemoveFirst(mHeld, key);
    mReleased.Add(key);
    mChanged.Add(key);
    RemoveFirst(mChordHeld, key);
    // The whole chord pressed last is reported once, at its first released
    // key; it is forgotten then, or each later key-up would report it again.
    if (mChordReleased.count == 0)
    {
        // After Ctrl+S, letting go of S reports both keys; Ctrl going up in a later frame copies
        // an empty list and reports nothing.
        mChordReleased.Assign(mLastChord);
        mLastChord.count = 0;
    }
}

void KeyboardState::EndFrame()
{
    // One removal per event is enough even for repeated taps: two taps in a frame leave four
    // entries here, two in mPressed and two in mReleased.
    for (int32_t i = mChanged.count - 1; i >= 0; --i)
    {
        const int32_t key = mChanged.data[i];
        RemoveFirst(mPressed, key);
        RemoveFirst(mReleased, key);
        RemoveFirst(mRepeated, key);
    }
    mChanged.count = 0;
    mChordPressed.count = 0;
    mChordReleased.count = 0;
}

void KeyboardState::Clear()
{
    for (BasicArray<int32_t>* list : {&mPressed, &mHeld, &mReleased, &mRepeated, &mChanged, &mChordHeld,
                                      &mChordPressed, &mChordReleased, &mLastChord})
        list->count = 0;
}

bool KeyboardState::IsChordPressed(int32_t a, int32_t b, int32_t c) const
{
    return ChordMatches(mChordPressed, a, b, c);
}

bool KeyboardState::IsChordDown(int32_t a, int32_t b, int32_t c) const
{
    // A chord pressed and let go between two frames was down in this one,
    // as a single key tapped that quickly is.
    return ChordMatches(mChordHeld, a, b, c) || ChordMatches(mChordPressed, a, b, c);
}

bool KeyboardState::IsChordReleased(int32_t a, int32_t b, int32_t c) const
{
    return ChordMatches(mChordReleased, a, b, c);
}

}  // namespace SLV
