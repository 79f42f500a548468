/*
 * Converts numbers, names and encoded text to and from strings, with most helpers in a narrow form
 * and some with a wide twin. The wide number forms build narrow text first and widen it byte by
 * byte, while user and computer names are decoded from UTF-8. Letter and digit tests cover ASCII
 * only and ignore the locale. The item readers keep their place in a position owned by the caller,
 * and the script array is built by successive calls on one string.
 */
#include "foundation/Strings.h"

#include "platform/win/WinApi.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace SLV {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
const char HexDigits[] = "0123456789ABCDEF";

std::u16string Widen(const std::string& text) { return StringToWString(text); }

}  // namespace

std::string IntToString(int value)
{
    // Work on the magnitude as unsigned so the most negative int prints whole.
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    char buf[16];
    int pos = 16;
    // Digits are written from the end of the buffer backwards, so 42 stores '2' and then '4'. The
    // do loop runs once even for zero, which gives "0".
    do
    {
        buf[--pos] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        buf[--pos] = '-';
    return std::string(buf + pos, size_t(16 - pos));
}

// The width counts digits and not the sign: -5 at width 3 gives "-005". Longer numbers are not
// cut.
std::string IntToStringPadded(int value, uint8_t width)
{
    std::string digits = IntToString(value);
    bool negative = value < 0;
    if (negative)
        digits.erase(0, 1);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string IntToStringGrouped(int value)
{
    std::string digits = IntToString(value);
    bool negative = value < 0;
    if (negative)
        digits.erase(0, 1);
    // Going from right to left keeps the remaining places valid after each insert. For 1234567 the
    // commas go in at 4 and then 1, giving "1,234,567"; stopping above 0 keeps "123" free of a
    // leading comma.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(size_t(i), 1, ',');
    return negative ? "-" + digits : digits;
}

std::string UIntToString(unsigned value)
{
    std::string out;
    do
    {
        out.insert(out.begin(), char('0' + value % 10));
        value /= 10;
    } while (value);
    return out;
}

std::u16string IntToWString(int value) { return Widen(IntToString(value)); }
std::u16string IntToWStringPadded(int value, uint8_t width) { return Widen(IntToStringPadded(value, width)); }

std::string HexString8(uint32_t value)
{
    std::string out(8, '0');
    // The lowest four bits fill the last place first, so 0x1A2B gives "00001A2B".
    for (int i = 7; i >= 0; --i, value >>= 4)
        out[size_t(i)] = HexDigits[value & 15];
    return out;
}

std::string HexString2(uint32_t value)
{
    return {HexDigits[(value >> 4) & 15], HexDigits[value & 15]};
}

// Float to int truncation without undefined behaviour: NaN and values out of
// range give INT32_MIN, as the processor's own conversion does.
static int TruncateFloat(float value)
{
    // Every comparison with NaN is false, so the negated range catches it too. The upper bound is
    // a power of two and exact as a float, unlike INT32_MAX.
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return INT32_MIN;
    return int(value);
}

// Rounds to at most the given decimals and drops trailing zeros: 2.5 with 3 decimals becomes
// "2.500" and then "2.5". With 0 decimals the value is truncated, so 2.7 gives "2". keepSign
// matters when the fraction rounds to nothing: -0.001 with 2 decimals gives "-0" with it and "0"
// without.
std::string FloatToString(float value, uint8_t decimals, bool keepSign)
{
    int whole = TruncateFloat(value);
    if (decimals == 0)
        return IntToString(whole);
    // A float holds about 9 significant digits; more would overflow the scaled fraction.
    if (decimals > 9)
        decimals = 9;
    float fraction = value - float(whole);
    if (fraction < 0)
        fraction = -fraction;
    float scale = 1.0f;
    int n = decimals;
    for (; n >= 8; n -= 8)
        scale *= 1e8f;
    for (; n > 0; --n)
        scale *= 10.0f;
    // The product is rounded to a float before the half is added.
    volatile float product = scale * fraction;
    int rounded = TruncateFloat(product + 0.5f);
    // The fraction rounded up to a whole unit, which must be carried. For 1.999 with 2 decimals
    // the product is about 99.9, rounded is 100 and equals the scale, so the result is "2".
    if (rounded == TruncateFloat(scale))
    {
        whole = value >= 0 ? whole + 1 : whole - 1;
        rounded = 0;
    }
    if (rounded == 0 && !keepSign)
        return IntToString(whole);
    std::string digits = IntToString(rounded);
    // Leading zeros of the fraction are lost in the integer: 1.05 with 2 decimals has 5 here and
    // needs "05".
    if (digits.size() < decimals)
        digits.insert(0, decimals - digits.size(), '0');
    std::string text = IntToString(whole);
    // The sign is taken off and later put back from value, because the whole part of -0.5 is 0 and
    // carries no sign.
    if (text[0] == '-')
        text.erase(0, 1);
    text += "." + digits;
    for (int i = 0; i < decimals && text.back() == '0'; ++i)
        text.pop_back();
    if (!(value >= 0))
        text.insert(0, 1, '-');
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// The sign is dropped and the time is rounded to whole seconds. 3725 gives "1h 2m 5s", and 3600
// gives "1h 0m 0s" because minutes are shown whenever there are hours.
std::string SecondsToString(float seconds)
{
    float r = seconds < 0 ? -seconds : seconds;
    int t = TruncateFloat(r + 0.5f);
    // TruncateFloat answers NaN and huge values with INT32_MIN, which is shown as "0s".
    if (t < 0)
        t = 0;
    int h = t / 3600;
    std::string text = IntToString(t % 60) + "s";
    if (t / 60 > 0)
    {
        text = IntToString(t / 60 - 60 * h) + "m " + text;
        if (h > 0)
            text = IntToString(h) + "h " + text;
    }
    return text;
}

int WStringToInt(const std::u16string& text)
{
    // atoi reads a leading number and ignores what follows; text without one gives 0.
    return std::atoi(WStringToString(text).c_str());
}

std::string PercentEncode(const std::string& text)
{
    std::string out;
    // Three characters for each byte is the worst case, so the loop does not reallocate.
    out.reserve(text.size() * 3);
    for (char c : text)
    {
        if (IsAlnum(c))
            out.push_back(c);
        else
        {
            out.push_back('%');
            out += HexString2(uint8_t(c));
        }
    }
    return out;
}

// One malformed escape makes the whole result empty, not just that part. Hex digits must be upper
// case, as PercentEncode writes them: "%41" gives "A", while "%4a" gives an empty string.
std::string PercentDecode(const std::string& text)
{
    auto hex = [](char c) -> int {
        if (IsDigit(c))
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size();)
    {
        if (text[i] != '%')
        {
            out.push_back(text[i++]);
            continue;
        }
        // Both digits must exist: "%4" has size 2, and 0 + 2 reaches it.
        if (i + 2 >= text.size())
            return {};
        int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
        if (hi < 0 || lo < 0)
            return {};
        out.push_back(char(hi * 16 + lo));
        i += 3;
    }
    return out;
}

// Dots and slashes are escaped as well, so "a/b.txt" becomes "a%2Fb%2Etxt"; pass a single name,
// not a path.
std::string EscapeFileName(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (IsAlnum(c) || c == ' ' || c == '-' || c == '_')
            out.push_back(c);
        else
        {
            out.push_back('%');
            out += HexString2(uint8_t(c));
        }
    }
    return out;
}

std::u16string EscapeFileNameW(const std::string& text) { return Widen(EscapeFileName(text)); }

std::u16string EscapeHashW(const std::u16string& text)
{
    std::u16string out;
    for (char16_t c : text)
    {
        if (c == u'#')
            out += u"%23";
        else
            out.push_back(c);
    }
    return out;
}

std::string EmptyJsArray() { return "[]"; }

// The list must start as "[", which is also how the first item is recognised and gets no comma.
// PercentEncode turns a quote inside the item into %27, so it cannot end the quoted text.
void AppendJsArrayItem(std::string& list, const std::string& item)
{
    if (list != "[")
        list.push_back(',');
    list += "'" + PercentEncode(item) + "'";
}

void CloseJsArray(std::string& list) { list.push_back(']'); }

void CleanName(std::string& text)
{
    // Only spaces are trimmed, not tabs. Trimming comes before the length cut so that leading
    // spaces do not use up the allowed length.
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
    {
        text.clear();
        return;
    }
    size_t last = text.find_last_not_of(' ');
    text = text.substr(first, last - first + 1);
    if (text.size() > size_t(MaxNameLength))
        text.resize(MaxNameLength);
}

std::string MakeCleanName(const std::string& text)
{
    std::string copy = text;
    CleanName(copy);
    return copy;
}

void ReplaceNonAlnumWithSpaces(std::string& text)
{
    for (char& c : text)
        if (!IsAlnum(c))
            c = ' ';
}

void CapitalizeWords(std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if ((i == 0 || text[i - 1] == ' ') && text[i] >= 'a' && text[i] <= 'z')
            text[i] = char(text[i] - 'a' + 'A');
}

std::string MakeTitleName(const std::string& text)
{
    std::string copy = text;
    // Punctuation must turn into spaces before the trim, or its spaces would stay at the ends:
    // "my_item!" becomes "my item " and then "My Item".
    ReplaceNonAlnumWithSpaces(copy);
    CleanName(copy);
    CapitalizeWords(copy);
    return copy;
}

std::string NameOrNoName(const std::string& name)
{
    // The cleaned copy serves only the test; a usable name is returned with its spaces and full
    // length.
    return MakeCleanName(name).empty() ? "(no name)" : name;
}

std::string NameOrUnnamed(const std::string& name)
{
    return MakeCleanName(name).empty() ? "! UNNAMED !" : name;
}

// Raises the number at the end of a name, or appends 1 when there is none: "Pad" gives "Pad1". The
// widen function turns the narrow digits into the name's own string type.
template <typename Str>
static Str IncrementNumber(const Str& name, Str (*widen)(const std::string&))
{
    if (name.empty())
        return widen("1");
    size_t start = name.size();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
        --start;
    if (start == name.size())
        return name + widen("1");
    // Add one to the digits as text, so a run of any length counts on instead of wrapping.
    std::string digits;
    for (size_t i = start; i < name.size(); ++i)
        digits.push_back(char(name[i]));
    // Trailing nines become zeros and the digit before them goes up, so "09" becomes "10" and
    // keeps its width. When all were nines i reaches 0 and a 1 is put in front: "99" becomes
    // "100".
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9')
        digits[--i] = '0';
    if (i == 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[i - 1];
    return name.substr(0, start) + widen(digits);
}

std::string IncrementNameNumber(const std::string& name)
{
    // The template argument is spelled out because a lambda converts to the function pointer only
    // when the type need not be deduced.
    return IncrementNumber<std::string>(name, [](const std::string& s) { return s; });
}

std::u16string IncrementNameNumberW(const std::u16string& name)
{
    return IncrementNumber<std::u16string>(name, [](const std::string& s) { return StringToWString(s); });
}

// Tells whether a name ends in word, allowing spaces and digits after it. The plain ending is
// compared exactly, while the search behind a number ignores case. An empty word does not match.
bool NameEndsWith(const std::string& name, const std::string& word)
{
    if (!word.empty() && word.size() <= name.size() &&
        name.compare(name.size() - word.size(), word.size(), word) == 0)
        return true;
    if (word.size() > name.size() || word.empty())
        return false;
    std::string lowerWord = ToLower(word);
    // p walks back over the spaces and digits, testing the text just before it. For "Drum Kit 12"
    // and "kit", p goes 10, 9, 8, and at 8 the three characters before it are "Kit".
    for (size_t p = name.size() - 1; p > 0; --p)
    {
        char c = name[p];
        if (c != ' ' && !IsDigit(c))
            return false;
        if (p < word.size())
            return false;
        if (ToLower(name.substr(p - word.size(), word.size())) == lowerWord)
            return true;
    }
    return false;
}

uint16_t NameHash16(const std::string& name)
{
    int n = int(name.size());
    if (n == 0)
        return 0;
    int h = n / 2;
    int low = h - 1 > 0 ? h - 1 : 0;
    uint32_t sum = 0;
    // Only about the second half of the name counts, each character weighted by its index, so
    // names differing only at the start share a hash. "abcd" sums 100*3 + 99*2 + 98*1 = 596, and
    // times the length 4 gives 2384. Bytes from 0x80 up count as negative.
    for (int i = n - 1; i >= low; --i)
        sum += uint32_t(int(int8_t(name[size_t(i)])) * i);
    return uint16_t((sum * uint32_t(n)) & 0xFFFF);
}

std::string ToLower(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

std::u16string ToLowerW(const std::u16string& text)
{
    std::u16string out = text;
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    return out;
}

bool FirstCharsEqual(const std::string& prefix, const std::string& text)
{
    return prefix.size() <= text.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool FirstCharsEqualW(const std::u16string& prefix, const std::u16string& text)
{
    return prefix.size() <= text.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::string GetFirstWord(const std::string& text)
{
    size_t space = text.find(' ');
    return space == std::string::npos ? text : text.substr(0, space);
}

int ReplaceAll(std::string& text, const std::string& find, const std::string& replacement)
{
    // An empty search text is found at every position, so the loop would not end.
    if (find.empty())
        return 0;
    int count = 0;
    size_t pos = 0;
    while ((pos = text.find(find, pos)) != std::string::npos)
    {
        text.replace(pos, find.size(), replacement);
        // Moving past the replacement keeps it from being searched again: "a" to "aa" turns "aba"
        // into "aabaa" with a count of 2.
        pos += replacement.size();
        ++count;
    }
    return count;
}

// Leaves position on the comma that ended the item, not after it, so the caller must step over it
// before the next call. An empty result means the end of the text or a NUL, which is stepped over.
std::string GetNextCommaItem(const std::string& text, size_t& position)
{
    if (position >= text.size())
        return {};
    if (text[position] == '\0')
    {
        ++position;
        return {};
    }
    // A "," right at the position is an item of its own.
    size_t end = text.find(',', position + 1);
    if (text[position] != ',')
        end = text.find(',', position);
    if (end == std::string::npos)
        end = text.size();
    std::string item = text.substr(position, end - position);
    position = end;
    return item;
}

std::u16string GetNextNulItemW(const std::u16string& text, size_t& position)
{
    if (position >= text.size())
        return {};
    if (text[position] == 0)
    {
        // An item ends with position on its NUL, so the next call returns empty and steps past it.
        // Callers must compare position with the size to tell this from the end.
        ++position;
        return {};
    }
    size_t end = text.find(char16_t(0), position);
    if (end == std::u16string::npos)
        end = text.size();
    std::u16string item = text.substr(position, end - position);
    position = end;
    return item;
}

std::u16string CutAtNulW(const std::u16string& text)
{
    size_t nul = text.find(char16_t(0));
    return nul == std::u16string::npos ? text : text.substr(0, nul);
}

// Joins the lines of a script with single spaces after cutting "--" comments and squeezing blanks:
// "a = 1 -- x", a line break and a tabbed "b" give "a = 1 b".
std::string CompactScriptText(const std::string& script)
{
    std::string result;
    size_t start = 0;
    // The last line sets start to size + 1, which ends the loop. A CR LF pair yields an empty line
    // between its two characters, which is skipped below.
    while (start <= script.size())
    {
        size_t end = script.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = script.size();
        std::string line = script.substr(start, end - start);
        start = end + 1;
        if (size_t comment = line.find("--"); comment != std::string::npos)
            line.resize(comment);
        std::string compact;
        for (char c : line)
        {
            if (c == '\t' || c == '\v')
                c = ' ';
            if (c == ' ' && (compact.empty() || compact.back() == ' '))
                continue;
            compact.push_back(c);
        }
        if (!compact.empty() && compact.back() == ' ')
            compact.pop_back();
        if (compact.empty())
            continue;
        if (!result.empty())
            result.push_back(' ');
        result += compact;
    }
    return result;
}

std::u16string StringToWString(const std::string& text)
{
    std::u16string out(text.size(), u'\0');
    // Bytes from 0x80 up are sign-extended, so 0xE9 becomes 0xFFE9. WStringToString keeps the low
    // byte, so the trip there and back restores the text.
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = char16_t(int16_t(int8_t(text[i])));
    return out;
}

std::string WStringToString(const std::u16string& text)
{
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = char(text[i] & 0xFF);
    return out;
}

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatStringV(format, args);
    va_end(args);
    return text;
}

std::string FormatStringV(const char* format, va_list args)
{
    char buf[1024];
    int n = std::vsnprintf(buf, sizeof(buf), format, args);
    if (n < 0)
        return {};
    // vsnprintf returns the length the full text would have, which can exceed the buffer, so
    // longer text is cut to 1023 characters.
    return std::string(buf, size_t(n < 1023 ? n : 1023));
}

std::string GetUserNameString() { return win::GetUserName(); }
std::u16string GetUserNameWString() { return win::Utf8ToUtf16(win::GetUserName()); }
std::string GetComputerNameString() { return win::GetComputerName(); }
std::u16string GetComputerNameWString() { return win::Utf8ToUtf16(win::GetComputerName()); }
std::string GetUserComputerName() { return GetUserNameString() + "-" + GetComputerNameString(); }
std::u16string GetUserComputerNameW() { return GetUserNameWString() + u"-" + GetComputerNameWString(); }

std::string GetDateTimeString()
{
    win::LocalTime t = win::GetLocalTime();
    // Fixed-width fields from year down to second make text order match time order, and there are
    // no colons, which Windows file names forbid.
    return FormatString("%04d-%02d-%02d--%02d-%02d-%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

std::u16string GetDateTimeWString() { return StringToWString(GetDateTimeString()); }

}  // namespace SLV
