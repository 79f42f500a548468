// Text helpers shared by every subsystem: numbers to text and back, escapes,
// clean names, narrow/wide conversion, the 16-bit name hash and system strings.
// Narrow text is bytes with no code page; wide text is 16-bit characters.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

namespace SLV {

class StringArray;

// The longest a clean name may be, in bytes.
constexpr int MaxNameLength = 32;

// Numbers to text
std::string IntToString(int value);
std::string IntToStringPadded(int value, uint8_t width);
std::string IntToStringGrouped(int value);
std::string UIntToString(unsigned value);
std::u16string IntToWString(int value);
std::u16string IntToWStringPadded(int value, uint8_t width);
std::string HexString8(uint32_t value);
std::string HexString2(uint32_t value);
std::string FloatToString(float value, uint8_t decimals, bool keepSign = false);
std::string SecondsToString(float seconds);

// Text to numbers
int WStringToInt(const std::u16string& text);

// Escapes and script literals
std::string PercentEncode(const std::string& text);
std::string PercentDecode(const std::string& text);
std::string EscapeFileName(const std::string& text);
std::u16string EscapeFileNameW(const std::string& text);
std::u16string EscapeHashW(const std::u16string& text);
std::string EmptyJsArray();
void AppendJsArrayItem(std::string& list, const std::string& item);
void CloseJsArray(std::string& list);
std::string StringArrayToJsArray(const StringArray& array);

// Names
void CleanName(std::string& text);
std::string MakeCleanName(const std::string& text);
void ReplaceNonAlnumWithSpaces(std::string& text);
void CapitalizeWords(std::string& text);
std::string MakeTitleName(const std::string& text);
std::string NameOrNoName(const std::string& name);
std::string NameOrUnnamed(const std::string& name);
std::string IncrementNameNumber(const std::string& name);
std::u16string IncrementNameNumberW(const std::u16string& name);
bool NameEndsWith(const std::string& name, const std::string& word);
uint16_t NameHash16(const std::string& name);

// Case, searching and splitting
std::string ToLower(const std::string& text);
std::u16string ToLowerW(const std::u16string& text);
bool FirstCharsEqual(const std::string& prefix, const std::string& text);
bool FirstCharsEqualW(const std::u16string& prefix, const std::u16string& text);
std::string GetFirstWord(const std::string& text);
int ReplaceAll(std::string& text, const std::string& find, const std::string& replacement);
std::string GetNextCommaItem(const std::string& text, size_t& position);
std::u16string GetNextNulItemW(const std::u16string& text, size_t& position);
std::u16string CutAtNulW(const std::u16string& text);
std::string CompactScriptText(const std::string& script);

// Conversions, formatting and system strings
std::u16string StringToWString(const std::string& text);
std::string WStringToString(const std::u16string& text);
// At most 1023 characters are kept.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args);
std::string GetUserNameString();
std::u16string GetUserNameWString();
std::string GetComputerNameString();
std::u16string GetComputerNameWString();
std::string GetUserComputerName();
std::u16string GetUserComputerNameW();
// Local time as YYYY-MM-DD--hh-mm-ss.
std::string GetDateTimeString();
std::u16string GetDateTimeWString();

}  // namespace SLV
