// The audio library: the audio kit (manager, mixer and streams) with its
// master and music gains. The kit starts once at engine start unless the
// settings turn audio off; until it is started every call does nothing.
#pragma once

#include <string>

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
    std::u16string mBaseFolder = u"Audio";
};

extern AudioLib* gAudioLib;

}  // namespace SLV
