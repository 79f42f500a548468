/*
 * Makes, locks and deletes the browser's profile folder, and clears away folders whose owner is
 * gone. Make creates the folder and keeps the lock file open in mLock; Remove undoes both and also
 * runs from the destructor and at the start of Make. RemoveLeftovers relies on that lock: being
 * able to take it shows that no run holds the folder.
 */
#include "platform/htmlkit/BrowserProfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "foundation/SLVLogger.h"

namespace SLV {

namespace {

bool IsOwnFolder(const std::string& path)
{
    struct stat st{};
    // lstat does not follow links, so a symbolic link with a fitting name fails the folder test.
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

// The helpers of a browser that just exited may still write for a moment.
void RemoveFolder(const std::string& path)
{
    std::error_code error;
    for (int i = 0; i < 20; ++i)
    {
        std::filesystem::remove_all(path, error);
        // symlink_status sees a dangling link as still there. Twenty tries 25 ms apart give up
        // after about half a second.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

}  // namespace

BrowserProfile::~BrowserProfile()
{
    Remove();
}

std::string BrowserProfile::TempFolder()
{
    const char* named = std::getenv("TMPDIR");
    struct stat st{};
    if (named && *named == '/' && stat(named, &st) == 0 && S_ISDIR(st.st_mode))
        return named;
    return "/tmp";
}

int BrowserProfile::RemoveLeftovers(const std::string& folder)
{
    // Names are gathered first, so nothing is deleted while the folder is still being read.
    std::vector<std::string> found;
    if (DIR* dir = opendir(folder.c_str()))
    {
        const size_t prefix = std::strlen(NamePrefix);
        while (dirent* e = readdir(dir))
            if (std::strncmp(e->d_name, NamePrefix, prefix) == 0 && std::strlen(e->d_name) == prefix + 6)
                found.push_back(folder + "/" + e->d_name);
        closedir(dir);
    }
    int removed = 0;
    for (const std::string& path : found)
    {
        if (!IsOwnFolder(path))
            continue;
        const std::string lock = path + "/" + LockName;
        // O_NOFOLLOW refuses a link in the lock's place, and O_NONBLOCK keeps a FIFO of that name
        // from blocking the open.
        const int fd = open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st{};
        // Held while we look: a run that starts meanwhile cannot take it.
        const bool unused = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
                            flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (unused)
        {
            RemoveFolder(path);
            ++removed;
        }
        close(fd);
    }
    if (removed > 0)
        LogLine("Removed " + std::to_string(removed) + " browser profile folders left by earlier runs in " + folder);
    return removed;
}

bool BrowserProfile::Make(const std::string& folder)
{
    Remove();
    std::string path = folder + "/" + NamePrefix + "XXXXXX";
    if (!mkdtemp(path.data()))
        return false;
    // Locked under a passing name, then named: a lock file seen is a held one.
    const std::string passing = path + "/.owner-lock";
    const int fd = open(passing.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The flock belongs to the open file, not its name, so it survives the rename.
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0 || rename(passing.c_str(), (path + "/" + LockName).c_str()) != 0)
    {
        if (fd >= 0)
            close(fd);
        RemoveFolder(path);
        return false;
    }
    mPath = path;
    mLock = fd;
    return true;
}

void BrowserProfile::Remove()
{
    // The folder goes before the lock is closed, so another run cannot claim it halfway through.
    if (!mPath.empty())
        RemoveFolder(mPath);
    mPath.clear();
    if (mLock >= 0)
        close(mLock);
    mLock = -1;
}

}  // namespace SLV
