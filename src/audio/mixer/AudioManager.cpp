/*
 * Ties the output device, the mixer and the stream manager together and keeps blocks flowing from
 * mixer to device. Under AudioThreadsMixAndStream two threads do the mixing and the stream
 * buffering until the stop flag is set; under AudioThreadsNone Update does both on the caller's
 * thread. Update is needed either way, because the mixer's Dispatch runs only there.
 */
#include "audio/mixer/AudioManager.h"

#include "audio/mixer/AudioAllocator.h"
#include "audio/mixer/AudioDevice.h"
#include "audio/mixer/AudioMixer.h"
#include "audio/mixer/AudioThread.h"
#include "audio/mixer/BufferedStream.h"

#include <cstring>

namespace SLV {

namespace {

constexpr size_t kThreadStackSize = 65536;
constexpr int kThreadPriorityIndex = 2;  // above normal
// Short against the length of a block: 1024 frames at 44100 Hz last about 23 ms.
constexpr int kMixSleepMs = 5;
constexpr int kStreamSleepMs = 50;

const AudioFormat kOutputFormat = {44100, 16, 2};

}  // namespace

AudioManager* AudioManager::Create(int deviceKind, int threadPolicy, int bufferCount, int framesPerBuffer)
{
    AudioDevice* device = AudioDevice::Open(deviceKind, bufferCount, framesPerBuffer, kOutputFormat);
    if (!device)
        return nullptr;
    return CreateOnDevice(device, threadPolicy);
}

// Takes over the device and closes it on failure. Blocks are mixed in kOutputFormat without a look
// at the device's format, so the device must have been opened with the same one.
AudioManager* AudioManager::CreateOnDevice(AudioDevice* device, int threadPolicy)
{
    if (!device)
        return nullptr;
    AudioManager* manager = AudioNew<AudioManager>();
    if (!manager)
    {
        device->Close();
        return nullptr;
    }
    manager->mOutputFormat = kOutputFormat;
    manager->mDevice = device;
    manager->mMixer = AudioMixer::Create(manager->mOutputFormat, device->mFramesPerBuffer);
    manager->mStreamManager = StreamManager::Create();
    manager->mFrameSize = manager->mOutputFormat.FrameSize();
    if (manager->mMixer)
    {
        size_t bytes = size_t(manager->mFrameSize) * size_t(manager->mMixer->mBlockLength);
        manager->mOutputBuffer = AudioAlloc(bytes);
        if (manager->mOutputBuffer)
            std::memset(manager->mOutputBuffer, 0, bytes);
    }
    manager->mThreadPolicy = threadPolicy;
    manager->mStopFlag = 0;
    // The parts are judged together, so that one Destroy, which skips null members, can undo any
    // mixture of them.
    bool made = manager->mMixer && manager->mStreamManager && manager->mOutputBuffer;
    if (made && threadPolicy == AudioThreadsMixAndStream)
    {
        manager->mMixThread = AudioThread::Create(MixThreadMain, manager, kThreadPriorityIndex, kThreadStackSize);
        manager->mStreamThread =
            AudioThread::Create(StreamThreadMain, manager, kThreadPriorityIndex, kThreadStackSize);
        made = manager->mMixThread && manager->mStreamThread;
        // Neither thread runs unless both exist; Destroy relies on this when it decides whether to
        // join.
        if (made)
        {
            manager->mMixThread->Run();
            manager->mStreamThread->Run();
        }
    }
    if (!made)
    {
        // Threads that were made never ran; destroying them ends them unstarted.
        manager->Destroy();
        return nullptr;
    }
    return manager;
}

void AudioManager::Refill()
{
    // Counted once per refill. A result of -1 leaves the loop without a round.
    int free = mDevice->CheckFreeBuffers();
    for (int i = 0; i < free; ++i)
    {
        // One buffer serves every round, because Queue hands its contents to OpenAL before the
        // next Mix overwrites them.
        mMixer->Mix(static_cast<int16_t*>(mOutputBuffer));
        mDevice->Queue(mOutputBuffer);
    }
}

int AudioManager::MixThreadMain(void* context)
{
    AudioManager* manager = static_cast<AudioManager*>(context);
    while (!manager->mStopFlag)
    {
        manager->Refill();
        AudioThread::Sleep(kMixSleepMs);
    }
    return 0;
}

int AudioManager::StreamThreadMain(void* context)
{
    AudioManager* manager = static_cast<AudioManager*>(context);
    while (!manager->mStopFlag)
    {
        manager->mStreamManager->Buffer();
        AudioThread::Sleep(kStreamSleepMs);
    }
    return 0;
}

void AudioManager::Update()
{
    // With threads this work is theirs; doing it here as well would put two threads on the same
    // output buffer and ring.
    if (mThreadPolicy == AudioThreadsNone)
    {
        Refill();
        mStreamManager->Buffer();
    }
    mMixer->Dispatch();
}

void AudioManager::Destroy()
{
    // Set before the joins, which would otherwise wait for loops that never end.
    mStopFlag = 1;
    if (mStreamThread && mMixThread)
    {
        mStreamThread->Join();
        mMixThread->Join();
    }
    if (mStreamThread)
        mStreamThread->Destroy();
    if (mMixThread)
        mMixThread->Destroy();
    // The mixer, streams, buffer and device go only after the threads that use them have ended.
    if (mStreamManager)
        mStreamManager->Destroy();
    if (mMixer)
        mMixer->Destroy();
    AudioFree(mOutputBuffer);
    if (mDevice)
        mDevice->Close();
    // The manager frees itself, so the pointer is dead after the call.
    AudioDelete(this);
}

}  // namespace SLV
