// RIFF WAVE decoding: the header's chunk search, then plain reads of the
// sample bytes. Files are untrusted: every header field that could divide by
// zero, send the search past the end of the file or inside the samples, or
// claim bytes the file does not hold is refused or cut, with a warning.
#pragma once

#include "audio/mixer/SampleSource.h"

#include <cstdint>

namespace SLV {

struct WavHeader
{
    int32_t mRiffSize = 0;
    uint16_t mFormatTag = 0;
    uint16_t mChannels = 0;
    uint16_t mBlockAlign = 0;
    uint16_t mBitsPerSample = 0;
    int32_t mFmtChunkSize = 0;
    int32_t mSampleRate = 0;
    int32_t mByteRate = 0;
    int32_t mDataOffset = 0;  // from the start of the file
    int32_t mDataSize = 0;    // bytes
};

struct WavSource : SampleSource
{
    AudioDataSource* mData = nullptr;  // one reference
    WavHeader mHeader;
    int mFrameSize = 0;
    int mPosition = 0;  // frames
    AudioMutex* mMutex = nullptr;

    // Acquires data; null (and data released) when the header is refused.
    static SampleSource* Create(AudioDataSource* data);
    // Fills header and leaves data at the first sample byte; 1, or -1 with a
    // warning that says what is wrong.
    static int ReadHeader(AudioDataSource* data, WavHeader* header);
};

}  // namespace SLV
