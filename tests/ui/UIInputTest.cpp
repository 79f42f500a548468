// The records a view builds from SDL input, and the UTF-8 decoder under them.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui/UIInput.h"

namespace SLV {
namespace {

// Turns records into one string that a table row can hold: kind, colon, code, then S, C, A and M
// for the modifiers, with a space between records. Ctrl+c pressed reads "1:67C 3:3C". A count of
// zero gives an empty string, which is how a row says that nothing is sent.
std::string Describe(const HtmlKeyEvent* records, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        const HtmlKeyEvent& r = records[i];
        text += (i ? " " : "") + std::to_string(r.mKind) + ":" + std::to_string(r.mCode) + (r.mShift ? "S" : "") +
                (r.mCtrl ? "C" : "") + (r.mAlt ? "A" : "") + (r.mMeta ? "M" : "");
    }
    return text;
}

TEST(UIInputTest, KeyEventsBecomeKeyAndCharacterRecords)
{
    // The expected records use kind 1 for a key going down, 2 for a key coming up and 3 for a
    // character.
    struct Case
    {
        const char* mName;
        bool mDown;
        SDL_Keycode mSym;
        SDL_Scancode mScan;
        uint16_t mMod;
        const char* mRecords;
    };
    // SDL numbers the letters from 4 for A to 29 for Z, so scan code 29 + 93 = 122 is a lower-case
    // z and 5 + 93 = 98 a b. For the ctrl rows the flag follows the key's own new state and not
    // mMod: pressed with mMod 0 it is set, released with KMOD_RCTRL still in mMod it is clear.
    const Case cases[] = {
        {"minus sends nothing", true, SDLK_MINUS, SDL_SCANCODE_MINUS, 0, ""},
        {"period sends nothing", true, SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0, ""},
        {"apostrophe sends nothing", false, SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0, ""},
        {"page up is mapped", true, SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0, "1:33"},
        {"page down is mapped", true, SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, "1:34"},
        {"a plain letter: key only, upper-cased", true, SDLK_a, SDL_SCANCODE_A, 0, "1:65"},
        {"ctrl+c: key and character 3", true, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, "1:67C 3:3C"},
        {"ctrl+c released: key only", false, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, "2:67C"},
        {"alt+b: lower-case character", true, SDLK_b, SDL_SCANCODE_B, KMOD_RALT, "1:66A 3:98A"},
        {"meta+z: scan code + 93", true, SDLK_z, SDL_SCANCODE_Z, KMOD_LGUI, "1:90M 3:122M"},
        {"shift alone adds no character", true, SDLK_x, SDL_SCANCODE_X, KMOD_LSHIFT, "1:88S"},
        {"left ctrl pressed sets its flag", true, SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0, "1:17C"},
        {"right ctrl released clears it", false, SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, "2:17"},
        {"left shift is 0xA0", true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0, "1:160"},
        {"right shift is the generic 0x10", true, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0, "1:16"},
        {"F12", true, SDLK_F12, SDL_SCANCODE_F12, 0, "1:123"},
        {"return", false, SDLK_RETURN, SDL_SCANCODE_RETURN, 0, "2:13"},
    };
    for (const Case& c : cases)
    {
        SDL_KeyboardEvent event = {};
        event.type = c.mDown ? SDL_KEYDOWN : SDL_KEYUP;
        event.keysym.sym = c.mSym;
        event.keysym.scancode = c.mScan;
        event.keysym.mod = c.mMod;
        // Two slots suffice, since a press gives at most a key record and a character record in
        // these rows.
        HtmlKeyEvent records[2];
        const int count = MakeKeyRecords(event, records);
        EXPECT_EQ(Describe(records, count), c.mRecords) << c.mName;
    }
    // Pins the table's size, so that an entry added or lost is noticed even when no row above uses
    // it.
    EXPECT_EQ(SDLKeyToVKMap.size(), 30u);
}

// The page is told which physical key it was and whether it repeats.
TEST(UIInputTest, KeyRecordsCarryThePhysicalKeyAndTheRepeat)
{
    SDL_KeyboardEvent event = {};
    event.type = SDL_KEYDOWN;
    // The symbol and the scan code disagree on purpose: mCode must follow the symbol and mScanCode
    // the position on the keyboard.
    event.keysym.sym = SDLK_q;  // a French keyboard's A key
    event.keysym.scancode = SDL_SCANCODE_A;
    event.repeat = 1;
    HtmlKeyEvent records[2];
    ASSERT_EQ(MakeKeyRecords(event, records), 1);
    EXPECT_EQ(records[0].mCode, 'Q');
    EXPECT_EQ(records[0].mScanCode, int(SDL_SCANCODE_A));
    EXPECT_TRUE(records[0].mAutoRepeat);
    // The same array is filled again, so the flag left true by the first call has to be
    // overwritten.
    event.repeat = 0;
    ASSERT_EQ(MakeKeyRecords(event, records), 1);
    EXPECT_FALSE(records[0].mAutoRepeat);
}

TEST(UIInputTest, TextInputBecomesUtf16CharacterRecords)
{
    struct Case
    {
        const char* mName;
        std::string mText;
        std::vector<int> mUnits;
    };
    std::string long40(40, 'x');
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00. In the cut row 0xE2 announces three bytes and only two are there.
    const Case cases[] = {
        {"ascii", "ab", {'a', 'b'}},
        {"two-byte", "\xc3\xa9", {0xE9}},
        {"outside the basic plane: a surrogate pair", "\xf0\x9f\x98\x80", {0xD83D, 0xDE00}},
        {"a sequence cut by the end is dropped", "a\xe2\x82", {'a'}},
        {"longer than 31 bytes is cut", long40, std::vector<int>(31, 'x')},
    };
    for (const Case& c : cases)
    {
        SDL_TextInputEvent event = {};
        event.type = SDL_TEXTINPUT;
        // The zeroed event ends the shorter texts. The 40 characters fill the whole 32-byte field
        // and leave no terminator, so the limit of 31 must come from the code that reads it.
        std::memcpy(event.text, c.mText.data(), std::min(c.mText.size(), sizeof(event.text)));
        // A UTF-8 byte never yields more than one UTF-16 unit, so 32 records cover the field.
        HtmlKeyEvent records[32];
        const int count = MakeTextRecords(event, records);
        std::vector<int> units;
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(records[i].mKind, HtmlKeyEvent::Char) << c.mName;
            units.push_back(records[i].mCode);
        }
        EXPECT_EQ(units, c.mUnits) << c.mName;
    }
}

