/*
 * Backs up, copies and renames the files of a library folder. A rename onto another existing file
 * first backs that file up, then deletes it, then moves the old file into place, and a failed step
 * stops the ones after it. Text that ends up in file names is treated in two ways: a label has its
 * unsuitable characters replaced, while a typed title is refused.
 */
#include "foundation/LibraryFiles.h"

#include "foundation/Drives.h"
#include "foundation/LibraryItem.h"
#include "foundation/PackedFile.h"
#include "foundation/SLVLogger.h"
#include "foundation/StringArray.h"
#include "foundation/Strings.h"

namespace SLV {

namespace {

constexpr int MaxUniqueNameTries = 1000;
constexpr size_t MaxLabelLength = 64;

std::u16string Join(const std::u16string& folder, const std::u16string& relative)
{
    // A folder ending in "\" or ":" already separates, so "data" and "a.png" give "data\a.png",
    // and "data\" gives the same.
    if (folder.empty() || folder.back() == u'\\' || folder.back() == u':')
        return folder + relative;
    return folder + u"\\" + relative;
}

bool IsUnsafeChar(char16_t c)
{
    return c < 0x20 || c == 0x7F || c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' || c == u'"' ||
           c == u'<' || c == u'>' || c == u'|';
}

// A label from a file header becomes one plain piece of a file name.
std::u16string SafeLabel(const std::u16string& label)
{
    std::u16string safe = label.substr(0, MaxLabelLength);
    for (char16_t& c : safe)
        if (IsUnsafeChar(c))
            c = u'_';
    // Replaces the first dot of a pair and searches on from there, so "a...b" becomes "a__.b".
    for (size_t at = safe.find(u".."); at != std::u16string::npos; at = safe.find(u"..", at))
        safe[at] = u'_';
    return safe;
}

// A title the user typed for a library file: one name, inside its folder.
bool IsPlainTitle(const std::u16string& title)
{
    if (title.empty() || title.find(u"..") != std::u16string::npos)
        return false;
    for (char16_t c : title)
        if (c < 0x20 || c == 0x7F || c == u'\\' || c == u'/' || c == u':')
            return false;
    return true;
}

std::u16string NextNumberedName(const std::u16string& name)
{
    // The extension is set aside so that the number changes in the title and not in it.
    const std::u16string extension = GetExtensionW(name);
    const std::u16string next = IncrementNameNumberW(RemoveExtensionW(name));
    return extension.empty() ? next : next + u"." + extension;
}

}  // namespace

bool BackupFile(const std::u16string& drivePath, const std::u16string& label)
{
    const std::u16string folder = GetFolderPartW(drivePath);
    // Relies on the folder part ending in its separator.
    const std::u16string backups = folder + u"backups";
    if (!FolderExists(backups) && !CreateFolder(backups))
        return false;
    std::u16string target = backups + u"\\" + GetFileTitleW(drivePath) + u"." + GetDateTimeWString();
    const std::u16string safe = SafeLabel(label);
    // An empty label adds no piece, which would otherwise leave two dots in a row.
    if (!safe.empty())
        target += u"." + safe;
    target += u"." + GetExtensionW(drivePath);
    return CopyFilePath(drivePath, target, true);
}

bool BackupLibraryFile(const std::u16string& drivePath)
{
    LibraryItem item;
    const bool packed = ReadLibraryItemHeader(drivePath, &item, false) != FileTypeNone;
    return BackupFile(drivePath, packed ? StringToWString(item.author) : std::u16string());
}

bool CopyFileUnique(const std::u16string& source, std::u16string& result, WStringArray& list,
                    const std::u16string& subfolder, const std::u16string& base)
{
    if (source.empty())
    {
        result.clear();
        return false;
    }
    // From here on a failure leaves result equal to source.
    result = source;
    const std::u16string sourcePath = Join(base, source);
    std::u16string name = GetFileNamePartW(source);
    bool reused = false;
    bool free = false;
    // Looks for a free name or a file with the same contents, which is then shared instead of
    // copied. A name taken by different contents moves on to the next number; when the tries run
    // out, neither flag is set.
    for (int i = 0; i < MaxUniqueNameTries && !free && !reused; ++i)
    {
        const std::u16string candidate = Join(base, subfolder + name);
        if (!FileExists(candidate))
            free = true;
        else if (FilesAreEqual(sourcePath, candidate))
            reused = true;
        else
            name = NextNumberedName(name);
    }
    // subfolder goes directly before the name, so it must bring its own closing separator.
    const std::u16string target = subfolder + name;
    if (target != source && !reused)
    {
        if (!free || !CreateFolders(base, subfolder) || !CopyFilePath(sourcePath, Join(base, target), true))
            return false;
    }
    // The list holds bare names without the subfolder, and a reused file is not listed twice.
    if (list.Find(name, 0, list.count) < 0)
        list.Add(name);
    result = target;
    return true;
}

bool RenameLibraryFile(const std::u16string& libraryFolder, const std::u16string& subfolder,
                       const std::string& newTitle, const std::u16string& oldFileName, std::u16string& outNewTitle)
{
    const std::u16string title = StringToWString(newTitle);
    if (RemoveExtensionW(oldFileName) == title)
        return false;
    if (!IsPlainTitle(title))
    {
        SLVLogger::Error("Not a valid file name: " + newTitle);
        return false;
    }
    // Set before the file work, so it holds the new title even when a later step fails.
    outNewTitle = title;
    const std::u16string oldPath = Join(libraryFolder + subfolder, oldFileName);
    const std::u16string newPath = Join(libraryFolder + subfolder, title + u".png");
    // A change of case alone, such as "Cat" to "cat", can name the same file; without this test
    // that file would be deleted before the move.
    if (ToLowerW(oldPath) != ToLowerW(newPath) && FileExists(newPath))
    {
        // The file being replaced is only deleted once its backup exists.
        if (!BackupLibraryFile(newPath) || !DeleteFilePath(newPath))
            return false;
    }
    return MoveFilePath(oldPath, newPath);
}

}  // namespace SLV
