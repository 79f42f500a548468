/*
 * Decodes an Ogg Vorbis stream into interleaved 16-bit frames. Create opens the stream with
 * libvorbisfile, whose callbacks fetch bytes from the AudioDataSource, and then fills the function
 * table that SampleSource calls through. Reads, seeks and position queries share one decoder and
 * the end flag, so they take the source's mutex. The data source must outlive the decoder, which
 * sets the order in OggClose.
 */
#include "audio/mixer/OggSource.h"

#include "audio/mixer/AudioAllocator.h"
#include "audio/mixer/AudioDataSource.h"
#include "audio/mixer/AudioMutex.h"
#include "foundation/SLVLogger.h"

#include <vorbis/vorbisfile.h>

#include <climits>
#include <cstdint>
#include <string>

namespace SLV {

struct OggSourceDecoder
{
    OggVorbis_File mFile;
    AudioDataSource* mData = nullptr;  // handed to libvorbisfile
    vorbis_info mInfo;                 // channels and rate of the stream
};

namespace {

size_t OggReadCallback(void* buffer, size_t size, size_t count, void* context)
{
    return static_cast<AudioDataSource*>(context)->Read(buffer, size, count);
}

int OggSeekCallback(void* context, ogg_int64_t offset, int origin)
{
    // 0, 1 and 2 are SEEK_SET, SEEK_CUR and SEEK_END.
    if (origin < 0 || origin > 2)
        return -1;
    return static_cast<AudioDataSource*>(context)->Seek(int64_t(offset), origin);
}

// Does nothing, because the data source is reference counted: ov_clear calls this, and the
// reference is given back separately by OggClose or by the error path of Create.
int OggCloseCallback(void*) { return 1; }

long OggTellCallback(void* context) { return long(static_cast<AudioDataSource*>(context)->Tell()); }

int OggRead(SampleSource* base, void* buffer, int frames)
{
    OggSource* source = static_cast<OggSource*>(base);
    int16_t* out = static_cast<int16_t*>(buffer);
    const int channels = source->mFormat.mChannels;
    int delivered = 0;
    // libvorbisfile may return fewer frames than asked for, so the loop goes on until the buffer
    // is full or the decoder gives nothing.
    while (delivered < frames)
    {
        float** pcm = nullptr;
        int link = 0;
        long got;
        int linkChannels = channels;
        {
            AudioLock lock(source->mMutex);
            got = ov_read_float(&source->mDecoder->mFile, &pcm, frames - delivered, &link);
            // Only 0 means the end of the stream. A negative result is a gap or an error in the
            // data: it ends this read but leaves the flag alone.
            if (got == 0)
                source->mEndFlag = 1;
            if (got > 0)
            {
                vorbis_info* info = ov_info(&source->mDecoder->mFile, link);
                // Without info the count becomes 0, which matches no accepted format, so those
                // frames are skipped.
                linkChannels = info ? info->channels : 0;
            }
        }
        if (got <= 0)
            break;
        // A chained file may change its channel count from one link to the
        // next; such frames would not fit the buffer and are passed over.
        if (linkChannels != channels)
            continue;
        for (int c = 0; c < channels; ++c)
        {
            const float* samples = pcm[c];
            // The decoder gives one array per channel, while the output is interleaved. For stereo
            // with 100 frames delivered, channel 1 starts at index 201 and goes on with 203.
            int16_t* target = out + delivered * channels + c;
            for (long i = 0; i < got; ++i)
            {
                float scaled = samples[i] * 32768.0f;
                // The limits are tested before the cast, because converting a float outside the
                // int range is undefined. 0.5 becomes 16384, and 1.0 would be 32768, so it is held
                // at 32767.
                int value = scaled >= 32767.0f ? 32767 : scaled > -32768.0f ? int(scaled) : -32768;  // NaN too
                target[i * channels] = int16_t(value);
            }
        }
        delivered += int(got);
    }
    return delivered;
}

int OggEnd(SampleSource* base)
{
    OggSource* source = static_cast<OggSource*>(base);
    AudioLock lock(source->mMutex);
    // Set by a read that got 0 from the decoder. A read that is filled exactly by the last frames
    // leaves it 0, and the next read sets it.
    return source->mEndFlag;
}

int OggSeek(SampleSource* base, int frame)
{
    OggSource* source = static_cast<OggSource*>(base);
    AudioLock lock(source->mMutex);
    int result = ov_pcm_seek(&source->mDecoder->mFile, ogg_int64_t(frame));
    // Without this a source rewound after its end would still report that it has ended.
    source->mEndFlag = 0;
    return result;
}

int OggTell(SampleSource* base, int* totalOut)
{
    OggSource* source = static_cast<OggSource*>(base);
    AudioLock lock(source->mMutex);
    if (totalOut)
    {
        // A total past what an int holds is not a length anyone can use.
        ogg_int64_t total = ov_pcm_total(&source->mDecoder->mFile, -1);
        *totalOut = total >= 0 && total <= INT32_MAX ? int(total) : -1;
    }
    ogg_int64_t position = ov_pcm_tell(&source->mDecoder->mFile);
    return position >= 0 && position <= INT32_MAX ? int(position) : -1;
}

void OggClose(SampleSource* base)
{
    OggSource* source = static_cast<OggSource*>(base);
    // ov_clear comes first because it still uses mFile and the callbacks; then the decoder memory
    // can go, and after it the data source.
    ov_clear(&source->mDecoder->mFile);
    AudioDelete(source->mDecoder);
    source->mData->Release();
    source->mMutex->Destroy();
}

}  // namespace

SampleSource* OggSource::Create(AudioDataSource* data)
{
    if (!data)
        return nullptr;
    const bool seekable = (data->mFlags & AudioSourceSeekable) != 0;
    OggSource* source = AudioNew<OggSource>();
    OggSourceDecoder* decoder = source ? AudioNew<OggSourceDecoder>() : nullptr;
    // Only the reference mutex is made here. mMutex stays null until the stream is accepted, so
    // below it also tells success from refusal.
    if (!decoder || !InitSampleSource(source))
    {
        AudioDelete(decoder);
        AudioDelete(source);
        return nullptr;
    }
    data->Acquire();
    source->mData = data;
    source->mDecoder = decoder;
    decoder->mData = data;

    ov_callbacks callbacks{};
    callbacks.read_func = OggReadCallback;
    // Null seek and tell functions make libvorbisfile treat the input as a plain forward stream.
    callbacks.seek_func = seekable ? OggSeekCallback : nullptr;
    callbacks.close_func = OggCloseCallback;
    callbacks.tell_func = seekable ? OggTellCallback : nullptr;
    bool opened = ov_open_callbacks(data, &decoder->mFile, nullptr, 0, callbacks) == 0;
    std::string why = "libvorbisfile does not take it as an Ogg Vorbis stream";
    if (opened)
    {
        vorbis_info* info = ov_info(&decoder->mFile, -1);
        if (info)
            decoder->mInfo = *info;
        ov_pcm_seek(&decoder->mFile, 0);
        if (!info || info->channels < 1 || info->channels > 2)
            why = "it has " + std::to_string(info ? info->channels : 0) + " channels (at most 2 play)";
        else if (info->rate < 1 || info->rate > kMaxSourceSampleRate)
            why = "it states a sample rate of " + std::to_string(info->rate) + " Hz";
        else
            source->mMutex = AudioMutex::Create();
        // An opened stream that was then refused holds decoder memory, which must be freed before
        // the decoder is deleted.
        if (!source->mMutex)
            ov_clear(&decoder->mFile);
    }
    if (!source->mMutex)
    {
        SLVLogger::Warning("Ogg file refused: " + why);
        AudioDelete(decoder);
        // The close function is not set yet, so the parts are undone by hand instead of through
        // Release.
        source->mRefMutex->Destroy();
        AudioDelete(source);
        data->Release();
        return nullptr;
    }
    // 16 bits matches the int16_t samples that OggRead writes, whatever the stream was encoded
    // from.
    source->mFormat = {int32_t(decoder->mInfo.rate), 16, decoder->mInfo.channels};
    source->mFlags = seekable ? AudioSourceSeekable : 0;
    source->mRead = OggRead;
    source->mEnd = OggEnd;
    source->mClose = OggClose;
    if (seekable)
    {
        source->mSeek = OggSeek;
        source->mTell = OggTell;
    }
    return source;
}

}  // namespace SLV
