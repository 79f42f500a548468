/*
 * Implements byte sources over a C file or a block of memory. The public methods forward through
 * function pointers that the two create functions fill in, and each backend function casts the
 * base pointer back to its own struct. A source carries two mutexes: one for the reference count,
 * the other held around each call that uses the position. A source is born with one reference,
 * owned by whoever created it, and the last Release closes the backend.
 */
#include "audio/mixer/AudioDataSource.h"

#include "audio/mixer/AudioAllocator.h"
#include "audio/mixer/AudioMutex.h"
#include "platform/win/WinApi.h"

#include <cstdio>
#include <cstring>

namespace SLV {

size_t AudioDataSource::Read(void* buffer, size_t size, size_t count) { return mRead(this, buffer, size, count); }

int AudioDataSource::Seek(int64_t offset, int origin) { return mSeek ? mSeek(this, offset, origin) : -1; }

int64_t AudioDataSource::Tell() { return mTell ? mTell(this) : -1; }

int AudioDataSource::Skip(int64_t n)
{
    // A negative n is refused even on a seekable source, so Skip cannot move backwards.
    if (n < 0)
        return -1;
    if (mFlags & AudioSourceSeekable)
        return Seek(n, 1);
    // The bytes are read and thrown away in pieces: n = 600 asks for 256, 256 and 88. A short read
    // only lowers n by what arrived, and the loop asks again.
    char discard[256];
    while (n > 0)
    {
        size_t piece = n < int64_t(sizeof(discard)) ? size_t(n) : sizeof(discard);
        size_t got = Read(discard, 1, piece);
        // Zero bytes means the end or an error; without this exit the loop would never finish. The
        // bytes passed so far stay consumed.
        if (got == 0)
            return -1;
        n -= int64_t(got);
    }
    return 0;
}

void AudioDataSource::Acquire()
{
    AddAudioRef(mRefMutex, mRefCount);
}

void AudioDataSource::Release()
{
    // AudioFree matches the AudioNew in MakeDataSource, which takes its memory from the same
    // table.
    ReleaseAudioSource(this, AudioFree);
}

namespace {

// Makes the part both backends share, a T with its reference mutex. The caller adds the functions
// and the backend's own mutex; on null nothing is left allocated.
template <typename T>
T* MakeDataSource()
{
    T* source = AudioNew<T>();
    if (!source)
        return nullptr;
    source->mRefMutex = AudioMutex::Create();
    if (!source->mRefMutex)
    {
        AudioDelete(source);
        return nullptr;
    }
    return source;
}

// The mutex is held for one call at a time, so a Seek and the Read after it are two separate steps
// to other threads.
struct FileDataSource : AudioDataSource
{
    FILE* mFile = nullptr;
    AudioMutex* mFileMutex = nullptr;
};

size_t FileRead(AudioDataSource* base, void* buffer, size_t size, size_t count)
{
    FileDataSource* source = static_cast<FileDataSource*>(base);
    AudioLock lock(source->mFileMutex);
    return std::fread(buffer, size, count, source->mFile);
}

int FileSeek(AudioDataSource* base, int64_t offset, int origin)
{
    // Indexed by origin, which is why the range is checked before the lookup.
    static const int kOrigins[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2)
        return -1;
    FileDataSource* source = static_cast<FileDataSource*>(base);
    AudioLock lock(source->mFileMutex);
    // fseek fails without moving; callers rely on that answer.
    return fseeko(source->mFile, off_t(offset), kOrigins[origin]) == 0 ? 0 : -1;
}

int64_t FileTell(AudioDataSource* base)
{
    FileDataSource* source = static_cast<FileDataSource*>(base);
    AudioLock lock(source->mFileMutex);
    return int64_t(ftello(source->mFile));
}

// Ends only what the file backend added; the reference mutex and the record itself are not touched
// here.
void FileClose(AudioDataSource* base)
{
    FileDataSource* source = static_cast<FileDataSource*>(base);
    std::fclose(source->mFile);
    source->mFileMutex->Destroy();
}

struct MemoryDataSource : AudioDataSource
{
    const unsigned char* mData = nullptr;
    size_t mSize = 0;
    size_t mPosition = 0;
    AudioMutex* mMutex = nullptr;
};

size_t MemoryRead(AudioDataSource* base, void* buffer, size_t size, size_t count)
{
    MemoryDataSource* source = static_cast<MemoryDataSource*>(base);
    // Guards the division below.
    if (size == 0)
        return 0;
    AudioLock lock(source->mMutex);
    // Only whole items count: with 10 bytes left and size 4, two items are copied and 2 bytes
    // remain unread. The subtraction cannot wrap, because MemorySeek keeps the position within the
    // size.
    size_t items = (source->mSize - source->mPosition) / size;
    if (items > count)
        items = count;
    // An empty source may have null data, which memcpy must not be given even for zero bytes.
    if (items > 0)
        std::memcpy(buffer, source->mData + source->mPosition, items * size);
    source->mPosition += items * size;
    return items;
}

int MemorySeek(AudioDataSource* base, int64_t offset, int origin)
{
    MemoryDataSource* source = static_cast<MemoryDataSource*>(base);
    AudioLock lock(source->mMutex);
    int64_t from;
    switch (origin)
    {
    case 0: from = 0; break;
    case 1: from = int64_t(source->mPosition); break;
    case 2: from = int64_t(source->mSize); break;
    default: return -1;
    }
    // Nothing lies beyond the bytes; a seek there is refused.
    if (offset < -from || offset > int64_t(source->mSize) - from)
        return -1;
    // Both bounds were compared with offset before this addition, so the sum cannot overflow. At
    // position 30 of 100 bytes, origin 1 accepts offsets from -30 to 70.
    source->mPosition = size_t(from + offset);
    return 0;
}

int64_t MemoryTell(AudioDataSource* base)
{
    MemoryDataSource* source = static_cast<MemoryDataSource*>(base);
    AudioLock lock(source->mMutex);
    return int64_t(source->mPosition);
}

void MemoryClose(AudioDataSource* base) { static_cast<MemoryDataSource*>(base)->mMutex->Destroy(); }

}  // namespace

AudioDataSource* CreateFileDataSource(const char* path)
{
    if (!path)
        return nullptr;
    FILE* file = win::OpenFile(win::Utf8ToUtf16(path), "rb");
    if (!file)
        return nullptr;
    FileDataSource* source = MakeDataSource<FileDataSource>();
    AudioMutex* fileMutex = source ? AudioMutex::Create() : nullptr;
    // A null here covers both failures, no source or no mutex. The close function is not set yet,
    // so the pieces are undone by hand.
    if (!fileMutex)
    {
        if (source)
        {
            source->mRefMutex->Destroy();
            AudioDelete(source);
        }
        std::fclose(file);
        return nullptr;
    }
    source->mRead = FileRead;
    source->mSeek = FileSeek;
    source->mTell = FileTell;
    source->mClose = FileClose;
    source->mFlags = AudioSourceSeekable;
    source->mFile = file;
    source->mFileMutex = fileMutex;
    return source;
}

AudioDataSource* CreateMemoryDataSource(const void* data, size_t size)
{
    // Null data with size 0 is accepted and gives an empty source whose reads return 0.
    if (!data && size > 0)
        return nullptr;
    MemoryDataSource* source = MakeDataSource<MemoryDataSource>();
    AudioMutex* mutex = source ? AudioMutex::Create() : nullptr;
    if (!mutex)
    {
        if (source)
        {
            source->mRefMutex->Destroy();
            AudioDelete(source);
        }
        return nullptr;
    }
    source->mRead = MemoryRead;
    source->mSeek = MemorySeek;
    source->mTell = MemoryTell;
    source->mClose = MemoryClose;
    source->mFlags = AudioSourceSeekable;
    source->mData = static_cast<const unsigned char*>(data);
    source->mSize = size;
    source->mMutex = mutex;
    return source;
}

}  // namespace SLV
