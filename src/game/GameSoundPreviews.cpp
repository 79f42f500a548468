/*
 * Plays one preview at a time for a caller and hands back the Sound, or null when nothing could be
 * played. The two set previews differ only in how they choose an index; PlaySetSound then works
 * out pitch and volume. The file preview is the one that remembers its Sound, so that the next
 * call can stop it.
 */
#include "game/GameSoundPreviews.h"

#include <algorithm>

#include "audio/Sound.h"
#include "audio/SoundLib.h"
#include "audio/SoundMan.h"
#include "audio/SoundSet.h"
#include "foundation/RandomGenerator.h"
#include "foundation/Strings.h"

namespace SLV {

namespace {

constexpr int32_t PitchRandom = 1;
constexpr int32_t PitchCustom = 2;

}  // namespace

AudioFile* FindPreviewFile(const std::string& path)
{
    if (path.empty() || !gSoundLib)
        return nullptr;
    std::string name = PercentDecode(path);
    // A malformed escape decodes to nothing.
    if (name.empty())
        return nullptr;
    // Decoding comes first, so an escaped slash is turned as well: "a%2Fb" becomes "a/b" and then
    // "a\b".
    std::replace(name.begin(), name.end(), '/', '\\');
    return gSoundLib->FindFile(StringToWString(name));
}

Sound* GameSoundPreviews::PlaySetSound(SoundSet& set, int32_t index)
{
    float pitch = 1.0f;
    // A draw of 0.5 gives 0.95 here. A custom range with equal ends uses that value and takes no
    // draw.
    if (set.mPitchChange == PitchRandom)
        pitch = 0.9f + 0.100000024f * mRandom.GetRandom();
    else if (set.mPitchChange == PitchCustom)
        pitch = set.mCustomPitch.mMinValue == set.mCustomPitch.mMaxValue
                    ? set.mCustomPitch.mMinValue
                    : mRandom.GetRandomF(set.mCustomPitch.mMinValue, set.mCustomPitch.mMaxValue);
    // The list of volumes may be shorter than the list of names; a sound without an entry counts
    // as 1.
    const float own = index < set.mSoundVolumes.count ? set.mSoundVolumes.data[index] : 1.0f;
    const float volume = set.mVolume * own;
    if (!gSoundLib || !gSoundMan)
        return nullptr;
    AudioFile* file = gSoundLib->FindFile(StringToWString(set.mSoundNames.strings[size_t(index)]));
    if (!file)
        return nullptr;
    return gSoundMan->PlayFile(file, volume, pitch, nullptr, SoundOwnerNone, VectorF(), SoundTypePreview, &set,
                               set.mBypassReverb);
}

Sound* GameSoundPreviews::PlaySoundPreview(SoundSet* set)
{
    if (!set || set->mSoundNames.count <= 0)
        return nullptr;
    return PlaySetSound(*set, set->PickSoundIndex(mRandom));
}

Sound* GameSoundPreviews::PlaySoundPreviewSel(SoundSet* set)
{
    if (!set || set->mSoundNames.count <= 0)
        return nullptr;
    int32_t index = set->mSoundNames.selected;
    if (index < 0 || index >= set->mSoundNames.count)
        index = 0;
    return PlaySetSound(*set, index);
}

Sound* GameSoundPreviews::PlaySoundFilePreview(const std::string& path)
{
    // The pointer may be stale, so it is used only if its serial still finds this same Sound.
    if (gSoundMan && mPreviewSound && gSoundMan->FindSound(mPreviewSerial) == mPreviewSound)
        gSoundMan->StopSound(mPreviewSound, false);
    mPreviewSound = nullptr;
    mPreviewSerial = 0;
    AudioFile* file = FindPreviewFile(path);
    if (!file || !gSoundMan)
        return nullptr;
    mPreviewSound = gSoundMan->PlayFile(file, 1.0f, 1.0f, nullptr, SoundOwnerNone, VectorF(), SoundTypePreview,
                                        nullptr, false);
    mPreviewSerial = mPreviewSound ? mPreviewSound->mSerial : 0;
    return mPreviewSound;
}

}  // namespace SLV
