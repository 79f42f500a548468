// A whole sound system for a test over a temporary data folder: the audio
// front (started on OpenAL's null backend unless audio is off), the sound
// library over the folder's "Audio" and the sound front, made and deleted
// in the shell's order. Sound files are written byte by byte.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "audio/AudioLib.h"
#include "audio/SoundLib.h"
#include "audio/SoundMan.h"
#include "common/ScratchFolder.h"

namespace SLV {
class SLVConfig;
class SoundSet;
class SoundSetMan;
}  // namespace SLV

namespace SLV::test {

// A mono 16-bit 44.1 kHz WAV of a quiet sine, seconds long.
std::string MakeWavFile(float seconds);

class SoundSystem
{
public:
    explicit SoundSystem(bool audioOn);
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Writes bytes as the library file name ("Ambience\\wind.ogg") and lists it.
    AudioFile* AddFile(const std::string& name, const std::string& bytes);
    AudioFile* AddWav(const std::string& name, float seconds = 0.05f) { return AddFile(name, MakeWavFile(seconds)); }
    // Runs the audio front's pass until done() holds; false after seconds.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 10.0);
    // The audio folder's drive path ("DATA:<temp>\\Audio").
    std::u16string AudioDrivePath() const;

    TempDataFolder mFolder;
    std::unique_ptr<SLVConfig> mConfig;  // made when no engine settings exist yet
    AudioLib mAudio;
    SoundLib mLibrary;
    SoundMan mSounds;
};

// A set of the given sound names appended to sets.
SoundSet* AddSoundSet(SoundSetMan& sets, const std::string& name, std::initializer_list<const char*> sounds);

}  // namespace SLV::test
