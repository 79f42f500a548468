#include "audio/SoundMan.h"

#include "audio/AudioLib.h"

namespace SLV {

SoundMan* gSoundMan = nullptr;

SoundMan::SoundMan() { gSoundMan = this; }

SoundMan::~SoundMan()
{
    if (gSoundMan == this)
        gSoundMan = nullptr;
}

void SoundMan::SetFxVolume(float volume)
{
    if (volume == mFxVolume)
        return;
    if (gAudioLib)
        gAudioLib->mMasterGain = volume;
    mFxVolume = volume;
}

void SoundMan::SetMusicVolume(float volume)
{
    if (volume == mMusicVolume)
        return;
    if (gAudioLib)
        gAudioLib->mMusicGain = volume;
    mMusicVolume = volume;
}

void SoundMan::StopSoundLoop(Sound*, bool)
{
    // Least form: playing sounds come with the sound front.
}

}  // namespace SLV
