#include "platform/win/WinFile.h"

#include "platform/win/WinApi.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SLV::win {

namespace {

std::atomic<WriteFaultHook> gWriteFaultHook{nullptr};
std::atomic<unsigned> gTempNumber{0};

int AskHook(const std::u16string& path, WriteStage stage)
{
    WriteFaultHook hook = gWriteFaultHook.load();
    return hook ? hook(path, stage) : 0;
}

int WriteAll(int fd, const char* bytes, size_t size)
{
    for (size_t done = 0; done < size;)
    {
        ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        done += size_t(n);
    }
    return 0;
}

// What is at the final name now: 0 when it may be replaced (a regular file or nothing).
int CheckTarget(const std::string& native, struct stat& st, bool& exists)
{
    exists = lstat(native.c_str(), &st) == 0;
    if (!exists)
        return errno == ENOENT ? 0 : errno;
    if (S_ISLNK(st.st_mode))
        return ErrorLinkedName;
    if (!S_ISREG(st.st_mode))
        return ErrorNotRegularFile;
    // A file the user made read-only stays as it is, as an in-place write would.
    return access(native.c_str(), W_OK) == 0 ? 0 : errno;
}

void SyncFolder(const std::string& folder)
{
    // Makes the rename itself durable; not every file system allows it.
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// The files written unsynced that no SyncFolderFiles has flushed yet, as the
// full engine paths they were written under.
std::mutex gUnsyncedMutex;
std::vector<std::u16string>& UnsyncedFiles()
{
    static std::vector<std::u16string>* files = new std::vector<std::u16string>;
    return *files;
}

// A native path without "." and ".." steps, doubled or trailing separators,
// so that one folder has one spelling.
std::string NormalPath(const std::string& native)
{
    std::string path = std::filesystem::path(native).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string ParentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Flushes a batch of files written unsynced, then the folders that hold them
// (where their renames happened); false when a flush failed.
bool FlushFiles(const std::vector<std::u16string>& files)
{
    bool ok = true;
    std::set<std::string> flushed;
    std::set<std::string> folders;
    for (const std::u16string& file : files)
    {
        const std::string native = NormalPath(NativePath(file));
        if (!flushed.insert(native).second)
            continue;
        folders.insert(ParentOf(native));
        if (AskHook(file, WriteStage::Sync) != 0)
        {
            ok = false;
            continue;
        }
        // Whatever stands at the name now is flushed; a pipe planted there is
        // never waited on, and a file removed since has nothing left to keep.
        int fd = open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
        {
            ok = ok && errno == ENOENT;
            continue;
        }
        struct stat st{};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fsync(fd) != 0)
            ok = false;
        close(fd);
    }
    for (const std::string& folder : folders)
        if (!folder.empty())
            SyncFolder(folder);
    return ok;
}

// Flushes the batches that SyncFolderFiles hands over on a thread of its own,
// so that the writer (the loading of a scene) never waits for the disk, whose
// flush also waits for other programs' writes. The program's end waits for
// what is left.
class Flusher
{
public:
    ~Flusher()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStop = true;
        }
        mWake.notify_all();
        if (mThread.joinable())
            mThread.join();
    }

    void Add(std::vector<std::u16string> files)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (!mThread.joinable())
        {
            try
            {
                mThread = std::thread([this] { Run(); });
            }
            catch (const std::system_error&)
            {
                // No thread to be had: the writer flushes them itself.
                lock.unlock();
                const bool ok = FlushFiles(files);
                lock.lock();
                mFailed = mFailed || !ok;
                return;
            }
        }
        mBatches.push_back(std::move(files));
        mWake.notify_one();
    }

    bool WaitIdle()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mIdle.wait(lock, [&] { return mBatches.empty() && !mBusy; });
        const bool ok = !mFailed;
        mFailed = false;
        return ok;
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;)
        {
            mWake.wait(lock, [&] { return mStop || !mBatches.empty(); });
            // Asked to stop, it still flushes every batch handed over.
            if (mBatches.empty())
                return;
            std::vector<std::u16string> files = std::move(mBatches.front());
            mBatches.pop_front();
            mBusy = true;
            lock.unlock();
            const bool ok = FlushFiles(files);
            lock.lock();
            mBusy = false;
            mFailed = mFailed || !ok;
            if (mBatches.empty())
                mIdle.notify_all();
        }
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<std::vector<std::u16string>> mBatches;
    bool mBusy = false;
    bool mStop = false;
    bool mFailed = false;
    std::thread mThread;
};

