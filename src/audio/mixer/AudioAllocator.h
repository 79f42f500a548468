// The one allocation path of the audio mixer: every object, buffer and lock
// of it goes through the active table, so that a host can count or redirect
// the mixer's memory. The effects (Reverb, OutputFilter) are static and do
// not use it.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace SLV {

struct AudioAllocator
{
    void* (*mAllocate)(size_t size);
    void* (*mReallocate)(void* pointer, size_t size);
    void (*mFree)(void* pointer);
};

// Installs the table (null: the standard malloc, realloc and free). Returns 1.
int SetAudioAllocator(const AudioAllocator* table);
// Forgets the installed table; the standard functions are used again.
void ResetAudioAllocator();

void* AudioAlloc(size_t size);
void* AudioRealloc(void* pointer, size_t size);
void AudioFree(void* pointer);

// Constructs a T in memory from the table; null when it gives none.
template <typename T, typename... Args>
T* AudioNew(Args&&... args)
{
    void* memory = AudioAlloc(sizeof(T));
    return memory ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

template <typename T>
void AudioDelete(T* object)
{
    if (!object)
        return;
    object->~T();
    AudioFree(object);
}

}  // namespace SLV
