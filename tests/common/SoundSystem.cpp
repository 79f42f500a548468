/*
 * Builds a sound system over a temporary folder and makes its WAV data in memory. The constructor
 * needs gSLVOptions before it sets the audio switch, and both folder paths before the Init calls.
 * AddFile then writes to disk before listing, and PumpUntil drives the audio front.
 */
#include "common/SoundSystem.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>

#include "audio/SoundSet.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "world/scene/SceneSoundLinks.h"

namespace SLV::test {

namespace {

// Lowest byte first, as RIFF wants: 44100 in 4 bytes gives 44 AC 00 00.
void Put(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string MakeWavFile(float seconds)
{
    const uint32_t frames = uint32_t(seconds * 44100.0f);
    std::string data;
    // Going through uint16_t keeps the two's complement bits: -3000 becomes 62536, stored as 48
    // F4.
    for (uint32_t k = 0; k < frames; ++k)
        Put(data, uint32_t(uint16_t(int16_t(std::lround(3000.0 * std::sin(k * 0.05))))), 2);
    std::string out = "RIFF";
    // Counts everything after this field: 36 bytes of headers plus the samples. At 0.05 seconds
    // that is 2205 frames, 4410 data bytes and a value of 4446.
    Put(out, uint32_t(4 + 8 + 16 + 8 + data.size()), 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);      // PCM
    Put(out, 1, 2);      // mono
    Put(out, 44100, 4);
    Put(out, 88200, 4);  // bytes per second
    Put(out, 2, 2);      // block align
    Put(out, 16, 2);     // bits
    out += "data";
    Put(out, uint32_t(data.size()), 4);
    return out + data;
}

SoundSystem::SoundSystem(bool audioOn)
{
    if (!gSLVOptions)
        mConfig = std::make_unique<SLVConfig>();
    gSLVOptions->mAudioEnabled = audioOn;
    mFolder.MakeFolder("Audio/Ambience");
    // Drops the five characters of "DATA:", which AudioDrivePath puts back.
    const std::u16string folder = mFolder.DrivePath().substr(5) + u"\\Audio";
    mAudio.mAudioFolder = folder;
    mLibrary.mAudioFolder = folder;
    mAudio.Init();
    mLibrary.Init();
    LinkOwnersToSounds(mSounds.mOwnerLinks);
}

// Members go in the shell's order: the sound front, the library, the audio front.
SoundSystem::~SoundSystem() = default;

AudioFile* SoundSystem::AddFile(const std::string& name, const std::string& bytes)
{
    std::string path = name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    mFolder.WriteFile("Audio/" + path, bytes);
    return mLibrary.AddFile(StringToWString(name));
}

bool SoundSystem::PumpUntil(const std::function<bool()>& done, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Checked before the clock, so a condition that already holds succeeds without a pass, even at
    // zero seconds.
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        mAudio.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::u16string SoundSystem::AudioDrivePath() const { return u"DATA:" + mAudio.mAudioFolder; }

SoundSet* AddSoundSet(SoundSetMan& sets, const std::string& name, std::initializer_list<const char*> sounds)
{
    SoundSet* set = sets.Add();
    set->mName = name;
    for (const char* sound : sounds)
        set->AddSound(sound);
    return set;
}

}  // namespace SLV::test
