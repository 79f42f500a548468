// The key events a page's scripts see: the engine's key records (Windows
// virtual-key codes and the physical key's USB usage) turned into the DOM's
// "key" and "code" names and the browser's key-event parameters.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/htmlkit/HtmlTypes.h"

namespace SLV {

// The DOM "key" of a key-down or key-up record: a named key ("Enter",
// "ArrowUp", "F5", "Control"), or the character of a letter, digit or sign
// (a letter upper-cased by Shift or Caps Lock); empty when unknown.
std::string DomKeyOf(const HtmlKeyEvent& event);
// The DOM "code" of a physical key by its USB usage (SDL's scan code), e.g.
// "KeyA", "Digit1", "Enter"; empty when unknown.
const char* DomCodeOf(int usage);
// The DOM modifier bits: Alt 1, Ctrl 2, Meta 4, Shift 8.
int DomModifiersOf(const HtmlKeyEvent& event);
// The parameters of the browser's Input.dispatchKeyEvent for a key-down or
// key-up record; printable keys are sent without text, which follows as
// character records from the text input (Enter alone brings its own "\r").
nlohmann::json KeyEventParams(const HtmlKeyEvent& event);

}  // namespace SLV
