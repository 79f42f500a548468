/*
 * Starts and stops the audio mixer and turns file names into loaded buffers or playing voices.
 * Init must succeed before anything can play; until then mReady is false and the load and play
 * calls return null. Voices report their end to SoundMan with the owning Sound as context, and
 * Update pumps the manager that runs them.
 */
#include "audio/AudioLib.h"

#include "audio/Sound.h"
#include "audio/SoundMan.h"
#include "audio/mixer/AudioAllocator.h"
#include "audio/mixer/AudioManager.h"
#include "audio/mixer/AudioMixer.h"
#include "audio/mixer/OutputFilter.h"
#include "audio/mixer/Reverb.h"
#include "audio/mixer/SoundBuffer.h"
#include "foundation/Drives.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"

namespace SLV {

AudioLib* gAudioLib = nullptr;

bool IsAudioReady() { return gAudioLib && gAudioLib->mReady; }

AudioLib::AudioLib() { gAudioLib = this; }

AudioLib::~AudioLib()
{
    if (mReady)
    {
        // Cleared before the manager is destroyed, so IsAudioReady already answers false to
        // whatever runs during the shutdown. The allocator is reset last, the reverse of Init,
        // which sets it before creating the manager.
        mReady = false;
        mManager->Destroy();
        ResetAudioAllocator();
    }
    mManager = nullptr;
    mMixer = nullptr;
    mStreamManager = nullptr;
    if (gAudioLib == this)
        gAudioLib = nullptr;
}

void AudioLib::Init()
{
    // A second call after success does nothing, while one after a failed start tries again because
    // mReady is still false.
    if (!gSLVOptions || !gSLVOptions->mAudioEnabled || mReady)
        return;
    SetAudioAllocator(nullptr);
    LogLine("Creating Gorilla Audio manager");
    mManager = AudioManager::Create(-1, AudioThreadsMixAndStream, 4, 512);
    if (!mManager)
    {
        LogLine("No audio output device: the game runs without sound.");
        return;
    }
    LogLine("Creating Gorilla Audio mixer");
    mMixer = mManager->GetMixer();
    LogLine("Creating Gorilla Audio stream manager");
    mStreamManager = mManager->GetStreamManager();
    mReady = mMixer && mStreamManager;
    if (!mReady)
    {
        // A manager without its parts is of no use; nothing is left running.
        mManager->Destroy();
        mManager = nullptr;
        mMixer = nullptr;
        mStreamManager = nullptr;
        LogLine("No audio mixer: the game runs without sound.");
        return;
    }
    Reverb::Init(mMixer->mFormat.mSampleRate);
    Reverb::SetParams(0.95, 0.7, 0.25, 0.25);
    OutputFilter::Set(0, 25000.0, 8, 0);
    OutputFilter::Set(1, 25000.0, 8, 0);
}

void AudioLib::Update()
{
    if (mReady)
        mManager->Update();
}

// Fills path and type only on success; a refused name or an unresolved path leaves both as they
// were.
bool AudioLib::MakePath(const std::u16string& name, std::string& path, std::string& type) const
{
    if (!IsInsideRelativeName(name))
        return false;
    std::u16string full = ResolvePath(u"DATA:" + mAudioFolder + u"\\" + name);
    if (full.empty())
        return false;
    path = WStringToString(full);
    const size_t dot = name.rfind(u'.');
    // The type is the text after the last dot, without the dot: "Guns\shot.wav" gives "wav", and a
    // name without a dot gives an empty type.
    type = dot == std::u16string::npos ? std::string() : WStringToString(name.substr(dot + 1));
    return true;
}

SoundBuffer* AudioLib::LoadSound(const std::u16string& name)
{
    std::string path, type;
    if (!mReady || !MakePath(name, path, type))
        return nullptr;
    return SoundBuffer::CreateFromFile(path.c_str(), type.c_str());
}

AudioHandle* AudioLib::PlayBuffered(SoundBuffer* sound, Sound* owner, float gain, float pitch, bool loop,
                                    bool reverbSend)
{
    if (!mReady || !sound)
        return nullptr;
    // The mixer is handed the address of a field inside the Sound, so the Sound has to outlive its
    // voice; its destructor ends the voice for this reason. Without an owner there is no slot and
    // the sound plays once, even with loop set.
    LoopSource** loopSlot = owner && loop ? &owner->mLoopSource : nullptr;
    AudioHandle* handle = mMixer->CreateSoundHandle(sound, &SoundMan::OnHandleFinished, owner, loopSlot);
    if (!handle)
        return nullptr;
    if (pitch != 1.0f)
        handle->SetParamFloat(AudioHandleParamPitch, pitch);
    // A gain of 0.5 with a master gain of 0.8 is sent as 0.4. Callers pass their gain without the
    // master gain, or it would count twice.
    handle->SetParamFloat(AudioHandleParamGain, gain * mMasterGain);
    handle->SetParamInt(AudioHandleParamReverbSend, reverbSend ? 1 : 0);
    // Started only after its parameters are set, so the voice is not heard with default values
    // first.
    handle->Play();
    return handle;
}

AudioHandle* AudioLib::PlayStreamFile(const std::u16string& name, Sound* owner, float gain)
{
    std::string path, type;
    if (!mReady || name.empty() || !MakePath(name, path, type))
        return nullptr;
    AudioHandle* handle =
        mMixer->CreateStreamHandle(mStreamManager, path.c_str(), type.c_str(), &SoundMan::OnHandleFinished, owner);
    if (!handle)
        return nullptr;
    // The master gain is left out here, so the FX volume does not scale a stream's starting gain.
    handle->SetParamFloat(AudioHandleParamGain, gain);
    handle->SetParamInt(AudioHandleParamReverbSend, 0);
    handle->Play();
    return handle;
}

}  // namespace SLV
