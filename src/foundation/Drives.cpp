/*
 * Turns drive paths into full paths through a table built once, and runs the file and folder
 * operations on the result. ResolvePath is the gate for drive paths: it makes sure the table
 * exists, refuses bad paths with an empty string, and tries again to make the per-user folders
 * while they are missing. Problems met while the table or those folders are being made are
 * collected first and reported after the call_once or lock has ended, because reporting resolves a
 * path itself.
 */
#include "foundation/Drives.h"

#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/StringArray.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinFile.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace SLV {

namespace {

// Filled only by BuildDrives under the once flag and just looked up afterwards, so readers take no
// lock. Each folder ends in "\"; an empty one marks a known drive that has no folder.
std::map<std::string, std::u16string> gDrives;
std::once_flag gDrivesOnce;
constexpr size_t BlockSize = 65536;

// A folder that could not be made: said once the drive table is complete,
// because saying it resolves the log's own path.
struct FolderProblem
{
    // The full path of the folder, or "USER:" when no per-user folder was found at all.
    std::u16string path;
    std::string text;
};

// The per-user folders are made again on use until they exist.
std::atomic<bool> gUserFoldersMade{false};
// Lets one thread at a time retry the folders; the flag is atomic so that ResolvePath can test it
// without this lock.
std::mutex gUserFoldersLock;

bool IsDirectory(const std::u16string& fullPath) { return win::GetPathKind(fullPath) == win::PathKind::Folder; }

bool MakeDirectory(const std::u16string& fullPath, std::vector<FolderProblem>& problems)
{
    int error = 0;
    // Checking for the folder after a failed create makes an existing one count as success, also
    // when another thread or program made it a moment earlier.
    if (win::CreateDirectory(fullPath, &error) || IsDirectory(fullPath))
        return true;
    // The name is taken by something that is not a folder.
    if (error == EEXIST)
        error = ENOTDIR;
    // An empty path is what ResolvePath gives for a refused one; there is no folder to name, so it
    // fails without a message here.
    if (!fullPath.empty())
        problems.push_back({fullPath, "Could not create folder " + WStringToString(fullPath) + " (" +
                                          win::DescribeFileError(error) + ")"});
    return false;
}

// Reports at once, so it must not be used while the table is being built: the report would come
// back into the running call_once.
bool MakeDirectory(const std::u16string& fullPath)
{
    std::vector<FolderProblem> problems;
    bool made = MakeDirectory(fullPath, problems);
    for (const FolderProblem& p : problems)
        ReportFileProblem(p.path, p.text);
    return made;
}

// True when the relative part climbs above its drive's folder.
bool ClimbsOut(const std::u16string& relative)
{
    int depth = 0;
    size_t start = 0;
    while (start <= relative.size())
    {
        size_t end = relative.find_first_of(u"\\/", start);
        if (end == std::u16string::npos)
            end = relative.size();
        std::u16string part = relative.substr(start, end - start);
        if (part == u"..")
        {
            // Depth is tested at every step, not just at the end: "A\..\..\B" goes 1, 0, -1 and is
            // refused, although its final count would be 0. "A\..\B" goes 1, 0, 1 and passes.
            if (--depth < 0)
                return true;
        }
        else if (!part.empty() && part != u".")
            ++depth;
        start = end + 1;
    }
    return false;
}

// The per-user data folder (with any level a fresh account lacks), then
// "Velmora", "USER" and "CACHE" below it, each level made in turn.
bool MakeUserFolders(std::vector<FolderProblem>& problems)
{
    const std::u16string& user = gDrives.at("USER");
    if (user.empty())
        return false;
    // Starting at size - 2 skips the trailing "\", so "C:\One\Two\" is cut to "C:\One".
    const std::u16string velmora = user.substr(0, user.rfind(u'\\', user.size() - 2));
    std::vector<std::u16string> levels;
    // Starts at 1 so that a leading "\" adds no empty level. "C:\One\Two" adds "C:" and "C:\One"
    // here; the whole path is added after the loop.
    for (size_t at = velmora.find(u'\\', 1); at != std::u16string::npos; at = velmora.find(u'\\', at + 1))
        levels.push_back(velmora.substr(0, at));
    levels.push_back(velmora);
    levels.push_back(user.substr(0, user.size() - 1));
    levels.push_back(gDrives.at("CACHE").substr(0, gDrives.at("CACHE").size() - 1));
    // Parents stand before their children, so the first failure ends the work: nothing below that
    // level could be made either.
    for (const std::u16string& folder : levels)
        if (!IsDirectory(folder) && !MakeDirectory(folder, problems))
            return false;
    return true;
}

// Fills the table; failures are collected and said once the table is complete.
void BuildDrives(std::vector<FolderProblem>& problems)
{
    gDrives["DATA"] = GetExecutableFolder() + u"\\";

    std::string refused;
    std::u16string appData = win::GetLocalAppDataFolder(&refused);
    if (appData.empty())
    {
        // Nothing of the user's is saved rather than saved where others can reach it.
        gDrives["USER"] = gDrives["CACHE"] = u"";
        problems.push_back({u"USER:", "No per-user folder: " + refused + "; user files are not saved."});
        return;
    }
    std::u16string user = appData + u"\\Velmora\\Glebora Kelvans\\";
    gDrives["USER"] = user;
    gDrives["CACHE"] = user + u"Cache\\";
    // False does not stop the start: the drives stay in the table and ResolvePath tries the
    // folders again.
    gUserFoldersMade = MakeUserFolders(problems);
}

// A per-user folder that could not be made at start is tried again on use.
void RetryUserFolders()
{
    std::vector<FolderProblem> problems;
    {
        // The inner block releases the lock before the reports, since a report resolves a path and
        // could come back here, and std::mutex cannot be locked twice by one thread.
        std::lock_guard<std::mutex> guard(gUserFoldersLock);
        // Tested again under the lock, because another thread may have made the folders while this
        // one waited.
        if (gUserFoldersMade || gDrives.at("USER").empty())
            return;
        gUserFoldersMade = MakeUserFolders(problems);
    }
    for (const FolderProblem& p : problems)
        ReportFileProblem(p.path, p.text);
}

// For messages: a NUL shown as "\0".
std::string ShownPath(const std::u16string& path)
{
    std::string shown;
    for (char c : WStringToString(path))
        shown += c == '\0' ? std::string("\\0") : std::string(1, c);
    return shown;
}

// Only a drive path goes through ResolvePath's checks; a full path is used as given, apart from
// the added "\".
std::u16string PrepareFolder(bool fullPathFlag, const std::u16string& folder)
{
    std::u16string withSlash = AddTrailingBackslash(folder);
    return fullPathFlag ? withSlash : ResolvePath(withSlash);
}

// Park-Miller minimal standard generator, private to CreateRandomFolder.
struct FolderNameGenerator
{
    std::mutex lock;
    // Equal state and seed mean "not seeded yet"; CreateRandomFolder tests this before drawing.
    int32_t state = 1;
    int32_t seed = 1;

