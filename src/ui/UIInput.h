// The records a view sends to its page for the game window's keys, text and
// mouse: pure mappings, kept apart from the view so they can be checked alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include <SDL2/SDL_events.h>

#include "platform/htmlkit/HtmlTypes.h"

namespace SLV {

// SDL key codes of the keys the page needs by their virtual-key code.
extern const std::map<int32_t, int32_t> SDLKeyToVKMap;

// Decodes UTF-8 into code points, at most maxOut; returns how many. Never
// reads past length; a sequence cut short by the end is dropped. Following
// bytes are not checked, and a lead byte that starts no sequence stands for
// itself.
size_t DecodeUTF8(const char* text, size_t length, uint32_t* out, size_t maxOut);

// The key records for an SDL key event (none, one or two); returns the count.
int MakeKeyRecords(const SDL_KeyboardEvent& event, HtmlKeyEvent out[2]);
// The character records for SDL text input, one per UTF-16 unit of at most
// the first 31 bytes; returns the count (out holds 32).
int MakeTextRecords(const SDL_TextInputEvent& event, HtmlKeyEvent out[32]);
// A button press or release at the pointer: SDL buttons 1-3 as 0-2, others -1.
HtmlMouseEvent MakeButtonRecord(int kind, int sdlButton, int x, int y);

}  // namespace SLV
