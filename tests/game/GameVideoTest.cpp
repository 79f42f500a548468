// The intro video played for real: the shipped video decoded by FFmpeg on its
// own thread into the game's video window, the shipped intro music on
// OpenAL's null backend driving the clock, and the game's frame driver
// opening, advancing and ending it.
#include "game/VideoPlayback.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "audio/mixer/AudioMixer.h"
#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "common/ShippedData.h"
#include "common/SoundSystem.h"
#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/FrameClock.h"
#include "game/FrameDriver.h"
#include "game/GameMusic.h"
#include "game/WindowState.h"
#include "platform/win/WinApi.h"
#include "render/TextureMan.h"
#include "ui/EditWindowMan.h"
#include "world/SceneCameras.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

using namespace std::chrono_literals;

// The game with its edit windows, a texture manager for the video texture,
// and the shipped video and music in the data folder.
struct VideoGame
{
    VideoGame() : game(test::SharedGame()), sound(true)
    {
        static TextureMan textures;
        test::InstallShippedData({"Video", "Audio/Music"});
        // The intro music is a shipped file, not one of the scratch folder.
        sound.mAudio.mAudioFolder = u"Audio";
        game.mWindow.mWindowSize = VectorI(1280, 720);
        game.mEditWindows.CreateWindows(game.mWindow.mWindowSize);
        window = game.mEditWindows.GetWindowOfKind(EditWindow::KindPage1080);
        previousConfig = gUserConfig;
        gUserConfig = &config;
        // A scene that has not stepped yet starts no sound, the intro music neither.
        StepOf(test::CoreOf(game.mGameScene)).mFrame = 1;
    }
    ~VideoGame()
    {
        game.mVideo->End();
        gUserConfig = previousConfig;
    }