    int32_t Next()
    {
        // Schrage's method keeps 16807 * state inside 32 bits.
        const int32_t a = 16807, m = 2147483647, q = 127773, r = 2836;
        // Works because a * q + r equals m. State 1 gives 16807; state 127773 gives hi 1, lo 0 and
        // t -2836, which adding m turns into 2147480811.
        int32_t hi = state / q, lo = state % q;
        int32_t t = a * lo - r * hi;
        if (t <= 0)
            t += m;
        state = t;
        return state;
    }
};

FolderNameGenerator gFolderNames;

}  // namespace

const std::u16string& GetExecutableFolder()
{
    static const std::u16string folder = [] {
        // Not cut to Windows' 260 characters: a cut path would name some other folder.
        std::u16string exe = win::GetModuleFileName();
        size_t cut = exe.find_last_of(u"\\/");
        return cut == std::u16string::npos ? std::u16string() : exe.substr(0, cut);
    }();
    return folder;
}

const std::string& GetExecutableFolderA()
{
    // Converted once and kept, so the returned reference stays valid after the call.
    static const std::string folder = WStringToString(GetExecutableFolder());
    return folder;
}

void InitDrives()
{
    // Built once and complete before any thread reads it.
    std::vector<FolderProblem> problems;
    // Callers arriving meanwhile wait here until the table is complete. The list is local to each
    // call, so only the call that built the table has something to report.
    std::call_once(gDrivesOnce, [&] { BuildDrives(problems); });
    for (const FolderProblem& p : problems)
        ReportFileProblem(p.path, p.text);
}

