/*
 * Keeps one Sound in step with its owner and the listener. Update takes the owner's position and
 * derives velocity and fades; UpdateParams turns those into gain, pan and pitch for the voice, so
 * it belongs after Update. Step drives looping Sounds through start, loop and end parts, moving on
 * when mFinished is set. The owner is reached only through the link table, and Detach must run
 * before the owner is gone.
 */
#include "audio/Sound.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioLib.h"
#include "audio/SoundLib.h"
#include "audio/SoundLinks.h"
#include "audio/SoundMan.h"
#include "audio/mixer/AudioMixer.h"
#include "foundation/BasicArray.h"

namespace SLV {

SoundGameLinks gSoundGameLinks;

// Closing speed is taken along the line from listener to sound, positive when they approach. The
// change is cut to whole percents towards zero: a closing speed of 50 gives 7.5 and so a factor of
// 1.07, and speeds below about 6.67 either way leave the pitch at 1.
float SoundDoppler(const VectorF& listenerPosition, const VectorF& listenerVelocity, const VectorF& position,
                   const VectorF& velocity)
{
    const Angle direction = (position - listenerPosition).GetAngle();
    const VectorF unit(direction.mCosAngle, direction.mSinAngle);
    const float closing = (listenerVelocity - velocity).GetDotProduct(unit);
    return 1.0f + std::trunc(closing * 0.0015f * 100.0f) * 0.01f;
}

Sound::Sound() = default;

Sound::~Sound()
{
    Detach(true);
    // A voice left running would call back into freed memory.
    EndVoice();
}

void Sound::Attach(void* owner, int32_t kind)
{
    if (mOwner)
        Detach(true);
    if (!owner || kind == SoundOwnerNone)
        return;
    mOwner = owner;
    mOwnerKind = kind;
    AddSoundToOwner(mOwnerLinks, owner, kind, this);
    // Takes the owner's position at once. Zero seconds keeps this jump out of the move history, so
    // it does not count as velocity.
    Update(0.0f);
}

void Sound::Detach(bool removeFromList)
{
    // Must come before the owner and kind are cleared, since both are needed to find the list.
    if (removeFromList && mOwner)
        RemoveSoundFromOwner(mOwnerLinks, mOwner, mOwnerKind, this);
    mOwner = nullptr;
    mOwnerKind = SoundOwnerNone;
}

Scene* Sound::GetOwnerRoot() const
{
    return mOwner ? GetSoundOwnerScene(mOwnerLinks, mOwner, mOwnerKind) : nullptr;
}

bool Sound::Update(float seconds)
{
    VectorF position = mPosition;
    if (mOwner)
        GetSoundOwnerPosition(mOwnerLinks, mOwner, mOwnerKind, position);
    if (seconds != 0.0f)
    {
        // The history is a ring of five steps, with index 4 followed by 0.
        mMoveHistoryIndex = mMoveHistoryIndex >= 4 ? 0 : mMoveHistoryIndex + 1;
        mMoveHistory[mMoveHistoryIndex] = position - mPosition;
        VectorF sum;
        for (const VectorF& step : mMoveHistory)
            sum += step;
        // The mean of the last five steps over this frame's time: five steps of 2 units at 0.1 s
        // give 10 * 0.2 / 0.1 = 20 units/s. Steps not yet filled count as zero, so a new Sound's
        // velocity builds up over five updates.
        mVelocity = sum * 0.2f / seconds;
    }
    mPosition = position;
    if (mFadeIn)
    {
        mFadeGain += seconds * mFadeInRate;
        if (mFadeGain >= 1.0f)
        {
            mFadeGain = 1.0f;
            mFadeIn = false;
        }
    }
    if (mFadeOut)
    {
        mFadeGain -= seconds * mFadeOutRate;
        // Written as a negated test so that a gain that is not a number also ends the fade. The
        // flag is cleared, so false is returned once per fade-out.
        if (!(mFadeGain > 0.0f))
        {
            mFadeGain = 0.0f;
            mFadeOut = false;
            return false;
        }
    }
    return true;
}

void Sound::UpdateParams(const VectorF& listenerPosition, const VectorF& listenerVelocity,
                         const Angle& listenerAngle, float gainFactor, float voiceVolume)
{
    // Without an owner the base values are stored but nothing is sent, so a running voice keeps
    // its last parameters.
    if (!mOwner)
    {
        mGain = mBaseVolume;
        mPitch = mBasePitch;
        mPan = 0.0f;
        return;
    }
    float wheelVolume = 1.0f;
    float wheelPitch = 1.0f;
    GetSoundOwnerWheelFactors(mOwnerLinks, mOwner, mOwnerKind, this, wheelVolume, wheelPitch);

    const bool positional =
        mType == SoundTypeWorld || (mType == SoundTypeVoiceBG && mOwnerKind != SoundOwnerScene);
    const VectorF d = mPosition - listenerPosition;
    // Falls with the sum of the horizontal and vertical distances, not the straight line: full up
    // to 5 units, 0.5 at 30 and silent from 55.
    const float distance =
        positional ? std::clamp(1.1f - 0.02f * std::fabs(d.mX) - 0.02f * std::fabs(d.mY), 0.0f, 1.0f) : 1.0f;
    // Only SoundTypeVoice follows the voice volume; SoundTypeVoiceBG uses gainFactor like the
    // other types.
    mGain = mBaseVolume * distance * (mType == SoundTypeVoice ? voiceVolume : gainFactor);
    mGain *= wheelVolume * mFadeGain;
    // The offset is projected on the listener's axis, so pan turns with the listener: 25 units
    // along it give 0.5, and 50 or more give a full 1.
    mPan = positional
               ? std::clamp((d.mX * listenerAngle.mCosAngle + d.mY * listenerAngle.mSinAngle) * 0.02f, -1.0f, 1.0f)
               : 0.0f;
    const float doppler = positional ? SoundDoppler(listenerPosition, listenerVelocity, mPosition, mVelocity) : 1.0f;
    mPitch = mBasePitch * doppler * wheelPitch;
    if (mHandle && IsAudioReady())
    {
        // The master gain is applied only to the value sent. mGain stays without it because
        // StartPart passes mGain to PlayBuffered, which multiplies by it again.
        mHandle->SetParamFloat(AudioHandleParamGain, mGain * gAudioLib->mMasterGain);
        mHandle->SetParamFloat(AudioHandleParamPan, mPan);
        mHandle->SetParamFloat(AudioHandleParamPitch, mPitch);
    }
}

void Sound::EndVoice()
{
    if (mHandle && IsAudioReady())
    {
        mHandle->Stop();
        mHandle->Destroy();
    }
    // Forgotten even when the front is not ready, as the voice can no longer be reached then.
    mHandle = nullptr;
    mLoopSource = nullptr;
}

void Sound::PlayOverlapPart(AudioFile* part)
{
    if (gSoundMan)
        gSoundMan->PlayFile(part, mGain, mPitch, mOwner, mOwnerKind, VectorF(), mType, mSoundSet, false);
}

void Sound::StartPart(AudioFile* part, bool loop)
{
    mFileName = part->mName;
    mHandle = gAudioLib ? gAudioLib->PlayBuffered(part->mSound, this, mGain, mPitch, loop, true) : nullptr;
    // A part that cannot start counts as finished at once, so Step goes on to the next phase
    // instead of waiting for a callback that never comes.
    mFinished = !mHandle;
}

// The phases are tested one after another without else, so one call can pass through several. An
// overlapped start part, for example, sets mFinished itself and the loop part starts in the same
// call.
void Sound::Step()
{
    if (!mLooping)
        return;
    if (mPhase == SoundPhaseNotStarted)
    {
        mPhase = SoundPhaseStart;
        if (mStartPart)
        {
            mFileName = mStartPart->mName;
            if (mOverlapLoopStart)
            {
                PlayOverlapPart(mStartPart);
                mHandle = nullptr;
                mFinished = true;
            }
            else
                StartPart(mStartPart, false);
        }
    }
    if (mPhase == SoundPhaseStart && mFinished)
    {
        mPhase = SoundPhaseLoop;
        if (mLoopPart)
            StartPart(mLoopPart, true);
        if (mOverlapLoopEnd && mEndPart)
            PlayOverlapPart(mEndPart);
    }
    if (mPhase == SoundPhaseLoop && mFinished)
    {
        // The loop voice has to end before StartPart overwrites mHandle, or nothing could stop it
        // any more. If no end part is started, mFinished stays set and the next test completes the
        // Sound in this call.
        EndVoice();
        mPhase = SoundPhaseEnd;
        if (!mOverlapLoopEnd && mEndPart)
            StartPart(mEndPart, false);
    }
    if (mPhase == SoundPhaseEnd && mFinished)
    {
        mHandle = nullptr;
        mFinished = true;
        mPhase = SoundPhaseDone;
    }
}

}  // namespace SLV

namespace SLV {

void ReleaseOwnerSounds(BasicArray<Sound*>& sounds, bool stopLoops)
{
    for (int i = 0; i < sounds.count; ++i)
    {
        Sound* sound = sounds.data[i];
        if (stopLoops && sound->mLooping && gSoundMan)
            gSoundMan->StopSoundLoop(sound, false);
        // Detached without leaving the list, because removing entries here would shift those still
        // to be visited; the list is emptied in one go below.
        sound->Detach(false);
    }
    sounds.SetSize(0, sounds.capacity);
}

}  // namespace SLV