    // One frame of the driver's clock and update part, on the real clock (at
    // least a millisecond after the last) as the music plays.
    void Frame()
    {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        now = std::max(now + 1, 1000 + uint32_t(ms.count()));
        game.mFrameDriver->Advance(now);
        sound.mAudio.Update();
    }

    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            sound.mAudio.Update();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    SLVGame& game;
    test::SoundSystem sound;
    UserConfig config;
    UserConfig* previousConfig = nullptr;
    EditWindow* window = nullptr;
    uint32_t now = 1000;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

int32_t Highest(EditWindow& w)
{
    std::lock_guard<std::mutex> lock(w.mVideoMutex);
    return w.mHighestVideoFrame;
}

TEST(GameVideo, TheIntroPlaysWithItsMusicAndItsEndResumesTheScene)
{
    VideoGame v;
    SLVGame& game = v.game;
    ASSERT_NE(v.window, nullptr);
    game.mClock.mLastTimeMs = v.now;
    game.mVideoTime = 0.0f;

    game.mVideo->RequestVideo("Intro.avi", 2.0f);
    EXPECT_EQ(game.mVideoToPlay, u"Intro.avi");
    EXPECT_EQ(game.mVideoSkipTime, 2.0f);
    // The video window covers the main window.
    EXPECT_EQ(v.window->GetPlacement(), (EditWindowRect{0, 720, 1280, 720}));

    // The first frame opens it: the scene pauses and the decoder starts.
    v.Frame();
    ASSERT_TRUE(game.mVideoPlaying);
    ASSERT_TRUE(v.window->IsVideoPlaying());
    EXPECT_TRUE(StepOf(test::CoreOf(game.mGameScene)).mPaused);
    EXPECT_TRUE(game.mVideoToPlay.empty());

    // The decoder runs five frames ahead and then waits for the picture.
    ASSERT_TRUE(v.WaitFor([&] { return v.window->CountQueuedVideoFrames() == 5; }))
        << v.window->CountQueuedVideoFrames() << " texture " << v.window->mVideoTexture;
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(v.window->CountQueuedVideoFrames(), 5);
    EXPECT_EQ(Highest(*v.window), 4);

    // Before the intro music (the first five updates) the clock stays at 0:
    // the first frame shows, in its colours (a dark grey top-left quadrant).
    const VectorI size = v.window->mVideoSize;
    ASSERT_EQ(size, VectorI(160, 90));
    std::vector<uint8_t> pixels(size_t(size.mX * size.mY * 4), 0);
    for (int i = 0; i < 3; ++i)
        v.Frame();
    EXPECT_EQ(v.window->mVideoClock, 0.0f);
    EXPECT_EQ(v.sound.mSounds.mStreams.count, 0);
    ASSERT_TRUE(v.window->CopyVideoFrame(pixels.data(), size));
    EXPECT_EQ(v.window->mShownVideoFrame, 0);
    EXPECT_NEAR(pixels[0], 40, 12);
    EXPECT_EQ(pixels[3], 255);
    // The same frame again copies nothing.
    std::vector<uint8_t> untouched(pixels.size(), 7);
    EXPECT_FALSE(v.window->CopyVideoFrame(untouched.data(), size));
    EXPECT_EQ(untouched, std::vector<uint8_t>(pixels.size(), 7));

    // A click in the first seconds does not skip it.
    game.mVideo->Skip();
    EXPECT_TRUE(game.mVideoPlaying);

    // The fifth update starts the intro music; the clock then follows its samples.
    v.Frame();
    ASSERT_EQ(v.sound.mSounds.mStreams.count, 1);
    AudioHandle* voice = v.sound.mSounds.mStreams.data[0]->mHandle;
    ASSERT_NE(voice, nullptr);
    ASSERT_TRUE(v.WaitFor([&] { return voice->Tell(0) > 4410; }));
    v.window->CopyVideoFrame(pixels.data(), size);
    EXPECT_GT(v.window->mVideoClock, 0.09f);
    EXPECT_NEAR(v.window->mVideoClock, float(voice->Tell(0)) / 44100.0f, 0.05f);
    // The copy dropped the frames before the one shown, so the decoder goes on.
    EXPECT_GT(v.window->mShownVideoFrame, 0);
    ASSERT_TRUE(v.WaitFor([&] { return Highest(*v.window) > 4; }));

    // Played to its end, the video stops; its window closes and the scene runs
    // again once the playback may be skipped.
    int32_t lastShown = 0;
    ASSERT_TRUE(v.WaitFor([&] {
        v.window->CopyVideoFrame(pixels.data(), size);
        lastShown = std::max(lastShown, v.window->mShownVideoFrame);
        v.Frame();
        return !v.window->IsVideoPlaying();
    }));
    EXPECT_EQ(lastShown, 24);
    EXPECT_LT(game.mVideoTime, VideoPlayback::LeastSecondsBeforeSkip);
    v.Frame();
    EXPECT_TRUE(game.mVideoPlaying);
    game.mVideoTime = VideoPlayback::LeastSecondsBeforeSkip;
    v.Frame();
    EXPECT_FALSE(game.mVideoPlaying);
    EXPECT_FALSE(v.window->mVisible);
    EXPECT_FALSE(StepOf(test::CoreOf(game.mGameScene)).mPaused);
    // Its step ran in the same frame.
    EXPECT_GT(StepOf(test::CoreOf(game.mGameScene)).mFrame, 1);
    EXPECT_EQ(StepOf(test::CoreOf(game.mGameScene)).mResumeFrames, 3);
    EXPECT_EQ(test::OwnerOf<SceneCameras>(game.mGameScene).mGameCamera.mZoom, 1.28f);
    EXPECT_EQ(v.window->CountQueuedVideoFrames(), 0);
    EXPECT_EQ(v.window->GetVideoMesh(), nullptr);
    // The music resumes three seconds later (the frame's update has begun the wait).
    EXPECT_GT(game.mMusic->mSongWaitMs, 2900.0f);
    EXPECT_LE(game.mMusic->mSongWaitMs, 3000.0f);
}

TEST(GameVideo, AClickSkipsOnlyAfterSixSecondsOrOnTheDevelopersMachine)
{
    VideoGame v;
    SLVGame& game = v.game;
    struct Case
    {
        const char* machine;
        float seconds;
        bool skips;
    };
    const Case cases[] = {
        {"user-computer", 0.5f, false},
        {"user-computer", 5.9f, false},
        {"user-computer", 6.0f, true},
        {"Tavo-QEN", 0.5f, true},
    };
    for (const Case& c : cases)
    {
        v.config.mName = c.machine;
        game.mVideoPlaying = true;
        game.mVideoTime = c.seconds;
        game.mVideo->Skip();
        EXPECT_EQ(game.mVideoPlaying, !c.skips) << c.machine << " at " << c.seconds;
        game.mVideo->End();
    }
    // The machine that may skip at once is a setting.
    gSLVOptions->mDeveloperMachineName = "user-computer";
    v.config.mName = "user-computer";
    game.mVideoPlaying = true;
    game.mVideoTime = 0.5f;
    game.mVideo->Skip();
    EXPECT_FALSE(game.mVideoPlaying);
    gSLVOptions->mDeveloperMachineName = "Tavo-QEN";
}

TEST(GameVideo, NamesOutsideTheVideoFolderAreRefused)
{
    VideoGame v;
    SLVGame& game = v.game;
    const std::string names[] = {"", ".", "..", "../Intro.avi", "Sub/Intro.avi", "Sub\\Intro.avi", "C:Intro.avi",
                                 std::string("Intro\0.avi", 10)};
    for (const std::string& name : names)
    {
        game.mVideo->RequestVideo(name, 0.0f);
        EXPECT_TRUE(game.mVideoToPlay.empty()) << name;
        if (!name.empty() && name.find('\0') == std::string::npos)
        {
            EXPECT_NE(SLVLogger::GetLastError().find("\"" + name + "\""), std::string::npos) << name;
        }
        EXPECT_FALSE(game.mEditWindows.PlayVideo(StringToWString(name))) << name;
        EXPECT_FALSE(v.window->IsVideoPlaying()) << name;
    }
}

TEST(GameVideo, AVideoThatCannotPlayOrBreaksOffEnds)
{
    VideoGame v;
    SLVGame& game = v.game;
    game.mClock.mLastTimeMs = v.now;

    // A file that is not there: the window has no video and the scene goes on.
    EXPECT_FALSE(v.window->LoadVideo(u"Missing.avi"));
    EXPECT_FALSE(v.window->StartVideo());
    EXPECT_FALSE(v.window->IsVideoPlaying());
    game.mVideoToPlay = u"Missing.avi";
    v.Frame();
    EXPECT_TRUE(game.mVideoPlaying);
    EXPECT_TRUE(StepOf(test::CoreOf(game.mGameScene)).mPaused);
    game.mVideoTime = VideoPlayback::LeastSecondsBeforeSkip;
    v.Frame();
    EXPECT_FALSE(game.mVideoPlaying);
    EXPECT_FALSE(StepOf(test::CoreOf(game.mGameScene)).mPaused);

    // A file cut off in the middle plays what it holds and ends.
    const std::string shipped = win::NativePath(ResolvePath(u"DATA:Video\\Intro.avi"));
    std::ifstream in(shipped, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000u);
    const std::string cut = win::NativePath(ResolvePath(u"DATA:Video\\GameVideoTest-cut.avi"));
    std::ofstream(cut, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size() * 6 / 10));
    game.mVideoToPlay = u"GameVideoTest-cut.avi";
    v.Frame();
    const bool opened = game.mVideoPlaying;
    std::vector<uint8_t> pixels(160 * 90 * 4);
    const bool ended = v.WaitFor([&] {
        v.window->CopyVideoFrame(pixels.data(), VectorI(160, 90));
        v.Frame();
        return !v.window->IsVideoPlaying();
    });
    game.mVideo->End();
    std::filesystem::remove(cut);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(v.window->IsVideoPlaying());
}

