// A source of frames of interleaved signed samples in its own format: a
// record of functions followed by the source's own fields (WavSource,
// OggSource, MemorySource, LoopSource, StreamSource). Reference counted: the
// creator holds 1, every holder acquires, and the release that reaches 0
// runs the close function and frees the source.
#pragma once

#include "audio/mixer/AudioFormat.h"

namespace SLV {

struct AudioDataSource;
struct AudioMutex;

struct SampleSource
{
    using ReadFunction = int (*)(SampleSource* source, void* buffer, int frames);
    using EndFunction = int (*)(SampleSource* source);
    using ReadyFunction = int (*)(SampleSource* source, int frames);
    using SeekFunction = int (*)(SampleSource* source, int frame);
    using TellFunction = int (*)(SampleSource* source, int* totalOut);
    using CloseFunction = void (*)(SampleSource* source);

    ReadFunction mRead = nullptr;
    EndFunction mEnd = nullptr;
    ReadyFunction mReady = nullptr;  // may be absent
    SeekFunction mSeek = nullptr;    // present only when seekable
    TellFunction mTell = nullptr;    // present only when seekable
    CloseFunction mClose = nullptr;
    AudioFormat mFormat;
    int mRefCount = 1;
    AudioMutex* mRefMutex = nullptr;
    int mFlags = 0;  // AudioSourceSeekable

    // Frames read into buffer, at most frames.
    int Read(void* buffer, int frames);
    // Non-zero when no frame is left.
    int End();
    // Whether frames can be read now without waiting; 1 without a ready function.
    int Ready(int frames);
    // The seek function's result; -1 without one.
    int Seek(int frame);
    // Current frame, and the total through totalOut when given; both -1
    // without a tell function.
    int Tell(int* totalOut);
    const AudioFormat& GetFormat() const { return mFormat; }
    void Acquire();
    void Release();

    // Creation by type: "ogg" or "wav" (any case) over the data source, which
    // the new source acquires. Null for any other type or a refused file.
    static SampleSource* Create(const char* type, AudioDataSource* data);
};

// Sets up the reference count and its mutex of a source the caller
// allocated; false when the mutex cannot be made.
bool InitSampleSource(SampleSource* source);
// The same, plus a mutex of the source's own in `mutex`; on failure the
// reference mutex is gone again and only the source is left to delete.
bool InitLockedSampleSource(SampleSource* source, AudioMutex*& mutex);

// The sample rates a sound file may state. Far outside what any sound card
// plays, and small enough that two seconds of frames stay a sane allocation.
constexpr int kMaxSourceSampleRate = 768000;

}  // namespace SLV
