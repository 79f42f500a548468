/*
 * Checks which sounds a scene and its joints start, refuse, fade, cut off and let go, against a
 * sound system filled with a few named wavs. Most cases use a fixture with a scene of its own:
 * they play sets or files by name and read the returned Sound back. The step case needs the shared
 * scene, whose update runs the delays and moves the listener, so it takes its set out again at the
 * end. A play call that is refused answers null, which is how the cases see delays and duplicates
 * at work.
 */
#include "world/SceneCameras.h"
#include "world/SceneSounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "audio/Sound.h"
#include "audio/SoundSet.h"
#include "common/SharedOwners.h"
#include "common/SoundSystem.h"
#include "gameplay/SceneUpdate.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "world/SceneCore.h"
#include "world/SceneNames.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

// Members are built in declaration order and destroyed in reverse: the sound system comes first so
// that it outlives the scene playing through it, and the two references come after the holder they
// are taken from.
class SceneSoundsTest : public ::testing::Test
{
protected:
    SceneSoundsTest() : mSystem(true)
    {
        for (const char* name : {"hit.wav", "Hum.wav", "HumEnd.wav"})
            mSystem.AddWav(name);
        mSystem.AddWav("speech.wav", 3.0f);
        mSystem.AddWav("Ambience\\wind.ogg", 3.0f);  // a name the library lists; its content does not matter here
        test::AddSoundSet(mSounds.mSoundSets, "Hit", {"hit.wav"})->mMinDelay = 0.5f;
        test::AddSoundSet(mSounds.mSoundSets, "Speech", {"speech.wav"});
        test::AddSoundSet(mSounds.mSoundSets, "Hum", {"Hum.wav", "HumEnd.wav"});
        // At frame 0 a scene blocks its sounds, so the new scene is put past it without running a
        // step.
        StepOf(mScene).mFrame = 1;
    }
    ~SceneSoundsTest() override { mSounds.StopAllSounds(); }

    int Playing() const { return mSystem.mSounds.mSounds.count; }

    test::SoundSystem mSystem;
    // The sounds of a scene of the case's own, which owns the scene's sounds.
    test::OwnScene mHolder = test::MakeScene();
    SceneCore& mScene = test::CoreOf(*mHolder);
    SceneSounds& mSounds = test::OwnerOf<SceneSounds>(*mHolder);
};

// The scene step counts the sets' delays down and puts the listener at the
// camera in use.
TEST(SceneSoundsStepTest, TheStepCountsDelaysDownAndMovesTheListener)
{
    test::SoundSystem system(true);
    system.AddWav("hit.wav");
    SceneCore& s = test::SharedCore();
    SceneSounds& sounds = test::Shared<SceneSounds>();
    SceneUpdate& stepping = test::Shared<SceneUpdate>();
    SceneCameras& cameras = test::Shared<SceneCameras>();
    SoundSet* hit = test::AddSoundSet(sounds.mSoundSets, "Hit", {"hit.wav"});
    hit->mMinDelay = 0.5f;
    ASSERT_TRUE(stepping.Update());  // past the first step sounds play
    EXPECT_NE(sounds.PlayEffectSound(hit, {1.0f, 2.0f}), nullptr);
    // The first play started the set's delay of 0.5 s, so the same call is refused until that has
    // run out.
    EXPECT_EQ(sounds.PlayEffectSound(hit, {1.0f, 2.0f}), nullptr);
    // With a step of 0.01 s, for example, this gives 50: 48 steps leave the delay running, and 4
    // more take it past its end. The margin of two on both sides absorbs float rounding.
    const int delaySteps = int(std::ceil(0.5f / StepOf(s).mDt));
    for (int i = 0; i < delaySteps - 2; ++i)
        ASSERT_TRUE(stepping.Update());
    EXPECT_EQ(sounds.PlayEffectSound(hit, VectorF()), nullptr);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(stepping.Update());
    EXPECT_EQ(sounds.mSoundDelayList.mEntries.count, 0);
    Sound* again = sounds.PlayEffectSound(hit, VectorF());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->mOwner, NamesOf(s).mScene);
    EXPECT_EQ(again->mType, SoundTypeWorld);

    cameras.mGameCamera.mPosition = {300.0f, 200.0f};
    ASSERT_TRUE(stepping.Update());
    EXPECT_EQ(system.mSounds.mListenerPosition, cameras.GetFinalCamera().mPosition);
    // Backs up the equality above, which would also hold if camera and listener had both stayed
    // where they were.
    EXPECT_GT(system.mSounds.mListenerPosition.mX, 100.0f);

    sounds.StopAllSounds();
    // The scene outlives this case, so the added set, last in the list, must not stay for later
    // cases.
    sounds.mSoundSets.DeleteAt(sounds.mSoundSets.count - 1);
}

