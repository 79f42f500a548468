#include "platform/win/FolderChanges.h"

#include "platform/win/WinApi.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace SLV::win {

namespace {

struct Change
{
    std::string name;  // relative, "/" separators
    uint32_t action;
    bool isFolder;
};

constexpr uint32_t WatchMask =
    IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;

}  // namespace

struct FolderHandle
{
    int inotifyFd = -1;
    int wakeFd = -1;
    bool subtree = true;
    std::string root;
    int rootWatch = -1;
    // Watch descriptor to folder path relative to the root ("" for the root).
    std::unordered_map<int, std::string> folders;
    std::deque<Change> pending;
    bool overflowed = false;
    bool rootGone = false;
    // An entry moved away, until we know whether it landed inside the tree.
    bool movePending = false;
    bool moveIsFolder = false;
    uint32_t moveCookie = 0;
    std::string moveFrom;
    std::atomic<bool> cancelled{false};
    // Set while the read waits in poll with nothing pending; wakes counts its returns.
    std::atomic<bool> waiting{false};
    std::atomic<uint32_t> wakes{0};
};

namespace {

std::string Join(const std::string& folder, const char* name)
{
    return folder.empty() ? std::string(name) : folder + "/" + name;
}

std::string FullPath(const FolderHandle& handle, const std::string& relative)
{
    return relative.empty() ? handle.root : handle.root + "/" + relative;
}

// Watches a folder and, for a tree, every folder below it. Entries found
// inside are reported as added when they may have been made before the
// watch existed (a folder created while we were watching).
void AddTree(FolderHandle& handle, const std::string& relative, bool reportContents)
{
    const std::string full = FullPath(handle, relative);
    int wd = inotify_add_watch(handle.inotifyFd, full.c_str(), WatchMask);
    if (wd < 0)
        return;
    handle.folders[wd] = relative;
    if (!handle.subtree)
        return;
    DIR* dir = opendir(full.c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir))
    {
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, ".."))
            continue;
        std::string child = Join(relative, entry->d_name);
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN)
        {
            // lstat: links to folders are not followed, so a loop cannot trap us.
            struct stat st{};
            isFolder = lstat(FullPath(handle, child).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (reportContents)
            handle.pending.push_back({child, FILE_ACTION_ADDED, isFolder});
        if (isFolder)
            AddTree(handle, child, reportContents);
    }
    closedir(dir);
}

// Stops watching a folder that left the tree, and everything below it.
void RemoveTree(FolderHandle& handle, const std::string& relative)
{
    const std::string below = relative + "/";
    for (auto it = handle.folders.begin(); it != handle.folders.end();)
    {
        if (it->second == relative || it->second.compare(0, below.size(), below) == 0)
        {
            inotify_rm_watch(handle.inotifyFd, it->first);
            it = handle.folders.erase(it);
        }
        else
            ++it;
    }
}

// A folder renamed inside the tree keeps its watches under the new name, so
// events already queued for them are reported with the new path.
void RenameTree(FolderHandle& handle, const std::string& from, const std::string& to)
{
    const std::string below = from + "/";
    for (auto& [wd, relative] : handle.folders)
    {
        if (relative == from)
            relative = to;
        else if (relative.compare(0, below.size(), below) == 0)
            relative = to + relative.substr(from.size());
    }
}

// A move whose other half never came left the tree: to the owner it is gone.
void SettleMove(FolderHandle& handle)
{
    if (!handle.movePending)
        return;
    handle.pending.push_back({handle.moveFrom, FILE_ACTION_REMOVED, handle.moveIsFolder});
    if (handle.moveIsFolder)
        RemoveTree(handle, handle.moveFrom);
    handle.movePending = false;
}

