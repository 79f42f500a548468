#include "platform/htmlkit/DomKeys.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace SLV {

namespace {

struct NamedKey
{
    int mVirtualKey;
    const char* mKey;
    int mUsage;  // the key's USB usage where a sign's character code is the same number, else 0
};

// The codes 0x21 to 0x2E name keys, yet a key that types a sign of its own
// ('(' on some keyboards) brings that sign's code: the physical key tells.
const NamedKey NamedKeys[] = {
    {0x08, "Backspace", 0},   {0x09, "Tab", 0},        {0x0D, "Enter", 0},       {0x10, "Shift", 0},
    {0xA0, "Shift", 0},       {0xA1, "Shift", 0},      {0x11, "Control", 0},     {0x12, "Alt", 0},
    {0x13, "Pause", 0},       {0x14, "CapsLock", 0},   {0x1B, "Escape", 0},      {0x21, "PageUp", 75},
    {0x22, "PageDown", 78},   {0x23, "End", 77},       {0x24, "Home", 74},       {0x25, "ArrowLeft", 80},
    {0x26, "ArrowUp", 82},    {0x27, "ArrowRight", 79}, {0x28, "ArrowDown", 81}, {0x2D, "Insert", 73},
    {0x2E, "Delete", 76},     {0x5B, "Meta", 0},       {0x5C, "Meta", 0},        {0x5D, "ContextMenu", 0},
};

// The virtual-key codes of the signs of a US keyboard's main block.
const std::pair<char, int> SignKeys[] = {{';', 0xBA}, {'=', 0xBB}, {',', 0xBC}, {'-', 0xBD}, {'.', 0xBE}, {'/', 0xBF},
                                         {'`', 0xC0}, {'[', 0xDB}, {'\\', 0xDC}, {']', 0xDD}, {'\'', 0xDE}};

const NamedKey* NamedKeyOf(const HtmlKeyEvent& event)
{
    for (const NamedKey& named : NamedKeys)
        if (named.mVirtualKey == event.mCode)
            return named.mUsage == 0 || event.mScanCode == 0 || event.mScanCode == named.mUsage ? &named : nullptr;
    return nullptr;
}

// F1 to F12 share their codes with 'p' to '{'; letters come upper-cased.
bool IsFunctionKey(const HtmlKeyEvent& event)
{
    const int vk = event.mCode;
    return vk >= 0x70 && vk <= 0x7B && (event.mScanCode == 0 || event.mScanCode == 58 + vk - 0x70);
}

// The code the browser is given: a sign's own, 0 for a sign without one.
int VirtualKeyOf(const HtmlKeyEvent& event)
{
    const int code = event.mCode;
    if (NamedKeyOf(event) || IsFunctionKey(event) || code < 0x21 || code >= 0x7F || (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
        return code;
    for (const auto& [sign, vk] : SignKeys)
        if (sign == code)
            return vk;
    return 0;
}

// USB usages of the keyboard page, as SDL's scan codes number them.
struct NamedCode
{
    int mUsage;
    const char* mCode;
};

const NamedCode NamedCodes[] = {
    {40, "Enter"},         {41, "Escape"},       {42, "Backspace"},    {43, "Tab"},           {44, "Space"},
    {45, "Minus"},         {46, "Equal"},        {47, "BracketLeft"},  {48, "BracketRight"},  {49, "Backslash"},
    {50, "IntlHash"},      {51, "Semicolon"},    {52, "Quote"},        {53, "Backquote"},     {54, "Comma"},
    {55, "Period"},        {56, "Slash"},        {57, "CapsLock"},     {70, "PrintScreen"},   {71, "ScrollLock"},
    {72, "Pause"},         {73, "Insert"},       {74, "Home"},         {75, "PageUp"},        {76, "Delete"},
    {77, "End"},           {78, "PageDown"},     {79, "ArrowRight"},   {80, "ArrowLeft"},     {81, "ArrowDown"},
    {82, "ArrowUp"},       {83, "NumLock"},      {84, "NumpadDivide"}, {85, "NumpadMultiply"}, {86, "NumpadSubtract"},
    {87, "NumpadAdd"},     {88, "NumpadEnter"},  {99, "NumpadDecimal"}, {100, "IntlBackslash"}, {101, "ContextMenu"},
    {224, "ControlLeft"},  {225, "ShiftLeft"},   {226, "AltLeft"},     {227, "MetaLeft"},     {228, "ControlRight"},
    {229, "ShiftRight"},   {230, "AltRight"},    {231, "MetaRight"},
};

const char* const LetterCodes[26] = {"KeyA", "KeyB", "KeyC", "KeyD", "KeyE", "KeyF", "KeyG", "KeyH", "KeyI",
                                     "KeyJ", "KeyK", "KeyL", "KeyM", "KeyN", "KeyO", "KeyP", "KeyQ", "KeyR",
                                     "KeyS", "KeyT", "KeyU", "KeyV", "KeyW", "KeyX", "KeyY", "KeyZ"};
const char* const DigitCodes[10] = {"Digit1", "Digit2", "Digit3", "Digit4", "Digit5",
                                    "Digit6", "Digit7", "Digit8", "Digit9", "Digit0"};
const char* const FunctionCodes[12] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
const char* const NumpadCodes[10] = {"Numpad1", "Numpad2", "Numpad3", "Numpad4", "Numpad5",
                                     "Numpad6", "Numpad7", "Numpad8", "Numpad9", "Numpad0"};

}  // namespace

std::string DomKeyOf(const HtmlKeyEvent& event)
{
    const int vk = event.mCode;
    if (const NamedKey* named = NamedKeyOf(event))
        return named->mKey;
    if (IsFunctionKey(event))
        return "F" + std::to_string(vk - 0x70 + 1);
    if (vk >= 'A' && vk <= 'Z')
        return std::string(1, char(event.mShift != event.mCapsLock ? vk : vk - 'A' + 'a'));
    // Digits, the space and the signs of the main block come as their own character.
    if (vk >= 0x20 && vk < 0x7F)
        return std::string(1, char(vk));
    return {};
}

const char* DomCodeOf(int usage)
{
    if (usage >= 4 && usage <= 29)
        return LetterCodes[usage - 4];
    if (usage >= 30 && usage <= 39)
        return DigitCodes[usage - 30];
    if (usage >= 58 && usage <= 69)
        return FunctionCodes[usage - 58];
    if (usage >= 89 && usage <= 98)
        return NumpadCodes[usage - 89];
    for (const NamedCode& named : NamedCodes)
        if (named.mUsage == usage)
            return named.mCode;
    return "";
}

int DomModifiersOf(const HtmlKeyEvent& event)
{
    return (event.mAlt ? 1 : 0) | (event.mCtrl ? 2 : 0) | (event.mMeta ? 4 : 0) | (event.mShift ? 8 : 0);
}

nlohmann::json KeyEventParams(const HtmlKeyEvent& event)
{
    nlohmann::json params = {{"type", event.mKind == HtmlKeyEvent::KeyUp ? "keyUp" : "rawKeyDown"},
                             {"modifiers", DomModifiersOf(event)},
                             {"windowsVirtualKeyCode", VirtualKeyOf(event)},
                             {"nativeVirtualKeyCode", VirtualKeyOf(event)},
                             {"key", DomKeyOf(event)},
                             {"code", DomCodeOf(event.mScanCode)},
                             {"autoRepeat", event.mAutoRepeat}};
    // Enter brings no text input of its own, yet a form or a text area waits for its character.
    if (event.mKind == HtmlKeyEvent::KeyDown && event.mCode == 0x0D && !event.mCtrl && !event.mAlt && !event.mMeta)
    {
        params["type"] = "keyDown";
        params["text"] = "\r";
        params["unmodifiedText"] = "\r";
    }
    // The left and right modifier keys and the number block tell their side.
    const int usage = event.mScanCode;
    if (usage >= 224 && usage <= 231)
        params["location"] = usage < 228 ? 1 : 2;
    else if (usage >= 84 && usage <= 99)
        params["location"] = 3;
    return params;
}

}  // namespace SLV
