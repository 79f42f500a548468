/*
 * Decodes a whole sample source into one memory block and wraps it as a reference-counted sound.
 * CreateFromFile chains a file data source and a decoder into CreateFromSource, dropping its own
 * references on the way. The samples sit in a separately counted SampleMemory, to which the sound
 * holds a reference until its own count runs out.
 */
#include "audio/mixer/SoundBuffer.h"

#include "audio/mixer/AudioAllocator.h"
#include "audio/mixer/AudioDataSource.h"
#include "audio/mixer/AudioMutex.h"

#include <climits>
#include <cstdint>

namespace SLV {

void SampleMemory::Acquire()
{
    AddAudioRef(mMutex, mRefCount);
}

void SampleMemory::Release()
{
    if (!DropAudioRef(mMutex, mRefCount))
        return;
    mMutex->Destroy();
    AudioFree(mData);
    AudioDelete(this);
}

SoundBuffer* SoundBuffer::CreateFromFile(const char* path, const char* type)
{
    AudioDataSource* data = CreateFileDataSource(path);
    if (!data)
        return nullptr;
    SampleSource* source = SampleSource::Create(type, data);
    // The decoder holds its own reference by now; if it was refused, this gives up the one from
    // the creation above.
    data->Release();
    if (!source)
        return nullptr;
    SoundBuffer* sound = CreateFromSource(source);
    source->Release();
    return sound;
}

SoundBuffer* SoundBuffer::CreateFromSource(SampleSource* source)
{
    if (!source)
        return nullptr;
    const AudioFormat format = source->GetFormat();
    // 64-bit, so that the size products below cannot overflow before they are compared with
    // INT32_MAX.
    const int64_t frameSize = format.FrameSize();
    if (frameSize <= 0)
        return nullptr;
    unsigned char* data = nullptr;
    int64_t count = 0;
    int total = -1;
    source->Tell(&total);
    // The stated length is used only if its bytes fit an int, as mSize is one: at 4 bytes a frame
    // that is up to 536870911 frames.
    if (total > 0 && total * frameSize <= INT32_MAX)
    {
        data = static_cast<unsigned char*>(AudioAlloc(size_t(total * frameSize)));
        if (!data)
            return nullptr;
        count = source->Read(data, total);
        // A source that gives less than it stated keeps only what it gave.
        if (count < total && count > 0)
        {
            void* shrunk = AudioRealloc(data, size_t(count * frameSize));
            if (shrunk)
                data = static_cast<unsigned char*>(shrunk);
        }
    }
    else
    {
        // Length unknown or not trusted: grow by two seconds until the end.
        const int64_t step = 2 * int64_t(format.mSampleRate > 0 ? format.mSampleRate : 1);
        while (!source->End())
        {
            // The sound is cut at the size limit and keeps the frames read so far.
            if ((count + step) * frameSize > INT32_MAX)
                break;
            void* grown = AudioRealloc(data, size_t((count + step) * frameSize));
            if (!grown)
            {
                // A failed realloc leaves the old block allocated, so it must be freed here.
                AudioFree(data);
                return nullptr;
            }
            data = static_cast<unsigned char*>(grown);
            int got = source->Read(data + count * frameSize, int(step));
            // A short read gives the unused tail back at once; if the source has more, the next
            // pass grows the block again from the true count.
            if (got < step && count + got > 0)
            {
                void* shrunk = AudioRealloc(data, size_t((count + got) * frameSize));
                if (shrunk)
                    data = static_cast<unsigned char*>(shrunk);
            }
            count += got;
            // A source that gives nothing without reporting its end would
            // keep this loop going for ever.
            if (got <= 0)
                break;
        }
    }
    // A source without frames is not an error: the result is a valid sound with no data and zero
    // frames.
    if (count <= 0)
    {
        AudioFree(data);
        data = nullptr;
        count = 0;
    }

    SampleMemory* memory = AudioNew<SampleMemory>();
    SoundBuffer* sound = memory ? AudioNew<SoundBuffer>() : nullptr;
    // Each step runs only if the one before succeeded, so a null soundMutex stands for a failure
    // anywhere in the chain.
    AudioMutex* memoryMutex = sound ? AudioMutex::Create() : nullptr;
    AudioMutex* soundMutex = memoryMutex ? AudioMutex::Create() : nullptr;
    if (!soundMutex)
    {
        if (memoryMutex)
            memoryMutex->Destroy();
        AudioDelete(sound);
        AudioDelete(memory);
        AudioFree(data);
        return nullptr;
    }
    memory->mData = data;
    memory->mSize = int(count * frameSize);
    memory->mMutex = memoryMutex;
    sound->mFormat = format;
    sound->mFrameCount = int(count);
    sound->mMutex = soundMutex;
    sound->mMemory = memory;
    memory->Acquire();
    memory->Release();  // the sound holds the only reference now
    return sound;
}

void SoundBuffer::Acquire()
{
    AddAudioRef(mMutex, mRefCount);
}

void SoundBuffer::Release()
{
    if (!DropAudioRef(mMutex, mRefCount))
        return;
    mMutex->Destroy();
    mMemory->Release();
    AudioDelete(this);
}

int SoundBuffer::GetFrameCount() const
{
    int frameSize = mFormat.FrameSize();
    // Worked out from the bytes held; the check avoids a division by zero for a format without a
    // frame size.
    return frameSize > 0 ? mMemory->mSize / frameSize : 0;
}

}  // namespace SLV
