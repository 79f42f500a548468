// The mixer's lock: a heap object made through the allocator table. Every
// reference count and shared field of the mixer is guarded by one.
#pragma once

#include "platform/win/WinThreads.h"

namespace SLV {

struct AudioMutex
{
    win::CRITICAL_SECTION mSection;

    // Null when the allocator gives no memory.
    static AudioMutex* Create();
    void Destroy();
    void Lock() { win::EnterCriticalSection(&mSection); }
    void Unlock() { win::LeaveCriticalSection(&mSection); }
};

// Holds a mixer lock for a scope.
class AudioLock
{
public:
    explicit AudioLock(AudioMutex* mutex) : mMutex(mutex) { mMutex->Lock(); }
    ~AudioLock() { mMutex->Unlock(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    AudioMutex* mMutex;
};

// The reference counts of the mixer's shared objects, each under its own
// lock: one more, or one less and whether that was the last.
inline void AddAudioRef(AudioMutex* mutex, int& count)
{
    AudioLock lock(mutex);
    ++count;
}
inline bool DropAudioRef(AudioMutex* mutex, int& count)
{
    AudioLock lock(mutex);
    return --count <= 0;
}

// One less reference to a source the mixer shares (its own close, lock and
// count); the last closes it and gives its memory back.
template <class Source>
void ReleaseAudioSource(Source* source, void (*free)(void*))
{
    if (!DropAudioRef(source->mRefMutex, source->mRefCount))
        return;
    if (source->mClose)
        source->mClose(source);
    source->mRefMutex->Destroy();
    free(source);
}

}  // namespace SLV
