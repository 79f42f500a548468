// The game's music on the shipped playlist files, played through the sound
// front on OpenAL's null backend and driven by the game's music step with
// chosen frame times; the gains of the two scenes' sounds; the volumes.
#include "common/SharedOwners.h"
#include "game/FrameDriver.h"
#include "game/GameMusic.h"
#include "game/FrameClock.h"
#include "game/WindowState.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "audio/Sound.h"
#include "audio/SoundSet.h"
#include "common/SharedGame.h"
#include "common/ShippedData.h"
#include "common/SoundSystem.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "game/GameSoundPreviews.h"
#include "game/GameUpdate.h"
#include "game/GameUserChoices.h"
#include "gameplay/SceneUpdate.h"
#include "ui/EditWindowMan.h"
#include "world/SceneCameras.h"
#include "world/SceneSounds.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

// Playlist indices that may come first. The seeding test compares its picks with this set for
// equality, so it fails both when an index outside the set turns up and when one of these is never
// drawn.
const std::set<int32_t> FirstSongs = {0, 1, 4, 5, 6, 7, 8, 9, 10, 14, 15};

// Puts a config and a GameMusic of its own into the shared game for the length of one test. The
// game is held by reference and outlives the fixture, so a test that changes other parts of it has
// to put them back itself.
class GameMusicTest : public ::testing::Test
{
protected:
    // The GameMusic is made last, when the files, the audio folder, the config and the generator
    // it may read are already in place.
    GameMusicTest() : mGame(test::SharedGame()), mSound(true)
    {
        test::InstallShippedData({"Audio/Music"});
        mSound.mAudio.mAudioFolder = u"Audio";
        // The global is kept aside because mConfig dies with the fixture, and the pointer must not
        // outlast it.
        mPreviousConfig = gUserConfig;
        gUserConfig = &mConfig;
        mGame.mMusicLocked = false;
        // A scene that has not stepped yet starts no sound.
        StepOf(test::CoreOf(mGame.mGameScene)).mFrame = 1;
        mGame.mMusic = std::make_unique<GameMusic>(mGame);
    }
    // This body runs before the members are destroyed, so the streams stop while mSound still
    // lives and the config pointer is put back before mConfig goes. The GameMusic itself stays in
    // the game until the next fixture replaces it.
    ~GameMusicTest() override
    {
        mSound.mSounds.StopStreams();
        gUserConfig = mPreviousConfig;
    }

    GameMusic& Music() { return *mGame.mMusic; }
    // One update's music step of the given length.
    void Step(float seconds)
    {
        // The music step takes the frame time in seconds and in milliseconds, so both are set from
        // one value: 0.05 s also gives 50 ms.
        mGame.mClock.mFrameTime = seconds;
        mGame.mClock.mFrameTimeMs = seconds * 1000.0f;
        mGame.mMusic->Update(mGame.mClock.mFrameTime, mGame.mClock.mFrameTimeMs);
        mSound.mAudio.Update();
    }
    std::string Current() { return WStringToString(Music().mCurrentSong); }

    SLVGame& mGame;
    test::SoundSystem mSound;
    // Default volumes apply unless a test changes them; the volume test counts on a music volume
    // of 0.2.
    UserConfig mConfig;
    UserConfig* mPreviousConfig = nullptr;
};

