/*
 * Collects the files of a folder tree that match a set of patterns into one flat list, grouped by
 * folder. Scan and ScanFolder fill the folder list first; ListFolderFiles then walks it and
 * records which stretch of the file list belongs to each folder. Lookups go from a path's folder
 * to its stretch and compare paths only there. Folders and ranges share one index, so a change to
 * the file list must shift the ranges too, as AddFile and RemoveFileAt do.
 */
#include "foundation/FileList.h"

#include "foundation/Drives.h"

namespace SLV {

namespace {

void ResetList(WStringArray& list)
{
    list.growStep = 1024;
    list.SetSize(0, 0);
    list.SetSize(0, 1024);
}

}  // namespace

void FileList::Scan(const std::u16string& root, const std::u16string& sub, const std::vector<std::u16string>& patterns,
                    bool rootOnly)
{
    rootFolder = root;
    subPath = sub;
    ResetList(folders);
    ResetList(files);
    std::u16string base = root + sub;
    if (rootOnly)
        folders.Add(u"");
    else
    {
        ListSubfolders(false, base, folders, -1);
        // Each folder's subfolders go right after it, so the list comes out depth first.
        for (int k = 1; k <= folders.count; ++k)
        {
            // A copy, because the list is changed while the parent's name is still needed. With A
            // and B listed and C inside A, the list becomes A, A\C, B, and A\C is the next parent.
            std::u16string parent = folders.strings[size_t(k - 1)];
            int added = ListSubfolders(false, base + u"\\" + parent, folders, k);
            for (int i = k; i < k + added && i < folders.count; ++i)
                folders.strings[size_t(i)] = parent + u"\\" + folders.strings[size_t(i)];
        }
    }
    ListFolderFiles(false, base, patterns);
}

void FileList::ScanFolder(const std::u16string& fullPath, const std::vector<std::u16string>& patterns)
{
    rootFolder.clear();
    subPath = fullPath;
    ResetList(folders);
    ResetList(files);
    folders.Add(u"");
    ListFolderFiles(true, fullPath, patterns);
}

void FileList::ListFolderFiles(bool fullPathFlag, const std::u16string& base,
                               const std::vector<std::u16string>& patterns)
{
    folderRanges.SetSize(0, folders.count);
    for (int k = 0; k < folders.count; ++k)
    {
        const std::u16string& folder = folders.strings[size_t(k)];
        // The end is exclusive. Folders with 3, 0 and 2 files get 0 to 3, 3 to 3 and 3 to 5.
        FolderRange range{files.count, 0};
        for (const std::u16string& pattern : patterns)
            ListFiles(fullPathFlag, base + u"\\" + folder, pattern, folder, files);
        range.end = files.count;
        folderRanges.Add(range);
    }
}

void FileList::Clear()
{
    folderRanges.Free();
    files.Clear();
    folders.Clear();
    rootFolder.clear();
    subPath.clear();
}

int FileList::FindFolder(const std::u16string& path, int from) const
{
    std::u16string folder = RemoveTrailingBackslash(GetFolderPartW(path));
    for (int k = from; k < folders.count && k < folderRanges.count; ++k)
    {
        const std::u16string& name = folders.strings[size_t(k)];
        // An empty folder name matches whatever the path is.
        if (name.empty() || name == folder)
            return k;
    }
    return -1;
}

int FileList::FindFile(const std::u16string& path) const
{
    if (path.empty())
        return -1;
    // More than one entry can match a path, so the search resumes after each one that does not
    // hold the file.
    for (int k = FindFolder(path, 0); k >= 0; k = FindFolder(path, k + 1))
    {
        const FolderRange& range = folderRanges.data[k];
        for (int i = range.first; i < range.end && i < files.count; ++i)
            if (i >= 0 && files.strings[size_t(i)] == path)
                return i;
    }
    return -1;
}

bool FileList::Contains(const std::u16string& path) const { return FindFile(path) >= 0; }

void FileList::RemoveFile(const std::u16string& path)
{
    int index = FindFile(path);
    if (index >= 0)
        RemoveFileAt(index);
}

void FileList::AddFile(const std::u16string& path)
{
    int k = FindFolder(path, 0);
    if (k < 0)
        return;
    // The new file goes to the front of its folder's stretch, so ranges 0 to 3 and 3 to 5 become 0
    // to 4 and 4 to 6.
    int at = folderRanges.data[k].first;
    if (at < 0 || at > files.count || !files.Insert(at, path))
        return;
    folderRanges.data[k].end++;
    for (int later = k + 1; later < folderRanges.count; ++later)
    {
        folderRanges.data[later].first++;
        folderRanges.data[later].end++;
    }
}

void FileList::RemoveFileAt(int index)
{
    if (index < 0 || index >= files.count)
        return;
    files.RemoveAt(index);
    for (int k = 0; k < folderRanges.count; ++k)
    {
        FolderRange& range = folderRanges.data[k];
        // Removing index 3 turns 3 to 5 into 3 to 4 and 5 to 6 into 4 to 5, while 0 to 3 stays.
        if (range.first > index)
            range.first--;
        if (range.end > index)
            range.end--;
    }
}

bool FileList::SetFile(int index, const std::u16string& path)
{
    if (index < 0 || index >= files.count)
        return false;
    // No range moves, so FindFile finds the new path only if its folder still leads to the stretch
    // holding this index.
    files.strings[size_t(index)] = path;
    return true;
}

}  // namespace SLV
