/*
 * Tests the sound manager: starting, pitch, ducking, cross-fades, loop phases, owners and
 * deletion. A Sound outlives its playback: stopping or running out marks it finished or done, and
 * the next UpdateGains deletes it, so the tests read a Sound's state before that call and the
 * manager's counts after it. Fades and ducking advance by the seconds passed to Update, while
 * playback moves on through Pump. The fixture supplies a sound system and sets over generated
 * files, and a derived fixture repeats the basics with audio off.
 */
#include "audio/SoundMan.h"

#include <gtest/gtest.h>

#include "audio/SoundSet.h"
#include "audio/mixer/AudioMixer.h"
#include "common/SharedOwners.h"
#include "common/SoundSystem.h"
#include "foundation/RandomGenerator.h"
#include "physics/MO.h"
#include "world/SceneSounds.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

// A running sound system with a few short sounds and sets over them.
class SoundManTest : public ::testing::Test
{
protected:
    explicit SoundManTest(bool audioOn = true) : mSystem(audioOn)
    {
        for (const char* name : {"hit.wav", "EngineStart.wav", "Engine.wav", "EngineEnd.wav"})
            mSystem.AddWav(name);
        // Three seconds keep this sound playing while a test looks at it.
        mSystem.AddWav("long.wav", 3.0f);
        mHit = test::AddSoundSet(mSets, "Hit", {"hit.wav"});
        mEngine = test::AddSoundSet(mSets, "Engine", {"EngineStart.wav", "Engine.wav", "EngineEnd.wav"});
        mLong = test::AddSoundSet(mSets, "Long", {"long.wav"});
    }

    // Pitch 0 leaves the choice to the set, weight -1 leaves the weight out, and the delay gate is
    // off, so repeated calls are not held back.
    Sound* Play(SoundSet* set, int32_t type = SoundTypeWorld, void* owner = nullptr,
                int32_t kind = SoundOwnerNone)
    {
        return mMan.PlaySound(set, mRandom, owner, kind, VectorF(), false, 0.0f, -1.0f, type);
    }
    Sound* Loop(SoundSet* set, bool fadeOutOnStop = false)
    {
        return mMan.PlaySoundLoop(set, mRandom, -1.0f, {.mFadeOutOnStop = fadeOutOnStop, .mFadeOutSeconds = 0.5f});
    }
    bool Pump(const std::function<bool()>& done) { return mSystem.PumpUntil(done); }

    // mMan refers into mSystem, so mSystem must be declared, and thereby constructed, before it.
    test::SoundSystem mSystem;
    SoundMan& mMan = mSystem.mSounds;
    SoundSetMan mSets;
    RandomGenerator mRandom;
    SoundSet* mHit = nullptr;
    SoundSet* mEngine = nullptr;
    SoundSet* mLong = nullptr;
};

TEST_F(SoundManTest, TheDelayGateOpensAfterTheMinDelay)
{
    mHit->mMinDelay = 0.5f;
    auto gated = [&] {
        return mMan.PlaySound(mHit, mRandom, nullptr, SoundOwnerNone, VectorF(), true, 0.0f, -1.0f,
                              SoundTypeWorld) != nullptr;
    };
    EXPECT_TRUE(gated());   // 0.0 s
    // Time passes for the gate through this call alone, so the test does not depend on a clock.
    mSets.UpdateDelays(0.3f);
    EXPECT_FALSE(gated());  // 0.3 s
    mSets.UpdateDelays(0.3f);
    EXPECT_TRUE(gated());   // 0.6 s

    // A file the library does not hold plays nothing but still closes the gate.
    SoundSet* missing = test::AddSoundSet(mSets, "Missing", {"gone.wav"});
    missing->mMinDelay = 0.5f;
    EXPECT_EQ(mMan.PlaySound(missing, mRandom, nullptr, SoundOwnerNone, VectorF(), true, 0.0f, -1.0f, 1), nullptr);
    EXPECT_FALSE(missing->mReady);
}

