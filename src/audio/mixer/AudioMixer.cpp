/*
 * Turns the handles on the mix list into 16-bit output, one block per Mix call. A handle starts on
 * two lists: the mix list, walked by the mix thread, and the dispatch list, walked by the main
 * thread. MixPass takes a Finished or Destroyed handle off the mix list, and Dispatch frees a
 * Destroyed one only after that. Samples go from the source through the shared scratch buffer into
 * the 32-bit sum, which is clamped once at the end.
 */
#include "audio/mixer/AudioMixer.h"

#include "audio/mixer/AudioAllocator.h"
#include "audio/mixer/AudioDataSource.h"
#include "audio/mixer/AudioMutex.h"
#include "audio/mixer/BufferedStream.h"
#include "audio/mixer/OutputFilter.h"
#include "audio/mixer/Reverb.h"
#include "audio/mixer/SampleSource.h"
#include "audio/mixer/SoundBuffer.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace SLV {

namespace {

// Frames a block asks of a handle; the ring of a stream handle holds about
// three seconds, and a read larger than this many frames would be a pitch
// no one can hear.
constexpr int kMaxNeed = 1 << 20;

// Frames of the source for one block: trunc(N x ratio), one more when that
// falls short of the block. 0 when nothing is to be read.
int FramesNeeded(int blockLength, float ratio)
{
    float wanted = float(blockLength) * ratio;
    if (!(wanted >= 1.0f) || wanted > float(kMaxNeed))
        return 0;
    int need = int(wanted);
    // With 1024 frames at ratio 0.3, 307.2 truncates to 307, and 307 / 0.3 covers only about
    // 1023.3 output frames, so 308 are read.
    if (float(blockLength) > float(need) / ratio)
        ++need;
    return need;
}

// Float to int32 by truncation, saturated where the cast would be undefined.
inline int32_t Truncate(float value)
{
    if (value >= 2147483520.0f)
        return INT32_MAX;
    if (value > -2147483648.0f)
        return int32_t(value);
    return value < 0.0f ? INT32_MIN : 0;  // NaN gives 0
}

inline void Accumulate(int32_t& sum, int32_t value)
{
    // The builtin stores the wrapped sum, which is replaced on overflow. Only operands of the same
    // sign can overflow, so the sign of value tells which limit was passed.
    if (__builtin_add_overflow(sum, value, &sum))
        sum = value > 0 ? INT32_MAX : INT32_MIN;
}

void FreeHandle(AudioHandle* handle)
{
    handle->mSource->Release();
    handle->mMutex->Destroy();
    AudioDelete(handle);
}

}  // namespace

AudioMixer* AudioMixer::Create(const AudioFormat& format, int blockLength)
{
    if (blockLength <= 0 || format.mChannels != 2 || format.mSampleRate <= 0)
        return nullptr;
    AudioMixer* mixer = AudioNew<AudioMixer>();
    if (!mixer)
        return nullptr;
    mixer->mFormat = format;
    mixer->mMixFormat = {format.mSampleRate, 32, format.mChannels};
    mixer->mBlockLength = blockLength;
    size_t bytes = size_t(format.mChannels) * 4 * size_t(blockLength);
    mixer->mMixBuffer = static_cast<int32_t*>(AudioAlloc(bytes));
    // Room for a stereo 16-bit source at twice the output rate; larger needs
    // grow it.
    mixer->mScratchSize = 4 * 2 * (blockLength + 1);
    // For a block of 1024 this is 8200 bytes; 16-bit stereo at ratio 2 needs 2048 x 4 = 8192, and
    // the rest takes the frame that FramesNeeded may add.
    mixer->mScratch = AudioAlloc(size_t(mixer->mScratchSize));
    mixer->mDispatchMutex = AudioMutex::Create();
    mixer->mMixMutex = AudioMutex::Create();
    if (!mixer->mMixBuffer || !mixer->mScratch || !mixer->mDispatchMutex || !mixer->mMixMutex)
    {
        mixer->Destroy();
        return nullptr;
    }
    std::memset(mixer->mMixBuffer, 0, bytes);
    return mixer;
}

AudioHandle* AudioMixer::CreateHandle(SampleSource* source)
{
    AudioHandle* handle = AudioNew<AudioHandle>();
    if (!handle)
        return nullptr;
    if (!(handle->mMutex = AudioMutex::Create()))
    {
        AudioDelete(handle);
        return nullptr;
    }
    source->Acquire();
    handle->mMixer = this;
    handle->mSource = source;
    {
        // The mix thread can meet the handle as soon as it is inserted, so its mixer, source and
        // mutex are set before.
        AudioLock lock(mMixMutex);
        mMixList.Insert(&handle->mMixNode, handle);
    }
    {
        AudioLock lock(mDispatchMutex);
        mDispatchList.Insert(&handle->mDispatchNode, handle);
    }
    return handle;
}

