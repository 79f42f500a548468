// The audio front: the one place where the engine touches the audio mixer.
// It starts the mixer with the engine's fixed parameters, pumps it once per
// main-loop pass, turns library file names into loaded sounds and starts
// buffered and streamed voices with the engine's gain rules. Everything
// above it holds mixer objects only through the values it returns; while it
// is not ready every call does nothing and every play returns none.
#pragma once

#include <string>

namespace SLV {

class Sound;
struct AudioHandle;
struct AudioManager;
struct AudioMixer;
struct SoundBuffer;
struct StreamManager;


class AudioLib
{
public:
    AudioLib();
    ~AudioLib();
    AudioLib(const AudioLib&) = delete;
    AudioLib& operator=(const AudioLib&) = delete;

    // Starts the mixer once; does nothing while the settings turn audio off.
    // Without an output device the front stays not ready and the game runs silent.
    void Init();
    // Main thread, once per main-loop pass: the mixer's finish callbacks.
    void Update();
    // The decoded file "DATA:Audio\<name>" with one reference for the caller; none when not ready,
    // for an unsafe name or a file that cannot be decoded.
    SoundBuffer* LoadSound(const std::u16string& name);
    // A playing voice of sound at gain x master gain; it loops for ever when
    // loop is set and a Sound is given. None when not ready or without sound.
    AudioHandle* PlayBuffered(SoundBuffer* sound, Sound* owner, float gain, float pitch, bool loop,
                              bool reverbSend);
    // A voice streaming "DATA:Audio\<name>" at gain, never on the reverb bus.
    AudioHandle* PlayStreamFile(const std::u16string& name, Sound* owner, float gain);

    bool mReady = false;
    AudioManager* mManager = nullptr;
    AudioMixer* mMixer = nullptr;
    StreamManager* mStreamManager = nullptr;
    float mMasterGain = 1.0f;  // the FX volume, written by SoundMan::SetFxVolume
    std::u16string mAudioFolder = u"Audio";

private:
    // Full narrow path and type of a file below the audio folder; false for an unsafe name.
    bool MakePath(const std::u16string& name, std::string& path, std::string& type) const;
};

extern AudioLib* gAudioLib;

// True while the audio front exists and is ready.
bool IsAudioReady();

}  // namespace SLV
