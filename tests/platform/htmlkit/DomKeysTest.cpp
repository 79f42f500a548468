// Key records as the browser is given them: DOM key and code names, the
// modifiers, repeats and Enter's own character.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/htmlkit/DomKeys.h"

namespace SLV {
namespace {

// Builds key records by hand and compares what the converter makes of them with literal text:
// whole event parameters in the first test, single key and code names in the second. Key sets the
// virtual key code, the USB HID usage number and the kind, while modifiers and the repeat flag are
// set on the record afterwards. The code name comes from the usage alone; the key name comes from
// the virtual key code, with the usage settling codes that could mean two keys.
HtmlKeyEvent Key(int vk, int usage, int kind = HtmlKeyEvent::KeyDown)
{
    HtmlKeyEvent e;
    e.mCode = vk;
    e.mScanCode = usage;
    e.mKind = kind;
    return e;
}

// Among these cases only a plain Enter press carries text, and only it has the type keyDown; the
// other presses, letters included, are rawKeyDown without text.
TEST(DomKeysTest, RecordsBecomeTheKeyEventsABrowserSends)
{
    // mParams is the complete text, so a field that should be absent, such as location or text,
    // fails the case if it appears.
    struct Case
    {
        const char* mName;
        HtmlKeyEvent mEvent;
        const char* mParams;
    };
    HtmlKeyEvent shiftA = Key('A', 4);
    shiftA.mShift = true;
    // Copied from shiftA, so both are on: they cancel for the letter, giving "a", yet modifiers
    // stays 8 because caps lock adds no bit of its own.
    HtmlKeyEvent capsShiftA = shiftA;
    capsShiftA.mCapsLock = true;
    HtmlKeyEvent ctrlC = Key('C', 6);
    ctrlC.mCtrl = true;
    // Ctrl sets modifiers to 2 and takes the "\r" away, which also turns the type from keyDown
    // into rawKeyDown.
    HtmlKeyEvent ctrlEnter = Key(0x0D, 40);
    ctrlEnter.mCtrl = true;
    HtmlKeyEvent held = Key(0x08, 42);
    held.mAutoRepeat = true;
    // '(' and the down arrow share the code 40 (0x28), so the usage decides: 182 gives "(" with a
    // key code of 0, 81 gives ArrowDown with 40. The comma's character code 44 goes out as 188,
    // while the unknown 0x40000075 passes through unchanged as 1073741941 with empty names.
    const Case cases[] = {
        {"a letter", Key('A', 4),
         R"({"autoRepeat":false,"code":"KeyA","key":"a","modifiers":0,"nativeVirtualKeyCode":65,"type":"rawKeyDown","windowsVirtualKeyCode":65})"},
        {"shift upper-cases", shiftA,
         R"({"autoRepeat":false,"code":"KeyA","key":"A","modifiers":8,"nativeVirtualKeyCode":65,"type":"rawKeyDown","windowsVirtualKeyCode":65})"},
        {"caps lock undoes shift", capsShiftA,
         R"({"autoRepeat":false,"code":"KeyA","key":"a","modifiers":8,"nativeVirtualKeyCode":65,"type":"rawKeyDown","windowsVirtualKeyCode":65})"},
        {"ctrl+c", ctrlC,
         R"({"autoRepeat":false,"code":"KeyC","key":"c","modifiers":2,"nativeVirtualKeyCode":67,"type":"rawKeyDown","windowsVirtualKeyCode":67})"},
        {"enter brings its character", Key(0x0D, 40),
         R"({"autoRepeat":false,"code":"Enter","key":"Enter","modifiers":0,"nativeVirtualKeyCode":13,"text":"\r","type":"keyDown","unmodifiedText":"\r","windowsVirtualKeyCode":13})"},
        {"ctrl+enter brings none", ctrlEnter,
         R"({"autoRepeat":false,"code":"Enter","key":"Enter","modifiers":2,"nativeVirtualKeyCode":13,"type":"rawKeyDown","windowsVirtualKeyCode":13})"},
        {"enter released", Key(0x0D, 40, HtmlKeyEvent::KeyUp),
         R"({"autoRepeat":false,"code":"Enter","key":"Enter","modifiers":0,"nativeVirtualKeyCode":13,"type":"keyUp","windowsVirtualKeyCode":13})"},
        {"a held backspace repeats", held,
         R"({"autoRepeat":true,"code":"Backspace","key":"Backspace","modifiers":0,"nativeVirtualKeyCode":8,"type":"rawKeyDown","windowsVirtualKeyCode":8})"},
        {"page up", Key(0x21, 75),
         R"({"autoRepeat":false,"code":"PageUp","key":"PageUp","modifiers":0,"nativeVirtualKeyCode":33,"type":"rawKeyDown","windowsVirtualKeyCode":33})"},
        {"F12", Key(0x7B, 69),
         R"({"autoRepeat":false,"code":"F12","key":"F12","modifiers":0,"nativeVirtualKeyCode":123,"type":"rawKeyDown","windowsVirtualKeyCode":123})"},
        {"right ctrl tells its side", Key(0x11, 228),
         R"({"autoRepeat":false,"code":"ControlRight","key":"Control","location":2,"modifiers":0,"nativeVirtualKeyCode":17,"type":"rawKeyDown","windowsVirtualKeyCode":17})"},
        {"a digit", Key('7', 36),
         R"({"autoRepeat":false,"code":"Digit7","key":"7","modifiers":0,"nativeVirtualKeyCode":55,"type":"rawKeyDown","windowsVirtualKeyCode":55})"},
        {"a key of its own for '(' is no arrow", Key('(', 182),
         R"({"autoRepeat":false,"code":"","key":"(","modifiers":0,"nativeVirtualKeyCode":0,"type":"rawKeyDown","windowsVirtualKeyCode":0})"},
        {"the arrow of the same number", Key(0x28, 81),
         R"({"autoRepeat":false,"code":"ArrowDown","key":"ArrowDown","modifiers":0,"nativeVirtualKeyCode":40,"type":"rawKeyDown","windowsVirtualKeyCode":40})"},
        {"a comma has its own code", Key(',', 54),
         R"({"autoRepeat":false,"code":"Comma","key":",","modifiers":0,"nativeVirtualKeyCode":188,"type":"rawKeyDown","windowsVirtualKeyCode":188})"},
        {"an unknown key", Key(0x40000075, 0),
         R"({"autoRepeat":false,"code":"","key":"","modifiers":0,"nativeVirtualKeyCode":1073741941,"type":"rawKeyDown","windowsVirtualKeyCode":1073741941})"},
    };
    // dump writes the keys in alphabetical order without spaces, so the expected strings must be
    // written that way too.
    for (const Case& c : cases)
        EXPECT_EQ(KeyEventParams(c.mEvent).dump(), c.mParams) << c.mName;
}

TEST(DomKeysTest, EveryNamedKeyOfThePageKeysHasItsName)
{
    // The usage is 0 for all of these, so the name has to come from the virtual key code; 0x28 is
    // then the arrow, not '('. The left shift code 0xA0 gives plain "Shift", without its side.
    const std::pair<int, const char*> keys[] = {
        {0x09, "Tab"},      {0x1B, "Escape"},   {0x2E, "Delete"},    {0x24, "Home"},       {0x23, "End"},
        {0x22, "PageDown"}, {0x25, "ArrowLeft"}, {0x26, "ArrowUp"},  {0x27, "ArrowRight"}, {0x28, "ArrowDown"},
        {0x70, "F1"},       {0x2D, "Insert"},   {0xA0, "Shift"},     {0x12, "Alt"},        {0x20, " "},
    };
    for (const auto& [vk, name] : keys)
        EXPECT_EQ(DomKeyOf(Key(vk, 0)), name) << vk;
    // Here the side is part of the name, as in ShiftLeft for 225. Digit0 is 39 because the usages
    // run from 1 to 9 first and put 0 last. The out-of-range -1 and 1000 must give an empty
    // string, not null, which EXPECT_STREQ tells apart.
    const std::pair<int, const char*> codes[] = {{29, "KeyZ"},    {39, "Digit0"},    {43, "Tab"},       {76, "Delete"},
                                                 {82, "ArrowUp"}, {89, "Numpad1"},   {225, "ShiftLeft"}, {-1, ""},
                                                 {1000, ""}};
    for (const auto& [usage, name] : codes)
        EXPECT_STREQ(DomCodeOf(usage), name) << usage;
}

}  // namespace
}  // namespace SLV
