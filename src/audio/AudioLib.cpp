#include "audio/AudioLib.h"

#include "foundation/settings/SLVConfig.h"

namespace SLV {

AudioLib* gAudioLib = nullptr;

AudioLib::AudioLib() { gAudioLib = this; }

// A started kit is stopped here, with the audio subsystem's kit calls.
AudioLib::~AudioLib()
{
    mStarted = false;
    if (gAudioLib == this)
        gAudioLib = nullptr;
}

void AudioLib::Init()
{
    if (!gSLVOptions || !gSLVOptions->mAudioEnabled || mStarted)
        return;
    // The audio kit itself (manager, mixer, streams) comes with the audio subsystem.
}

void AudioLib::Update()
{
    // The audio kit is not started yet, so there is nothing to update.
}

}  // namespace SLV
