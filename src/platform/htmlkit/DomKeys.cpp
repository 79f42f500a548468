#include "platform/htmlkit/DomKeys.h"

#include <nlohmann/json.hpp>

namespace SLV {

namespace {

struct NamedKey
{
    int mVirtualKey;
    const char* mKey;
};

const NamedKey NamedKeys[] = {
    {0x08, "Backspace"}, {0x09, "Tab"},       {0x0D, "Enter"},      {0x10, "Shift"},     {0xA0, "Shift"},
    {0xA1, "Shift"},     {0x11, "Control"},   {0x12, "Alt"},        {0x13, "Pause"},     {0x14, "CapsLock"},
    {0x1B, "Escape"},    {0x21, "PageUp"},    {0x22, "PageDown"},   {0x23, "End"},       {0x24, "Home"},
    {0x25, "ArrowLeft"}, {0x26, "ArrowUp"},   {0x27, "ArrowRight"}, {0x28, "ArrowDown"}, {0x2D, "Insert"},
    {0x2E, "Delete"},    {0x5B, "Meta"},      {0x5C, "Meta"},       {0x5D, "ContextMenu"},
};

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
    for (const NamedKey& named : NamedKeys)
        if (named.mVirtualKey == vk)
            return named.mKey;
    if (vk >= 0x70 && vk <= 0x7B)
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
                             {"windowsVirtualKeyCode", event.mCode},
                             {"nativeVirtualKeyCode", event.mCode},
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
