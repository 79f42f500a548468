// Watches one folder tree on a thread of its own and collects what was added,
// removed or changed, for the main thread to pick up with TakeChanges.
#pragma once

#include "foundation/DefaultMan.h"

#include <atomic>
#include <cstdint>
#include <string>

struct SDL_Thread;
struct SDL_mutex;

namespace SLV {

namespace win {
struct FolderHandle;
}

enum FileChangeAction : uint8_t
{
    FileAdded = 0,
    FileRemoved = 1,
    FileChanged = 2,
    FileActionUnset = 3,
};

struct FileChange
{
    // Relative to the watched folder, "\" between sub-folders.
    std::u16string path;
    uint8_t action = FileActionUnset;
};

class DirectoryWatcher
{
public:
    DirectoryWatcher() = default;
    ~DirectoryWatcher();
    DirectoryWatcher(const DirectoryWatcher&) = delete;
    DirectoryWatcher& operator=(const DirectoryWatcher&) = delete;

    // Starts watching a drive path; does nothing when already started, and
    // stays idle when the folder cannot be opened.
    void Start(const std::u16string& folderPath, bool topLevelOnly);
    // Appends the changes recorded since the last call to list, oldest first.
    void TakeChanges(DefaultMan<FileChange>& list);
    // Wakes the watching thread, waits for it and forgets the recorded changes.
    void Stop();

    bool IsWatching() const { return mThread != nullptr; }
    // True when every change made before the call is recorded (always when idle).
    bool IsSettled() const;

private:
    static int ThreadMain(void* watcher);
    void Record(const std::u16string& path, uint32_t systemAction);

    SDL_Thread* mThread = nullptr;
    SDL_mutex* mMutex = nullptr;
    // Written by the main thread, read by the watching thread after each read.
    std::atomic<bool> mRunning{false};
    bool mTopLevelOnly = false;
    win::FolderHandle* mFolder = nullptr;
    DefaultMan<FileChange> mChanges;
};

}  // namespace SLV
