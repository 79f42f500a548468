// Ogg Vorbis decoding through libvorbisfile, reading the file through an
// AudioDataSource with custom I/O callbacks. Mono and stereo only.
#pragma once

#include "audio/mixer/SampleSource.h"

namespace SLV {

struct OggSourceDecoder;  // libvorbisfile's state, kept out of this header

struct OggSource : SampleSource
{
    AudioDataSource* mData = nullptr;  // one reference
    int mEndFlag = 0;
    OggSourceDecoder* mDecoder = nullptr;
    AudioMutex* mMutex = nullptr;  // around every decoder call

    // Acquires data; null (and data released) when libvorbisfile refuses the
    // stream or it has more than two channels.
    static SampleSource* Create(AudioDataSource* data);
};

}  // namespace SLV
