// File operations the libraries use on packed files: dated backups before a
// file is overwritten, copies under a free name, and renames. Names that come
// from files (an author) or from the user (a new title) never choose a folder:
// a backup label is made safe, and an unsafe title is refused.
#pragma once

#include <string>

namespace SLV {

class WStringArray;

// Copies a file to "backups\<title>.<date-time>.<label>.<extension>" beside
// it (no label part when label is empty); false when the copy fails, which
// includes a backup of the same second already being there.
bool BackupFile(const std::u16string& drivePath, const std::u16string& label);
// BackupFile labelled with the packed file's last author.
bool BackupLibraryFile(const std::u16string& drivePath);

// Copies base\source into base\subfolder (given with its trailing "\") under
// its own name or, when that is taken by a different file, the first free
// name with a higher number; an identical file already there is reused.
// result is the copy's path relative to base and the name is added to list.
// False when source is empty or the copy fails.
bool CopyFileUnique(const std::u16string& source, std::u16string& result, WStringArray& list,
                    const std::u16string& subfolder, const std::u16string& base);

// Renames libraryFolder\subfolder\oldFileName to newTitle + ".png" beside it,
// backing up and replacing a file already at that name. False when the title
// is unchanged or not a plain file title, or when the backup or move fails.
bool RenameLibraryFile(const std::u16string& libraryFolder, const std::u16string& subfolder,
                       const std::string& newTitle, const std::u16string& oldFileName, std::u16string& outNewTitle);

}  // namespace SLV