std::u16string ResolvePath(const std::u16string& drivePath)
{
    InitDrives();
    // A NUL would cut the name the system sees after every check made on it.
    if (drivePath.find(char16_t(0)) != std::u16string::npos)
    {
        SLVLogger::Error("Path holds a NUL character: " + ShownPath(drivePath));
        return {};
    }
    std::u16string path = drivePath;
    // The first ":" ends the drive name, which must match a table key exactly, including case. A
    // full path such as "C:\One" asks for drive "C", which is not in the table, and gives an empty
    // result.
    size_t colon = path.find(u':');
    if (colon == std::u16string::npos)
    {
        path = u"DATA:" + path;
        colon = 4;
    }
    auto it = gDrives.find(WStringToString(path.substr(0, colon)));
    if (it == gDrives.end() || it->second.empty())
        return {};
    std::u16string relative = path.substr(colon + 1);
    if (ClimbsOut(relative))
    {
        // Once per path: a script or file may ask for it at every frame.
        ReportFileProblem(drivePath, "Path leaves its drive: " + WStringToString(drivePath));
        return {};
    }
    // DATA does not depend on the per-user folders. A retry that fails does not refuse the path;
    // the file operation that follows meets the missing folder itself.
    if (it->first != "DATA" && !gUserFoldersMade)
        RetryUserFolders();
    return it->second + relative;
}

