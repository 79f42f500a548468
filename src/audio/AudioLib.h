// The audio library, as far as the main loop uses it so far: its gains and
// the per-frame update of the audio kit, which does nothing while the kit is
// not started.
#pragma once

namespace SLV {

class AudioLib
{
public:
    AudioLib();
    ~AudioLib();
    AudioLib(const AudioLib&) = delete;
    AudioLib& operator=(const AudioLib&) = delete;

    // Starts the audio kit once; does nothing while the settings turn audio off.
    void Init();
    void Update();

    bool mStarted = false;
    float mMasterGain = 1.0f;
    float mMusicGain = 1.0f;
};

extern AudioLib* gAudioLib;

}  // namespace SLV
