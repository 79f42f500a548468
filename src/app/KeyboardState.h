// One keyboard's per-frame key lists. Key codes are SDL key codes. A key
// chord is the set of keys held together, compared as a whole.
#pragma once

#include <cstdint>

#include "foundation/BasicArray.h"

namespace SLV {

class KeyboardState
{
public:
    KeyboardState();

    // Key events from SDL; a key-down of a held key is the system's auto-repeat.
    void KeyDown(int32_t key);
    void KeyUp(int32_t key);
    // Forgets this frame's marks; held keys and the last chord stay.
    void EndFrame();
    // Forgets everything, held keys included.
    void Clear();

    // True when exactly the non-zero keys among a, b, c (in any order) make up
    // the chord pressed this frame / now held (or pressed this frame) /
    // released this frame.
    bool IsChordPressed(int32_t a, int32_t b, int32_t c) const;
    bool IsChordDown(int32_t a, int32_t b, int32_t c) const;
    bool IsChordReleased(int32_t a, int32_t b, int32_t c) const;

    BasicArray<int32_t> mPressed;        // went down this frame
    BasicArray<int32_t> mHeld;           // now down
    BasicArray<int32_t> mReleased;       // went up this frame
    BasicArray<int32_t> mRepeated;       // auto-repeated this frame
    BasicArray<int32_t> mChanged;        // one entry per event this frame
    BasicArray<int32_t> mChordHeld;      // now down, in the order they went down
    BasicArray<int32_t> mChordPressed;   // mChordHeld at this frame's last key-down
    BasicArray<int32_t> mChordReleased;  // mLastChord at this frame's first key-up
    BasicArray<int32_t> mLastChord;      // mChordPressed at every key-down; kept until reported released
};

// True when the key is among the array's entries.
bool ContainsKey(const BasicArray<int32_t>& keys, int32_t key);

}  // namespace SLV