Flusher& TheFlusher()
{
    static Flusher flusher;
    return flusher;
}

// The process id of a name of our temporary files (".<name>.~<pid>-<n>"), or 0.
long TempFileOwner(const char* name)
{
    if (name[0] != '.')
        return 0;
    const char* mark = std::strrchr(name, '~');
    if (!mark || mark - name < 3 || mark[-1] != '.')
        return 0;
    if (mark[1] < '0' || mark[1] > '9')
        return 0;
    char* end = nullptr;
    const long pid = std::strtol(mark + 1, &end, 10);
    if (pid <= 0 || pid > 0x7fffffffL || *end != '-' || end[1] == 0)
        return 0;
    for (const char* c = end + 1; *c; ++c)
        if (*c < '0' || *c > '9')
            return 0;
    return pid;
}

// Removes the temporary files of writes whose process died half-way, once
// per folder and run: only names of our exact pattern whose process is gone.
void RemoveStaleTempFiles(const std::string& folder)
{
    static std::mutex mutex;
    static std::unordered_set<std::string>* cleaned = new std::unordered_set<std::string>;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!cleaned->insert(folder).second)
            return;
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    const long self = long(getpid());
    while (dirent* entry = readdir(dir))
    {
        const long pid = TempFileOwner(entry->d_name);
        if (pid == 0 || pid == self || kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        const std::string path = folder + entry->d_name;
        struct stat st{};
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            unlink(path.c_str());
    }
    closedir(dir);
}

}  // namespace

bool IsTempFileName(const std::string& name)
{
    return TempFileOwner(name.c_str()) != 0;
}

void SyncFolderFiles(const std::u16string& folder)
{
    if (folder.empty() || folder.find(char16_t(0)) != std::u16string::npos)
        return;
    const std::string root = NormalPath(NativePath(folder));
    // Only the files noted below the folder: a flush of the whole file system
    // would wait for every other program's writes as well (on a first start,
    // the game's own freshly installed data), for seconds on a busy disk.
    std::vector<std::u16string> files;
    {
        std::lock_guard<std::mutex> lock(gUnsyncedMutex);
        std::vector<std::u16string>& noted = UnsyncedFiles();
        auto below = [&](const std::u16string& file) {
            const std::string native = NormalPath(NativePath(file));
            return native.size() > root.size() + 1 && native.compare(0, root.size(), root) == 0 &&
                   native[root.size()] == '/';
        };
        auto kept = std::stable_partition(noted.begin(), noted.end(), [&](const std::u16string& f) { return !below(f); });
        files.assign(kept, noted.end());
        noted.erase(kept, noted.end());
    }
    if (!files.empty())
        TheFlusher().Add(std::move(files));
}

bool WaitForFileFlushes()
{
    return TheFlusher().WaitIdle();
}

std::string DescribeFileError(int error)
{
    switch (error)
    {
    case 0: return "no error";
    case ErrorNotRegularFile: return "not a regular file";
    case ErrorLinkedName: return "the name is a symbolic link";
    case ErrorBadPath: return "not a valid file name";
    default: return std::strerror(error);
    }
}

void SetWriteFaultHookForTests(WriteFaultHook hook)
{
    gWriteFaultHook.store(hook);
}