TEST_F(GameMusicTest, ASongRequestFadesTheCurrentOneOutOverATenthAtLeast)
{
    // The first step is what starts a song; before it there is nothing to fade out.
    Step(0.02f);
    ASSERT_FALSE(Current().empty());
    const std::string first = Current();
    EXPECT_TRUE(FirstSongs.count(Music().FindSong(first))) << first;
    EXPECT_TRUE(GameMusic::IsStreamPlaying());

    // A fade of 0 s is stretched to 0.1 s. After 0.05 s half the gain is left and the old song is
    // still current; at 0.11 s in all the fade has run out and song 3 plays at the full music
    // volume.
    Music().PlaySong(3, 0.0f);
    Step(0.05f);
    EXPECT_EQ(Current(), first);
    EXPECT_NEAR(Music().GetMusicGain(), 0.5f * mConfig.mMusicVolume, 1e-5f);
    Step(0.06f);
    EXPECT_EQ(Current(), "5 Cosmic Rain.ogg");
    EXPECT_TRUE(GameMusic::IsStreamPlaying());
    EXPECT_NEAR(Music().GetMusicGain(), mConfig.mMusicVolume, 1e-6f);

    // The song playing, an unknown one and an index out of range change nothing.
    for (int32_t index : {3, -1, GameMusic::SongCount})
    {
        Music().PlaySong(index, 1.0f);
        // The fade flag staying true shows that no change of song was begun. SongCount is the
        // first index past the end.
        EXPECT_TRUE(Music().mSongFadeDone) << index;
    }
    Music().PlaySong("no such song.ogg", 1.0f);
    EXPECT_TRUE(Music().mSongFadeDone);
    // A request by name is turned into a playlist index. The number in the file name is not that
    // index: "2 Alone.ogg" is 0, as "5 Cosmic Rain.ogg" is 3 above.
    Music().PlaySong("2 Alone.ogg", 1.0f);
    EXPECT_EQ(Music().mRequestedSong, 0);
}

TEST_F(GameMusicTest, AfterAStopOnlyASongRequestStartsTheMusicAgain)
{
    Step(0.02f);
    ASSERT_FALSE(Current().empty());
    // While the start-up loading holds the music, a stop does nothing.
    mGame.mMusicLocked = true;
    // The lock is checked when the stop is asked for, so no fade begins and nothing is left over
    // to run once the lock is lifted.
    Music().StopPlayingSong(0.0f);
    EXPECT_TRUE(Music().mSongFadeDone);
    mGame.mMusicLocked = false;

    Music().StopPlayingSong(0.0f);
    EXPECT_FALSE(Music().mAutoPlayNextSong);
    // One step of 0.15 s outlasts the shortest fade of 0.1 s, so the stop is complete after it.
    Step(0.15f);
    EXPECT_TRUE(Current().empty());
    EXPECT_FALSE(GameMusic::IsStreamPlaying());
    // Turning the automatic next song back on by hand is not enough: half a second of further
    // steps still starts nothing.
    Music().mAutoPlayNextSong = true;
    for (int i = 0; i < 5; ++i)
        Step(0.1f);
    EXPECT_TRUE(Current().empty());
    EXPECT_FALSE(GameMusic::IsStreamPlaying());

    // A negative fade length is treated like 0 and becomes 0.1 s, which the step of 0.11 s passes.
    Music().PlaySong(1, -3.0f);
    Step(0.11f);
    EXPECT_EQ(Current(), "3 Tranquility.ogg");
}

TEST_F(GameMusicTest, MissingPlaylistFilesAreSkipped)
{
    Music().mPlaylist[5] = u"Missing.ogg";
    // Song 5 cannot be opened, so the same step moves on to 6, "8 Dark Matter.ogg", and leaves 7
    // as the one to follow.
    Music().mNextSong = 5;
    Step(0.02f);
    EXPECT_EQ(Current(), "8 Dark Matter.ogg");
    EXPECT_EQ(Music().mNextSong, 7);

    // With no file at all nothing plays, and nothing is tried once more at once.
    mSound.mSounds.StopStreams();
    for (std::u16string& name : Music().mPlaylist)
        name = u"Missing.ogg";
    // With every entry missing, the search for a playable file has to give up after a bounded
    // number of tries, or this step would not return.
    Step(0.02f);
    EXPECT_TRUE(Current().empty());
    EXPECT_FALSE(GameMusic::IsStreamPlaying());
}

TEST_F(GameMusicTest, TheFirstSongIsNeverAnExcludedOne)
{
    // The game seeds its generator from the time of day.
    std::set<int32_t> seen;
    // The strides give 5 hours, 9 minutes and 6 seconds, so 270 fixed clock times. The seeds are
    // the same on every run, which is why the set of picks can be compared exactly at the end.
    for (int32_t hour = 0; hour < 24; hour += 5)
        for (int32_t minute = 0; minute < 60; minute += 7)
            for (int32_t second = 0; second < 60; second += 11)
            {
                SeedFromClock(mGame.mRandom, hour, minute, second);
                // The pick is read straight after construction, with no update in between, so it
                // is the constructor's own choice from the freshly seeded generator.
                GameMusic music(mGame);
                EXPECT_TRUE(FirstSongs.count(music.mNextSong)) << hour << ":" << minute << ":" << second;
                seen.insert(music.mNextSong);
            }
    EXPECT_EQ(seen, FirstSongs);
}

