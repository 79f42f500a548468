// The sample format of a source, a buffer or the output: rate, bit depth and
// channel count, three 32-bit integers in that order.
#pragma once

#include <cstdint>

namespace SLV {

struct AudioFormat
{
    int32_t mSampleRate = 0;     // Hz
    int32_t mBitsPerSample = 0;
    int32_t mChannels = 0;

    // Bytes per frame (one sample of every channel).
    int FrameSize() const { return mBitsPerSample / 8 * mChannels; }
};

}  // namespace SLV
