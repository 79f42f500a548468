/*
 * Turns play requests into Sound objects, starts their voices and drives them until they are over.
 * A one-shot goes from PlaySound through PlayFile to the mixer; a loop goes from PlaySoundLoop
 * through StartLoop to Sound::Step, which runs again when a part ends or is stopped. Stopping does
 * not delete a Sound: UpdateGains later removes those that are over. Update moves the listener and
 * the ducking, and UpdateGains turns these into gains. Streams have their own list and follow
 * SetMusicVolume.
 */
#include "audio/SoundMan.h"

#include <algorithm>

#include "audio/AudioLib.h"
#include "audio/SoundLib.h"
#include "audio/SoundLinks.h"
#include "audio/SoundSet.h"
#include "audio/mixer/AudioMixer.h"
#include "foundation/RandomGenerator.h"
#include "foundation/Strings.h"

namespace SLV {

SoundMan* gSoundMan = nullptr;

SoundMan::SoundMan() { gSoundMan = this; }

SoundMan::~SoundMan()
{
    mSounds.DeleteAll();
    mStreams.DeleteAll();
    if (gSoundMan == this)
        gSoundMan = nullptr;
}

bool SoundMan::Refused(int32_t type) const
{
    return IsSoundPlayBlocked() || (type == SoundTypeVoice && mVoiceVolume == 0.0f);
}

Sound* SoundMan::NewSound(DefaultMan<Sound>& list)
{
    Sound* sound = list.AddNew();
    if (sound)
    {
        // Serials start at 1 and are not handed out twice, so one kept by a caller cannot match a
        // newer Sound that happens to get the same address. The tables belong to this object,
        // which must therefore outlive its Sounds.
        sound->mSerial = mNextSerial++;
        sound->mOwnerLinks = &mOwnerLinks;
    }
    return sound;
}

// Compares addresses without reading through the pointer, so the stop calls can be given a Sound
// that has been deleted meanwhile. Only mSounds is searched; streams count as not playing here.
int SoundMan::IndexOf(const Sound* sound) const
{
    for (int i = 0; i < mSounds.count; ++i)
        if (mSounds.data[i] == sound)
            return i;
    return -1;
}

bool SoundMan::IsPlaying(const Sound* sound) const { return sound && IndexOf(sound) >= 0; }

Sound* SoundMan::FindSound(uint64_t serial) const
{
    for (const DefaultMan<Sound>* list : {&mSounds, &mStreams})
        for (int i = 0; i < list->count; ++i)
            if (list->data[i]->mSerial == serial)
                return list->data[i];
    return nullptr;
}

float SoundMan::StartGainFactor(int32_t type) const
{
    return type == SoundTypeVoice ? mZoomGain : mZoomGain * mDucking;
}

float SoundMan::PickPitch(SoundSet& set, RandomGenerator& random) const
{
    if (set.mPitchChange == 1)
        return 0.9f + 0.1f * random.GetRandom();
    if (set.mPitchChange == 2)
        return set.mCustomPitch.mMinValue == set.mCustomPitch.mMaxValue
                   ? set.mCustomPitch.mMinValue
                   : random.GetRandomF(set.mCustomPitch.mMinValue, set.mCustomPitch.mMaxValue);
    return 1.0f;
}

static float SoundVolumeAt(const SoundSet& set, int index)
{
    // An index of -1 or one without a volume of its own counts as 1. A set volume of 0.5 and an
    // own volume of 0.8 give 0.4.
    const float own = index >= 0 && index < set.mSoundVolumes.count ? set.mSoundVolumes.data[index] : 1.0f;
    return set.mVolume * own;
}

Sound* SoundMan::PlaySound(SoundSet* set, RandomGenerator& random, void* owner, int32_t ownerKind,
                           const VectorF& position, bool delayGate, float pitch, float weight, int32_t type)
{
    if (!set || set->mSoundNames.count <= 0 || Refused(type))
        return nullptr;
    if (delayGate)
    {
        if (!set->mReady)
            return nullptr;
        // Spends the gate: with a minimum delay of 2 the timer starts at 2 and the set is no
        // longer ready; with 0 it stays ready. Plays refused above leave the gate as it was.
        set->mDelayTimer = set->mMinDelay;
        set->mReady = set->mMinDelay <= 0.0f;
    }
    const int index = set->PickSoundIndex(random);
    if (!(pitch > 0.0f))
        pitch = PickPitch(*set, random);
    float volume = SoundVolumeAt(*set, index);
    if (weight >= 0.0f)
    {
        volume *= set->GetVolumeByWeight(weight);
        pitch *= set->GetPitchByWeight(weight);
    }
    if (index < 0 || !gSoundLib)
        return nullptr;
    AudioFile* file = gSoundLib->FindFile(StringToWString(set->mSoundNames.strings[size_t(index)]));
    return PlayFile(file, volume, pitch, owner, ownerKind, position, type, set, set->mBypassReverb);
}

Sound* SoundMan::PlayFile(AudioFile* file, float volume, float pitch, void* owner, int32_t ownerKind,
                          const VectorF& position, int32_t type, SoundSet* set, bool bypassReverb)
{
    if (!file || Refused(type))
        return nullptr;
    file->Load();
    Sound* sound = NewSound(mSounds);
    if (!sound)
        return nullptr;
    sound->mType = type;
    sound->mPosition = position;
    sound->mSoundSet = set;
    sound->mBaseVolume = volume;
    sound->mBasePitch = pitch;
    sound->Attach(owner, ownerKind);
    sound->UpdateParams(mListenerPosition, mListenerVelocity, mListenerAngle, StartGainFactor(type), mVoiceVolume);
    sound->mFile = file;
    sound->mFileName = file->mName;
    sound->mHandle =
        gAudioLib ? gAudioLib->PlayBuffered(file->mSound, sound, sound->mGain, sound->mPitch, false, !bypassReverb)
                  : nullptr;
    sound->mFinished = !sound->mHandle;
    return sound;
}

Sound* SoundMan::PlaySoundLoop(SoundSet* set, RandomGenerator& random, float weight, const LoopPlay& play)
{
    if (!set || set->mSoundNames.count <= 0 || IsSoundPlayBlocked())
        return nullptr;
    // This index selects only the volume; the files come from the three part lists, with one draw
    // for each list that is not empty. Parts may stay null as long as one of the three is found.
    const int index = set->PickSoundIndex(random);
    float pitch = PickPitch(*set, random);
    set->SplitLoopParts();
    AudioFile* parts[3] = {nullptr, nullptr, nullptr};
    const BasicArray<int32_t>* lists[3] = {&set->mStartIndices, &set->mLoopIndices, &set->mEndIndices};
    for (int p = 0; p < 3; ++p)
    {
        if (lists[p]->count <= 0)
            continue;
        const int name = lists[p]->data[random.GetRandomIndex(lists[p]->count)];
        if (name >= 0 && name < set->mSoundNames.count && gSoundLib)
            parts[p] = gSoundLib->FindFile(StringToWString(set->mSoundNames.strings[size_t(name)]));
    }
    float volume = SoundVolumeAt(*set, index);
    if (weight >= 0.0f)
    {
        volume *= set->GetVolumeByWeight(weight);
        pitch *= set->GetPitchByWeight(weight);
    }
    return StartLoop({.mStart = parts[0],
                      .mLoop = parts[1],
                      .mEnd = parts[2],
                      .mVolume = volume,
                      .mPitch = pitch,
                      .mOverlapStart = set->mOverlapLoopStart,
                      .mOverlapEnd = set->mOverlapLoopEnd,
                      .mSet = set},
                     play);
}

Sound* SoundMan::StartLoop(const LoopParts& parts, const LoopPlay& play)
{
    AudioFile *start = parts.mStart, *loop = parts.mLoop, *end = parts.mEnd;
    const int32_t type = play.mType;
    const bool fadeInAtStart = play.mFadeInAtStart;
    if ((!start && !loop && !end) || Refused(type))
        return nullptr;
    for (AudioFile* part : {start, loop, end})
        if (part)
            part->Load();
    Sound* sound = NewSound(mSounds);
    if (!sound)
        return nullptr;
    sound->mType = type;
    sound->mPosition = play.mPosition;
    sound->mSoundSet = parts.mSet;
    sound->mBaseVolume = parts.mVolume;
    sound->mBasePitch = parts.mPitch;
    sound->Attach(play.mOwner, play.mOwnerKind);
    sound->mFadeIn = fadeInAtStart;
    sound->mFadeOut = false;
    sound->mFadeOutOnStop = play.mFadeOutOnStop;
    // Fade per second: 0.5 seconds give a rate of 2, and a duration of 0 is raised to 0.01, giving
    // 100 rather than a division by zero.
    sound->mFadeInRate = 1.0f / std::max(play.mFadeInSeconds, 0.01f);
    sound->mFadeOutRate = 1.0f / std::max(play.mFadeOutSeconds, 0.01f);
    if (fadeInAtStart)
        sound->mFadeGain = 0.0f;
    sound->UpdateParams(mListenerPosition, mListenerVelocity, mListenerAngle, StartGainFactor(type), mVoiceVolume);
    sound->mOverlapLoopStart = parts.mOverlapStart;
    sound->mOverlapLoopEnd = parts.mOverlapEnd;
    sound->mLooping = true;
    sound->mStartPart = start;
    sound->mLoopPart = loop;
    sound->mEndPart = end;
    sound->mHandle = nullptr;
    // No voice runs yet, so the loop begins as finished in the not-started phase and Step takes it
    // from there. UpdateGains keeps such a Sound, since it deletes a finished loop only in the
    // done phase.
    sound->mFinished = true;
    sound->mPhase = SoundPhaseNotStarted;
    sound->Step();
    return sound;
}

Sound* SoundMan::PlayAmbienceLoop(SoundSet* set, RandomGenerator& random, void* owner, float fadeInSeconds,
                                  float fadeOutSeconds)
{
    // Returning the running loop keeps repeated calls from stacking copies; its owner and fade
    // times stay those of the first call. One that is fading out is passed over, so old and new
    // may overlap.
    for (int i = 0; i < mSounds.count; ++i)
    {
        Sound* sound = mSounds.data[i];
        if (set && sound->mSoundSet == set && sound->mType == SoundTypeAmbience && !sound->mFadeOut)
            return sound;
    }
    return PlaySoundLoop(set, random, 0.0f,
                         {.mOwner = owner,
                          .mOwnerKind = SoundOwnerScene,
                          .mFadeInAtStart = fadeInSeconds > 0.0f,
                          .mFadeOutOnStop = fadeOutSeconds > 0.0f,
                          .mFadeInSeconds = std::max(fadeInSeconds, 0.01f),
                          .mFadeOutSeconds = std::max(fadeOutSeconds, 0.01f),
                          .mType = SoundTypeAmbience});
}

void SoundMan::StopSoundLoop(Sound* sound, bool allowFade)
{
    if (!IsPlaying(sound))
        return;
    if (!sound->mLooping)
    {
        StopSound(sound, allowFade);
        return;
    }
    // Only sets the fade direction; the voice plays on until Sound::Update returns false, and
    // SoundMan::Update then takes the same closing steps as below.
    if (allowFade && sound->mFadeOutOnStop)
    {
        sound->mFadeIn = false;
        sound->mFadeOut = true;
        return;
    }
    sound->EndVoice();
    sound->mFinished = true;
    // Set even if the start part was still playing, so that Step goes on from the loop phase to
    // the end part.
    sound->mPhase = SoundPhaseLoop;
    sound->Step();
}

void SoundMan::StopSound(Sound* sound, bool allowFade)
{
    if (!IsPlaying(sound))
        return;
    // The two stop calls hand over to each other by this flag, so either one takes both kinds of
    // Sound. A one-shot is cut at once, whatever allowFade says.
    if (sound->mLooping)
    {
        StopSoundLoop(sound, allowFade);
        return;
    }
    sound->EndVoice();
    sound->mFinished = true;
    sound->mPhase = SoundPhaseDone;
}

void SoundMan::StopOtherVoicesBG(void* owner, Sound* kept)
{
    for (int i = mSounds.count - 1; i >= 0; --i)
    {
        // A stop may start an end part, which only appends to the list.
        Sound* sound = i < mSounds.count ? mSounds.data[i] : nullptr;
        if (sound && sound != kept && sound->mOwner == owner && sound->mType == SoundTypeVoiceBG)
            StopSound(sound, true);
    }
}

bool SoundMan::IsAmbiencePlaying(const std::u16string& fileName) const
{
    for (int i = 0; i < mSounds.count; ++i)
        if (mSounds.data[i]->mType == SoundTypeAmbience && mSounds.data[i]->mFileName == fileName)
            return true;
    return false;
}

Sound* SoundMan::PlayStream(const std::u16string& fileName)
{
    if (fileName.empty() || IsSoundPlayBlocked())
        return nullptr;
    Sound* sound = NewSound(mStreams);
    if (!sound)
        return nullptr;
    // With ducking at 0.6 and a music volume of 0.5 the stream starts at 0.3.
    sound->mGain = mDucking * mMusicVolume;
    sound->mHandle = gAudioLib ? gAudioLib->PlayStreamFile(fileName, sound, sound->mGain) : nullptr;
    sound->mFinished = !sound->mHandle;
    return sound;
}

void SoundMan::StopStreams()
{
    for (int i = 0; i < mStreams.count; ++i)
    {
        Sound* stream = mStreams.data[i];
        stream->EndVoice();
        stream->mFinished = true;
        stream->mPhase = SoundPhaseDone;
    }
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
    mMusicVolume = volume;
    // Update changes the ducking without touching the streams, so they follow it only when this is
    // called again, even with the same volume.
    const float gain = mDucking * mMusicVolume;
    for (int i = 0; i < mStreams.count; ++i)
    {
        Sound* stream = mStreams.data[i];
        if (stream->mGain == gain)
            continue;
        stream->mGain = gain;
        if (stream->mHandle && IsAudioReady())
            stream->mHandle->SetParamFloat(AudioHandleParamGain, gain);
    }
}

void SoundMan::Update(const VectorF& listenerPosition, const Angle& listenerAngle, float zoomGain, float seconds)
{
    // Slots 0 to 4 form a ring in which each call replaces the oldest move. The move must be taken
    // before mListenerPosition is overwritten below.
    mListenerMoveIndex = mListenerMoveIndex >= 4 ? 0 : mListenerMoveIndex + 1;
    mListenerMoves[mListenerMoveIndex] = listenerPosition - mListenerPosition;
    VectorF sum;
    for (const VectorF& move : mListenerMoves)
        sum += move;
    // The factor 0.2 averages the five moves: five of 0.5 at 0.1 seconds sum to 2.5, average 0.5
    // and give a speed of 5. At zero time the old velocity stays.
    if (seconds != 0.0f)
        mListenerVelocity = sum * 0.2f / seconds;
    mListenerPosition = listenerPosition;
    mListenerAngle = listenerAngle;
    mZoomGain = zoomGain;

    bool voiceSeen = false;
    for (int i = mSounds.count - 1; i >= 0; --i)
    {
        if (i >= mSounds.count)
            continue;
        Sound* sound = mSounds.data[i];
        voiceSeen = voiceSeen || sound->mType == SoundTypeVoice;
        if (!sound->Update(seconds) && sound->mLooping)
        {
            sound->EndVoice();
            sound->mFinished = true;
            sound->mPhase = SoundPhaseLoop;
            sound->Step();
        }
    }
    // With the default rates the ducking falls from 1 to 0.6 in 0.2 seconds and takes 0.8 seconds
    // to return.
    if (voiceSeen)
        mDucking = std::max(mDucking - seconds * mDuckingDownRate, mDuckingFloor);
    else
        mDucking = std::min(mDucking + seconds * mDuckingUpRate, 1.0f);
}

void SoundMan::UpdateGains(Scene* current, Scene* other, float crossFade)
{
    const float base = IsMenuSoundScene(mOwnerLinks, current) ? 1.0f : mZoomGain;
    const bool crossFading = other != current && crossFade != 0.0f;
    for (int i = mSounds.count - 1; i >= 0; --i)
    {
        Sound* sound = mSounds.data[i];
        // A loop can also be finished between two parts, so it goes only once its phase is done; a
        // one-shot goes as soon as it is finished. Walking backwards keeps Delete from shifting
        // entries not yet visited.
        if (sound->mFinished && (!sound->mLooping || sound->mPhase == SoundPhaseDone))
        {
            mSounds.Delete(i);
            continue;
        }
        float gain = sound->mType == SoundTypeVoice ? base : base * mDucking;
        if (Scene* root = sound->GetOwnerRoot())
        {
            // At a crossFade of 0.25 a Sound in the current scene keeps 0.75 of its gain, while
            // one in another scene gets a flat 0.25, without zoom or ducking. A Sound with no root
            // scene keeps its gain throughout.
            if (crossFading)
                gain = root == current ? gain * (1.0f - crossFade) : crossFade;
            else if (root != current)
                gain = 0.0f;
        }
        sound->UpdateParams(mListenerPosition, mListenerVelocity, mListenerAngle, gain, mVoiceVolume);
    }
    for (int i = mStreams.count - 1; i >= 0; --i)
        if (mStreams.data[i]->mFinished)
            mStreams.Delete(i);
}

void SoundMan::BuildDebugMesh()
{
    BasicArray<VectorF> points;
    BasicArray<ColorRGBA> colors;
    for (int i = 0; i < mSounds.count; ++i)
    {
        const Sound* sound = mSounds.data[i];
        const ColorRGBA color = sound->mLooping ? ColorRGBA(0, 255, 255, 255) : ColorRGBA(0, 255, 0, 255);
        // Three nearly equal radii make the ring look thicker than a single line.
        for (float radius : {2.0f, 2.04f, 2.08f})
            AppendCircleLines(sound->mPosition, radius, 32, color, points, colors);
    }
    mDebugMesh.SetVertices(points, colors, PrimitiveLines);
    mDebugMesh.SetSingleRange();
}

int SoundMan::OnHandleFinished(AudioHandle* handle, void* context)
{
    Sound* sound = static_cast<Sound*>(context);
    // A late callback of a voice that has since been replaced must not finish the new one.
    if (sound && sound->mHandle == handle)
    {
        sound->mFinished = true;
        // Cleared before Step, which may start the next part and store its handle here; clearing
        // afterwards would lose that voice.
        sound->mHandle = nullptr;
        sound->mLoopSource = nullptr;
        if (sound->mLooping)
            sound->Step();
    }
    handle->Destroy();
    return 1;
}

}  // namespace SLV
