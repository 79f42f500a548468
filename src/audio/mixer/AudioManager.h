// The top of the audio mixer: output device, mixer and stream manager, and
// under thread policy 2 a mix thread (refills the device's free buffers
// every 5 ms) and a stream thread (fills the stream rings every 50 ms).
// Update, on the main thread, delivers finish callbacks; under policy 1 it
// also does both threads' work, so a host or a test can run without threads.
#pragma once

#include "audio/mixer/AudioFormat.h"

#include <atomic>

namespace SLV {

struct AudioDevice;
struct AudioMixer;
struct AudioThread;
struct StreamManager;

enum AudioThreadPolicy : int
{
    AudioThreadsNone = 1,
    AudioThreadsMixAndStream = 2,
};

struct AudioManager
{
    int mThreadPolicy = AudioThreadsNone;
    AudioThread* mMixThread = nullptr;
    AudioThread* mStreamThread = nullptr;
    AudioDevice* mDevice = nullptr;
    AudioMixer* mMixer = nullptr;
    StreamManager* mStreamManager = nullptr;
    int mFrameSize = 0;
    void* mOutputBuffer = nullptr;
    AudioFormat mOutputFormat;      // 44100 Hz, 16 bits, 2 channels
    std::atomic<int> mStopFlag{0};  // written by Destroy, read by both threads

    // Null when the device cannot be opened or memory runs out; nothing is
    // left behind then, and the caller plays no sound.
    static AudioManager* Create(int deviceKind, int threadPolicy, int bufferCount, int framesPerBuffer);
    // The same over a device the caller opened.
    static AudioManager* CreateOnDevice(AudioDevice* device, int threadPolicy);
    AudioMixer* GetMixer() { return mMixer; }
    StreamManager* GetStreamManager() { return mStreamManager; }
    // Main thread, once per frame.
    void Update();
    // Stops and joins the threads, then frees every handle, the device and the manager.
    void Destroy();

    static int MixThreadMain(void* context);
    static int StreamThreadMain(void* context);

private:
    // One pass of the mix thread: a block for every free buffer.
    void Refill();
};

}  // namespace SLV
