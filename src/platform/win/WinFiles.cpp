// File system half of the Windows stand-in: the engine hands over full paths
// in engine form and only this file turns them into Linux file names.
#include "platform/win/WinApi.h"

#include "platform/win/WinFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace SLV::win {

namespace {

// False for a path no file can have: empty, or cut short by a NUL.
bool ToNative(const std::u16string& path, std::string& native)
{
    if (path.empty() || path.find(char16_t(0)) != std::u16string::npos)
        return false;
    native = NativePath(path);
    return true;
}

int OpenFlags(const char* mode)
{
    bool plus = std::strchr(mode, '+') != nullptr;
    switch (mode[0])
    {
    case 'r': return plus ? O_RDWR : O_RDONLY;
    case 'w': return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a': return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return -1;
    }
}

// Opens a regular file only: folders, pipes and devices are refused, and
// O_NONBLOCK keeps a pipe from hanging the open itself. Writes never follow a
// link at the final name. Returns the descriptor, or -1 with the reason in error.
int OpenRegular(const std::string& native, int flags, int& error)
{
    bool writes = (flags & O_ACCMODE) != O_RDONLY;
    int fd = open(native.c_str(), flags | O_CLOEXEC | O_NONBLOCK | (writes ? O_NOFOLLOW : 0), 0644);
    if (fd < 0)
    {
        // A pipe without a reader refuses a non-blocking writer with ENXIO.
        error = writes && errno == ELOOP ? ErrorLinkedName
                : errno == ENXIO || errno == EISDIR ? ErrorNotRegularFile
                                                    : errno;
        return -1;
    }
    struct stat st{};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        error = ErrorNotRegularFile;
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    error = 0;
    return fd;
}

int OpenRegular(const std::string& native, int flags)
{
    int error = 0;
    return OpenRegular(native, flags, error);
}

// ASCII letters compare as upper case, as the file system's own order does.
int CompareNamesIgnoringCase(const std::u16string& a, const std::u16string& b)
{
    auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        const char16_t x = upper(a[i]), y = upper(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace

bool ReadWholeFile(const std::u16string& path, std::string& content)
{
    FILE* f = OpenFile(path, "rb");
    if (!f)
        return false;
    std::string data;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        data.append(buffer, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (ok)
        content = std::move(data);
    return ok;
}

bool WriteWholeFile(const std::u16string& path, const std::string& content)
{
    return WriteFileAtomic(path, content.data(), content.size()) == 0;
}

PathKind GetPathKind(const std::u16string& path)
{
    std::string native;
    struct stat st{};
    if (!ToNative(path, native) || stat(native.c_str(), &st) != 0)
        return PathKind::None;
    if (S_ISDIR(st.st_mode))
        return PathKind::Folder;
    return S_ISREG(st.st_mode) ? PathKind::File : PathKind::None;
}

FILE* OpenFile(const std::u16string& path, const char* mode, int* error)
{
    int reason = ErrorBadPath;
    std::string native;
    int flags = mode ? OpenFlags(mode) : -1;
    FILE* f = nullptr;
    if (ToNative(path, native) && flags >= 0)
    {
        int fd = OpenRegular(native, flags, reason);
        if (fd >= 0)
        {
            f = fdopen(fd, mode);
            reason = f ? 0 : errno;
            if (!f)
                close(fd);
        }
    }
    if (error)
        *error = reason;
    return f;
}

bool CreateDirectory(const std::u16string& path, int* error)
{
    std::string native;
    int reason = ErrorBadPath;
    if (ToNative(path, native))
        reason = mkdir(native.c_str(), 0755) == 0 ? 0 : errno;
    if (error)
        *error = reason;
    return reason == 0;
}

int CreatePrivateFolder(const std::u16string& path)
{
    std::string native;
    if (!ToNative(path, native))
        return ErrorBadPath;
    if (mkdir(native.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    // Whatever was there first must be a real folder of ours: another user
    // could have made it, or planted a link, in a shared parent.
    int fd = open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP || errno == ENOTDIR ? ErrorNotRegularFile : errno;
    struct stat st{};
    int error = fstat(fd, &st) != 0 ? errno : 0;
    if (!error && st.st_uid != geteuid())
        error = EACCES;
    if (!error && (st.st_mode & 077) != 0 && fchmod(fd, 0700) != 0)
        error = errno;
    close(fd);
    return error;
}

bool RemoveDirectory(const std::u16string& path)
{
    std::string native;
    return ToNative(path, native) && rmdir(native.c_str()) == 0;
}

bool DeleteFile(const std::u16string& path)
{
    std::string native;
    struct stat st{};
    if (!ToNative(path, native) || lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    return unlink(native.c_str()) == 0;
}

bool CopyFile(const std::u16string& source, const std::u16string& target, bool failIfExists)
{
    std::string from, to;
    if (!ToNative(source, from) || !ToNative(target, to))
        return false;
    int in = OpenRegular(from, O_RDONLY);
    if (in < 0)
        return false;
    // Copying a file onto itself would truncate it before reading.
    struct stat a{}, b{};
    if (fstat(in, &a) == 0 && stat(to.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino)
    {
        close(in);
        return false;
    }
    // Made as a save is: a copy killed half-way leaves the old target whole.
    const bool ok = CopyIntoFileAtomic(in, target, failIfExists) == 0;
    close(in);
    return ok;
}

bool MoveFile(const std::u16string& source, const std::u16string& target)
{
    std::string from, to;
    if (!ToNative(source, from) || !ToNative(target, to))
        return false;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS)
    {
        // The file system cannot refuse to replace by itself.
        struct stat st{};
        if (lstat(to.c_str(), &st) == 0)
            return false;
        return rename(from.c_str(), to.c_str()) == 0;
    }
    if (errno == EXDEV)
    {
        // Another volume: copy, then remove the original, as Windows does for files.
        return CopyFile(source, target, true) && unlink(from.c_str()) == 0;
    }
    return false;
}

bool ListDirectory(const std::u16string& folder, std::vector<DirectoryEntry>& entries)
{
    std::string native;
    if (!ToNative(folder, native))
        return false;
    DIR* dir = opendir(native.c_str());
    if (!dir)
        return false;
    if (native.back() != '/')
        native.push_back('/');
    while (dirent* e = readdir(dir))
    {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        bool isFolder;
        if (e->d_type == DT_DIR)
            isFolder = true;
        else if (e->d_type == DT_REG)
            isFolder = false;
        else
        {
            std::string full = native + e->d_name;
            struct stat st{};
            if (lstat(full.c_str(), &st) != 0)
                continue;
            bool link = S_ISLNK(st.st_mode);
            if (link && stat(full.c_str(), &st) != 0)
                continue;
            if (S_ISDIR(st.st_mode) && !link)
                isFolder = true;
            else if (S_ISREG(st.st_mode))
                isFolder = false;
            else
                continue;
        }
        entries.push_back({EnginePath(e->d_name), isFolder});
    }
    closedir(dir);
    // Windows lists a folder by name, letter case aside; readdir gives hash order.
    std::sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
        const int order = CompareNamesIgnoringCase(a.name, b.name);
        return order != 0 ? order < 0 : a.name < b.name;
    });
    return true;
}

bool MatchesPattern(const std::u16string& name, const std::u16string& pattern)
{
    // Windows reads "*.*" as every name, dotted or not; "[" is an ordinary character there.
    // A NUL would cut the pattern short, so "*.png\0x" would pass as "*.png".
    if (pattern.find(char16_t(0)) != std::u16string::npos)
        return false;
    std::string glob;
    for (char c : Utf16ToUtf8(pattern == u"*.*" ? u"*" : pattern))
    {
        if (c == '[')
            glob += "[[]";
        else
            glob.push_back(c);
    }
    return fnmatch(glob.c_str(), Utf16ToUtf8(name).c_str(), FNM_NOESCAPE | FNM_CASEFOLD) == 0;
}

namespace {

// Starts a program with its arguments as they stand (no shell); its output goes nowhere.
bool Spawn(std::vector<std::string> args, pid_t& pid)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

bool SpawnDetached(std::vector<std::string> args)
{
    pid_t pid;
    if (!Spawn(std::move(args), pid))
        return false;
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

// One argument, never through a shell; a leading "-" must not read as an option.
std::string NotAnOption(std::string native) { return native[0] == '-' ? "./" + native : native; }

}  // namespace

std::string FileUri(const std::string& native)
{
    // Everything but the unreserved characters and the slashes is escaped, so
    // no comma splits the one-item list dbus-send is given.
    static const char* const digits = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : native)
    {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~')
            uri.push_back(char(c));
        else
        {
            uri.push_back('%');
            uri.push_back(digits[c >> 4]);
            uri.push_back(digits[c & 15]);
        }
    }
    return uri;
}

bool ShellOpen(const std::u16string& path)
{
    std::string native;
    if (!ToNative(path, native))
        return false;
    return SpawnDetached({"xdg-open", NotAnOption(native)});
}

bool ShellShowItem(const std::u16string& file, const std::u16string& folder)
{
    std::string nativeFile;
    std::string nativeFolder;
    if (!ToNative(file, nativeFile) || !ToNative(folder, nativeFolder) || nativeFile[0] != '/')
        return false;
    // The desktop's file manager selects the file when it takes the
    // FileManager1 call; without one on the session bus the folder opens.
    const std::vector<std::string> call = {
        "dbus-send", "--session", "--print-reply", "--reply-timeout=10000", "--dest=org.freedesktop.FileManager1",
        "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1.ShowItems",
        "array:string:" + FileUri(nativeFile), "string:"};
    pid_t pid;
    if (!Spawn(call, pid))
        return SpawnDetached({"xdg-open", NotAnOption(nativeFolder)});
    std::thread([pid, nativeFolder] {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            SpawnDetached({"xdg-open", NotAnOption(nativeFolder)});
    }).detach();
    return true;
}

}  // namespace SLV::win
