#include "audio/mixer/AudioAllocator.h"

#include <atomic>
#include <cstdlib>

namespace SLV {

namespace {

const AudioAllocator kStandardAllocator = {std::malloc, std::realloc, std::free};

// Installed on the main thread before the manager starts its threads, read
// by every thread afterwards.
std::atomic<const AudioAllocator*> gAudioAllocator{&kStandardAllocator};

}  // namespace

int SetAudioAllocator(const AudioAllocator* table)
{
    gAudioAllocator = table ? table : &kStandardAllocator;
    return 1;
}

void ResetAudioAllocator() { gAudioAllocator = &kStandardAllocator; }

void* AudioAlloc(size_t size) { return gAudioAllocator.load()->mAllocate(size); }

void* AudioRealloc(void* pointer, size_t size) { return gAudioAllocator.load()->mReallocate(pointer, size); }

void AudioFree(void* pointer)
{
    if (pointer)
        gAudioAllocator.load()->mFree(pointer);
}

}  // namespace SLV