void HandleEvent(FolderHandle& handle, const inotify_event& event)
{
    // Both halves of a rename are queued together; anything else in between
    // means the entry left the tree.
    if (handle.movePending && !((event.mask & IN_MOVED_TO) && event.cookie == handle.moveCookie))
        SettleMove(handle);
    if (event.mask & IN_Q_OVERFLOW)
    {
        handle.overflowed = true;
        return;
    }
    if (event.mask & IN_IGNORED)
    {
        handle.folders.erase(event.wd);
        if (event.wd == handle.rootWatch)
            handle.rootGone = true;
        return;
    }
    auto folder = handle.folders.find(event.wd);
    if (folder == handle.folders.end() || event.len == 0)
        return;
    const std::string name = Join(folder->second, event.name);
    const bool isFolder = (event.mask & IN_ISDIR) != 0;
    if (event.mask & IN_CREATE)
    {
        handle.pending.push_back({name, FILE_ACTION_ADDED, isFolder});
        if (isFolder && handle.subtree)
            AddTree(handle, name, true);
    }
    else if (event.mask & IN_DELETE)
        handle.pending.push_back({name, FILE_ACTION_REMOVED, isFolder});
    else if (event.mask & IN_MODIFY)
        handle.pending.push_back({name, FILE_ACTION_MODIFIED, false});
    else if (event.mask & IN_ATTRIB)
    {
        // A new write time alone ("touch", an editor saving unchanged text) is
        // a change to the user. A file being deleted also loses a link here;
        // that one is reported by its removal only.
        struct stat st{};
        if (!isFolder && lstat(FullPath(handle, name).c_str(), &st) == 0 && st.st_nlink > 0)
            handle.pending.push_back({name, FILE_ACTION_MODIFIED, false});
    }
    else if (event.mask & IN_MOVED_FROM)
    {
        handle.movePending = true;
        handle.moveIsFolder = isFolder;
        handle.moveCookie = event.cookie;
        handle.moveFrom = name;
    }
    else if ((event.mask & IN_MOVED_TO) && handle.movePending)
    {
        handle.pending.push_back({handle.moveFrom, FILE_ACTION_RENAMED_OLD_NAME, isFolder});
        handle.pending.push_back({name, FILE_ACTION_RENAMED_NEW_NAME, isFolder});
        if (isFolder)
            RenameTree(handle, handle.moveFrom, name);
        handle.movePending = false;
    }
    else if (event.mask & IN_MOVED_TO)
    {
        // Moved in from outside the tree.
        handle.pending.push_back({name, FILE_ACTION_ADDED, isFolder});
        if (isFolder && handle.subtree)
            AddTree(handle, name, false);
    }
}

// The system queues a rename's two halves one after the other, not at once:
// a read can end between them. A move whose other half may still come is
// given a short while before it counts as leaving the tree.
constexpr int MoveHalfWaitMs = 50;

bool MoveHalfMayCome(FolderHandle& handle)
{
    pollfd waits[2] = {{handle.inotifyFd, POLLIN, 0}, {handle.wakeFd, POLLIN, 0}};
    int polled;
    do
        polled = poll(waits, 2, MoveHalfWaitMs);
    while (polled < 0 && errno == EINTR);
    return polled > 0 && !waits[1].revents && (waits[0].revents & POLLIN);
}

void DrainEvents(FolderHandle& handle)
{
    alignas(inotify_event) char buffer[65536];
    for (;;)
    {
        ssize_t got = read(handle.inotifyFd, buffer, sizeof(buffer));
        if (got <= 0)
        {
            if (handle.movePending && MoveHalfMayCome(handle))
                continue;
            SettleMove(handle);
            return;
        }
        // The kernel pads each record so the next one stays aligned.
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            HandleEvent(handle, *event);
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
}

bool Wanted(const Change& change, uint32_t filter)
{
    if (change.action == FILE_ACTION_MODIFIED)
        return filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
    return filter & (change.isFolder ? FILE_NOTIFY_CHANGE_DIR_NAME : FILE_NOTIFY_CHANGE_FILE_NAME);
}

// Moves pending changes into the caller's buffer while they fit.
uint32_t FillBuffer(FolderHandle& handle, uint8_t* buffer, uint32_t length, uint32_t filter)
{
    constexpr uint32_t head = offsetof(FILE_NOTIFY_INFORMATION, FileName);
    uint32_t used = 0;
    uint32_t previous = UINT32_MAX;
    while (!handle.pending.empty())
    {
        const Change& change = handle.pending.front();
        if (!Wanted(change, filter))
        {
            handle.pending.pop_front();
            continue;
        }
        std::u16string name = NameToEngine(change.name);
        for (char16_t& c : name)
            if (c == u'/')
                c = u'\\';
        const uint64_t nameBytes = uint64_t(name.size()) * sizeof(char16_t);
        const uint64_t size = (head + nameBytes + 3) & ~uint64_t(3);
        if (used + size > length)
        {
            // A name that can never fit is lost, as the system would lose it.
            if (used == 0)
                handle.pending.pop_front();
            break;
        }
        uint8_t* record = buffer + used;
        const uint32_t zero = 0, nameLength = uint32_t(nameBytes);
        std::memcpy(record + offsetof(FILE_NOTIFY_INFORMATION, NextEntryOffset), &zero, 4);
        std::memcpy(record + offsetof(FILE_NOTIFY_INFORMATION, Action), &change.action, 4);
        std::memcpy(record + offsetof(FILE_NOTIFY_INFORMATION, FileNameLength), &nameLength, 4);
        std::memcpy(record + head, name.data(), nameBytes);
        if (previous != UINT32_MAX)
        {
            const uint32_t next = used - previous;
            std::memcpy(buffer + previous + offsetof(FILE_NOTIFY_INFORMATION, NextEntryOffset), &next, 4);
        }
        previous = used;
        used += uint32_t(size);
        handle.pending.pop_front();
    }
    return used;
}

}  // namespace

