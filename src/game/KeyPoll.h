// Polls of the first keyboard and the first mouse, as the game's and the
// editor's keys read them once per update: every query is false, and every
// point zero, while there is no input manager.
#pragma once

#include <cstdint>

#include <SDL2/SDL_keycode.h>

#include "game/GameInput.h"

namespace SLV {

struct KeyPoll
{
    const GameInput* in;

    bool Down(int32_t key) const { return in && in->IsKeyDown(0, key); }
    bool Pressed(int32_t key) const { return in && in->IsKeyPressed(0, key); }
    bool Released(int32_t key) const { return in && in->IsKeyReleased(0, key); }
    bool Repeated(int32_t key) const { return in && in->IsKeyPressedOrRepeated(0, key); }
    bool Chord(int32_t a, int32_t b = 0, int32_t c = 0) const { return in && in->IsChordPressed(0, a, b, c); }
    bool ChordDown(int32_t a, int32_t b = 0, int32_t c = 0) const { return in && in->IsChordDown(0, a, b, c); }
    bool ChordReleased(int32_t a, int32_t b = 0, int32_t c = 0) const
    {
        return in && in->IsChordReleased(0, a, b, c);
    }
    // Chords with a modifier of either side in front.
    bool CtrlChord(int32_t key) const { return Chord(SDLK_LCTRL, key) || Chord(SDLK_RCTRL, key); }
    bool ShiftChord(int32_t key) const { return Chord(SDLK_LSHIFT, key) || Chord(SDLK_RSHIFT, key); }
    // Ctrl and Shift of the same side.
    bool CtrlShiftChord(int32_t key) const
    {
        return Chord(SDLK_LCTRL, SDLK_LSHIFT, key) || Chord(SDLK_RCTRL, SDLK_RSHIFT, key);
    }
    bool Ctrl() const { return Down(SDLK_LCTRL) || Down(SDLK_RCTRL); }
    bool Shift() const { return Down(SDLK_LSHIFT) || Down(SDLK_RSHIFT); }
    bool Alt() const { return Down(SDLK_LALT) || Down(SDLK_RALT); }

    bool Held(int button) const { return in && in->IsMouseButtonHeld(0, button); }
    bool ButtonPressed(int button) const { return in && in->IsMouseButtonPressed(0, button); }
    bool ButtonReleased(int button) const { return in && in->IsMouseButtonReleased(0, button); }
    bool Clicked(int button) const { return in && in->IsMouseButtonClicked(0, button); }
    bool Dragging(int button) const { return in && in->IsMouseDragging(0, button); }
    bool DragStarted(int button) const { return in && in->IsMouseDragStarted(0, button); }
    int32_t Wheel() const { return in ? in->GetMouseWheel(0) : 0; }
    bool Moved() const { return in && in->IsMouseMoved(0); }
};

}  // namespace SLV
