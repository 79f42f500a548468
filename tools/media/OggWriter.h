// Ogg Vorbis files of a plain sine, made with libvorbisenc: the audio tests
// and the shipped music's maker share it.
#pragma once

#include <string>

namespace SLV::media {

// The bytes of an Ogg Vorbis file of frames of a sine of half amplitude on
// every channel, period samples long (channels a few samples apart); empty
// when the encoder refuses the format.
std::string MakeOgg(int channels, int rate, int frames, float period = 53.0f);

}  // namespace SLV::media
