// Path text: splitting file names into folder, name, title and extension.
// Pure text work on "\"-separated paths; nothing here touches the disk.
// The "W" forms do on wide text what the narrow ones do on bytes.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

// Up to and including the last "\"; empty when there is none.
std::string GetFolderPart(const std::string& path);
std::u16string GetFolderPartW(const std::u16string& path);
// After the last "\"; the whole text when there is none.
std::string GetFileNamePart(const std::string& path);
std::u16string GetFileNamePartW(const std::u16string& path);
// After the last "." of the whole text (a "." in a folder name counts); empty when none.
std::string GetExtension(const std::string& path);
std::u16string GetExtensionW(const std::u16string& path);
// The extension with ASCII letters upper-cased; wide characters keep only their low byte.
std::string GetExtensionUpper(const std::string& path);
std::u16string GetExtensionUpperW(const std::u16string& path);
// Before the last "."; the whole text when there is none.
std::string RemoveExtension(const std::string& path);
std::u16string RemoveExtensionW(const std::u16string& path);
// The path unchanged when it already has exactly this extension, else with it in place of the old one.
std::string SetExtension(const std::string& path, const std::string& extension);
std::u16string SetExtensionW(const std::u16string& path, const std::u16string& extension);
// The file name without folder and without its last extension.
std::string GetFileTitle(const std::string& path);
std::u16string GetFileTitleW(const std::u16string& path);

// "\" appended unless already there; "\" for an empty text.
std::u16string AddTrailingBackslash(const std::u16string& path);
std::u16string RemoveTrailingBackslash(const std::u16string& path);
std::string RemoveTrailingBackslashA(const std::string& path);
// head = before the first "\", tail = after it; without one, head is empty and
// tail the whole text. Either output may be null.
void SplitAtFirstBackslash(const std::u16string& path, std::u16string* head, std::u16string* tail);
// The text after the last character that cannot be part of a file name
// (\ / : * ? " < > |), looking from index 1 on; the whole text when there is none.
std::u16string GetTailAfterReservedChar(const std::u16string& path);
// Removes "\.\" and "folder\.." pieces; a ".." with no folder before it stays.
std::u16string CollapsePathDots(const std::u16string& path);

// True for a relative name that stays inside the folder it is appended to:
// not empty, no leading "\" or "/", no drive ":", no ".." part and no NUL.
bool IsInsideRelativeName(const std::string& name);
bool IsInsideRelativeName(const std::u16string& name);
// True for a bare file name of one folder: not empty, not "." or "..", and
// no "/", "\", ":" or NUL in it.
bool IsPlainFileName(const std::u16string& name);

bool IsPictureExtension(const std::u16string& extension);
bool IsAudioExtension(const std::u16string& extension);
// Upper-cases the low byte of a character as the C runtime does (ASCII letters only).
uint8_t ToUpperByte(char16_t character);

}  // namespace SLV
