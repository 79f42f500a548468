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

}  // namespace SLV
