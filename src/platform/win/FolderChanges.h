// Stand-in for the Windows folder change notification (a folder handle read
// with ReadDirectoryChangesW). Built on inotify: one watch per folder of the
// tree, added for sub-folders as they appear, and an eventfd that wakes a
// blocked read at once when the owner wants to stop.
#pragma once

#include <cstdint>
#include <string>

namespace SLV::win {

struct FolderHandle;

// Record layout of the change buffer, as the engine walks it.
struct FILE_NOTIFY_INFORMATION
{
    uint32_t NextEntryOffset;  // bytes to the next record, 0 for the last
    uint32_t Action;
    uint32_t FileNameLength;   // in bytes
    char16_t FileName[1];      // relative name, "\" between folders, no terminator
};

enum : uint32_t
{
    FILE_ACTION_ADDED = 1,
    FILE_ACTION_REMOVED = 2,
    FILE_ACTION_MODIFIED = 3,
    FILE_ACTION_RENAMED_OLD_NAME = 4,
    FILE_ACTION_RENAMED_NEW_NAME = 5,
};

enum : uint32_t
{
    FILE_NOTIFY_CHANGE_FILE_NAME = 0x1,
    FILE_NOTIFY_CHANGE_DIR_NAME = 0x2,
    FILE_NOTIFY_CHANGE_SIZE = 0x8,
    FILE_NOTIFY_CHANGE_LAST_WRITE = 0x10,
};

// Opens a folder (full engine path) for change reads; changes are kept from
// this moment on. Null when it is not an existing folder.
FolderHandle* OpenFolderForChanges(const std::u16string& fullPath, bool watchSubtree);

// Blocks until changes arrive and writes them as FILE_NOTIFY_INFORMATION
// records. bytesReturned 0 means changes were lost (the queue overflowed).
// False when the read was cancelled or the folder itself went away.
bool ReadDirectoryChangesW(FolderHandle* folder, void* buffer, uint32_t bufferLength, uint32_t notifyFilter,
                           uint32_t* bytesReturned);

// True when every change made before the call has reached the reader: its
// read waits for more and the system queues nothing. Any thread may ask.
bool FolderChangesSettled(FolderHandle* folder);

// Wakes a read blocked on this folder from any thread; every later read fails.
void CancelFolderRead(FolderHandle* folder);

// Closes the folder; no read may be running on it.
void CloseFolder(FolderHandle* folder);

}  // namespace SLV::win