TEST_F(SceneSoundsTest, AmbienceBySetOrByFile)
{
    // The name can mean a sound set or a file: Speech gives a sound tied to its set, while wind,
    // which no set here is called, gives the ogg of that name at half volume.
    Sound* bySet = mSounds.PlayAmbientSound("Speech");
    ASSERT_NE(bySet, nullptr);
    EXPECT_EQ(bySet->mType, SoundTypeAmbience);
    EXPECT_EQ(bySet->mSoundSet, mSounds.mSoundSets.GetByName("Speech"));

    Sound* byFile = mSounds.PlayAmbientSound("wind");
    ASSERT_NE(byFile, nullptr);
    EXPECT_EQ(byFile->mFileName, u"Ambience\\wind.ogg");
    EXPECT_FLOAT_EQ(byFile->mBaseVolume, 0.5f);
    EXPECT_EQ(mSounds.PlayAmbientSound("wind"), nullptr);  // already playing
    EXPECT_EQ(mSounds.PlayAmbientSound("calm"), nullptr);  // no such file
    EXPECT_EQ(mSounds.PlaySoundUI("Nothing"), nullptr);
}

TEST_F(SceneSoundsTest, AmbienceLoopsFadeIn)
{
    // A file ambience always fades in, within 0.01 s for a fade-in time of 0.
    Sound* file = mSounds.PlayAmbientSoundLoop("wind", 0.0f, 0.0f);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->mFadeIn);
    EXPECT_TRUE(file->mFadeOutOnStop);
    // The rate is gain per second, 1 / time: a time of 0 is raised to 0.01 s, hence 100. The gain
    // is still 0 because no update has run yet.
    EXPECT_FLOAT_EQ(file->mFadeInRate, 100.0f);
    EXPECT_FLOAT_EQ(file->mFadeGain, 0.0f);
    EXPECT_EQ(mSounds.PlayAmbientSoundLoop("wind", 2.0f, 2.0f), nullptr);

    // A set ambience fades in only for a fade-in time above 0, and is not started twice.
    Sound* quick = mSounds.PlayAmbientSoundLoop("Hum", 0.0f, 0.0f);
    ASSERT_NE(quick, nullptr);
    EXPECT_FALSE(quick->mFadeIn);
    EXPECT_FLOAT_EQ(quick->mFadeGain, 1.0f);
    EXPECT_EQ(mSounds.PlayAmbientSoundLoop("Hum", 2.0f, 2.0f), quick);
    // A second set over the same wav: the check for a running ambience goes by set, so Drone still
    // starts while Hum plays.
    test::AddSoundSet(mSounds.mSoundSets, "Drone", {"Hum.wav"});
    Sound* slow = mSounds.PlayAmbientSoundLoop("Drone", 2.0f, 1.0f);
    ASSERT_NE(slow, nullptr);
    EXPECT_TRUE(slow->mFadeIn);
    EXPECT_FLOAT_EQ(slow->mFadeInRate, 0.5f);
    EXPECT_TRUE(slow->mFadeOutOnStop);
}

TEST_F(SceneSoundsTest, VoicesCutEachOther)
{
    Sound* first = mSounds.PlayVoiceSound("Speech");
    ASSERT_NE(first, nullptr);
    // A voice cuts every other voice, whoever owns it: an MO's too.
    MO mo;
    SoundSet* speech = mSounds.mSoundSets.GetByName("Speech");
    Sound* spoken = mSystem.mSounds.PlaySound(speech, StepOf(mScene).mRandom, &mo, SoundOwnerMO, VectorF(), false, 0.0f,
                                              -1.0f, SoundTypeVoice);
    ASSERT_NE(spoken, nullptr);
    Sound* second = mSounds.PlayVoiceSound("Speech");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->mFinished);
    EXPECT_TRUE(spoken->mFinished);
    EXPECT_FALSE(second->mFinished);
    // The sound keeps a pointer to mo, which ends with this case, so the two are parted by hand.
    spoken->Detach(true);

    // A background voice cuts only the scene's other background voices.
    Sound* elsewhere = mSystem.mSounds.PlaySound(speech, StepOf(mScene).mRandom, &mo, SoundOwnerMO, VectorF(), false,
                                                 0.0f, -1.0f, SoundTypeVoiceBG);
    Sound* bg1 = mSounds.PlayVoiceSoundBG("Speech");
    Sound* bg2 = mSounds.PlayVoiceSoundBG("Speech");
    ASSERT_TRUE(elsewhere && bg1 && bg2);
    EXPECT_TRUE(bg1->mFinished);
    EXPECT_FALSE(bg2->mFinished);
    EXPECT_FALSE(elsewhere->mFinished);
    EXPECT_FALSE(second->mFinished);
    // Nothing has cut this sound, and it belongs to mo rather than to the scene, so it is stopped
    // and parted from its owner here.
    mSystem.mSounds.StopSound(elsewhere, false);
    elsewhere->Detach(true);
}

