/*
 * Plays a decoded SoundBuffer as a sample source, keeping nothing of its own but a read position.
 * Create takes a reference to the sound and fills in the function table that SampleSource calls
 * through. Reads, seeks and position queries share mPosition under the source's mutex, while the
 * frame total stays fixed after creation.
 */
#include "audio/mixer/AudioAllocator.h"
#include "audio/mixer/AudioDataSource.h"
#include "audio/mixer/AudioMutex.h"
#include "audio/mixer/SoundBuffer.h"

#include <cstring>

namespace SLV {

namespace {

int MemoryRead(SampleSource* base, void* buffer, int frames)
{
    MemorySource* source = static_cast<MemorySource*>(base);
    int position;
    int n;
    {
        AudioLock lock(source->mMutex);
        position = source->mPosition;
        // With 1000 frames in total and the position at 900, a request for 256 gives 100, and the
        // next one gives 0.
        n = frames < source->mTotalFrames - position ? frames : source->mTotalFrames - position;
        if (n <= 0)
            return 0;
        // The range is claimed under the lock and copied after it, so the mutex is not held during
        // the memcpy. The reference to the sound keeps the data alive meanwhile.
        source->mPosition = position + n;
    }
    const unsigned char* data = static_cast<const unsigned char*>(source->mSound->mMemory->mData);
    std::memcpy(buffer, data + size_t(position) * size_t(source->mFrameSize), size_t(n) * size_t(source->mFrameSize));
    return n;
}

int MemoryEnd(SampleSource* base)
{
    MemorySource* source = static_cast<MemorySource*>(base);
    AudioLock lock(source->mMutex);
    return source->mPosition >= source->mTotalFrames;
}

int MemorySeek(SampleSource* base, int frame)
{
    MemorySource* source = static_cast<MemorySource*>(base);
    // A frame equal to the total is allowed and leaves the source at its end.
    if (frame < 0 || frame > source->mTotalFrames)
        return -1;
    AudioLock lock(source->mMutex);
    source->mPosition = frame;
    return 0;
}

int MemoryTell(SampleSource* base, int* totalOut)
{
    MemorySource* source = static_cast<MemorySource*>(base);
    if (totalOut)
        *totalOut = source->mTotalFrames;
    AudioLock lock(source->mMutex);
    return source->mPosition;
}

void MemoryClose(SampleSource* base)
{
    MemorySource* source = static_cast<MemorySource*>(base);
    source->mSound->Release();
    source->mMutex->Destroy();
}

}  // namespace

SampleSource* MemorySource::Create(SoundBuffer* sound)
{
    if (!sound)
        return nullptr;
    MemorySource* source = AudioNew<MemorySource>();
    if (!source || !InitLockedSampleSource(source, source->mMutex))
    {
        AudioDelete(source);
        return nullptr;
    }
    // Acquired only after the last step that can fail, so the error path above has no reference to
    // give back.
    sound->Acquire();
    source->mSound = sound;
    source->mFormat = sound->mFormat;
    source->mFrameSize = sound->mFormat.FrameSize();
    source->mTotalFrames = sound->GetFrameCount();
    source->mPosition = 0;
    source->mFlags = AudioSourceSeekable;
    source->mRead = MemoryRead;
    source->mEnd = MemoryEnd;
    source->mSeek = MemorySeek;
    source->mTell = MemoryTell;
    source->mClose = MemoryClose;
    return source;
}

}  // namespace SLV