AudioHandle* AudioMixer::CreateSoundHandle(SoundBuffer* sound, AudioHandle::FinishCallback callback,
                                           void* context, LoopSource** loopOut)
{
    SampleSource* source = MemorySource::Create(sound);
    if (!source)
        return nullptr;
    if (loopOut)
    {
        LoopSource* loop = LoopSource::Create(source);
        source->Release();
        if (!loop)
            return nullptr;
        loop->SetLoop(-1, 0);
        *loopOut = loop;
        source = loop;
    }
    AudioHandle* handle = CreateHandle(source);
    source->Release();
    if (handle)
        handle->SetFinishCallback(callback, context);
    return handle;
}

AudioHandle* AudioMixer::CreateStreamHandle(StreamManager* streams, const char* path, const char* type,
                                            AudioHandle::FinishCallback callback, void* context)
{
    if (!streams)
        return nullptr;
    // Builds the chain of file, decoder, stream and handle. Each local reference is released as
    // soon as the next link has been tried, so a failure return has nothing left to give back.
    AudioDataSource* data = CreateFileDataSource(path);
    if (!data)
        return nullptr;
    SampleSource* decoder = SampleSource::Create(type, data);
    data->Release();
    if (!decoder)
        return nullptr;
    SampleSource* stream = streams->CreateStream(decoder, kStreamBufferFrames);
    decoder->Release();
    if (!stream)
        return nullptr;
    AudioHandle* handle = CreateHandle(stream);
    stream->Release();
    if (handle)
        handle->SetFinishCallback(callback, context);
    return handle;
}

// Adds one block of a voice to the sum. A source that is not ready is not read, so a starved
// stream falls silent and later goes on from the same frame.
void AudioMixer::MixHandle(AudioHandle* handle)
{
    SampleSource* source = handle->mSource;
    if (source->End())
    {
        // Only states below Finished are raised, so a Destroyed handle is not brought back to
        // Finished. The end is tested before the state, so a paused voice finishes as well.
        AudioLock lock(handle->mMutex);
        if (handle->mState < AudioHandleFinished)
            handle->mState = AudioHandleFinished;
        return;
    }
    if (handle->mState != AudioHandlePlaying)
        return;
    const AudioFormat& format = source->GetFormat();
    const float rateRatio = float(format.mSampleRate) / float(mFormat.mSampleRate);
    const float pitch = handle->mPitch;
    float ratio = rateRatio * pitch;
    int need = FramesNeeded(mBlockLength, ratio);
    if (need < 1 || !source->Ready(need))
        return;
    float gain, pan, lockedPitch;
    {
        AudioLock lock(handle->mMutex);
        gain = handle->mGain;
        pan = handle->mPan;
        lockedPitch = handle->mPitch;
    }
    // A pitch changed since the unlocked read alters how many frames are needed, so the source is
    // asked again before anything is read.
    if (lockedPitch != pitch)
    {
        ratio = rateRatio * lockedPitch;
        need = FramesNeeded(mBlockLength, ratio);
        if (need < 1 || !source->Ready(need))
            return;
    }
    const int64_t bytes = int64_t(need) * format.FrameSize();
    if (bytes > INT32_MAX)
        return;  // a file stating thousands of channels
    if (bytes > mScratchSize)
    {
        // The buffer and its size are replaced only on success; when growing fails, the voice just
        // misses this block.
        void* grown = AudioRealloc(mScratch, size_t(bytes));
        if (!grown)
            return;
        mScratch = grown;
        mScratchSize = int(bytes);
    }
    int got = source->Read(mScratch, need);
    // Other bit depths are read (the voice moves on) but not heard.
    if (format.mBitsPerSample == 16 && got > 0)
        MixSamples(mBlockLength, static_cast<const int16_t*>(mScratch), got, format.mChannels, ratio, gain, pan);
}

