// A scanned folder tree below a drive path: its folders, its matching files
// and, per folder, the range of its files. Libraries keep it up to date with
// the add and remove members as files change instead of scanning again.
#pragma once

#include "foundation/BasicArray.h"
#include "foundation/StringArray.h"

#include <string>
#include <vector>

namespace SLV {

// Files [first, end) of one folder.
struct FolderRange
{
    int32_t first;
    int32_t end;
};

class FileList
{
public:
    std::u16string rootFolder;
    // Appended to rootFolder.
    std::u16string subPath;
    // Folder paths relative to rootFolder + subPath, without trailing "\".
    WStringArray folders;
    // Folder prefix + "\" + name, grouped by folder in the order of folders.
    WStringArray files;
    // One per folder, tiling files without gaps.
    BasicArray<FolderRange> folderRanges;

    // Scans every folder below root + subPath (depth first) for files matching
    // the patterns; with rootOnly just root + subPath itself.
    void Scan(const std::u16string& root, const std::u16string& subPath, const std::vector<std::u16string>& patterns,
              bool rootOnly);
    // The matching files of one folder given as a full path.
    void ScanFolder(const std::u16string& fullPath, const std::vector<std::u16string>& patterns);
    void Clear();

    bool Contains(const std::u16string& path) const;
    void RemoveFile(const std::u16string& path);
    // Inserts path at the start of its folder's range and selects it.
    void AddFile(const std::u16string& path);
    void RemoveFileAt(int index);
    bool SetFile(int index, const std::u16string& path);

private:
    void ListFolderFiles(bool fullPathFlag, const std::u16string& base, const std::vector<std::u16string>& patterns);
    // Index into files of path, -1 when absent.
    int FindFile(const std::u16string& path) const;
    // First folder that may hold path, -1 when none.
    int FindFolder(const std::u16string& path, int from) const;
};

}  // namespace SLV
