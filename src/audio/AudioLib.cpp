#include "audio/AudioLib.h"

namespace SLV {

AudioLib* gAudioLib = nullptr;

AudioLib::AudioLib() { gAudioLib = this; }

AudioLib::~AudioLib()
{
    if (gAudioLib == this)
        gAudioLib = nullptr;
}

void AudioLib::Update()
{
    // The audio kit is not started yet, so there is nothing to update.
}

}  // namespace SLV
