// Stand-in for the Windows services the engine uses, on Linux.
// Full engine paths are wide strings with "\" separators; NativePath turns
// them into real UTF-8 file names with "/", and nothing else in the engine
// needs to know the difference.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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
// it here, so the text goes to standard error instead; the caller logs it.
void MessageBox(const std::string& text, const std::string& caption);

// Monotonic high-resolution counter and its ticks per second.
int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();

// Full path of the running program, in engine form (wide, "\" separators).
std::u16string GetModuleFileName();
// The per-user local application-data folder, in engine form, without
// trailing "\". Without a home folder it is a private folder below the
// system's temporary folder; empty, with the reason in problem, when no folder
// of this user can be had.
std::u16string GetLocalAppDataFolder(std::string* problem = nullptr);

// Engine path (wide, "\" separators) to a real file name (UTF-8, "/").
std::string NativePath(const std::u16string& path);
// Real file name ("/") to engine form (wide, "\"). Each byte above 0x7F
// becomes 0xFF80-0xFFFF, as narrow text widens, so a listed name narrows to
// the bytes on disk and NativePath gives those bytes back.
std::u16string EnginePath(const std::string& nativePath);
// A real name's bytes in engine form, as EnginePath without the separators.
std::u16string NameToEngine(const std::string& name);

// UTF-8 <-> UTF-16. Characters 0xFF80-0xFFFF come from narrow bytes widened
// as signed values, so they go back to those single bytes.
std::string Utf16ToUtf8(const std::u16string& text);
std::u16string Utf8ToUtf16(const std::string& text);

// Whole-file read and write on engine paths; false when the file cannot be
// read or written. The write replaces the file as one step (WinFile.h).
bool ReadWholeFile(const std::u16string& path, std::string& content);
bool WriteWholeFile(const std::u16string& path, const std::string& content);

// File system calls on full engine paths. Each fails (false, null, None) for
// an empty path or one holding a NUL character, which no real name can.
enum class PathKind
{
    None,
    File,
    Folder,
};
// What the name refers to, following links.
PathKind GetPathKind(const std::u16string& path);
// fopen on an engine path, for regular files only: a folder, pipe or device
// is refused without waiting. Writing modes never follow a link at the final
// name. On failure error (when given) gets the reason, as in WinFile.h.
FILE* OpenFile(const std::u16string& path, const char* mode, int* error = nullptr);
// Creates one folder; false when it cannot be made or the name exists.
bool CreateDirectory(const std::u16string& path, int* error = nullptr);
// Makes sure path is a folder only this user can enter: creates it with mode
// 0700, or takes an existing real folder owned by this user (its mode
// tightened). 0, or the reason it was refused (as in WinFile.h).
int CreatePrivateFolder(const std::u16string& path);
// Removes an empty folder.
bool RemoveDirectory(const std::u16string& path);
// Deletes a file, never a folder.
bool DeleteFile(const std::u16string& path);
bool CopyFile(const std::u16string& source, const std::u16string& target, bool failIfExists);
// Moves or renames; like Windows it never replaces an existing target.
bool MoveFile(const std::u16string& source, const std::u16string& target);

struct DirectoryEntry
{
    std::u16string name;
    bool isFolder;
};
// The entries of a folder by name, ASCII letter case aside (as Windows lists
// them), without "." and "..". Links to folders are left out so a listing can
// never loop.
bool ListDirectory(const std::u16string& folder, std::vector<DirectoryEntry>& entries);
// Windows-style wildcard match ("*", "?"), ignoring ASCII case.
bool MatchesPattern(const std::u16string& name, const std::u16string& pattern);

// Opens a file with the desktop's associated program; does not wait.
bool ShellOpen(const std::u16string& path);

// Shows a file in the desktop's file manager, selected where it can be, else
// opens its folder; does not wait.
bool ShellShowItem(const std::u16string& file, const std::u16string& folder);

// A file URI of a native path.
std::string FileUri(const std::string& native);

}  // namespace SLV::win