// Resamples without interpolation: each output frame takes the source frame at or before its
// position. For stereo at ratio 0.75 the step is 1.5 samples, so idx runs 0, 0, 2, 4, 6, which is
// frames 0, 0, 1, 2, 3.
void AudioMixer::MixSamples(int frames, const int16_t* samples, int got, int channels, float ratio, float gain,
                            float pan)
{
    // Pan 0 gives both sides factor 1; pan 1 gives the left 0 and the right 2. The clamp keeps a
    // pan outside -1 to 1 from making a factor negative.
    float l = (pan + 1.0f) * 0.5f;
    l = l < 0.0f ? 0.0f : l > 1.0f ? 1.0f : l;
    const float leftFactor = 2.0f * (1.0f - l);
    const float rightFactor = 2.0f * l;
    const int d = channels > 1 ? 1 : 0;  // a mono source feeds both sides
    const int64_t frameBytes = 2 * int64_t(channels);
    int64_t budget = int64_t(got) * frameBytes;
    const float step = float(channels) * ratio;
    int idx = 0;
    float acc = 0.0f;
    int32_t* mix = mMixBuffer;
    for (int k = 0; k < frames && budget >= frameBytes; ++k)
    {
        Accumulate(mix[2 * k], Truncate(float(samples[idx]) * gain * leftFactor));
        Accumulate(mix[2 * k + 1], Truncate(float(samples[idx + d]) * gain * rightFactor));
        acc += step;
        int next = int(acc);
        if (channels > 1)
            next -= next % channels;  // the first sample of a frame
        // The budget is the bytes from idx to the end of what was read, so the loop stops before a
        // frame that a short read did not deliver.
        budget -= 2 * int64_t(next - idx);
        idx = next;
    }
}

void AudioMixer::MixPass(bool reverbBus)
{
    AudioListNode* end = mMixList.End();
    for (AudioListNode* node = mMixList.First(); node != end;)
    {
        // Read now, because after the unlink below the main thread may free a Destroyed handle,
        // and the node with it.
        AudioListNode* next = node->mNext;
        AudioHandle* handle = static_cast<AudioHandle*>(node->mPayload);
        if ((handle->mReverbSend != 0) == reverbBus)
        {
            MixHandle(handle);
            if (handle->mState >= AudioHandleFinished)
            {
                AudioLock lock(mMixMutex);
                AudioList::Unlink(node);
            }
        }
        node = next;
    }
}

int AudioMixer::Mix(int16_t* output)
{
    const int count = mFormat.mChannels * mBlockLength;
    std::memset(mMixBuffer, 0, size_t(count) * sizeof(int32_t));
    // Voices with a reverb send are summed first, so the reverb and filter 0 work on them alone;
    // the other voices join afterwards and meet only filter 1.
    MixPass(true);
    Reverb::Process(mMixBuffer, count);
    OutputFilter::Process(0, mMixBuffer, count);
    MixPass(false);
    OutputFilter::Process(1, mMixBuffer, count);
    for (int i = 0; i < count; ++i)
    {
        // Clamped to 16 bits only here, so voices of opposite sign can cancel first: 40000 and
        // -10000 leave as 30000, while 40000 alone leaves as 32767.
        int32_t sample = mMixBuffer[i];
        output[i] = int16_t(sample < -32768 ? -32768 : sample > 32767 ? 32767 : sample);
    }
    return 1;
}

void AudioMixer::Dispatch()
{
    AudioListNode* end = mDispatchList.End();
    for (AudioListNode* node = mDispatchList.First(); node != end;)
    {
        AudioListNode* next = node->mNext;
        AudioHandle* handle = static_cast<AudioHandle*>(node->mPayload);
        // The state is taken once, so a handle destroyed inside its own callback is freed on a
        // later Dispatch, not while it is in use here.
        int state = handle->mState;
        if (state < AudioHandleDestroyed)
        {
            if (handle->mFinishCallback && state == AudioHandleFinished)
            {
                handle->mFinishCallback(handle, handle->mFinishContext);
                // Cleared so that the callback comes once, although the Finished handle stays
                // listed until it is destroyed.
                handle->mFinishCallback = nullptr;
                handle->mFinishContext = nullptr;
            }
        }
        else if (!handle->mMixNode.IsLinked())
        {
            {
                AudioLock lock(mDispatchMutex);
                AudioList::Unlink(node);
            }
            FreeHandle(handle);
        }
        node = next;
    }
}

// The mix thread must have ended before this. A handle remains on the dispatch list until it is
// freed, so walking that list alone reaches those on the mix list too.
void AudioMixer::Destroy()
{
    if (mDispatchMutex)
    {
        AudioListNode* end = mDispatchList.End();
        for (AudioListNode* node = mDispatchList.First(); node != end;)
        {
            AudioListNode* next = node->mNext;
            FreeHandle(static_cast<AudioHandle*>(node->mPayload));
            node = next;
        }
        mDispatchMutex->Destroy();
    }
    if (mMixMutex)
        mMixMutex->Destroy();
    AudioFree(mMixBuffer);
    AudioFree(mScratch);
    AudioDelete(this);
}

}  // namespace SLV
