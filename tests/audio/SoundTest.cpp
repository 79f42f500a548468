/*
 * Checks how a Sound turns its owner's position, motion and spin into gain, pan and pitch, and how
 * its fades run. Most tests attach a Sound to an owner on the stack, change the owner, call
 * UpdateParams or Update, and read the result from the sound's fields. Owners are declared before
 * the sounds attached to them, so each sound is destroyed first and can unlink itself. The last
 * test plays a file through a whole sound system and watches the mixer handle.
 */
#include "audio/Sound.h"

#include <gtest/gtest.h>

#include "audio/SoundSet.h"
#include "audio/mixer/AudioMixer.h"
#include "common/SharedLinkTables.h"
#include "common/SharedOwners.h"
#include "common/SoundSystem.h"
#include "physics/MO.h"
#include "world/SceneSounds.h"

namespace SLV {
namespace {

TEST(Sound, DistancePanAndDopplerFollowTheListener)
{
    struct Case
    {
        const char* name;
        VectorF position;
        float gain, pan;
    };
    // The pans fit x / 50 held between -1 and 1: 4 / 50 = 0.08, 30 / 50 = 0.6, and 60 gives a full
    // 1. The gain starts from the base volume of 0.5, has halved at 30 units and is gone at 60.
    const Case cases[] = {{"close", {4.0f, 1.0f}, 0.5f, 0.08f},
                          {"30 to the right", {30.0f, 0.0f}, 0.25f, 0.6f},
                          {"60 to the right", {60.0f, 0.0f}, 0.0f, 1.0f},
                          {"60 to the left", {-60.0f, 0.0f}, 0.0f, -1.0f}};
    MO owner;
    for (const Case& c : cases)
    {
        Sound sound;
        // The link table is set before Attach in each of these tests, as attaching also registers
        // the sound with its owner.
        sound.mOwnerLinks = &test::SharedSoundOwnerLinks();
        sound.mBaseVolume = 0.5f;
        owner.mPosition = c.position;
        sound.Attach(&owner, SoundOwnerMO);
        sound.UpdateParams(VectorF(), VectorF(), Angle(), 1.0f, 1.0f);
        EXPECT_NEAR(sound.mGain, c.gain, 1e-5f) << c.name;
        EXPECT_NEAR(sound.mPan, c.pan, 1e-5f) << c.name;
        EXPECT_FLOAT_EQ(sound.mPitch, 1.0f) << c.name;
    }
    // Each sound went out of scope at the end of its round, and its destructor must have taken it
    // off the owner's list.
    EXPECT_EQ(owner.mAttachedSounds.count, 0);

    // Closing at 10 units/s: 1 %; moving apart at 20 units/s: 3 % down.
    EXPECT_FLOAT_EQ(SoundDoppler({0, 0}, {10, 0}, {50, 0}, {0, 0}), 1.01f);
    EXPECT_FLOAT_EQ(SoundDoppler({0, 0}, {0, 0}, {50, 0}, {20, 0}), 0.97f);
    EXPECT_FLOAT_EQ(SoundDoppler({0, 0}, {0, 7}, {0, 0}, {0, 0}), 1.01f);  // same place: towards +y
}

TEST(Sound, BackgroundVoicesArePositionalUnlessTheSceneOwnsThem)
{
    MO mo;
    mo.mPosition = {30.0f, 0.0f};
    const test::OwnScene scene = test::MakeScene();
    struct Case
    {
        const char* name;
        void* owner;
        int32_t kind;
        float gain;
    };
    // Both sounds have a base volume of 0.5. The one on the object 30 units away is halved by
    // distance; the one owned by the scene keeps its full volume.
    const Case cases[] = {{"MO", &mo, SoundOwnerMO, 0.25f}, {"scene", scene.get(), SoundOwnerScene, 0.5f}};
    for (const Case& c : cases)
    {
        Sound sound;
        sound.mOwnerLinks = &test::SharedSoundOwnerLinks();
        sound.mType = SoundTypeVoiceBG;
        sound.mBaseVolume = 0.5f;
        sound.Attach(c.owner, c.kind);
        sound.UpdateParams(VectorF(), VectorF(), Angle(), 1.0f, 1.0f);
        EXPECT_FLOAT_EQ(sound.mGain, c.gain) << c.name;
        EXPECT_EQ(sound.GetOwnerRoot(), c.kind == SoundOwnerScene ? scene.get() : nullptr) << c.name;
    }
    EXPECT_EQ(test::OwnerOf<SceneSounds>(*scene).mSounds.count, 0);
}

TEST(Sound, WheelSpinSetsVolumeAndPitch)
{
    MO wheel;
    wheel.mWheel = true;
    Sound sound;
    sound.mOwnerLinks = &test::SharedSoundOwnerLinks();
    sound.mBaseVolume = 1.0f;
    sound.Attach(&wheel, SoundOwnerMO);
    wheel.mWheelSound = &sound;
    // The sign of the spin doesn't matter, and slow spin is silent. The pitch rises by 0.2 times
    // the gain, so a gain of 0.5 gives 1.1 and a gain of 1 gives 1.2.
    for (auto [spin, gain, pitch] : {std::tuple{6.0f, 0.5f, 1.1f}, {-6.0f, 0.5f, 1.1f}, {1.9f, 0.0f, 1.0f},
                                     {20.0f, 1.0f, 1.2f}})
    {
        wheel.mAngularVelocity = spin;
        // The listener is put at the wheel itself, so distance takes nothing off the gain and the
        // spin alone decides it.
        sound.UpdateParams(wheel.mPosition, VectorF(), Angle(), 1.0f, 1.0f);
        EXPECT_FLOAT_EQ(sound.mGain, gain) << spin;
        EXPECT_FLOAT_EQ(sound.mPitch, pitch) << spin;
    }
    // The sound is destroyed before the wheel, which would otherwise be left holding a pointer to
    // a dead object.
    wheel.mWheelSound = nullptr;
}

TEST(Sound, UpdateFollowsTheOwnerAndFades)
{
    MO mo;
    Sound sound;
    sound.mOwnerLinks = &test::SharedSoundOwnerLinks();
    sound.Attach(&mo, SoundOwnerMO);
    mo.mPosition = {1.0f, 0.0f};
    EXPECT_TRUE(sound.Update(0.1f));
    EXPECT_FLOAT_EQ(sound.mVelocity.mX, 2.0f);  // (1 / 5) / 0.1
    mo.mPosition = {9.0f, 4.0f};
    // With no time passed, a speed can't be worked out without dividing by zero. The position
    // still follows the owner, and the old velocity stays.
    EXPECT_TRUE(sound.Update(0.0f));
    EXPECT_EQ(sound.mPosition, (VectorF{9.0f, 4.0f}));
    EXPECT_FLOAT_EQ(sound.mVelocity.mX, 2.0f);

    // A fade-out at 0.5 per second from 1 is silent after 2 s, reported once.
    sound.mFadeOut = true;
    sound.mFadeOutRate = 0.5f;
    EXPECT_TRUE(sound.Update(1.0f));
    EXPECT_FLOAT_EQ(sound.mFadeGain, 0.5f);
    // False marks the one update in which the fade reaches 0; the next update returns true again
    // although the gain is still 0.
    EXPECT_FALSE(sound.Update(1.0f));
    EXPECT_FLOAT_EQ(sound.mFadeGain, 0.0f);
    EXPECT_TRUE(sound.Update(1.0f));

    // Starts from the 0 that the fade-out left: 0.2 s at 4 per second gives 0.8, and the next step
    // would reach 1.6 but is held at 1 and ends the fade.
    sound.mFadeIn = true;
    sound.mFadeInRate = 4.0f;
    sound.Update(0.2f);
    EXPECT_FLOAT_EQ(sound.mFadeGain, 0.8f);
    sound.Update(0.2f);
    EXPECT_FLOAT_EQ(sound.mFadeGain, 1.0f);
    EXPECT_FALSE(sound.mFadeIn);
}

TEST(Sound, DetachedSoundsNeverChangeTheirVoice)
{
    test::SoundSystem system(true);
    ASSERT_TRUE(system.mAudio.mReady);
    AudioFile* file = system.AddWav("long.wav", 2.0f);
    Sound* sound = system.mSounds.PlayFile(file, 0.7f, 1.2f, nullptr, SoundOwnerNone, {40.0f, 0.0f},
                                           SoundTypeWorld, nullptr, false);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->mHandle, nullptr);
    AudioHandle* handle = sound->mHandle;
    // Taken before any update, so the exact comparisons at the end show whether something wrote to
    // the handle in between.
    const float gain = handle->mGain, pan = handle->mPan, pitch = handle->mPitch;
    EXPECT_FLOAT_EQ(gain, 0.7f);
    EXPECT_FLOAT_EQ(pitch, 1.2f);
    for (int i = 0; i < 5; ++i)
    {
        // The listener moves far away and the gains are updated with a factor of 0.5. Without an
        // owner, neither may reach the playing voice.
        system.mSounds.Update({100.0f, 0.0f}, Angle(), 0.3f, 0.1f);
        system.mSounds.UpdateGains(nullptr, nullptr, 0.5f);
    }
    EXPECT_EQ(handle->mGain, gain);
    EXPECT_EQ(handle->mPan, pan);
    EXPECT_EQ(handle->mPitch.load(), pitch);
}

}  // namespace
}  // namespace SLV
