// The sound front, as far as the main loop uses it so far: the three volumes
// it hands to the audio library.
#pragma once

#include <string>

namespace SLV {

class Sound;

class SoundMan
{
public:
    SoundMan();
    ~SoundMan();
    SoundMan(const SoundMan&) = delete;
    SoundMan& operator=(const SoundMan&) = delete;

    // A changed value becomes the audio library's master gain.
    void SetFxVolume(float volume);
    // A changed value becomes the audio library's music gain.
    void SetMusicVolume(float volume);

    // Stops a looping sound, with its fade-out when allowed (least form).
    void StopSoundLoop(Sound* sound, bool allowFade);

    float mFxVolume = 1.0f;
    float mMusicVolume = 1.0f;
    float mVoiceVolume = 1.0f;  // overwritten with the user's voice volume every frame
    std::u16string mBaseFolder = u"Audio";
};

extern SoundMan* gSoundMan;

}  // namespace SLV