TEST(UIInputTest, DecodeUtf8StaysInsideItsText)
{
    struct Case
    {
        const char* mName;
        std::string mText;
        std::vector<uint32_t> mPoints;
    };
    // 0xE2 0x82 0xAC carries the bits 0x2, 0x02 and 0x2C: 0x2000 + 0x80 + 0x2C = 0x20AC. A
    // sequence cut by the end yields nothing, while a byte that cannot start a sequence is passed
    // on as its own value and decoding goes on behind it.
    const Case cases[] = {
        {"empty", "", {}},
        {"three-byte", "\xe2\x82\xac", {0x20AC}},
        {"four-byte", "\xf0\x90\x8d\x88", {0x10348}},
        {"a stray continuation byte stands for itself", "\x80", {0x80}},
        {"a lead byte past four-byte ones stands for itself", "\xf8z", {0xF8, 'z'}},
        {"cut two-byte sequence", "\xc3", {}},
        {"cut four-byte sequence after text", "ok\xf0\x9f\x98", {'o', 'k'}},
    };
    for (const Case& c : cases)
    {
        // The text is copied to a block of its exact size, so a read past it is a sanitizer error.
        std::vector<char> exact(c.mText.begin(), c.mText.end());
        // The 8 passed below is the room in this array; the longest row needs two.
        uint32_t points[8];
        const size_t count = DecodeUTF8(exact.data(), exact.size(), points, 8);
        EXPECT_EQ(std::vector<uint32_t>(points, points + count), c.mPoints) << c.mName;
    }
}

TEST(UIInputTest, MouseButtonsBeyondThreeHaveNoButton)
{
    // Indexed by SDL's button number: left, middle and right are 1 to 3 and become 0 to 2, and the
    // numbers on either side become -1.
    const int expected[] = {-1, 0, 1, 2, -1, -1};
    for (int button = 0; button <= 5; ++button)
        EXPECT_EQ(MakeButtonRecord(HtmlMouseEvent::Down, button, 3, 4).mButton, expected[button]) << button;
}

}  // namespace
}  // namespace SLV