TEST_F(GameMusicTest, TheMusicStepsBackWhileTheHelpWindowIsOpen)
{
    mGame.mWindow.mWindowSize = VectorI(1280, 720);
    mGame.mEditWindows.CreateWindows(mGame.mWindow.mWindowSize);
    EditWindow* help = mGame.mEditWindows.GetHelpWindow();
    ASSERT_NE(help, nullptr);
    help->mVisible = true;
    // With no steps due and a frame time of 0, this update sets the target while the level stays
    // at its start of 1 for the fade below.
    mGame.mClock.mStepsDue = 0;
    mGame.mClock.mFrameTime = mGame.mClock.mFrameTimeMs = 0.0f;
    mGame.mUpdate->Update();
    // Step runs the music alone and not the game's update, so hiding the window here leaves the
    // target as it was.
    help->mVisible = false;
    EXPECT_EQ(Music().mMusicLevelTarget, GameMusic::HelpOpenLevel);

    // The level moves in a straight line by 0.45 in half a second: 1 to 0.55, then to 0.1, where
    // it stops without overshooting.
    for (float expected : {0.55f, 0.1f, 0.1f})
    {
        Step(0.5f);
        EXPECT_NEAR(Music().mMusicLevel, expected, 1e-5f);
    }
    EXPECT_NEAR(Music().GetMusicGain(), 0.1f * mConfig.mMusicVolume, 1e-6f);
    // A video plays at the full level.
    mGame.mVideoPlaying = true;
    // The gain is exactly 1 although the level is still 0.1, so neither the ducking nor the user's
    // music volume counts during a video.
    EXPECT_EQ(Music().GetMusicGain(), 1.0f);
    mGame.mVideoPlaying = false;

    // Closed again, it fades back from where it is.
    Music().SetDuckingTarget(false);
    Step(0.5f);
    EXPECT_NEAR(Music().mMusicLevel, 0.55f, 1e-5f);
}

TEST_F(GameMusicTest, TheGameScenesSoundsFadeAgainstTheMenuOnlyInACameraTransition)
{
    SceneCore& scene = test::CoreOf(mGame.mGameScene);
    SceneUpdate& stepping = test::OwnerOf<SceneUpdate>(mGame.mGameScene);
    Camera& transition = test::OwnerOf<SceneCameras>(mGame.mGameScene).mTransitionCamera;
    const float zoom = transition.mZoom;
    transition.mZoom = 75.0f;  // halfway out to the menu
    struct Case
    {
        const char* name;
        bool leaving;
        bool arriving;
        bool mappable;
        Scene* current;
        float weight;
    };
    // With the zoom at 75 a mappable scene gets a weight of 0.5, while another scene gets the full
    // 1 whichever way it is moving. Without a transition, or with the menu current, the weight is
    // 0 whatever the zoom.
    const Case cases[] = {
        {"no transition", false, false, true, &mGame.mGameScene, 0.0f},
        {"mappable scene leaving", true, false, true, &mGame.mGameScene, 0.5f},
        {"other scene leaving", true, false, false, &mGame.mGameScene, 1.0f},
        {"other scene arriving", false, true, false, &mGame.mGameScene, 1.0f},
        {"the menu current", true, false, true, &mGame.mMenuScene, 0.0f},
    };
    for (const Case& c : cases)
    {
        StepOf(scene).mTransitionOut = c.leaving;
        StepOf(scene).mTransitionIn = c.arriving;
        stepping.mMappableWorld = c.mappable;
        mGame.mCurrentScene = c.current;
        EXPECT_EQ(mGame.mFrameDriver->GetSoundMixWeight(), c.weight) << c.name;
    }
    // The shared scene must not stay in a transition, or later tests would see its flags.
    StepOf(scene).mTransitionOut = StepOf(scene).mTransitionIn = stepping.mMappableWorld = false;
    mGame.mCurrentScene = &mGame.mGameScene;
    transition.mZoom = zoom;
}

