// The sound front: turns play requests of the whole engine into Sounds and
// keeps them alive. It picks the file and pitch from a sound set, applies
// the volumes, gates and fades, follows the listener with the camera, ducks
// every other sound while a voice speaks, fades sounds between the game
// scene and the other scene, and deletes Sounds that are over. One
// instance, made and destroyed only by the application shell; main thread
// only (finish callbacks arrive through AudioLib::Update).
#pragma once

#include <cstdint>
#include <string>

#include "audio/Sound.h"
#include "audio/SoundLinks.h"
#include "foundation/Angle.h"
#include "foundation/DefaultMan.h"
#include "foundation/Vector.h"
#include "render/Mesh.h"

namespace SLV {

class AudioFile;
class RandomGenerator;
class Scene;
class SoundSet;
struct AudioHandle;

// Who plays a loop, from where, and how it fades in and out.
struct LoopPlay
{
    void* mOwner = nullptr;
    int32_t mOwnerKind = SoundOwnerNone;
    VectorF mPosition{};
    bool mFadeInAtStart = false;
    bool mFadeOutOnStop = false;
    float mFadeInSeconds = 1.0f;
    float mFadeOutSeconds = 1.0f;
    int32_t mType = SoundTypeWorld;
};

// A loop's start, loop and end files and how they sound.
struct LoopParts
{
    AudioFile* mStart = nullptr;
    AudioFile* mLoop = nullptr;
    AudioFile* mEnd = nullptr;
    float mVolume = 1.0f;
    float mPitch = 1.0f;
    bool mOverlapStart = false;
    bool mOverlapEnd = false;
    SoundSet* mSet = nullptr;
};

class SoundMan
{
public:
    SoundMan();
    ~SoundMan();
    SoundMan(const SoundMan&) = delete;
    SoundMan& operator=(const SoundMan&) = delete;

    // One-shot play of a sound picked from set; a pitch above 0 overrides the
    // set's pitch mode, a weight of 0 or more applies the by-weight factors.
    Sound* PlaySound(SoundSet* set, RandomGenerator& random, void* owner, int32_t ownerKind, const VectorF& position,
                     bool delayGate, float pitch, float weight, int32_t type);
    Sound* PlayFile(AudioFile* file, float volume, float pitch, void* owner, int32_t ownerKind,
                    const VectorF& position, int32_t type, SoundSet* set, bool bypassReverb);
    // Looping play of the set's start, loop and end parts; a weight of 0 or
    // more applies the by-weight factors.
    Sound* PlaySoundLoop(SoundSet* set, RandomGenerator& random, float weight, const LoopPlay& play);
    Sound* StartLoop(const LoopParts& parts, const LoopPlay& play);
    // The set's ambience loop; one already playing (and not fading out) is returned instead.
    Sound* PlayAmbienceLoop(SoundSet* set, RandomGenerator& random, void* owner, float fadeInSeconds,
                            float fadeOutSeconds);
    // Stops a loop (fading it first when allowed and it fades on stop); Sounds
    // not in the playing list are ignored.
    void StopSoundLoop(Sound* sound, bool allowFade);
    void StopSound(Sound* sound, bool allowFade);
    // Stops every background voice of owner but kept.
    void StopOtherVoicesBG(void* owner, Sound* kept);
    bool IsAmbiencePlaying(const std::u16string& fileName) const;
    // A music or video-sound stream of a file below the audio folder.
    Sound* PlayStream(const std::u16string& fileName);
    void StopStreams();

    // A changed value becomes the audio front's master gain.
    void SetFxVolume(float volume);
    // Streams follow the music volume and the ducking.
    void SetMusicVolume(float volume);
    // Once per scene update: listener, zoom gain, fades and ducking.
    void Update(const VectorF& listenerPosition, const Angle& listenerAngle, float zoomGain, float seconds);
    // Once per main-loop pass: finished Sounds deleted, the others' gains by scene and cross-fade.
    void UpdateGains(Scene* current, Scene* other, float crossFade);
    void BuildDebugMesh();

    // The playing Sound or stream of this serial; null once it is deleted.
    Sound* FindSound(uint64_t serial) const;
    bool IsPlaying(const Sound* sound) const;

    // The mixer's finish callback of every voice the front starts.
    static int OnHandleFinished(AudioHandle* handle, void* context);

    DefaultMan<Sound> mSounds;
    DefaultMan<Sound> mStreams;
    float mFxVolume = 1.0f;
    float mMusicVolume = 1.0f;
    float mVoiceVolume = 1.0f;  // written by the shell every main-loop pass
    VectorF mListenerPosition;
    Angle mListenerAngle;
    VectorF mListenerVelocity;
    VectorF mListenerMoves[5];
    int32_t mListenerMoveIndex = 0;
    float mZoomGain = 1.0f;
    float mDucking = 1.0f;
    float mDuckingDownRate = 2.0f;
    float mDuckingUpRate = 0.5f;
    float mDuckingFloor = 0.6f;
    Mesh mDebugMesh;
    // What the Sounds ask of their owners; filled in by whoever makes the front.
    SoundOwnerTables mOwnerLinks;

private:
    // The play guard; voice plays also stop at a voice volume of 0.
    bool Refused(int32_t type) const;
    Sound* NewSound(DefaultMan<Sound>& list);
    int IndexOf(const Sound* sound) const;
    // The gain factor of a new Sound: zoom gain, times the ducking unless it is a voice.
    float StartGainFactor(int32_t type) const;
    float PickPitch(SoundSet& set, RandomGenerator& random) const;

    uint64_t mNextSerial = 1;
};

extern SoundMan* gSoundMan;

}  // namespace SLV
