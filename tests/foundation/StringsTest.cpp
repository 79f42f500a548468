/*
 * Checks the free string functions: numbers to text and back, escapes, names and their numbering,
 * a name hash, splitting, and narrow and wide conversion. Some functions return a new string,
 * while CleanName and ReplaceAll change the caller's. The splitting functions take a position by
 * reference and advance it, so successive calls walk through one list. Many inputs sit at a limit,
 * such as a number past the int range or an escape cut short.
 */
#include "foundation/Strings.h"

#include <gtest/gtest.h>

#include <climits>

using namespace SLV;

TEST(Strings, FloatToStringTable)
{
    // Trailing zeros and a bare point go after rounding: 9.9999 with 3 decimals becomes 10.000 and
    // reads 10. A negative value that rounds to zero loses its minus unless keepSign is set, so
    // -0.004 with 2 decimals is 0 or -0.
    struct Case
    {
        float value;
        int decimals;
        bool keepSign;
        const char* expected;
    };
    const Case cases[] = {
        {0.0f, 3, false, "0"},       {0.004f, 2, false, "0"},    {-0.004f, 2, false, "0"},
        {-0.004f, 2, true, "-0"},    {-0.5f, 2, false, "-0.5"},  {9.9999f, 3, false, "10"},
        {-2.9999f, 3, false, "-3"},  {1.05f, 0, false, "1"},     {2.5f, 3, false, "2.5"},
        {0.999f, 2, false, "1"},     {-1.9999f, 2, false, "-2"}, {3.0f, 4, false, "3"},
        {0.1f, 9, false, "0.1"},     {12.25f, 2, true, "12.25"}, {-7.125f, 3, false, "-7.125"},
        {-123456.5f, 1, false, "-123456.5"},
        // More decimals than a float holds are read as the most it holds.
        {0.5f, 10, false, "0.5"},    {0.5f, 255, false, "0.5"},  {-2.25f, 12, false, "-2.25"},
        {0.0f, 20, true, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToString(c.value, uint8_t(c.decimals), c.keepSign), c.expected)
            << c.value << " with " << c.decimals;
}

TEST(Strings, IntegerForms)
{
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
    // The width counts digits alone; the minus sign comes on top.
    EXPECT_EQ(IntToStringPadded(-7, 3), "-007");
    EXPECT_EQ(IntToStringPadded(1234, 2), "1234");
    EXPECT_EQ(IntToStringGrouped(999), "999");
    EXPECT_EQ(IntToStringGrouped(1000), "1,000");
    EXPECT_EQ(IntToStringGrouped(-1000), "-1,000");
    EXPECT_EQ(IntToStringGrouped(-1234567), "-1,234,567");
    EXPECT_EQ(HexString8(255), "000000FF");
    EXPECT_EQ(HexString2(0x1AB), "AB");
    EXPECT_EQ(SecondsToString(59.4f), "59s");
    EXPECT_EQ(SecondsToString(61.0f), "1m 1s");
    // 3725 is 1 * 3600 + 2 * 60 + 5. Leading units that are zero are left out, and a negative time
    // reads as its absolute value.
    EXPECT_EQ(SecondsToString(3725.0f), "1h 2m 5s");
    EXPECT_EQ(SecondsToString(-61.0f), "1m 1s");
    // Out-of-range values must not be undefined behaviour; any text will do.
    EXPECT_FALSE(FloatToString(1e20f, 2).empty());
    EXPECT_FALSE(SecondsToString(1e20f).empty());
    // Leading blanks are skipped and reading stops at the first character that is no digit;
    // without digits the result is 0.
    EXPECT_EQ(WStringToInt(u"  -42abc"), -42);
    EXPECT_EQ(WStringToInt(u"x"), 0);
}

TEST(Strings, Escapes)
{
    EXPECT_EQ(PercentEncode(" "), "%20");
    EXPECT_EQ(PercentEncode("~"), "%7E");
    EXPECT_EQ(PercentDecode("a%20b%7E"), "a b~");
    // Lower-case hex digits are not accepted, and a bad or cut-off escape empties the whole
    // result: ab%7 does not give ab.
    EXPECT_EQ(PercentDecode("%7e"), "");
    EXPECT_EQ(PercentDecode("ab%7"), "");
    EXPECT_EQ(PercentDecode("%"), "");
    EXPECT_EQ(EscapeFileName("a b-c_d./"), "a b-c_d%2E%2F");
    EXPECT_EQ(EscapeHashW(u"a#b#"), u"a%23b%23");
    std::string list = "[";
    // The caller opens the bracket; the helpers add the quotes, the commas and the closing
    // bracket.
    AppendJsArrayItem(list, "x y");
    AppendJsArrayItem(list, "z");
    CloseJsArray(list);
    EXPECT_EQ(list, "['x%20y','z']");
}

TEST(Strings, Names)
{
    std::string spaces(40, ' ');
    // Longer than the 32 characters a name may keep, yet all blank, so it must come out empty.
    CleanName(spaces);
    EXPECT_EQ(spaces, "");
    EXPECT_EQ(MakeCleanName(std::string(40, 'a')), std::string(32, 'a'));
    EXPECT_EQ(MakeCleanName("\tname "), "\tname");
    EXPECT_EQ(MakeTitleName("my_cool-name"), "My Cool Name");
    EXPECT_EQ(NameOrNoName("   "), "(no name)");
    EXPECT_EQ(NameOrUnnamed(""), "! UNNAMED !");
    EXPECT_EQ(NameOrNoName(" x"), " x");

    // Digits at the end count up and keep their leading zeros: box009 gives box010, and box99
    // grows to box100. A name without them gets a 1 appended.
    const std::pair<const char*, const char*> numbering[] = {
        {"", "1"}, {"12", "13"}, {"name ", "name 1"}, {"box009", "box010"}, {"box99", "box100"}, {"box", "box1"},
        // Runs past the int range count on as text.
        {"x2147483647", "x2147483648"}, {"x4294967295", "x4294967296"},
        {"n99999999999999999999", "n100000000000000000000"},
    };
    for (const auto& [in, out] : numbering)
    {
        EXPECT_EQ(IncrementNameNumber(in), out) << in;
        EXPECT_EQ(IncrementNameNumberW(StringToWString(in)), StringToWString(out)) << in;
    }

    EXPECT_TRUE(NameEndsWith("Start", "Start"));
    // The number at the end and the space before it are skipped before the ending is compared.
    EXPECT_TRUE(NameEndsWith("engineSTART 3", "Start"));
    EXPECT_TRUE(NameEndsWith("Engine Start 2", "Start"));
    EXPECT_FALSE(NameEndsWith("engineSTART", "Start"));
    EXPECT_FALSE(NameEndsWith("12345", "End"));
    EXPECT_FALSE(NameEndsWith("x", ""));
}

// Two 0xFF bytes give (-1 * 1 + -1 * 0) * 2 = -2, which is 65534 as uint16_t.
TEST(Strings, NameHash16)
{
    EXPECT_EQ(NameHash16(""), 0);
    // "ab": n 2, h 1, positions 1 down to 0: 'b' * 1 + 'a' * 0 = 98, times 2.
    EXPECT_EQ(NameHash16("ab"), 196);
    // "abcd": positions 3 down to 1: 'd'*3 + 'c'*2 + 'b'*1 = 300 + 198 + 98 = 596, times 4.
    EXPECT_EQ(NameHash16("abcd"), 2384);
    // A byte above 0x7F counts as negative; the low 16 bits are kept.
    EXPECT_EQ(NameHash16("\xff\xff"), uint16_t(-2));
}

TEST(Strings, SearchingAndSplitting)
{
    EXPECT_TRUE(FirstCharsEqual("", "abc"));
    EXPECT_FALSE(FirstCharsEqual("abcd", "abc"));
    EXPECT_EQ(GetFirstWord("one two"), "one");
    EXPECT_EQ(GetFirstWord("single"), "single");

    std::string text = "aXbXc";
    // The search goes on behind the inserted text; otherwise the X in each replacement would be
    // found again without end.
    EXPECT_EQ(ReplaceAll(text, "X", "XX"), 2);
    EXPECT_EQ(text, "aXXbXXc");
    EXPECT_EQ(ReplaceAll(text, "", "z"), 0);

    std::string list = std::string("a,b,,,c") + '\0' + "d";
    size_t pos = 0;
    // The position stops on the comma that ends the item, so the caller steps over it: a ends at 1
    // and b starts at 2.
    EXPECT_EQ(GetNextCommaItem(list, pos), "a");
    ++pos;
    EXPECT_EQ(GetNextCommaItem(list, pos), "b");
    ++pos;
    // This call starts on the comma at index 4, which counts as item text; the one at 5 ends the
    // item.
    EXPECT_EQ(GetNextCommaItem(list, pos), ",");
    EXPECT_EQ(pos, 5u);
    ++pos;
    EXPECT_EQ(GetNextCommaItem(list, pos), std::string("c") + '\0' + "d");

    std::u16string nul = std::u16string(u"x") + char16_t(0) + u"y";
    pos = 0;
    // No step by the caller here: the call after x gives an empty item at the NUL, and the next
    // one gives y.
    EXPECT_EQ(GetNextNulItemW(nul, pos), u"x");
    EXPECT_EQ(GetNextNulItemW(nul, pos), u"");
    EXPECT_EQ(GetNextNulItemW(nul, pos), u"y");
    EXPECT_EQ(CutAtNulW(nul), u"x");

    EXPECT_EQ(CompactScriptText("-- only a comment\r\n\r\n   \n"), "");
    EXPECT_EQ(CompactScriptText("function\tBlueprint:Build()  end -- x\r\nfoo"), "function Blueprint:Build() end foo");
}

TEST(Strings, NarrowWideRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    std::u16string wide = StringToWString(all);
    EXPECT_EQ(wide[0x41], 0x0041);
    // The byte is widened with its sign, hence 0xFFE9 and not 0x00E9; narrowing keeps the low byte
    // and gets 0xE9 back.
    EXPECT_EQ(wide[0xE9], 0xFFE9);
    EXPECT_EQ(WStringToString(wide), all);
    EXPECT_EQ(ToLowerW(u"AbC\u00C9"), u"abc\u00C9");
}

TEST(Strings, FormattingAndSystemStrings)
{
    EXPECT_EQ(FormatString("%d-%s", 7, "x"), "7-x");
    EXPECT_EQ(FormatString("%s", std::string(2000, 'a').c_str()).size(), 1023u);
    std::string stamp = GetDateTimeString();
    // An assert, because substr at 10 below would throw on a text shorter than that.
    ASSERT_EQ(stamp.size(), 20u);
    EXPECT_EQ(stamp[4], '-');
    EXPECT_EQ(stamp.substr(10, 2), "--");
    EXPECT_NE(GetUserComputerName().find('-'), std::string::npos);
}
