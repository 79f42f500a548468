/*
 * Plays a stream of equally sized blocks through one OpenAL source, using its buffers as a ring.
 * Both open functions end in one routine that builds the device step by step and undoes a failed
 * step through ReleaseDevice. In use, CheckFreeBuffers takes back what was played and Queue fills
 * the next buffer. The two share the ring counters without a lock, so calls on one device must not
 * overlap.
 */
#include "audio/mixer/AudioDevice.h"

#include "audio/mixer/AudioAllocator.h"

#include <atomic>
#include <cstdio>

namespace SLV {

namespace {

// Shared by all devices and overwritten by each check, so a later successful call sets it back to
// 0.
std::atomic<int> gOpenALError{0};

// Stores the error after an OpenAL call and prints it when there is one.
bool CheckOpenAL()
{
    // alGetError also clears the error, so the next check starts fresh.
    int code = alGetError();
    gOpenALError = code;
    if (code == AL_NO_ERROR)
        return true;
    std::printf("%s\n", OpenALErrorText(code));
    return false;
}

// Undoes as much of the opening as was done; the flags tell whether the buffer and source names
// exist. The names go while their context is still current, then the context, then the device it
// was made on.
void ReleaseDevice(AudioDevice* device, bool buffersMade, bool sourceMade)
{
    if (device->mContext)
    {
        // The source goes first, because OpenAL refuses to delete buffers that are still queued on
        // one.
        if (sourceMade)
            alDeleteSources(1, &device->mSource);
        if (buffersMade)
            alDeleteBuffers(device->mBufferCount, device->mBuffers);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(device->mContext);
    }
    if (device->mDevice)
        alcCloseDevice(device->mDevice);
    AudioFree(device->mBuffers);
    AudioDelete(device);
}

// Takes over alDevice: a failure at any step closes it, so the caller must not close it again.
AudioDevice* OpenOpenAL(ALCdevice* alDevice, const ALCint* attributes, int bufferCount, int framesPerBuffer,
                        const AudioFormat& format)
{
    if (!alDevice)
        return nullptr;
    AudioDevice* device = AudioNew<AudioDevice>();
    if (!device || bufferCount <= 0 || framesPerBuffer <= 0)
    {
        // The device is not stored in the object yet, so it is closed directly; AudioDelete
        // accepts null.
        AudioDelete(device);
        alcCloseDevice(alDevice);
        return nullptr;
    }
    device->mKind = AudioDeviceOpenAL;
    device->mBufferCount = bufferCount;
    device->mFramesPerBuffer = framesPerBuffer;
    device->mFormat = format;
    device->mNextBuffer = 0;
    // Every buffer starts free, so the first refill can fill the whole ring.
    device->mFreeBuffers = bufferCount;
    device->mDevice = alDevice;
    device->mContext = alcCreateContext(alDevice, attributes);
    if (!device->mContext || !alcMakeContextCurrent(device->mContext))
    {
        ReleaseDevice(device, false, false);
        return nullptr;
    }
    // Drops an earlier error, so that the check below judges only the listener call.
    alGetError();
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    if (!CheckOpenAL())
    {
        ReleaseDevice(device, false, false);
        return nullptr;
    }
    device->mBuffers = static_cast<ALuint*>(AudioAlloc(sizeof(ALuint) * size_t(bufferCount)));
    if (!device->mBuffers)
    {
        ReleaseDevice(device, false, false);
        return nullptr;
    }
    // A failed alGenBuffers makes no names, so the release is told there are none to delete.
    alGenBuffers(bufferCount, device->mBuffers);
    if (!CheckOpenAL())
    {
        ReleaseDevice(device, false, false);
        return nullptr;
    }
    alGenSources(1, &device->mSource);
    if (!CheckOpenAL())
    {
        ReleaseDevice(device, true, false);
        return nullptr;
    }
    return device;
}

}  // namespace

const char* OpenALErrorText(int code)
{
    switch (code)
    {
    case 0: return "OpenAL error - None";
    case AL_INVALID_NAME: return "OpenAL error - Invalid name.";
    case AL_INVALID_ENUM: return "OpenAL error - Invalid enum.";
    case AL_INVALID_VALUE: return "OpenAL error - Invalid value.";
    case AL_INVALID_OPERATION: return "OpenAL error - Invalid op.";
    case AL_OUT_OF_MEMORY: return "OpenAL error - Out of memory.";
    default: return "OpenAL error - Unknown error.";
    }
}

int GetLastOpenALError() { return gOpenALError; }

AudioDevice* AudioDevice::Open(int kind, int bufferCount, int framesPerBuffer, const AudioFormat& format)
{
    if (kind != AudioDeviceDefault && kind != AudioDeviceOpenAL)
        return nullptr;
    // "DirectSound" names a device of the Windows OpenAL router; elsewhere
    // the default output is the one to open.
    return OpenOpenAL(alcOpenDevice(nullptr), nullptr, bufferCount, framesPerBuffer, format);
}

AudioDevice* AudioDevice::OpenOnDevice(ALCdevice* device, const ALCint* contextAttributes, int bufferCount,
                                       int framesPerBuffer, const AudioFormat& format)
{
    return OpenOpenAL(device, contextAttributes, bufferCount, framesPerBuffer, format);
}

int AudioDevice::CheckFreeBuffers()
{
    if (mKind != AudioDeviceOpenAL)
        return -1;
    ALint processed = 0;
    alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
    CheckOpenAL();
    for (ALint i = 0; i < processed && mFreeBuffers < mBufferCount; ++i)
    {
        // The free buffers start at mNextBuffer and the oldest queued one follows them. With 4
        // buffers, next 1 and 2 free, that is (1 + 2) % 4 = 3. OpenAL gives buffers back in queue
        // order, which this index follows.
        ALuint buffer = mBuffers[(mNextBuffer + mFreeBuffers) % mBufferCount];
        alSourceUnqueueBuffers(mSource, 1, &buffer);
        CheckOpenAL();
        ++mFreeBuffers;
    }
    return mFreeBuffers;
}

int AudioDevice::Queue(const void* block)
{
    // A full ring also gives -1, before any OpenAL call.
    if (mKind != AudioDeviceOpenAL || mFreeBuffers <= 0)
        return -1;
    // The OpenAL format codes run mono 8, mono 16, stereo 8, stereo 16 from 0x1100, so 16-bit
    // stereo gives 0x1100 + 2 + 1 = 0x1103.
    ALenum code = ALenum(0x1100 + (mFormat.mChannels != 1 ? 2 : 0) + (mFormat.mBitsPerSample == 16 ? 1 : 0));
    ALuint buffer = mBuffers[mNextBuffer];
    // OpenAL copies the block, so the caller may reuse its memory at once. 1024 frames of 16-bit
    // stereo are 4 * 1024 = 4096 bytes.
    alBufferData(buffer, code, block, ALsizei(mFormat.FrameSize() * mFramesPerBuffer), ALsizei(mFormat.mSampleRate));
    if (!CheckOpenAL())
        return -1;
    alSourceQueueBuffers(mSource, 1, &buffer);
    if (!CheckOpenAL())
        return -1;
    // The ring moves on only after both calls succeeded; after an error the same buffer is tried
    // again.
    --mFreeBuffers;
    mNextBuffer = (mNextBuffer + 1) % mBufferCount;
    ALint state = 0;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    CheckOpenAL();
    // True for the first block and after the source has played everything queued, since queueing
    // alone does not start it.
    if (state != AL_PLAYING)
    {
        alSourcePlay(mSource);
        CheckOpenAL();
    }
    return 1;
}

// The object is freed here, so the pointer is dead after the call.
int AudioDevice::Close()
{
    mKind = AudioDeviceClosed;
    ReleaseDevice(this, true, true);
    return 1;
}

}  // namespace SLV
