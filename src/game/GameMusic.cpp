/*
 * Update drives the music from a few shared fields: the requests only record what is wanted, and
 * the streams are stopped or started inside Update. PlaySong and StopPlayingSong begin a fade and
 * note the requested song or its absence; when the fade time is up, Update stops the streams and
 * the next start takes the request. A wait in milliseconds can hold back that start, after a video
 * or a failed start. Fading does not touch the streams themselves: GetMusicGain works the factor
 * out from the current fade times.
 */
#include "game/GameMusic.h"

#include <algorithm>

#include "audio/Sound.h"
#include "audio/SoundMan.h"
#include "foundation/Drives.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "game/EngineTuning.h"
#include "game/SLVGame.h"

namespace SLV {

namespace {

// SongCount must match the number of names. One name too many does not compile, while one too few
// leaves a null entry that the constructor would still convert.
const char* const Playlist[GameMusic::SongCount] = {
    "2 Alone.ogg",        "3 Tranquility.ogg", "4 Enter Glebora.ogg", "5 Cosmic Rain.ogg",  "6 New Grounds.ogg",
    "7 Genesis.ogg",      "8 Dark Matter.ogg", "9 Eclipse.ogg",       "10 Eternal Search.ogg", "11 Abyss.ogg",
    "12 Centuries.ogg",   "13 Inner Hero.ogg", "14 No Regrets.ogg",   "15 The Mission.ogg", "16 Remember.ogg",
    "17 Where Is Home.ogg", "18 Stargazer.ogg",
};

// The songs that may open the game; the others only follow.
constexpr int32_t FirstSongs[] = {0, 1, 4, 5, 6, 7, 8, 9, 10, 14, 15};

// Keeps the divisor in GetMusicGain above zero, so a requested fade of 0 s takes 0.1 s.
constexpr float LeastFadeSeconds = 0.1f;
constexpr float VideoSongWaitMs = 3000.0f;
// A song whose stream would not start is not retried at once every update.
constexpr float FailedStartWaitMs = 1000.0f;

}  // namespace

// Nothing plays yet: the first start happens in Update. If the drawn file is missing,
// StartNextSong moves on, possibly to a song outside FirstSongs.
GameMusic::GameMusic(SLVGame& game) : mGame(game)
{
    for (const char* name : Playlist)
        mPlaylist.push_back(StringToWString(name));
    mNextSong = FirstSongs[game.mRandom.GetRandomIndex(int32_t(std::size(FirstSongs)))];
}

bool GameMusic::IsStreamPlaying()
{
    if (!gSoundMan)
        return false;
    for (int32_t i = 0; i < gSoundMan->mStreams.count; ++i)
        if (!gSoundMan->mStreams.data[i]->mFinished)
            return true;
    return false;
}

void GameMusic::Update(float seconds, float ms)
{
    // The ducking fade.
    if (mMusicLevelFadeTime < mMusicLevelFadeDuration)
    {
        mMusicLevelFadeTime += seconds;
        // Capped at 1 so that a long frame cannot overshoot the target. Going from 1 to 0.1, half
        // a second gives k = 0.5 and a level of 0.55.
        const float k = std::min(mMusicLevelFadeTime / mMusicLevelFadeDuration, 1.0f);
        mMusicLevel = mMusicLevelStart + (mMusicLevelTarget - mMusicLevelStart) * k;
    }
    // The song fade-out ends the song.
    if (!mSongFadeDone)
    {
        mSongFadeTime += seconds;
        if (mSongFadeTime >= mSongFadeDuration)
        {
            mSongFadeDone = true;
            mSongFading = false;
            if (gSoundMan)
                gSoundMan->StopStreams();
            mCurrentSong.clear();
            // A wait still running would delay the requested song beyond its fade.
            mSongWaitMs = 0.0f;
            mNextSong = mRequestedSong >= 0 && mRequestedSong < int32_t(mPlaylist.size()) ? mRequestedSong : -1;
        }
    }
    if (mSongWaitMs > 0.0f)
    {
        mSongWaitMs -= ms;
        // The fades above have already advanced, so a wait holds back only the start of a song.
        return;
    }
    if (!mSongFadeDone || IsStreamPlaying())
        return;
    mCurrentSong.clear();
    // A request passes even when automatic play is off or stopped.
    if (((mAutoPlayNextSong && !mStopped) || mRequestedSong >= 0) && !mPlaylist.empty())
        StartNextSong();
}

void GameMusic::StartNextSong()
{
    // After a fade without a request the index is -1, which counts as the first song.
    int32_t next = std::max(mNextSong, 0);
    if (mRequestedSong >= 0)
    {
        next = mRequestedSong;
        mRequestedSong = -1;
    }
    const int32_t count = int32_t(mPlaylist.size());
    for (int32_t i = 0; i < count; ++i)
    {
        // The search wraps round: from index 15 of 17 it tries 15, 16, 0, 1 and so on, each once.
        // A requested song whose file is missing therefore gives way to the next one present.
        const int32_t index = (next + i) % count;
        const std::u16string& name = mPlaylist[size_t(index)];
        if (!FileExists(u"DATA:Audio\\Music\\" + name))
            continue;
        mCurrentSong = name;
        mNextSong = (index + 1) % count;
        Sound* stream = gSoundMan ? gSoundMan->PlayStream(u"Music\\" + name) : nullptr;
        if (!stream || stream->mFinished)
            mSongWaitMs = FailedStartWaitMs;
        return;
    }
}

void GameMusic::StartFadeOut(float fadeSeconds)
{
    mSongFadeTime = 0.0f;
    mSongFadeDone = false;
    mSongFadeDuration = std::max(fadeSeconds, LeastFadeSeconds);
    mSongFading = true;
}

void GameMusic::PlaySong(int32_t index, float fadeSeconds)
{
    // A NaN would pass through std::max in StartFadeOut, and the fade would then never reach its
    // end.
    fadeSeconds = FiniteOrZero(fadeSeconds, "PlaySong");
    if (index < 0 || index >= int32_t(mPlaylist.size()) || mPlaylist[size_t(index)] == mCurrentSong)
        return;
    StartFadeOut(fadeSeconds);
    mRequestedSong = index;
    mStopped = false;
}

void GameMusic::PlaySong(const std::string& fileName, float fadeSeconds)
{
    PlaySong(FindSong(fileName), fadeSeconds);
}

void GameMusic::StopPlayingSong(float fadeSeconds)
{
    fadeSeconds = FiniteOrZero(fadeSeconds, "StopPlayingSong");
    if (mGame.mMusicLocked)
        return;
    StartFadeOut(fadeSeconds);
    // Drops a request still waiting for its fade, which would otherwise start once this fade ends.
    mRequestedSong = -1;
    mAutoPlayNextSong = false;
    mStopped = true;
}

void GameMusic::HoldForVideo()
{
    mCurrentSong.clear();
    // Each call sets the full wait again, so repeated calls keep the countdown from running out. A
    // requested song is kept and can start afterwards.
    mSongWaitMs = VideoSongWaitMs;
    mSongFadeDone = true;
}

void GameMusic::SetDuckingTarget(bool helpOpen)
{
    const float target = helpOpen ? HelpOpenLevel : 1.0f;
    // Repeated calls with the same state must not restart the fade. A change halfway starts from
    // the level reached, so there is no jump.
    if (mMusicLevelTarget == target)
        return;
    mMusicLevelFadeTime = 0.0f;
    mMusicLevelFadeDuration = 1.0f;
    mMusicLevelStart = mMusicLevel;
    mMusicLevelTarget = target;
}

float GameMusic::GetMusicGain() const
{
    if (mGame.mVideoPlaying)
        return 1.0f;
    float fade = 1.0f;
    if (!mSongFadeDone)
        fade = 1.0f - (mSongFadeDuration > 0.0f ? std::min(mSongFadeTime / mSongFadeDuration, 1.0f) : 0.0f);
    const float volume = gUserConfig ? gUserConfig->mMusicVolume : 1.0f;
    // With a ducking level of 0.1, a volume of 0.5 and a fade half done, the gain is 0.1 * 0.5 *
    // 0.5 = 0.025.
    return mMusicLevel * volume * fade;
}

std::string GameMusic::GetCurrentSong() const
{
    return WStringToString(mCurrentSong);
}

std::vector<std::string> GameMusic::GetAllSongs() const
{
    std::vector<std::string> songs;
    for (const std::u16string& name : mPlaylist)
        songs.push_back(WStringToString(name));
    return songs;
}

int32_t GameMusic::FindSong(const std::string& fileName) const
{
    // The match is exact, with case and extension; the -1 for no match is what PlaySong turns
    // away.
    const std::u16string name = StringToWString(fileName);
    for (size_t i = 0; i < mPlaylist.size(); ++i)
        if (mPlaylist[i] == name)
            return int32_t(i);
    return -1;
}

}  // namespace SLV
