// A sound decoded whole into memory, and the sources that play it: the
// MemorySource reads a SoundBuffer, the LoopSource makes any source loop.
#pragma once

#include "audio/mixer/AudioFormat.h"
#include "audio/mixer/SampleSource.h"

namespace SLV {

struct SampleMemory
{
    void* mData = nullptr;
    int mSize = 0;  // bytes
    int mRefCount = 1;
    AudioMutex* mMutex = nullptr;

    void Acquire();
    void Release();
};

struct SoundBuffer
{
    SampleMemory* mMemory = nullptr;  // one reference
    AudioFormat mFormat;
    int mFrameCount = 0;
    int mRefCount = 1;
    AudioMutex* mMutex = nullptr;

    // Opens the file and decodes it whole; null when it cannot be opened,
    // its type is not "ogg" or "wav", or the decoder refuses it.
    static SoundBuffer* CreateFromFile(const char* path, const char* type);
    // Reads the source to its end. Null only when memory runs out.
    static SoundBuffer* CreateFromSource(SampleSource* source);
    void Acquire();
    void Release();
    int GetFrameCount() const;
};

struct MemorySource : SampleSource
{
    SoundBuffer* mSound = nullptr;  // one reference
    int mFrameSize = 0;
    int mTotalFrames = 0;
    int mPosition = 0;
    AudioMutex* mMutex = nullptr;

    // Plays sound from its first frame; acquires it.
    static SampleSource* Create(SoundBuffer* sound);
};

struct LoopSource : SampleSource
{
    SampleSource* mInner = nullptr;  // one reference
    int mTrigger = -1;               // frame at which to jump; -1 the end of the inner source
    int mTarget = -1;                // frame to jump to; -1 no looping
    AudioMutex* mMutex = nullptr;    // guards trigger and target
    int mFrameSize = 0;
    int mLoopCount = 0;

    // Wraps inner (acquired); trigger and target -1.
    static LoopSource* Create(SampleSource* inner);
    // Under the mutex: where to jump from and to; the loop count restarts.
    void SetLoop(int trigger, int target);
};

}  // namespace SLV