TEST_F(SceneSoundsTest, StopAllSoundsLetsOneShotsPlayOnWithoutOwner)
{
    Sound* shot = mSounds.PlaySoundAt("Speech", {3.0f, 0.0f});
    Sound* loop = mSounds.PlaySoundLoopAt("Hum", VectorF());
    ASSERT_TRUE(shot && loop);
    EXPECT_EQ(mSounds.mSounds.count, 2);
    EXPECT_EQ(loop->mPhase, SoundPhaseLoop);
    mSounds.StopAllSounds();
    EXPECT_EQ(mSounds.mSounds.count, 0);
    EXPECT_EQ(shot->mOwner, nullptr);
    EXPECT_NE(shot->mHandle, nullptr);
    EXPECT_FALSE(shot->mFinished);
    EXPECT_EQ(loop->mOwner, nullptr);
    EXPECT_EQ(loop->mPhase, SoundPhaseEnd);
    EXPECT_EQ(loop->mFileName, u"HumEnd.wav");
}

TEST(SceneSounds, ZoomGainAndThePlayGuard)
{
    struct Case
    {
        float zoom, gain;
    };
    // Up to a zoom of 1.6 the gain is 1. Beyond, it is (1 - (zoom - 1.6) * 0.014619883)^16: zoom
    // 10 gives 0.877^16, about 0.12. At 70 the bracket reaches 0, since 68.4 * 0.014619883 is 1,
    // and past it the gain is expected to stay 0.
    for (const Case& c : {Case{0.5f, 1.0f}, Case{1.6f, 1.0f}, Case{10.0f, std::pow(1.0f - 8.4f * 0.014619883f, 16.0f)},
                          Case{70.0f, std::pow(1.0f - 68.4f * 0.014619883f, 16.0f)}, Case{70.5f, 0.0f}})
        EXPECT_NEAR(GetSoundZoomGain(c.zoom), c.gain, 1e-6f) << c.zoom;

    SceneCore scene;
    EXPECT_TRUE(SceneSounds::BlocksSounds(scene));
    scene.mStep->mFrame = 1;
    EXPECT_FALSE(SceneSounds::BlocksSounds(scene));
    scene.mStep->mDayLightBaking = true;
    EXPECT_TRUE(SceneSounds::BlocksSounds(scene));
    EXPECT_EQ(SceneSounds::GetAmbienceFileName("wind"), u"Ambience\\wind.ogg");
    EXPECT_EQ(SceneSounds::GetAmbienceFileName("rain.wav"), u"Ambience\\rain.ogg");
}

TEST_F(SceneSoundsTest, JointsPlayAtTheirAnchorAndReleaseTheirSounds)
{
    MO body;
    body.mScene = NamesOf(mScene).mScene;
    body.mPosition = VectorF(10.0f, 20.0f);
    auto joint = std::make_unique<Joint>();
    joint->mMOA = &body;
    joint->mPointA = VectorF(1.0f, 0.0f);
    test::AddSoundSet(joint->mSoundSets, "Creak", {"hit.wav"})->mMinDelay = 0.5f;
    test::AddSoundSet(joint->mSoundSets, "Hum", {"Hum.wav", "HumEnd.wav"});

    Sound* creak = joint->PlaySound("Creak");
    ASSERT_NE(creak, nullptr);
    EXPECT_EQ(creak->mOwner, joint.get());
    EXPECT_EQ(creak->mOwnerKind, SoundOwnerJoint);
    // The body is not turned, so the anchor is its position plus mPointA: (10, 20) + (1, 0) = (11,
    // 20).
    EXPECT_EQ(creak->mPosition, VectorF(11.0f, 20.0f));
    EXPECT_EQ(joint->PlaySound("Creak", 1.5f), nullptr) << "the set's minimum delay";
    EXPECT_EQ(joint->PlaySound("Nothing"), nullptr);
    // A preview is not held back by the delay that just refused Creak, and it is not attached to
    // the joint: the two attached sounds counted below are creak and hum.
    Sound* preview = joint->PlaySoundPreview("Creak");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->mOwner, nullptr);
    EXPECT_EQ(preview->mType, SoundTypeWorld);
    Sound* hum = joint->PlaySoundLoop("Hum");
    ASSERT_NE(hum, nullptr);
    EXPECT_TRUE(hum->mLooping);
    EXPECT_EQ(joint->mAttachedSounds.count, 2);

    // The sounds follow the anchor; a deleted joint leaves them without owner.
    body.mPosition = VectorF(30.0f, 20.0f);
    creak->Update(0.0f);
    EXPECT_EQ(creak->mPosition, VectorF(31.0f, 20.0f));
    joint.reset();
    EXPECT_EQ(creak->mOwner, nullptr);
    EXPECT_EQ(hum->mOwner, nullptr);
    EXPECT_GE(hum->mPhase, SoundPhaseEnd);
}

}  // namespace
}  // namespace SLV