TEST_F(SoundManTest, PitchFromTheModeOrTheCaller)
{
    mHit->mPitchChange = 2;
    // An interval with equal ends makes the random pick predictable.
    mHit->mCustomPitch = IntervalF(0.8f, 0.8f);
    mHit->mPitchByWeightMax = 1.5f;  // weight 275 is half way: factor 1.25
    struct Case
    {
        const char* name;
        float pitch, weight, expected;
    };
    // The weight factor multiplies whichever pitch was chosen: 0.8 x 1.25 = 1.0 for the set's own
    // and 1.3 x 1.25 = 1.625 for the caller's.
    const Case cases[] = {{"custom pitch", 0.0f, -1.0f, 0.8f},
                          {"custom pitch by weight", 0.0f, 275.0f, 1.0f},
                          {"the caller's pitch", 1.3f, -1.0f, 1.3f},
                          {"the caller's pitch by weight", 1.3f, 275.0f, 1.625f}};
    for (const Case& c : cases)
    {
        Sound* sound =
            mMan.PlaySound(mHit, mRandom, nullptr, SoundOwnerNone, VectorF(), false, c.pitch, c.weight, 1);
        ASSERT_NE(sound, nullptr) << c.name;
        EXPECT_FLOAT_EQ(sound->mBasePitch, c.expected) << c.name;
    }
    // Mode 1 draws a random pitch, so the test can check just the range, over twenty draws.
    mHit->mPitchChange = 1;
    for (int i = 0; i < 20; ++i)
    {
        const float pitch = Play(mHit)->mBasePitch;
        EXPECT_GE(pitch, 0.9f);
        EXPECT_LE(pitch, 1.0f);
    }
}

