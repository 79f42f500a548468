// One playing sound: a one-shot play of one file, a looping play made of a
// start, a loop and an end part, or a music stream. It may follow an owner,
// taking the owner's position every frame; its gain, pan and pitch follow
// the distance and closing speed to the listener. Only the sound front
// (SoundMan) creates and deletes Sounds; owners keep lists of the Sounds
// attached to them and detach or stop them when they go away.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Angle.h"
#include "foundation/Vector.h"

namespace SLV {

class AudioFile;
class Scene;
class SoundSet;
struct AudioHandle;
struct SoundOwnerTables;
struct LoopSource;

enum SoundOwnerKind : int32_t
{
    SoundOwnerNone = 0,
    SoundOwnerAssembly = 1,
    SoundOwnerMO = 2,
    SoundOwnerPS = 3,
    SoundOwnerJoint = 4,
    SoundOwnerLight = 5,
    SoundOwnerScene = 6,
};

enum SoundType : int32_t
{
    SoundTypeWorld = 1,      // positional
    SoundTypeAmbience = 2,
    SoundTypeVoice = 3,
    SoundTypeVoiceBG = 4,    // positional unless its owner is the scene
    SoundTypePreview = 5,
};

enum SoundPhase : int32_t
{
    SoundPhaseNotStarted = -1,
    SoundPhaseStart = 0,
    SoundPhaseLoop = 1,
    SoundPhaseEnd = 2,
    SoundPhaseDone = 3,
};

// Pitch factor from the closing speed of listener and sound: 1 % per 6.67 units/s.
float SoundDoppler(const VectorF& listenerPosition, const VectorF& listenerVelocity, const VectorF& position,
                   const VectorF& velocity);

class Sound
{
public:
    Sound();
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Follows owner from now on (detached first); no owner leaves it detached.
    void Attach(void* owner, int32_t kind);
    // Forgets the owner; with removeFromList also leaves the owner's list.
    void Detach(bool removeFromList);
    // The scene the owner lives in; null without owner.
    Scene* GetOwnerRoot() const;
    // Position from the owner, velocity and fades; false when a fade-out has just reached silence.
    bool Update(float seconds);
    // Gain, pan and pitch for this listener, sent to the voice when it has one.
    void UpdateParams(const VectorF& listenerPosition, const VectorF& listenerVelocity, const Angle& listenerAngle,
                      float gainFactor, float voiceVolume);
    // Moves a looping Sound through its start, loop and end parts.
    void Step();
    // Stops and destroys the voice (when the front is ready) and forgets it.
    void EndVoice();

    AudioHandle* mHandle = nullptr;
    bool mFinished = false;
    AudioFile* mFile = nullptr;
    std::u16string mFileName;
    bool mLooping = false;
    int32_t mPhase = SoundPhaseStart;
    LoopSource* mLoopSource = nullptr;  // filled by the mixer for a looping voice
    AudioFile* mStartPart = nullptr;
    AudioFile* mLoopPart = nullptr;
    AudioFile* mEndPart = nullptr;
    bool mOverlapLoopStart = false;
    bool mOverlapLoopEnd = false;
    int32_t mType = SoundTypeWorld;
    VectorF mPosition;
    VectorF mVelocity;
    VectorF mMoveHistory[5];
    int32_t mMoveHistoryIndex = 0;
    bool mFadeIn = false;
    bool mFadeOut = false;
    bool mFadeOutOnStop = false;
    float mFadeGain = 1.0f;
    float mFadeInRate = 1.0f;
    float mFadeOutRate = 1.0f;
    float mBaseVolume = 0.5f;
    float mGain = 0.5f;
    float mBasePitch = 1.0f;
    float mPitch = 1.0f;
    float mPan = 0.0f;
    void* mOwner = nullptr;
    int32_t mOwnerKind = SoundOwnerNone;
    // How the owner is asked, handed by the front that made the Sound; null: no owner answers.
    const SoundOwnerTables* mOwnerLinks = nullptr;
    SoundSet* mSoundSet = nullptr;
    // Never reused: scripts hold Sounds by it, so a deleted Sound's value finds nothing.
    uint64_t mSerial = 0;

private:
    // A separate one-shot Sound playing part beside this one.
    void PlayOverlapPart(AudioFile* part);
    // Starts part on this Sound; finished when it could not start.
    void StartPart(AudioFile* part, bool loop);
};

}  // namespace SLV

namespace SLV {

template <typename T>
struct BasicArray;

// An owner going away: every Sound of its list loses its owner (one-shots
// play out without it); with stopLoops the looping ones are first stopped
// without fade and go on to their end part. The list is emptied.
void ReleaseOwnerSounds(BasicArray<Sound*>& sounds, bool stopLoops);

}  // namespace SLV