TEST(EditWindowVideo, TheFrameNearestTheClockIsShownTheEarlierOnATie)
{
    static TextureMan textures;
    EditWindow w;
    w.mVideoTexture = gTextureMan->CreateTexture(VectorI(2, 1), false, true, 0);
    w.mVideoSize = VectorI(2, 1);
    auto queue = [&](float time, int index, uint8_t value) {
        auto frame = std::make_unique<VideoDecoder::VideoDataInfo>();
        frame->mBytes.assign(8, value);
        frame->mLineSize = 8;
        frame->mTime = time;
        frame->mFrameIndex = index;
        w.mVideoFrames.push_back(std::move(frame));
    };
    queue(0.25f, 0, 1);
    queue(0.75f, 1, 2);
    queue(1.25f, 2, 3);
    w.mVideoClock = 0.5f;
    EXPECT_EQ(w.PickVideoFrameTime(), 0.25f);
    uint8_t pixels[8] = {};
    ASSERT_TRUE(w.CopyVideoFrame(pixels, VectorI(2, 1)));
    EXPECT_EQ(pixels[0], 1);
    EXPECT_EQ(w.PickVideoFrameTime(), -1.0f);
    // Nearer the next frame: it shows and the older one goes.
    w.mVideoClock = 0.6f;
    ASSERT_TRUE(w.CopyVideoFrame(pixels, VectorI(2, 1)));
    EXPECT_EQ(pixels[0], 2);
    EXPECT_EQ(w.CountQueuedVideoFrames(), 2);
    // The video quad fits the window and keeps the frame's shape.
    w.mWidth = 400;
    w.mHeight = 400;
    Mesh* mesh = w.GetVideoMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mBounds.mP1, VectorF(0.0f, 100.0f));
    EXPECT_EQ(mesh->mBounds.mP2, VectorF(400.0f, 300.0f));
}

}  // namespace
}  // namespace SLV
