// The game's music: the playlist of the music folder played song after song,
// the fade-out that ends a song before the next, the ducking while the help
// window is open, and the gain the sound front gives the music streams. Owned
// by the game; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SLV {

class SLVGame;

class GameMusic
{
public:
    static constexpr int32_t SongCount = 17;
    static constexpr float HelpOpenLevel = 0.1f;

    // Fills the playlist and draws the first song from the game's generator.
    explicit GameMusic(SLVGame& game);
    GameMusic(const GameMusic&) = delete;
    GameMusic& operator=(const GameMusic&) = delete;

    // Once per update (seconds and milliseconds of the frame): the ducking
    // fade, the song fade-out, the wait, and the next song when none plays.
    void Update(float seconds, float ms);
    // Fades the current song out over at least 0.1 s and then plays the song
    // of that index (or playlist file name); nothing for an unknown song or
    // the one playing now.
    void PlaySong(int32_t index, float fadeSeconds);
    void PlaySong(const std::string& fileName, float fadeSeconds);
    // Fades the current song out and plays nothing more until PlaySong;
    // nothing while the start-up loading holds the music.
    void StopPlayingSong(float fadeSeconds);
    // While a video plays: no song, and a wait of 3 s once it ends.
    void HoldForVideo();
    // The ducking level to fade to over a second: 0.1 while the help window
    // is open, else 1.
    void SetDuckingTarget(bool helpOpen);
    // The factor the sound front gives the music streams.
    float GetMusicGain() const;

    std::string GetCurrentSong() const;
    std::vector<std::string> GetAllSongs() const;
    int32_t FindSong(const std::string& fileName) const;
    // Whether a song, not a stream of another kind, may be starting or playing.
    static bool IsStreamPlaying();

    std::vector<std::u16string> mPlaylist;
    int32_t mNextSong = 0;  // the playlist's selected index
    std::u16string mCurrentSong;
    float mSongWaitMs = 0.0f;
    bool mAutoPlayNextSong = true;
    // Set by StopPlayingSong: the automatic playlist waits for a PlaySong.
    bool mStopped = false;
    float mMusicLevel = 1.0f;
    float mMusicLevelStart = 1.0f;
    float mMusicLevelTarget = 1.0f;
    float mMusicLevelFadeTime = 1.0f;
    float mMusicLevelFadeDuration = 1.0f;
    float mSongFadeTime = 0.0f;
    float mSongFadeDuration = 1.0f;
    bool mSongFadeDone = true;
    bool mSongFading = false;
    int32_t mRequestedSong = -1;

private:
    // Starts the first existing playlist file from the next index on.
    void StartNextSong();
    void StartFadeOut(float fadeSeconds);

    SLVGame& mGame;
};

}  // namespace SLV
