// Byte sources beneath the decoders: a record of functions followed by the
// source's own fields, reference counted under its own mutex. A file source
// serialises its calls on the file with a second mutex.
#pragma once

#include <cstddef>
#include <cstdint>

namespace SLV {

struct AudioMutex;

enum AudioSourceFlags : int
{
    AudioSourceSeekable = 1,
};

struct AudioDataSource
{
    using ReadFunction = size_t (*)(AudioDataSource* source, void* buffer, size_t size, size_t count);
    using SeekFunction = int (*)(AudioDataSource* source, int64_t offset, int origin);
    using TellFunction = int64_t (*)(AudioDataSource* source);
    using CloseFunction = void (*)(AudioDataSource* source);

    ReadFunction mRead = nullptr;
    SeekFunction mSeek = nullptr;
    TellFunction mTell = nullptr;
    CloseFunction mClose = nullptr;
    int mRefCount = 1;
    AudioMutex* mRefMutex = nullptr;
    int mFlags = 0;

    // Number of whole items of size bytes read into buffer.
    size_t Read(void* buffer, size_t size, size_t count);
    // origin 0 from the start, 1 from the current position, 2 from the end.
    // 0 on success, -1 on failure or without a seek function; a failed seek
    // leaves the position where it was.
    int Seek(int64_t offset, int origin);
    // Byte offset, -1 without a tell function.
    int64_t Tell();
    // Moves n bytes forward: by seeking when the source can, else by reading.
    // 0 when all n bytes were passed, -1 otherwise.
    int Skip(int64_t n);
    void Acquire();
    // At 0 runs the close function and frees the source.
    void Release();
};

// Opens a file for reading (engine or native path, UTF-8); null when it
// cannot be opened. The result is seekable.
AudioDataSource* CreateFileDataSource(const char* path);

// A seekable source over size bytes at data, which must outlive it. Used to
// hand sounds held in memory to the decoders.
AudioDataSource* CreateMemoryDataSource(const void* data, size_t size);

}  // namespace SLV
