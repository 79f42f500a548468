/*
 * Forwards each call on a source to the function its concrete type installed, with fixed answers
 * where an optional function is absent. Create picks the decoder by type name, and the two Init
 * helpers prepare the reference count and mutexes before a concrete Create fills in the rest. Read
 * and End call their functions unchecked, so a source must have both before it is used.
 */
#include "audio/mixer/SampleSource.h"

#include "audio/mixer/AudioAllocator.h"
#include "audio/mixer/AudioMutex.h"
#include "audio/mixer/OggSource.h"
#include "audio/mixer/WavSource.h"

#include <strings.h>

namespace SLV {

int SampleSource::Read(void* buffer, int frames) { return mRead(this, buffer, frames); }

int SampleSource::End() { return mEnd(this); }

int SampleSource::Ready(int frames) { return mReady ? mReady(this, frames) : 1; }

int SampleSource::Seek(int frame) { return mSeek ? mSeek(this, frame) : -1; }

int SampleSource::Tell(int* totalOut)
{
    if (!mTell)
    {
        // Reporting an unknown total sends SoundBuffer::CreateFromSource into its growing read
        // loop.
        if (totalOut)
            *totalOut = -1;
        return -1;
    }
    return mTell(this, totalOut);
}

void SampleSource::Acquire()
{
    AddAudioRef(mRefMutex, mRefCount);
}

void SampleSource::Release()
{
    ReleaseAudioSource(this, AudioFree);
}

SampleSource* SampleSource::Create(const char* type, AudioDataSource* data)
{
    if (!type || !data)
        return nullptr;
    if (strcasecmp(type, "ogg") == 0)
        return OggSource::Create(data);
    if (strcasecmp(type, "wav") == 0)
        return WavSource::Create(data);
    return nullptr;
}

bool InitSampleSource(SampleSource* source)
{
    source->mRefCount = 1;
    source->mRefMutex = AudioMutex::Create();
    return source->mRefMutex != nullptr;
}

bool InitLockedSampleSource(SampleSource* source, AudioMutex*& mutex)
{
    if (!InitSampleSource(source))
        return false;
    if ((mutex = AudioMutex::Create()))
        return true;
    source->mRefMutex->Destroy();
    source->mRefMutex = nullptr;
    return false;
}

}  // namespace SLV