TEST_F(GameMusicTest, VolumesChangeOnlyInsideTheLuaHooksAndWithinRange)
{
    GameUserChoices& choices = *mGame.mUserChoices;
    GameUpdate& update = *mGame.mUpdate;
    // A countdown of 0 is the starting point, so a refused change can be told from one that
    // schedules a save.
    update.mUserConfigSaveCountdown = 0.0f;
    choices.SetMusicVolume(0.7f);
    EXPECT_EQ(mConfig.mMusicVolume, 0.2f);
    EXPECT_EQ(update.mUserConfigSaveCountdown, 0.0f);

    mGame.mInLuaUpdate = true;
    struct Case
    {
        float given;
        float stored;
    };
    // Finite values are clamped to 0 through 1, but infinity becomes 0 and not 1, so values that
    // are not finite have to be caught before the clamp.
    for (const Case c : {Case{1.5f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.25f, 0.25f},
                         Case{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                         Case{std::numeric_limits<float>::infinity(), 0.0f}})
    {
        // Each case starts from 0.5, which none of them expects, so a call that stored nothing
        // would show.
        choices.SetFXVolume(0.5f);
        choices.SetFXVolume(c.given);
        EXPECT_EQ(mConfig.mFXVolume, c.stored) << c.given;
    }
    choices.SetVoiceVolume(0.3f);
    EXPECT_EQ(mConfig.mVoiceVolume, 0.3f);
    // A changed volume sets the save countdown to 5.
    EXPECT_EQ(update.mUserConfigSaveCountdown, 5.0f);
    // The same value again does not start the countdown anew.
    update.mUserConfigSaveCountdown = 2.0f;
    choices.SetVoiceVolume(0.3f);
    EXPECT_EQ(update.mUserConfigSaveCountdown, 2.0f);
    mGame.mInLuaUpdate = false;
    update.mUserConfigSaveCountdown = 0.0f;
}

TEST_F(GameMusicTest, PreviewsAlternateInASetAndPlayOnlyKnownFiles)
{
    GameSoundPreviews& previews = *mGame.mSoundPreviews;
    mSound.AddWav("Ambience\\wind.wav");
    mSound.AddWav("Ambience\\rain.wav");
    SoundSetMan sets;
    SoundSet* set = test::AddSoundSet(sets, "Weather", {"Ambience\\wind.wav", "Ambience\\rain.wav"});
    // No pick is -1, so the first preview may be either sound. With two sounds in the set,
    // differing from the last pick then means strict alternation.
    int32_t last = -1;
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_NE(previews.PlaySoundPreview(set), nullptr);
        EXPECT_NE(set->mLastPick, last);
        last = set->mLastPick;
    }
    EXPECT_EQ(previews.PlaySoundPreview(nullptr), nullptr);

    // Page paths are percent-encoded, with "/" between folders.
    Sound* wind = previews.PlaySoundFilePreview("Ambience%2Fwind.wav");
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->mType, SoundTypePreview);
    // The serial is kept because the sound object may be gone once it is stopped, and reading
    // through the old pointer would then be invalid.
    const uint64_t serial = wind->mSerial;
    // An empty path, an unknown file, a cut-off escape, a digit that is not hexadecimal, a lone
    // percent sign and a path that climbs out of its folder all give null. The wind preview is
    // already dropped after the first of them.
    for (const char* path : {"", "Ambience%2Fsnow.wav", "Ambience%2", "Ambience%2Gwind.wav", "%", "../Ambience/wind.wav"})
    {
        EXPECT_EQ(previews.PlaySoundFilePreview(path), nullptr) << path;
        EXPECT_EQ(previews.mPreviewSound, nullptr) << path;
    }
    // The preview before a new one is stopped.
    Sound* stopped = mSound.mSounds.FindSound(serial);
    // A stopped sound may have been removed or may still be listed as finished; both count.
    EXPECT_TRUE(!stopped || stopped->mFinished);
}

}  // namespace
}  // namespace SLV
