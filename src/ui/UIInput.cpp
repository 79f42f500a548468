/*
 * Turns SDL keyboard, text and mouse button events into the page's records without keeping any
 * state. Key events and text input share the work of typing: a plain key gives only its down and
 * up records here, and its character comes from the text event. Only keys held with Ctrl, Alt or
 * the GUI key get a character record from the key event itself.
 */
#include "ui/UIInput.h"

#include <algorithm>
#include <cstring>

namespace SLV {

// The values are Windows virtual-key codes. A key listed here gives exactly one record and never a
// character, so adding a key that types also takes away its Ctrl and Alt characters.
const std::map<int32_t, int32_t> SDLKeyToVKMap = {
    {SDLK_INSERT, 0x2D}, {SDLK_HOME, 0x24},  {SDLK_DELETE, 0x2E}, {SDLK_END, 0x23},       {SDLK_PAGEDOWN, 0x22},
    {SDLK_PAGEUP, 0x21},
    {SDLK_RIGHT, 0x27},  {SDLK_LEFT, 0x25},  {SDLK_DOWN, 0x28},   {SDLK_UP, 0x26},        {SDLK_LSHIFT, 0xA0},
    {SDLK_RSHIFT, 0x10}, {SDLK_LCTRL, 0x11}, {SDLK_RCTRL, 0x11},  {SDLK_LALT, 0x12},      {SDLK_RALT, 0x12},
    {SDLK_F1, 0x70},     {SDLK_F2, 0x71},    {SDLK_F3, 0x72},     {SDLK_F4, 0x73},        {SDLK_F5, 0x74},
    {SDLK_F6, 0x75},     {SDLK_F7, 0x76},    {SDLK_F8, 0x77},     {SDLK_F9, 0x78},        {SDLK_F10, 0x79},
    {SDLK_F11, 0x7A},    {SDLK_F12, 0x7B},   {SDLK_RETURN, 0x0D}, {SDLK_BACKSPACE, 0x08},
};

// The lead byte gives the length and the top bits, and each following byte adds six more: C3 A9
// becomes (0x03 << 6) | 0x29 = 0xE9.
size_t DecodeUTF8(const char* text, size_t length, uint32_t* out, size_t maxOut)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t count = 0;
    size_t i = 0;
    while (i < length && count < maxOut)
    {
        const unsigned char lead = p[i];
        size_t size = 1;
        uint32_t cp = lead;
        if (lead >= 0xC0 && lead < 0xE0)
            size = 2, cp = lead & 0x1F;
        else if (lead >= 0xE0 && lead < 0xF0)
            size = 3, cp = lead & 0x0F;
        else if (lead >= 0xF0 && lead < 0xF8)
            size = 4, cp = lead & 0x07;
        if (i + size > length)
            break;
        for (size_t k = 1; k < size; ++k)
            cp = (cp << 6) | (p[i + k] & 0x3F);
        out[count++] = cp;
        i += size;
    }
    return count;
}

int MakeKeyRecords(const SDL_KeyboardEvent& event, HtmlKeyEvent out[2])
{
    const bool down = event.type == SDL_KEYDOWN;
    const uint16_t mod = event.keysym.mod;
    HtmlKeyEvent key;
    key.mKind = down ? HtmlKeyEvent::KeyDown : HtmlKeyEvent::KeyUp;
    key.mShift = (mod & KMOD_SHIFT) != 0;
    key.mCtrl = (mod & KMOD_CTRL) != 0;
    key.mAlt = (mod & KMOD_ALT) != 0;
    key.mMeta = (mod & KMOD_GUI) != 0;
    key.mNumLock = (mod & KMOD_NUM) != 0;
    key.mCapsLock = (mod & KMOD_CAPS) != 0;
    key.mAutoRepeat = event.repeat != 0;
    key.mScanCode = int(event.keysym.scancode);
    const int32_t sym = event.keysym.sym;

    auto mapped = SDLKeyToVKMap.find(sym);
    if (mapped != SDLKeyToVKMap.end())
    {
        key.mCode = mapped->second;
        // The modifier key itself says whether it is held; SDL's state lags it by one event.
        if (sym == SDLK_LCTRL || sym == SDLK_RCTRL)
            key.mCtrl = down;
        else if (sym == SDLK_LALT || sym == SDLK_RALT)
            key.mAlt = down;
        else if (sym == SDLK_LGUI || sym == SDLK_RGUI)
            key.mMeta = down;
        out[0] = key;
        return 1;
    }
    // As virtual-key codes these characters' values, 0x2D, 0x2E and 0x27, mean Insert, Delete and
    // Right, so passing them on would move the caret or delete text.
    if (sym == '-' || sym == '.' || sym == '\'')
        return 0;
    // Virtual-key codes of letters are those of the capitals: 'a', 97, becomes 65.
    key.mCode = sym >= 'a' && sym <= 'z' ? sym - 'a' + 'A' : sym;
    out[0] = key;
    if (!down)
        return 1;
    HtmlKeyEvent character;
    character.mKind = HtmlKeyEvent::Char;
    character.mShift = key.mShift;
    character.mCtrl = key.mCtrl;
    character.mAlt = key.mAlt;
    character.mMeta = key.mMeta;
    character.mNumLock = key.mNumLock;
    character.mCapsLock = key.mCapsLock;
    // Ctrl wins over Alt, and Alt over GUI. Ctrl+C gives 67 - 64 = 3, its control character; GUI+A
    // gives scan code 4 + 93 = 97, 'a'. With none of them held there is no second record, or the
    // character would be typed twice.
    if (key.mCtrl)
        character.mCode = key.mCode - 64;
    else if (key.mAlt)
        character.mCode = key.mCode >= 'A' && key.mCode <= 'Z' ? key.mCode - 'A' + 'a' : key.mCode;
    else if (key.mMeta)
        character.mCode = int(event.keysym.scancode) + 93;
    else
        return 1;
    out[1] = character;
    return 2;
}

int MakeTextRecords(const SDL_TextInputEvent& event, HtmlKeyEvent out[32])
{
    // SDL's field holds 32 bytes; only up to its first NUL is text.
    const size_t length = strnlen(event.text, std::min<size_t>(sizeof(event.text), 31));
    uint32_t points[31];
    const size_t count = DecodeUTF8(event.text, length, points, 31);
    int records = 0;
    for (size_t i = 0; i < count && records < 32; ++i)
    {
        const uint32_t cp = points[i];
        HtmlKeyEvent record;
        record.mKind = HtmlKeyEvent::Char;
        if (cp >= 0x10000)
        {
            // Both halves of a pair go in or neither does.
            if (records + 2 > 32)
                break;
            // A surrogate pair; 0xD7C0 is 0xD800 less the 0x40 that 0x10000 >> 10 adds. U+1F600
            // gives 0xD7C0 + 0x7D = 0xD83D, then 0xDC00 + 0x200 = 0xDE00.
            record.mCode = int(0xD7C0 + (cp >> 10));
            out[records++] = record;
            record.mCode = int(0xDC00 + (cp & 0x3FF));
        }
        else
            record.mCode = int(cp);
        out[records++] = record;
    }
    return records;
}

HtmlMouseEvent MakeButtonRecord(int kind, int sdlButton, int x, int y)
{
    HtmlMouseEvent record;
    record.mKind = kind;
    record.mButton = sdlButton >= 1 && sdlButton <= 3 ? sdlButton - 1 : -1;
    record.mX = x;
    record.mY = y;
    return record;
}

}  // namespace SLV