TEST_F(SoundManTest, VoicesDuckEverythingElseAndTheMusicFollows)
{
    Sound* stream = mMan.PlayStream(u"long.wav");
    ASSERT_NE(stream, nullptr);
    ASSERT_NE(stream->mHandle, nullptr);
    Sound* voice = Play(mLong, SoundTypeVoice);
    ASSERT_NE(voice, nullptr);
    // While a voice plays, ducking falls by 2 per second: 0.1 s takes it from 1.0 to 0.8 and the
    // next 0.1 s to 0.6. The third update shows that it stops there.
    mMan.Update(VectorF(), Angle(), 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(mMan.mDucking, 0.8f);
    mMan.Update(VectorF(), Angle(), 1.0f, 0.1f);
    mMan.Update(VectorF(), Angle(), 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(mMan.mDucking, 0.6f);
    EXPECT_FLOAT_EQ(stream->mHandle->mGain, 1.0f);  // until the next volume push
    mMan.SetMusicVolume(0.5f);
    // The stream now gets music volume times ducking, 0.5 x 0.6.
    EXPECT_FLOAT_EQ(stream->mHandle->mGain, 0.3f);

    // A world sound of no owner keeps its level; the voice's own volume is the voice volume.
    mMan.StopSound(voice, true);
    // The gain pass clears away the stopped voice, so the updates below no longer find one and the
    // level recovers.
    mMan.UpdateGains(nullptr, nullptr, 0.0f);
    // Recovery is slower, at 0.5 per second: 0.4 s lifts 0.6 to 0.8, and a full second would reach
    // 1.3 but is held at 1.0.
    mMan.Update(VectorF(), Angle(), 1.0f, 0.4f);
    EXPECT_FLOAT_EQ(mMan.mDucking, 0.8f);
    mMan.Update(VectorF(), Angle(), 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(mMan.mDucking, 1.0f);
    mMan.StopStreams();
    mMan.UpdateGains(nullptr, nullptr, 0.0f);
    EXPECT_EQ(mMan.mStreams.count, 0);
}

// At cross-fade x the current scene gets zoom x ducking x (1 - x) and the other scene plain x. At
// x = 0.25 that is 0.5 x 0.8 x 0.75 = 0.3 against 0.25. A sound without an owner stays at its base
// volume.
TEST_F(SoundManTest, CrossFadesBetweenTheCurrentAndTheOtherScene)
{
    const test::OwnScene current = test::MakeScene(), other = test::MakeScene();
    Sound* here = Play(mLong, SoundTypeAmbience, current.get(), SoundOwnerScene);
    Sound* there = Play(mLong, SoundTypeAmbience, other.get(), SoundOwnerScene);
    Sound* free = Play(mLong, SoundTypeAmbience);
    ASSERT_TRUE(here && there && free);
    mMan.mZoomGain = 0.5f;
    mMan.mDucking = 0.8f;
    struct Case
    {
        float x, here, there;
    };
    for (const Case& c : {Case{0.25f, 0.4f * 0.75f, 0.25f}, Case{0.0f, 0.4f, 0.0f}})
    {
        mMan.UpdateGains(current.get(), other.get(), c.x);
        // Dividing by the base volume leaves the factor under test, whatever level the set gave
        // the sound.
        EXPECT_FLOAT_EQ(here->mGain / here->mBaseVolume, c.here) << c.x;
        EXPECT_FLOAT_EQ(there->mGain / there->mBaseVolume, c.there) << c.x;
        EXPECT_FLOAT_EQ(free->mGain, free->mBaseVolume) << c.x;
    }
    // The menu scene plays at full zoom gain.
    StepOf(test::CoreOf(*current)).mIsMenuScene = true;
    mMan.UpdateGains(current.get(), other.get(), 0.0f);
    // Without the zoom gain of 0.5, the ducking of 0.8 is all that remains at x = 0.
    EXPECT_FLOAT_EQ(here->mGain / here->mBaseVolume, 0.8f);
    // Both sounds hold their scene as owner, so they are stopped while the scenes still exist.
    test::OwnerOf<SceneSounds>(*current).StopAllSounds();
    test::OwnerOf<SceneSounds>(*other).StopAllSounds();
}

TEST_F(SoundManTest, LoopsRunStartLoopEndAndDone)
{
    Sound* sound = Loop(mEngine);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->mPhase, SoundPhaseStart);
    EXPECT_EQ(sound->mFileName, u"EngineStart.wav");
    ASSERT_TRUE(Pump([&] { return sound->mPhase == SoundPhaseLoop; }));
    EXPECT_EQ(sound->mFileName, u"Engine.wav");
    ASSERT_NE(sound->mLoopSource, nullptr);
    // The loop part plays until it is stopped.
    mMan.StopSoundLoop(sound, true);
    EXPECT_EQ(sound->mPhase, SoundPhaseEnd);
    EXPECT_EQ(sound->mFileName, u"EngineEnd.wav");
    ASSERT_TRUE(Pump([&] { return sound->mPhase == SoundPhaseDone; }));
    mMan.UpdateGains(nullptr, nullptr, 0.0f);
    EXPECT_EQ(mMan.mSounds.count, 0);

    // Without a start part the loop part starts in the same call.
    SoundSet* bare = test::AddSoundSet(mSets, "Bare", {"Engine.wav"});
    Sound* loop = Loop(bare);
    EXPECT_EQ(loop->mPhase, SoundPhaseLoop);
    mMan.StopSoundLoop(loop, false);
    // This set has no end part, so the stop leads straight to done.
    EXPECT_EQ(loop->mPhase, SoundPhaseDone);
}

TEST_F(SoundManTest, AnOverlappingEndStartsWithTheLoopAndNotAtTheStop)
{
    SoundSet* set = test::AddSoundSet(mSets, "Overlap", {"Engine.wav", "EngineEnd.wav"});
    set->mOverlapLoopEnd = true;
    Sound* sound = Loop(set);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->mPhase, SoundPhaseLoop);
    // The end part is a second Sound of its own, started together with the loop and playing once.
    ASSERT_EQ(mMan.mSounds.count, 2);
    EXPECT_EQ(mMan.mSounds.data[1]->mFileName, u"EngineEnd.wav");
    EXPECT_FALSE(mMan.mSounds.data[1]->mLooping);
    mMan.StopSoundLoop(sound, false);
    EXPECT_EQ(sound->mPhase, SoundPhaseDone);
    EXPECT_EQ(sound->mHandle, nullptr);
    // Stopping ends the loop without starting another end part. Its Sound is still counted,
    // because no gain pass has run since.
    EXPECT_EQ(mMan.mSounds.count, 2);
}

TEST_F(SoundManTest, StoppingALoopFadesItWhenItMay)
{
    Sound* sound = Loop(mEngine, true);
    ASSERT_TRUE(Pump([&] { return sound->mPhase == SoundPhaseLoop; }));
    mMan.StopSoundLoop(sound, true);
    // The stop just marks the fade; the phase stays at loop until the level reaches zero.
    EXPECT_TRUE(sound->mFadeOut);
    EXPECT_EQ(sound->mPhase, SoundPhaseLoop);
    // Fade-out at 2 per second: silent after 0.5 s, then the end part.
    mMan.Update(VectorF(), Angle(), 1.0f, 0.25f);
    EXPECT_EQ(sound->mPhase, SoundPhaseLoop);
    mMan.Update(VectorF(), Angle(), 1.0f, 0.25f);
    EXPECT_EQ(sound->mPhase, SoundPhaseEnd);
    EXPECT_EQ(sound->mFileName, u"EngineEnd.wav");
    ASSERT_TRUE(Pump([&] { return sound->mPhase == SoundPhaseDone; }));

    // Without allow fade the end part starts at once.
    Sound* again = Loop(mEngine, true);
    ASSERT_TRUE(Pump([&] { return again->mPhase == SoundPhaseLoop; }));
    mMan.StopSoundLoop(again, false);
    EXPECT_EQ(again->mPhase, SoundPhaseEnd);
}

TEST_F(SoundManTest, AnMOsSoundFinishesByItselfAndTheNextGainPassDeletesIt)
{
    auto mo = std::make_unique<MO>();
    SoundSet* set = test::AddSoundSet(mo->mSoundSets, "Hit", {"hit.wav"});
    Sound* sound = mMan.PlaySound(set, mo->mRandom, mo.get(), SoundOwnerMO, VectorF(), false, 0.0f, -1.0f, 1);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->mHandle, nullptr);
    EXPECT_EQ(mo->mAttachedSounds.count, 1);
    ASSERT_TRUE(Pump([&] { return sound->mFinished; }));
    // The handle goes as soon as playback ends, but the Sound stays readable. After the gain pass
    // below, the pointer must not be used again.
    EXPECT_EQ(sound->mHandle, nullptr);
    EXPECT_EQ(mMan.mSounds.count, 1);
    mMan.UpdateGains(nullptr, nullptr, 0.0f);
    EXPECT_EQ(mMan.mSounds.count, 0);
    EXPECT_EQ(mo->mAttachedSounds.count, 0);

    // An MO that goes away stops its loops and lets its one-shots play on without it.
    Sound* loop = mMan.PlaySoundLoop(mEngine, mRandom, -1.0f, {.mOwner = mo.get(), .mOwnerKind = SoundOwnerMO});
    Sound* shot = mMan.PlaySound(mLong, mRandom, mo.get(), SoundOwnerMO, VectorF(), false, 0.0f, -1.0f, 1);
    mo.reset();
    EXPECT_EQ(loop->mOwner, nullptr);
    // The loop was still in its start part; the stop skips the loop part and goes directly to the
    // end part.
    EXPECT_EQ(loop->mPhase, SoundPhaseEnd);
    EXPECT_EQ(shot->mOwner, nullptr);
    EXPECT_NE(shot->mHandle, nullptr);
}

