#include "foundation/DirectoryWatcher.h"

#include "foundation/Drives.h"
#include "foundation/Strings.h"
#include "platform/win/WinFile.h"
#include "platform/win/FolderChanges.h"

#include <SDL.h>

#include <cstring>
#include <memory>

namespace SLV {

namespace {

constexpr uint32_t ReadBufferSize = 65536;
constexpr uint32_t NotifyFilter = win::FILE_NOTIFY_CHANGE_FILE_NAME | win::FILE_NOTIFY_CHANGE_DIR_NAME |
                                  win::FILE_NOTIFY_CHANGE_SIZE | win::FILE_NOTIFY_CHANGE_LAST_WRITE;

// The latest entry for path, searched from the end; null when there is none.
const FileChange* FindLatest(const DefaultMan<FileChange>& list, const std::u16string& path)
{
    for (int i = list.count - 1; i >= 0; --i)
        if (list.data[i]->path == path)
            return list.data[i];
    return nullptr;
}

// Appends unless the latest entry for the same path already says the same.
void AddChange(DefaultMan<FileChange>& list, const std::u16string& path, uint8_t action)
{
    const FileChange* latest = FindLatest(list, path);
    if (latest && latest->action == action)
        return;
    if (FileChange* change = list.AddNew())
    {
        change->path = path;
        change->action = action;
    }
}

uint8_t MapAction(uint32_t action)
{
    if (action == win::FILE_ACTION_ADDED)
        return FileAdded;
    if (action == win::FILE_ACTION_REMOVED)
        return FileRemoved;
    // Both halves of a rename count as changes.
    return FileChanged;
}

}  // namespace

DirectoryWatcher::~DirectoryWatcher()
{
    Stop();
    mChanges.DeleteAll();
}

void DirectoryWatcher::Start(const std::u16string& folderPath, bool topLevelOnly)
{
    if (mThread)
        return;
    mTopLevelOnly = topLevelOnly;
    const std::u16string full = ResolvePath(folderPath);
    mFolder = full.empty() ? nullptr : win::OpenFolderForChanges(full, true);
    if (!mFolder)
        return;
    mMutex = SDL_CreateMutex();
    mRunning = true;
    mThread = mMutex ? SDL_CreateThread(&DirectoryWatcher::ThreadMain, nullptr, this) : nullptr;
    if (!mThread)
        Stop();
}

int DirectoryWatcher::ThreadMain(void* data)
{
    auto* self = static_cast<DirectoryWatcher*>(data);
    if (!self->mFolder || !self->mMutex || !self->mRunning)
        return 0;
    // 4-byte aligned, as the records inside are.
    auto buffer = std::make_unique<uint32_t[]>(ReadBufferSize / 4);
    const auto* bytes = reinterpret_cast<const uint8_t*>(buffer.get());
    for (;;)
    {
        uint32_t got = 0;
        if (!win::ReadDirectoryChangesW(self->mFolder, buffer.get(), ReadBufferSize, NotifyFilter, &got))
            return 0;
        // Nothing returned: the system's queue overflowed and those changes are lost.
        for (uint32_t at = 0; got > 0;)
        {
            constexpr uint32_t head = offsetof(win::FILE_NOTIFY_INFORMATION, FileName);
            if (at > got || got - at < head)
                break;
            uint32_t next, action, nameBytes;
            std::memcpy(&next, bytes + at + offsetof(win::FILE_NOTIFY_INFORMATION, NextEntryOffset), 4);
            std::memcpy(&action, bytes + at + offsetof(win::FILE_NOTIFY_INFORMATION, Action), 4);
            std::memcpy(&nameBytes, bytes + at + offsetof(win::FILE_NOTIFY_INFORMATION, FileNameLength), 4);
            if (nameBytes > got - at - head)
                break;
            std::u16string path(nameBytes / 2, u'\0');
            std::memcpy(path.data(), bytes + at + head, path.size() * 2);
            self->Record(path, action);
            if (next == 0)
                break;
            at += next;
        }
        if (!self->mRunning)
            return 0;
    }
}

void DirectoryWatcher::Record(const std::u16string& path, uint32_t systemAction)
{
    // Our own saves' temporary files come and go beside what they replace;
    // the rename that ends a save is what counts.
    const size_t slash = path.find_last_of(u'\\');
    if (win::IsTempFileName(WStringToString(slash == std::u16string::npos ? path : path.substr(slash + 1))))
        return;
    SDL_LockMutex(mMutex);
    if (!mTopLevelOnly || path.find(u'\\') == std::u16string::npos)
        AddChange(mChanges, path, MapAction(systemAction));
    SDL_UnlockMutex(mMutex);
}

bool DirectoryWatcher::IsSettled() const
{
    // The thread records what it read before it waits again.
    return !mThread || win::FolderChangesSettled(mFolder);
}

void DirectoryWatcher::TakeChanges(DefaultMan<FileChange>& list)
{
    if (!mFolder || !mMutex || !mRunning)
        return;
    SDL_LockMutex(mMutex);
    for (int i = 0; i < mChanges.count; ++i)
        AddChange(list, mChanges.data[i]->path, mChanges.data[i]->action);
    mChanges.Clear();
    SDL_UnlockMutex(mMutex);
}

void DirectoryWatcher::Stop()
{
    mRunning = false;
    if (mThread)
    {
        // The thread may be blocked in a read of a folder that never changes.
        win::CancelFolderRead(mFolder);
        SDL_WaitThread(mThread, nullptr);
        mThread = nullptr;
    }
    win::CloseFolder(mFolder);
    mFolder = nullptr;
    if (mMutex)
        SDL_DestroyMutex(mMutex);
    mMutex = nullptr;
    mChanges.Clear();
}

}  // namespace SLV
