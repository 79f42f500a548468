// Full-window videos (the intro among them): the request a script makes, the
// video window kept covering the main window while it plays, the skip by a
// click and the end, after which the paused scene runs again. Owned by the
// game; main thread only. The video itself plays in the edit window of the
// video kind.
#pragma once

#include <string>

namespace SLV {

class EditWindow;
class SLVGame;

class VideoPlayback
{
public:
    // A click skips a video only after it has run this long, except on the
    // developer's machine.
    static constexpr float LeastSecondsBeforeSkip = 6.0f;

    explicit VideoPlayback(SLVGame& game) : mGame(game) {}
    VideoPlayback(const VideoPlayback&) = delete;
    VideoPlayback& operator=(const VideoPlayback&) = delete;

    // Lua PlayVideo: the frame driver opens the video; nothing in edit mode.
    void RequestVideo(const std::string& name, float skipSeconds);
    // Once per frame while a video plays (seconds: the frame time).
    void Update(float seconds);
    // A skip (a click, Lua AbortPlayingVideo, the end of the video): nothing
    // in the first seconds of the video unless this is the developer's machine.
    void Skip();
    // Ends the playback: its window closes and a paused scene resumes.
    void End();
    bool MaySkipNow() const;

private:
    EditWindow* Window() const;
    // Keeps the video window covering the main window.
    void CoverMainWindow(EditWindow& window) const;

    SLVGame& mGame;
};

}  // namespace SLV