bool FileExists(const std::u16string& path)
{
    FILE* f = win::OpenFile(ResolvePath(path), "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

bool FolderExists(const std::u16string& path) { return IsDirectory(ResolvePath(path)); }

std::string FileProblem(const std::u16string& path)
{
    const std::u16string full = ResolvePath(path);
    struct stat st{};
    if (full.empty())
        return "is not a file name of a drive";
    if (stat(win::NativePath(full).c_str(), &st) != 0)
        return "is missing";
    // Tested before the regular-file check, which a folder would also fail, with a less exact
    // answer.
    if (S_ISDIR(st.st_mode))
        return "is a folder";
    if (!S_ISREG(st.st_mode))
        return "is not a regular file";
    return st.st_size == 0 ? "is empty" : "";
}

bool CreateFolder(const std::u16string& path) { return MakeDirectory(ResolvePath(path)); }

bool CreateFolders(const std::u16string& base, const std::u16string& relative)
{
    std::u16string root = base;
    // "USER:" stays as it is and "DATA:Scenes" gets a "\". An empty base stays empty, so relative
    // can carry its own drive name.
    if (!root.empty() && root.back() != u':')
        root = AddTrailingBackslash(root);
    // Runs one past the last character so that the last level is made too: "Scenes\Fragments"
    // stops at 6 and 16. An empty relative makes nothing and succeeds.
    for (size_t end = 0; end <= relative.size() && !relative.empty(); ++end)
    {
        if (end < relative.size() && relative[end] != u'\\')
            continue;
        std::u16string folder = root + relative.substr(0, end);
        if (!FolderExists(folder) && !CreateFolder(folder))
            return false;
    }
    return true;
}

bool RemoveFolder(const std::u16string& path) { return win::RemoveDirectory(ResolvePath(path)); }

bool DeleteFilePath(const std::u16string& path) { return win::DeleteFile(ResolvePath(path)); }

bool CopyFilePath(const std::u16string& source, const std::u16string& target, bool failIfExists)
{
    return win::CopyFile(ResolvePath(source), ResolvePath(target), failIfExists);
}

bool MoveFilePath(const std::u16string& source, const std::u16string& target)
{
    return win::MoveFile(ResolvePath(source), ResolvePath(target));
}

bool FilesAreEqual(const std::u16string& a, const std::u16string& b)
{
    FILE* fa = win::OpenFile(ResolvePath(a), "rb");
    if (!fa)
        return false;
    // Compares the names as given, and only after the first file has opened, so a missing file
    // does not equal itself.
    if (a == b)
    {
        std::fclose(fa);
        return true;
    }
    FILE* fb = win::OpenFile(ResolvePath(b), "rb");
    if (!fb)
    {
        std::fclose(fa);
        return false;
    }
    auto length = [](FILE* f) {
        std::fseek(f, 0, SEEK_END);
        long n = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        return n;
    };
    long left = length(fa);
    bool equal = left == length(fb);
    std::unique_ptr<char[]> blockA(new char[BlockSize]), blockB(new char[BlockSize]);
    while (equal)
    {
        size_t na = std::fread(blockA.get(), 1, BlockSize, fa);
        size_t nb = std::fread(blockB.get(), 1, BlockSize, fb);
        // Reading nothing counts as a difference. That makes two empty files unequal and ends the
        // loop when a read fails.
        if (na != nb || na == 0 || std::memcmp(blockA.get(), blockB.get(), na) != 0)
            equal = false;
        // Ends by count, so a length that is a whole number of blocks still compares.
        else if ((left -= long(na)) <= 0)
            break;
    }
    std::fclose(fa);
    std::fclose(fb);
    return equal;
}

bool FileEqualsArchive(const std::u16string& path, File* archive)
{
    if (!archive)
        return false;
    FILE* f = win::OpenFile(ResolvePath(path), "rb");
    if (!f)
        return false;
    std::fseek(f, 0, SEEK_END);
    long length = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    bool equal = length == archive->GetSize();
    if (equal)
    {
        archive->Seek(0);
        const int block = 65535;
        std::unique_ptr<char[]> fromFile(new char[block]), fromArchive(new char[block]);
        // With length 0 the loop does not run, so an empty file equals an empty archive, unlike in
        // FilesAreEqual.
        for (int left = archive->GetSize(); equal && left > 0;)
        {
            int n = left < block ? left : block;
            equal = std::fread(fromFile.get(), 1, size_t(n), f) == size_t(n) &&
                    archive->LoadBytes(fromArchive.get(), n) && std::memcmp(fromFile.get(), fromArchive.get(), size_t(n)) == 0;
            left -= n;
        }
        equal = equal && std::ftell(f) == length;
        archive->Seek(0);
    }
    std::fclose(f);
    return equal;
}

std::u16string CreateRandomFolder(const std::u16string& base)
{
    // Held to the end, so two threads can neither share a generator step nor choose the same free
    // name.
    std::lock_guard<std::mutex> guard(gFolderNames.lock);
    FolderNameGenerator& gen = gFolderNames;
    if (gen.state == gen.seed)
    {
        win::LocalTime t = win::GetLocalTime();
        // Adding 1 to each part keeps the seed from being 0 at midnight, a state the generator
        // could not usefully start from. 13:05:09 gives 14 * 6 * 10 = 840.
        int32_t s = (t.hour + 1) * (t.minute + 1) * (t.second + 1);
        gen.state = gen.seed = s < 0 ? -s : s;
    }
    // The base is passed as the relative part, so each of its missing levels is made in turn.
    if (!base.empty() && !FolderExists(base) && !CreateFolders(u"", base))
        return {};
    // Bounds the search when names are taken; a free name ends it at once.
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        std::u16string name;
        // Scales a draw to 0..25 by its high bits: 1073741824 * 26 >> 31 is 13, the letter "n".
        // The product needs 64 bits.
        for (int i = 0; i < 5; ++i)
            name.push_back(char16_t(u'a' + ((int64_t(gen.Next()) * 26) >> 31)));
        std::u16string folder = base + u"\\" + name;
        // Only a taken name leads to another attempt. A failed creation gives up, as its cause
        // would probably hold for other names too.
        if (!FolderExists(folder))
            return CreateFolder(folder) ? name : std::u16string();
    }
    return {};
}

// The path does not pass through ResolvePath, so none of its checks apply; the caller must hand
// over a full path.
bool OpenWithShell(const std::u16string& fullPath) { return win::ShellOpen(fullPath); }

bool ShowFileWithShell(const std::u16string& fullFile, const std::u16string& fullFolder)
{
    return win::ShellShowItem(fullFile, fullFolder);
}

int ListSubfolders(bool fullPathFlag, const std::u16string& folder, WStringArray& list, int insertAt)
{
    // Without this test an empty drive path would list the DATA folder, where paths without ":"
    // belong.
    if (folder.empty())
        return 0;
    std::vector<win::DirectoryEntry> entries;
    win::ListDirectory(PrepareFolder(fullPathFlag, folder), entries);
    int found = 0;
    for (const win::DirectoryEntry& e : entries)
    {
        if (!e.isFolder)
            continue;
        if (insertAt < 0)
            list.Add(e.name);
        else if (insertAt + found <= list.count)
            list.Insert(insertAt + found, e.name);
        ++found;
    }
    return found;
}

void ListFiles(bool fullPathFlag, const std::u16string& folder, const std::u16string& pattern,
               const std::u16string& prefix, WStringArray& list)
{
    if (folder.empty())
        return;
    std::vector<win::DirectoryEntry> entries;
    win::ListDirectory(PrepareFolder(fullPathFlag, folder), entries);
    for (const win::DirectoryEntry& e : entries)
    {
        // Folders are dropped before the pattern is tried, so a folder called "old.png" is not
        // listed for "*.png".
        if (e.isFolder || !win::MatchesPattern(e.name, pattern))
            continue;
        list.Add(prefix.empty() ? e.name : prefix + u"\\" + e.name);
    }
}

}  // namespace SLV
