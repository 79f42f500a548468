/*
 * Starts, tracks and stops the sounds of one scene through the global sound front. Names are
 * looked up among the scene's sound sets, and ambience falls back to a file when no set has the
 * name. The play calls return null when no sound front exists or nothing could be found to play.
 * Positional, ambience and voice sounds are handed over with the scene as owner, and StopAllSounds
 * later works from the mSounds list. Set choices draw on the step's random generator.
 */
#include "world/SceneSounds.h"

#include <algorithm>

#include "audio/Sound.h"
#include "audio/SoundLib.h"
#include "audio/SoundMan.h"
#include "foundation/PathText.h"
#include "foundation/Strings.h"
#include "world/SceneStep.h"

namespace SLV {

// The level falls in a straight line from 1 at zoom 1.6 to 0 at 70, and its sixteenth power is the
// gain, so the loudness drops quickly at first. At zoom 5.02 the level is 0.95 and the gain about
// 0.44; at 35.8 the level is 0.5 and the gain only about 0.000015.
float GetSoundZoomGain(float zoom)
{
    float c = 1.0f;
    if (zoom > 70.0f)
        c = 0.0f;
    else if (zoom > 1.6f)
        c = 1.0f - (zoom - 1.6f) * 0.014619883f;
    // Catches a level slightly outside the range from rounding near zoom 70.
    c = std::clamp(c, 0.0f, 1.0f);
    float gain = 1.0f;
    for (int i = 0; i < 16; ++i)
        gain *= c;
    return gain;
}

SceneSounds::SceneSounds(SceneCore& core, void* soundOwner) : mStep(StepOf(core)), mSoundOwner(soundOwner)
{
}

bool SceneSounds::BlocksSounds(const SceneCore& core)
{
    // Reset puts mFrame back to 0, so this holds again after each reset until the frame count
    // rises.
    return StepOf(core).mDayLightBaking || StepOf(core).mFrame <= 0;
}

std::u16string SceneSounds::GetAmbienceFileName(const std::string& name)
{
    return u"Ambience\\" + SetExtensionW(StringToWString(name), u"ogg");
}

SoundSet* SceneSounds::FindSet(const std::string& name) const { return mSoundSets.GetByName(name); }

Sound* SceneSounds::PlayEffectSound(SoundSet* set, const VectorF& position)
{
    // The delay list is asked last, because Add also records the set: a call that fails for want
    // of a set or a sound front must not start a delay. The null check also has to precede the
    // read of mMinDelay.
    if (!set || !gSoundMan || !mSoundDelayList.Add(set, set->mMinDelay))
        return nullptr;
    return gSoundMan->PlaySound(set, mStep.mRandom, mSoundOwner, SoundOwnerScene, position, false, 0.0f, -1.0f,
                                SoundTypeWorld);
}

Sound* SceneSounds::PlaySoundAt(const std::string& name, const VectorF& position, float pitch)
{
    SoundSet* set = FindSet(name);
    if (!set || !gSoundMan)
        return nullptr;
    return gSoundMan->PlaySound(set, mStep.mRandom, mSoundOwner, SoundOwnerScene, position, false, pitch, -1.0f,
                                SoundTypeWorld);
}

// Passes no owner, unlike the scene's other play calls, so the sound is not filed under the scene.
Sound* SceneSounds::PlayNonPositional(const std::string& name, int32_t type)
{
    SoundSet* set = FindSet(name);
    if (!set || !gSoundMan)
        return nullptr;
    return gSoundMan->PlaySound(set, mStep.mRandom, nullptr, SoundOwnerNone, VectorF(), false, 0.0f, -1.0f, type);
}

Sound* SceneSounds::PlayAmbientSound(const std::string& name)
{
    if (!gSoundMan)
        return nullptr;
    // A sound set wins over an audio file of the same name. The check for an ambience already
    // playing below applies to the file path alone.
    if (SoundSet* set = FindSet(name))
        return gSoundMan->PlaySound(set, mStep.mRandom, mSoundOwner, SoundOwnerScene, VectorF(), false, 0.0f, -1.0f,
                                    SoundTypeAmbience);
    const std::u16string file = GetAmbienceFileName(name);
    // The same file is not started twice: a repeated request returns null while the first still
    // plays.
    if (gSoundMan->IsAmbiencePlaying(file) || !gSoundLib)
        return nullptr;
    return gSoundMan->PlayFile(gSoundLib->FindFile(file), 0.5f, 1.0f, mSoundOwner, SoundOwnerScene, VectorF(),
                               SoundTypeAmbience, nullptr, false);
}

Sound* SceneSounds::PlaySoundLoopAt(const std::string& name, const VectorF& position)
{
    SoundSet* set = FindSet(name);
    if (!set || !gSoundMan)
        return nullptr;
    return gSoundMan->PlaySoundLoop(set, mStep.mRandom, -1.0f,
                                    {.mOwner = mSoundOwner, .mOwnerKind = SoundOwnerScene, .mPosition = position});
}

Sound* SceneSounds::PlayAmbientSoundLoop(const std::string& name, float fadeInSeconds, float fadeOutSeconds)
{
    if (!gSoundMan)
        return nullptr;
    if (SoundSet* set = FindSet(name))
        return gSoundMan->PlayAmbienceLoop(set, mStep.mRandom, mSoundOwner, fadeInSeconds, fadeOutSeconds);
    const std::u16string name16 = GetAmbienceFileName(name);
    if (gSoundMan->IsAmbiencePlaying(name16) || !gSoundLib)
        return nullptr;
    // A file ambience always fades in and fades out on stop.
    return gSoundMan->StartLoop({.mLoop = gSoundLib->FindFile(name16), .mVolume = 0.5f},
                                {.mOwner = mSoundOwner,
                                 .mOwnerKind = SoundOwnerScene,
                                 .mFadeInAtStart = true,
                                 .mFadeOutOnStop = true,
                                 .mFadeInSeconds = fadeInSeconds,
                                 .mFadeOutSeconds = fadeOutSeconds,
                                 .mType = SoundTypeAmbience});
}

// The new voice is started before others are cut, so an unknown name or a failed start leaves the
// running voices alone.
Sound* SceneSounds::PlayVoice(const std::string& name, bool background)
{
    SoundSet* set = FindSet(name);
    if (!set || !gSoundMan)
        return nullptr;
    const int32_t type = background ? SoundTypeVoiceBG : SoundTypeVoice;
    Sound* sound =
        gSoundMan->PlaySound(set, mStep.mRandom, mSoundOwner, SoundOwnerScene, VectorF(), false, 0.0f, -1.0f, type);
    if (!sound)
        return nullptr;
    if (background)
    {
        gSoundMan->StopOtherVoicesBG(mSoundOwner, sound);
        return sound;
    }
    for (int i = gSoundMan->mSounds.count - 1; i >= 0; --i)
    {
        // Stopping a sound may shorten the list, so the index is checked again on each turn. If
        // five sounds drop to three after the stop at index 4, index 3 yields null and the walk
        // goes on at 2.
        Sound* other = i < gSoundMan->mSounds.count ? gSoundMan->mSounds.data[i] : nullptr;
        // Looks through the sounds of the whole sound front, not just this scene's; background
        // voices have a type of their own and are left playing.
        if (other && other != sound && other->mType == SoundTypeVoice)
            gSoundMan->StopSound(other, true);
    }
    return sound;
}

void SceneSounds::RemoveSound(Sound* sound)
{
    BasicArray<Sound*>& list = mSounds;
    for (int i = 0; i < list.count; ++i)
        if (list.data[i] == sound)
        {
            // The element is moved to the end before the list is cut by one, which keeps the
            // others in attach order. A sound that is not in the list changes nothing.
            list.MoveElement(i, list.count - 1);
            list.SetSize(list.count - 1, list.capacity);
            return;
        }
}

void SceneSounds::StopAllSounds()
{
    BasicArray<Sound*>& list = mSounds;
    for (int i = 0; i < list.count; ++i)
    {
        Sound* sound = list.data[i];
        if (sound->mLooping && gSoundMan)
            gSoundMan->StopSoundLoop(sound, false);
        // The list is emptied in one go after the walk; taking elements out during it would shift
        // the next sound into the current index and skip it.
        sound->Detach(false);
    }
    list.SetSize(0, list.capacity);
}

Sound* SceneSounds::PlaySoundUI(const std::string& name) { return PlayNonPositional(name, SoundTypeWorld); }
Sound* SceneSounds::PlaySoundPreview(const std::string& name) { return PlayNonPositional(name, SoundTypePreview); }
Sound* SceneSounds::PlayVoiceSound(const std::string& name) { return PlayVoice(name, false); }
Sound* SceneSounds::PlayVoiceSoundBG(const std::string& name) { return PlayVoice(name, true); }

// Two kinds of delay count down here: those the sound sets keep themselves, and the entries
// PlayEffectSound adds.
void SceneSounds::UpdateDelays(float seconds)
{
    mSoundSets.UpdateDelays(seconds);
    mSoundDelayList.Update(seconds);
}

void SceneSounds::ResetDelays()
{
    mSoundSets.ResetDelays();
    mSoundDelayList.mEntries.SetSize(0, mSoundDelayList.mEntries.capacity);
}

void SceneSounds::ClearSoundSets()
{
    // Deleting from the end means no remaining set has to move.
    while (mSoundSets.count > 0)
        mSoundSets.DeleteAt(mSoundSets.count - 1);
    // The entries were added for sets that are now deleted, so they must go too.
    mSoundDelayList.mEntries.SetSize(0, mSoundDelayList.mEntries.capacity);
}

}  // namespace SLV
