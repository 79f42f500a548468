// Virtual drives: every engine file name is a drive path such as
// "DATA:Scenes\Fragments". Full paths are wide strings with "\" separators.
// The file and folder operations take drive paths and report failure through
// their result; a folder that cannot be created is also said to the user
// (ReportFileProblem). A path holding a NUL resolves to nothing, so every
// operation refuses it.
#pragma once

#include "foundation/PathText.h"

#include <string>

namespace SLV {

class File;
class WStringArray;

// The full path of a drive path; a path without ":" is on "DATA". Empty for an
// unknown drive, a drive without a folder, a path that climbs out of its
// drive with "..", and a path holding a NUL.
std::u16string ResolvePath(const std::u16string& drivePath);
// Builds the drive table; ResolvePath calls it on first use.
void InitDrives();
// Folder of the running program, without trailing "\".
const std::u16string& GetExecutableFolder();
const std::string& GetExecutableFolderA();

// True when the file opens for reading.
bool FileExists(const std::u16string& path);
bool FolderExists(const std::u16string& path);
// What keeps the file at path from being read as one, as the end of a
// sentence naming it ("is missing", "is a folder", "is not a regular file",
// "is empty"); empty when it is a regular file with bytes.
std::string FileProblem(const std::u16string& path);
// Creates one folder; also true when that folder already exists.
bool CreateFolder(const std::u16string& path);
// Creates base + each level of relative in turn ("Scenes", then "Scenes\Fragments").
bool CreateFolders(const std::u16string& base, const std::u16string& relative);
// Removes an empty folder.
bool RemoveFolder(const std::u16string& path);
bool DeleteFilePath(const std::u16string& path);
bool CopyFilePath(const std::u16string& source, const std::u16string& target, bool failIfExists);
// Moves or renames a file; an existing target is not replaced.
bool MoveFilePath(const std::u16string& source, const std::u16string& target);
// Same length and bytes. A path equals itself; two empty files do not compare equal.
bool FilesAreEqual(const std::u16string& a, const std::u16string& b);
// Same bytes as the archive's whole buffer. The archive's position is back at
// 0 afterwards; false for a null archive.
bool FileEqualsArchive(const std::u16string& path, File* archive);
// Makes a new folder with a random five-letter name below base (created when
// missing); returns the name, empty on failure.
std::u16string CreateRandomFolder(const std::u16string& base);
// Opens a file (full path, not resolved) with its associated program.
bool OpenWithShell(const std::u16string& fullPath);
// Shows a file (full path) selected in the desktop's file manager, or opens
// its folder (full path) where the desktop cannot select it.
bool ShowFileWithShell(const std::u16string& fullFile, const std::u16string& fullFolder);

// Lists the subfolders of folder (a full path when fullPathFlag is set, else a
// drive path). insertAt -1 appends the names to list; from 0 on they are
// inserted at insertAt, insertAt + 1, ... while that index is not past the
// list's count. Returns the number found, stored or not.
int ListSubfolders(bool fullPathFlag, const std::u16string& folder, WStringArray& list, int insertAt);
// Adds the files of folder matching the wildcard pattern ("*.png", any case)
// to list as prefix + "\" + name, or the bare name for an empty prefix.
void ListFiles(bool fullPathFlag, const std::u16string& folder, const std::u16string& pattern,
               const std::u16string& prefix, WStringArray& list);

}  // namespace SLV
