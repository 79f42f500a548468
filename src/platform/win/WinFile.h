// Writing files so that a bad day never costs the previous content: a whole
// file is written to a temporary file beside it, flushed, synced and renamed
// over the name, so the name holds either the old bytes or the new ones. A
// write never follows a link at the final name and never writes into a pipe
// or device; folders on the way are followed, so linked-in folders work.
//
// Every call returns 0 or the reason it failed (an errno value or one of the
// codes below); the caller decides what to tell the user.
#pragma once

#include <cstddef>
#include <string>

namespace SLV::win {

// The name is a folder, pipe, device or socket, not a file.
constexpr int ErrorNotRegularFile = -2;
// The final name is a symbolic link, which writes never follow.
constexpr int ErrorLinkedName = -3;
// The path is empty or holds a NUL, which no file name can.
constexpr int ErrorBadPath = -4;

// A short text for a result of the calls here ("no space left on device").
std::string DescribeFileError(int error);

// Replaces the whole content of the file at path (created when missing).
// Without sync the file is not waited for: its write-back starts and it is
// noted, so that a caller writing many files flushes them together with
// SyncFolderFiles. The first write to a folder in a run removes the temporary
// files that killed writes left there.
int WriteFileAtomic(const std::u16string& path, const void* data, size_t size, bool sync = true);
// Copies what is left to read of the descriptor into the file at path as
// WriteFileAtomic writes it, synced; with failIfExists an existing file is
// kept and EEXIST returned.
int CopyIntoFileAtomic(int from, const std::u16string& path, bool failIfExists);
// Makes every file written unsynced below the folder (a full path) durable,
// with the folders that hold them: the files are handed to a flushing thread
// and the call returns at once; files written elsewhere are not taken.
void SyncFolderFiles(const std::u16string& folder);
// Waits until every file handed over so far is flushed (the program's end
// waits too); false when a flush failed since the last wait.
bool WaitForFileFlushes();
// A name of the temporary files of WriteFileAtomic (".<name>.~<pid>-<n>").
bool IsTempFileName(const std::string& name);
// Appends bytes to an existing file with one write; a missing file is not created.
int AppendToFile(const std::u16string& path, const std::string& bytes);

// Test hook: asked at each stage of WriteFileAtomic and CopyIntoFileAtomic
// with the final name; a non-zero result fails that stage with that reason.
// At Write the first half of the bytes still reaches the temporary file of
// WriteFileAtomic, as on a disk that fills up.
enum class WriteStage
{
    Create,
    Write,
    Rename,
    // Asked on the flushing thread for each file SyncFolderFiles handed over;
    // a non-zero result counts as a failed flush.
    Sync,
};
using WriteFaultHook = int (*)(const std::u16string& path, WriteStage stage);
void SetWriteFaultHookForTests(WriteFaultHook hook);

}  // namespace SLV::win
