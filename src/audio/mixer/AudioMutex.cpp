/*
 * Makes and frees the critical section behind the mixer's locks; no thread may hold or await it at
 * Destroy.
 */
#include "audio/mixer/AudioMutex.h"

#include "audio/mixer/AudioAllocator.h"

namespace SLV {

AudioMutex* AudioMutex::Create()
{
    AudioMutex* mutex = AudioNew<AudioMutex>();
    if (mutex)
        win::InitializeCriticalSection(&mutex->mSection);
    return mutex;
}

void AudioMutex::Destroy()
{
    win::DeleteCriticalSection(&mSection);
    AudioDelete(this);
}

}  // namespace SLV