namespace {

// The one way a file is replaced: the bytes go to a temporary file beside the
// target, are flushed (or started on their way), and the temporary file is
// renamed over the target, so that a killed write leaves the old file whole.
// write fills the temporary file and returns 0 or the error; with noReplace
// an existing target is kept and EEXIST returned.
template <class Writer>
int ReplaceFile(const std::u16string& path, bool sync, bool noReplace, Writer&& write)
{
    if (path.empty() || path.find(char16_t(0)) != std::u16string::npos)
        return ErrorBadPath;
    std::string native = NativePath(path);
    size_t slash = native.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : native.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? native : native.substr(slash + 1);
    if (base.empty() || base == "." || base == "..")
        return ErrorBadPath;

    struct stat st{};
    bool exists = false;
    if (int error = CheckTarget(native, st, exists))
        return error;
    if (exists && noReplace)
        return EEXIST;
    if (int error = AskHook(path, WriteStage::Create))
        return error;
    RemoveStaleTempFiles(folder);

    // Beside the target, so the rename stays on one file system. The mode given
    // to open goes through the umask as for any new file; a replaced file keeps its own.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt)
    {
        temp = folder + "." + base + ".~" + std::to_string(getpid()) + "-" + std::to_string(++gTempNumber);
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    if (exists)
        fchmod(fd, st.st_mode & 07777);

    int error = write(fd);
    if (!error && sync && fsync(fd) != 0)
        error = errno;
    // Unsynced, the bytes start on their way to the disk now, so the caller's
    // one flush later finds them written.
    if (!error && !sync)
        sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (close(fd) != 0 && !error)
        error = errno;
    if (!error)
        error = AskHook(path, WriteStage::Rename);
    // Checked again: a link or pipe planted meanwhile is refused, not replaced.
    if (!error)
        error = CheckTarget(native, st, exists);
    if (!error && noReplace)
    {
        if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, native.c_str(), RENAME_NOREPLACE) != 0)
            error = errno;
        // A file system that cannot refuse by itself: a new name, then the old one dropped.
        if (error == EINVAL || error == ENOSYS)
            error = link(temp.c_str(), native.c_str()) == 0 ? 0 : errno;
    }
    else if (!error && rename(temp.c_str(), native.c_str()) != 0)
        error = errno;
    if (error || noReplace)
        unlink(temp.c_str());
    if (error)
        return error;
    if (sync)
        SyncFolder(folder);
    else
    {
        std::lock_guard<std::mutex> lock(gUnsyncedMutex);
        UnsyncedFiles().push_back(path);
    }
    return 0;
}

}  // namespace

int WriteFileAtomic(const std::u16string& path, const void* data, size_t size, bool sync)
{
    if (size > 0 && !data)
        return ErrorBadPath;
    const char* bytes = static_cast<const char*>(data);
    return ReplaceFile(path, sync, false, [&](int fd) {
        int error = AskHook(path, WriteStage::Write);
        if (error)
            WriteAll(fd, bytes, size / 2);
        else
            error = WriteAll(fd, bytes, size);
        return error;
    });
}

int CopyIntoFileAtomic(int from, const std::u16string& path, bool failIfExists)
{
    return ReplaceFile(path, true, failIfExists, [&](int fd) {
        if (int error = AskHook(path, WriteStage::Write))
            return error;
        char buffer[65536];
        for (;;)
        {
            ssize_t n = read(from, buffer, sizeof(buffer));
            if (n == 0)
                return 0;
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return errno;
            if (int error = WriteAll(fd, buffer, size_t(n)))
                return error;
        }
    });
}

int AppendToFile(const std::u16string& path, const std::string& bytes)
{
    if (path.empty() || path.find(char16_t(0)) != std::u16string::npos)
        return ErrorBadPath;
    std::string native = NativePath(path);
    int fd = open(native.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? ErrorLinkedName : errno == ENXIO || errno == EISDIR ? ErrorNotRegularFile : errno;
    struct stat st{};
    int error = fstat(fd, &st) != 0 ? errno : (S_ISREG(st.st_mode) ? 0 : ErrorNotRegularFile);
    if (!error)
        error = WriteAll(fd, bytes.data(), bytes.size());
    if (close(fd) != 0 && !error)
        error = errno;
    return error;
}

}  // namespace SLV::win