FolderHandle* OpenFolderForChanges(const std::u16string& fullPath, bool watchSubtree)
{
    std::string root = NativePath(fullPath);
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    struct stat st{};
    if (root.empty() || stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return nullptr;
    auto* handle = new FolderHandle;
    handle->root = root;
    handle->subtree = watchSubtree;
    handle->inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    handle->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (handle->inotifyFd >= 0 && handle->wakeFd >= 0)
    {
        AddTree(*handle, "", false);
        for (const auto& [wd, relative] : handle->folders)
            if (relative.empty())
                handle->rootWatch = wd;
    }
    if (handle->rootWatch < 0)
    {
        CloseFolder(handle);
        return nullptr;
    }
    return handle;
}

bool ReadDirectoryChangesW(FolderHandle* folder, void* buffer, uint32_t bufferLength, uint32_t notifyFilter,
                           uint32_t* bytesReturned)
{
    *bytesReturned = 0;
    if (!folder || !buffer)
        return false;
    for (;;)
    {
        if (folder->cancelled)
            return false;
        if (folder->overflowed)
        {
            folder->overflowed = false;
            folder->pending.clear();
            return true;
        }
        if (!folder->pending.empty())
        {
            *bytesReturned = FillBuffer(*folder, static_cast<uint8_t*>(buffer), bufferLength, notifyFilter);
            if (*bytesReturned > 0)
                return true;
            continue;
        }
        if (folder->rootGone)
            return false;
        pollfd waits[2] = {{folder->inotifyFd, POLLIN, 0}, {folder->wakeFd, POLLIN, 0}};
        folder->waiting = true;
        const int polled = poll(waits, 2, -1);
        // The flag drops before the count moves and both before anything is
        // drained: a settle check that read the count and then saw the flag
        // still up knows, by the count, whether this wait has ended since.
        folder->waiting = false;
        ++folder->wakes;
        if (polled < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (waits[1].revents)
            return false;
        if (waits[0].revents & POLLIN)
            DrainEvents(*folder);
        else if (waits[0].revents)
            return false;
    }
}

bool FolderChangesSettled(FolderHandle* folder)
{
    if (!folder || folder->cancelled)
        return true;
    const uint32_t before = folder->wakes;
    if (!folder->waiting)
        return false;
    // The system queues a change while the call that made it runs, so what
    // was made before this call is either queued or already handed over.
    int queued = 0;
    if (ioctl(folder->inotifyFd, FIONREAD, &queued) != 0)
        return false;
    return queued == 0 && folder->wakes == before;
}

void CancelFolderRead(FolderHandle* folder)
{
    if (!folder)
        return;
    folder->cancelled = true;
    const uint64_t one = 1;
    // The counter stays readable, so every later poll wakes at once too.
    [[maybe_unused]] ssize_t written = write(folder->wakeFd, &one, sizeof(one));
}

void CloseFolder(FolderHandle* folder)
{
    if (!folder)
        return;
    if (folder->inotifyFd >= 0)
        close(folder->inotifyFd);
    if (folder->wakeFd >= 0)
        close(folder->wakeFd);
    delete folder;
}

}  // namespace SLV::win
