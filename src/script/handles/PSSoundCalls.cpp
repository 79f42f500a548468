// The PS's sounds, its scaling and the resources its particles carry.
#include <cmath>

#include "audio/SoundMan.h"
#include "script/handles/PSCalls.h"

namespace SLV {

namespace pscall {

namespace {

// Calls for a PS's sounds, scaling ratios and the resources its particles carry. Many differ only
// in which PS member they reach, so small templates take that member as a compile-time argument
// and do the handle lookup once for all of them. PlayWith returns the sound or null, StoreName and
// StoreRatio forward to a PS setter, and StoreResource writes a field and then refreshes a flag
// shared by the five resources. Stopping a loop is different: it goes to the sound manager, not to
// the PS.
template <Sound* (PS::*Play)(const std::string&)>
Sound* PlayWith(const PSWrap& h, const std::string& name)
{
    PS* ps = Get(h);
    return ps ? (ps->*Play)(name) : nullptr;
}

template <void (PS::*Store)(const std::string&)>
void StoreName(const PSWrap& h, const std::string& name)
{
    if (PS* ps = Get(h))
        (ps->*Store)(name);
}

template <void (PS::*Store)(float)>
void StoreRatio(const PSWrap& h, float w)
{
    if (PS* ps = Get(h))
        (ps->*Store)(w);
}

// A stock carried per particle is never negative, nor anything but a number.
template <float PS::*Amount>
void StoreResource(const PSWrap& h, float amount)
{
    PS* ps = Get(h);
    if (!ps)
        return;
    // Negative, infinite and not-a-number amounts all store 0, so the comparisons that follow deal
    // with finite numbers as far as this field goes.
    ps->*Amount = std::isfinite(amount) && amount > 0.0f ? amount : 0.0f;
    // The flag is worked out from all five amounts, not just the one written. Setting metals to 0
    // while water is 2 leaves it true; it turns false once none is above 0. A sixth resource would
    // have to be added to this test.
    ps->mHasResources = ps->mMetalsPerParticle > 0.0f || ps->mCarbonPerParticle > 0.0f ||
                        ps->mWaterPerParticle > 0.0f || ps->mSiliconPerParticle > 0.0f ||
                        ps->mAuriumPerParticle > 0.0f;
}

}  // namespace

Sound* PlaySound(const PSWrap& h, const std::string& name) { return PlayWith<&PS::PlaySound>(h, name); }

Sound* PlaySoundPitched(const PSWrap& h, const std::string& name, float pitch)
{
    PS* ps = Get(h);
    return ps ? ps->PlaySoundWithVolume(name, pitch) : nullptr;
}

Sound* PlaySoundUI(const PSWrap& h, const std::string& name) { return PlayWith<&PS::PlaySoundUI>(h, name); }
Sound* PlaySoundPreview(const PSWrap& h, const std::string& name) { return PlayWith<&PS::PlaySoundPreview>(h, name); }
Sound* PlaySoundLoop(const PSWrap& h, const std::string& name)
{
    // The cast spells out which signature of PlaySoundLoop is meant: one name in, a Sound pointer
    // out.
    return PlayWith<static_cast<Sound* (PS::*)(const std::string&)>(&PS::PlaySoundLoop)>(h, name);
}

bool StopSoundLoop(const PSWrap& h, Sound* sound)
{
    // The result says whether the handle gave a PS, not whether a sound was stopped: a null sound
    // still returns true.
    if (!Get(h))
        return false;
    // A sound that has ended since is simply not there to stop.
    if (sound && gSoundMan)
        gSoundMan->StopSoundLoop(sound, true);
    return true;
}

void SetSoundEventBoom(const PSWrap& h, const std::string& n) { StoreName<&PS::SetSoundEventBoom>(h, n); }
void SetSoundEventBoomFail(const PSWrap& h, const std::string& n) { StoreName<&PS::SetSoundEventBoomFail>(h, n); }
void SetSoundEventStartEmit(const PSWrap& h, const std::string& n) { StoreName<&PS::SetSoundEventStartEmit>(h, n); }
void SetSoundEventStopEmit(const PSWrap& h, const std::string& n) { StoreName<&PS::SetSoundEventStopEmit>(h, n); }
void SetSoundEventEmitOne(const PSWrap& h, const std::string& n) { StoreName<&PS::SetSoundEventEmitOne>(h, n); }
void SetSoundEventBounce(const PSWrap& h, const std::string& n) { StoreName<&PS::SetSoundEventBounce>(h, n); }
void SetSoundEventEmitLoop(const PSWrap& h, const std::string& n) { StoreName<&PS::SetSoundEventEmitLoop>(h, n); }
void SetSoundEventBoomsEmitLoop(const PSWrap& h, const std::string& n)
{
    StoreName<&PS::SetSoundEventBoomsEmitLoop>(h, n);
}

// The ratio is forwarded as given, with no range check at this level.
void SetScalingRatio(const PSWrap& h, float ratio) { StoreRatio<&PS::SetScalingRatio>(h, ratio); }

void SetCopyScalingRatioFromParent(const PSWrap& h, bool on)
{
    PS* ps = Get(h);
    // Repeating the current switch does nothing, so a second "on" does not fetch the parent's
    // ratio again.
    if (!ps || ps->mCopyScalingRatioFromParent == on)
        return;
    ps->mCopyScalingRatioFromParent = on;
    // The ratio is taken over at the moment of switching on: with the parent at 2 and this PS at
    // 1, SetScalingRatio(2) is called. Equal ratios skip the call, a PS without a parent keeps its
    // own, and switching off does not bring the earlier ratio back.
    if (on && ps->mParentPS && ps->mParentPS->mScalingRatio != ps->mScalingRatio)
        ps->SetScalingRatio(ps->mParentPS->mScalingRatio);
}

// This and the setters below each forward one number for one aspect of the PS. They leave the main
// scaling ratio to SetScalingRatio.
void SetScalingRatioSize(const PSWrap& h, float w) { StoreRatio<&PS::SetScalingRatioSize>(h, w); }
void SetScalingRatioStartSpeed(const PSWrap& h, float w) { StoreRatio<&PS::SetScalingRatioStartSpeed>(h, w); }
void SetScalingRatioEmitByTime(const PSWrap& h, float w) { StoreRatio<&PS::SetScalingRatioEmitByTime>(h, w); }
void SetScalingRatioBoomCount(const PSWrap& h, float w) { StoreRatio<&PS::SetScalingRatioBoomCount>(h, w); }
void SetScalingRatioSizing(const PSWrap& h, float w) { StoreRatio<&PS::SetScalingRatioSizing>(h, w); }
void SetScalingRatioFadeAlpha(const PSWrap& h, float w) { StoreRatio<&PS::SetScalingRatioFadeAlpha>(h, w); }
void SetScalingRatioAirFriction(const PSWrap& h, float w) { StoreRatio<&PS::SetScalingRatioAirFriction>(h, w); }
void SetScalingRatioWeight(const PSWrap& h, float w) { StoreRatio<&PS::SetScalingRatioWeight>(h, w); }
void SetScalingRatioRecoil(const PSWrap& h, float w) { StoreRatio<&PS::SetScalingRatioRecoil>(h, w); }
void SetScalingRatioStretch(const PSWrap& h, float w) { StoreRatio<&PS::SetScalingRatioStretch>(h, w); }

// The field is chosen by the template argument, so the five resource calls share the same
// filtering and the same flag refresh.
void SetMetalsPerParticle(const PSWrap& h, float a) { StoreResource<&PS::mMetalsPerParticle>(h, a); }
void SetCarbonPerParticle(const PSWrap& h, float a) { StoreResource<&PS::mCarbonPerParticle>(h, a); }
void SetWaterPerParticle(const PSWrap& h, float a) { StoreResource<&PS::mWaterPerParticle>(h, a); }
void SetSiliconPerParticle(const PSWrap& h, float a) { StoreResource<&PS::mSiliconPerParticle>(h, a); }
void SetAuriumPerParticle(const PSWrap& h, float a) { StoreResource<&PS::mAuriumPerParticle>(h, a); }

}  // namespace pscall


}  // namespace SLV