TEST_F(SoundManTest, KeptSoundsAreFoundBySerialOnlyWhileTheyLive)
{
    Sound* first = Play(mLong);
    const uint64_t kept = first->mSerial;
    EXPECT_EQ(mMan.FindSound(kept), first);
    mMan.StopSound(first, false);
    mMan.UpdateGains(nullptr, nullptr, 0.0f);
    // The new Sound may be given the address of the deleted one, so a kept pointer could not tell
    // them apart. The serial can.
    Sound* second = Play(mLong);
    EXPECT_NE(second->mSerial, kept);
    EXPECT_EQ(mMan.FindSound(kept), nullptr);
    // A stop through the kept value finds nothing and leaves the new Sound playing.
    mMan.StopSound(mMan.FindSound(kept), true);
    EXPECT_FALSE(second->mFinished);
}

class SoundManAudioOffTest : public SoundManTest
{
protected:
    SoundManAudioOffTest() : SoundManTest(false) {}
};

// A play still returns a Sound when audio is off, already finished or done, so callers get the
// same kind of result as with audio on. Three passes that each end at a count of 0 show that such
// Sounds do not pile up.
TEST_F(SoundManAudioOffTest, EveryPlayIsAFinishedSoundThatTheNextPassDeletes)
{
    for (int pass = 0; pass < 3; ++pass)
    {
        Sound* shot = Play(mHit);
        Sound* loop = Loop(mEngine);
        ASSERT_TRUE(shot && loop);
        EXPECT_TRUE(shot->mFinished);
        EXPECT_EQ(loop->mPhase, SoundPhaseDone);
        mMan.UpdateGains(nullptr, nullptr, 0.0f);
        EXPECT_EQ(mMan.mSounds.count, 0);
    }
    // Voices are refused outright at a voice volume of 0.
    mMan.mVoiceVolume = 0.0f;
    EXPECT_EQ(Play(mHit, SoundTypeVoice), nullptr);
    // The refusal concerns SoundTypeVoice; SoundTypeVoiceBG still yields a Sound at the same
    // volume setting.
    EXPECT_NE(Play(mHit, SoundTypeVoiceBG), nullptr);
}

}  // namespace
}  // namespace SLV
