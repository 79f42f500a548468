// The software mixer: every playing voice (an AudioHandle over a
// SampleSource) is summed into one block of 32-bit samples, with the reverb
// and the two output filters at fixed points of the sum, and clamped into
// the 16-bit block that the device queues.
//
// Threads: the mix thread alone calls Mix; the main thread creates handles,
// changes them and calls Dispatch, which delivers finish callbacks and frees
// destroyed handles once the mix thread has let go of them. The mix list is
// walked without its lock (insertions take it), so its links, a handle's
// state, pitch and reverb send are atomic.
#pragma once

#include "audio/mixer/AudioFormat.h"
#include "audio/mixer/AudioList.h"

#include <atomic>
#include <cstdint>

namespace SLV {

struct AudioMixer;
struct AudioMutex;
struct LoopSource;
struct SampleSource;
struct SoundBuffer;
struct StreamManager;

enum AudioHandleState : int
{
    AudioHandleInitial = 1,
    AudioHandlePlaying = 2,
    AudioHandleStopped = 3,
    AudioHandleFinished = 4,
    AudioHandleDestroyed = 5,
};

enum AudioHandleParam : int
{
    AudioHandleParamPan = 1,
    AudioHandleParamPitch = 2,
    AudioHandleParamGain = 3,
    AudioHandleParamReverbSend = 4,
};

struct AudioHandle
{
    using FinishCallback = int (*)(AudioHandle* handle, void* context);

    AudioMixer* mMixer = nullptr;
    FinishCallback mFinishCallback = nullptr;
    void* mFinishContext = nullptr;
    std::atomic<int> mState{AudioHandleInitial};
    float mGain = 1.0f;
    std::atomic<float> mPitch{1.0f};  // read by the mix thread before it locks
    float mPan = 0.0f;                // -1 full left, +1 full right
    std::atomic<int> mReverbSend{1};  // non-zero: on the reverb bus
    AudioListNode mDispatchNode;
    AudioListNode mMixNode;
    AudioMutex* mMutex = nullptr;
    SampleSource* mSource = nullptr;  // one reference

    // 1, or -1 once Finished or Destroyed.
    int Play();
    // A pause: Play goes on from the same frame. 1, or -1 once Finished or Destroyed.
    int Stop();
    // Always 1. The handle must not be used afterwards.
    int Destroy();
    // Pan, Pitch or Gain: 1; any other parameter -1.
    int SetParamFloat(int param, float value);
    // ReverbSend: 1; any other parameter -1.
    int SetParamInt(int param, int value);
    int SetFinishCallback(FinishCallback callback, void* context);
    // which 0: the current frame, 1: the total frames; -1 otherwise or
    // without a tell function.
    int Tell(int which);
    int GetState() const { return mState.load(); }
};

struct AudioMixer
{
    AudioFormat mFormat;     // 16-bit output
    AudioFormat mMixFormat;  // 32-bit sum
    int mBlockLength = 0;    // frames
    int32_t* mMixBuffer = nullptr;
    AudioList mDispatchList;
    AudioMutex* mDispatchMutex = nullptr;
    AudioList mMixList;
    AudioMutex* mMixMutex = nullptr;
    // One read buffer for every handle of a block, grown through the
    // allocator table only when a handle needs more than it holds.
    void* mScratch = nullptr;
    int mScratchSize = 0;

    // Null when memory runs out.
    static AudioMixer* Create(const AudioFormat& format, int blockLength);
    // A voice for sound, looping when loopOut is given (which then receives
    // the loop source, without a reference). Null when memory runs out.
    AudioHandle* CreateSoundHandle(SoundBuffer* sound, AudioHandle::FinishCallback callback, void* context,
                                   LoopSource** loopOut);
    // A voice decoding the file at path while it plays; type "ogg" or "wav".
    // Null when the file cannot be opened or decoded.
    AudioHandle* CreateStreamHandle(StreamManager* streams, const char* path, const char* type,
                                    AudioHandle::FinishCallback callback, void* context);
    // Mixes one block of block length frames into output (16-bit, interleaved). Returns 1.
    int Mix(int16_t* output);
    // Main thread: finish callbacks, then freeing of destroyed handles.
    void Dispatch();
    // Frees every remaining handle without callbacks, then the mixer.
    void Destroy();

    void MixHandle(AudioHandle* handle);
    void MixSamples(int frames, const int16_t* samples, int got, int channels, float ratio, float gain, float pan);

private:
    AudioHandle* CreateHandle(SampleSource* source);
    void MixPass(bool reverbBus);
};

}  // namespace SLV
