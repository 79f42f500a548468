// Stand-in for the Windows services the engine uses, on Linux.
// Full engine paths are wide strings with "\" separators; NativePath turns
// them into real UTF-8 file names with "/", and nothing else in the engine
// needs to know the difference.
#pragma once

#include <cstdint>
#include <string>

namespace SLV::win {

struct LocalTime
{
    int year, month, day, hour, minute, second;
};

// Login name of the user; empty when it cannot be read.
std::string GetUserName();
// Host name; empty when it cannot be read.
std::string GetComputerName();
LocalTime GetLocalTime();

// The debugger output channel: standard error here.
void OutputDebugStringA(const std::string& text);
// A modal box without owner and with an OK button. There is no one to click
// it here, so the text goes to standard error and the engine log instead.
void MessageBox(const std::string& text, const std::string& caption);

// Monotonic high-resolution counter and its ticks per second.
int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();

// Full path of the running program, in engine form (wide, "\" separators).
std::u16string GetModuleFileName();
// The per-user local application-data folder, in engine form, without trailing "\".
std::u16string GetLocalAppDataFolder();

// Engine path (wide, "\" separators) to a real file name (UTF-8, "/").
std::string NativePath(const std::u16string& path);
// Real file name (UTF-8, "/") to engine form (wide, "\").
std::u16string EnginePath(const std::string& nativePath);

// UTF-8 <-> UTF-16. Characters 0xFF80-0xFFFF come from narrow bytes widened
// as signed values, so they go back to those single bytes.
std::string Utf16ToUtf8(const std::u16string& text);
std::u16string Utf8ToUtf16(const std::string& text);

// Whole-file read and write on engine paths; false when the file cannot be read or written.
bool ReadWholeFile(const std::u16string& path, std::string& content);
bool WriteWholeFile(const std::u16string& path, const std::string& content);

}  // namespace SLV::win
