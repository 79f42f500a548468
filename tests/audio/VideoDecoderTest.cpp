/*
 * Runs the FFmpeg video decoder on small videos that the tests write themselves, then on unusable
 * and damaged files. A decoder comes from Open, which gives null and logs a message on failure;
 * Start then runs the callback on another thread until the video ends, the callback returns false
 * or Stop is called. What the callback sees is shared with the test thread, so it is kept behind a
 * mutex or in an atomic. Tests poll with a time limit, so that a hanging decoder fails a test and
 * doesn't block the run.
 */
#include "audio/VideoDecoderFFMpeg.h"

#include "Fixtures.h"
#include "foundation/SLVLogger.h"
#include "media/VideoWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <thread>

extern "C" {
#include <libavutil/log.h>
}

namespace SLV::test {
namespace {

using namespace std::chrono_literals;
using media::QuadrantColour;
using media::Rgb;
using media::VideoParams;
using media::WriteVideo;
using Pictures = std::vector<std::unique_ptr<VideoDecoder::VideoDataInfo>>;

// What a callback received, filled on the decoder's thread.
struct Received
{
    // Guards the fields below, which the decoder's thread writes while the test thread may be
    // reading them.
    std::mutex mutex;
    Pictures pictures;
    int calls = 0;
    // This flag and the next start true and can only fall to false, so one bad call is remembered
    // to the end. They also stay true if no call came, so they mean something only together with a
    // picture count.
    bool emptyAudio = true;
    bool onOtherThread = true;

    // A callback that keeps every picture and goes on until stopAfter pictures.
    VideoDecoder::FrameCallback Keep(int stopAfter = -1)
    {
        // Keep runs on the test's thread, so this is the id that the callback compares with its
        // own.
        const std::thread::id main = std::this_thread::get_id();
        // The callback holds a pointer to this object, which must therefore live until the decoder
        // has made its last call.
        return [this, main, stopAfter](std::unique_ptr<VideoDecoder::VideoDataInfo>&& video,
                                       std::unique_ptr<VideoDecoder::AudioDataInfo>&& audio) {
            std::lock_guard<std::mutex> lock(mutex);
            ++calls;
            emptyAudio = emptyAudio && !audio;
            onOtherThread = onOtherThread && std::this_thread::get_id() != main;
            pictures.push_back(std::move(video));
            // The count is at least 1 here, so the default of -1 never matches and decoding goes
            // on. With stopAfter 3, the third call returns false, after its picture has been
            // stored.
            return calls != stopAfter;
        };
    }
    int Calls()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
};

// Polls every 2 ms and returns false once the limit has passed. The condition is tested before the
// clock, so one that already holds succeeds even with a limit of zero.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// Mean absolute difference of a pixel from a colour.
int Difference(const VideoDecoder::VideoDataInfo& picture, int x, int y, Rgb c)
{
    // Rows are mLineSize bytes apart and pixels four bytes, with red, green and blue first. The
    // fourth byte, alpha, is left out of the comparison.
    const uint8_t* p = &picture.mBytes[size_t(y * picture.mLineSize + x * 4)];
    // The division drops the remainder: channel differences adding up to 38 still count as 12.
    return (std::abs(p[0] - c.r) + std::abs(p[1] - c.g) + std::abs(p[2] - c.b)) / 3;
}

class VideoDecoderTest : public ::testing::Test
{
protected:
    // FFmpeg prints its own messages to the console, and the damaged files would fill the test
    // output. The level holds for the whole process, so setting it once is enough.
    static void SetUpTestSuite() { av_log_set_level(AV_LOG_QUIET); }
    void SetUp() override { mLogger = std::make_unique<SLVLogger>(); }
    void TearDown() override { mLogger.reset(); }

    // Writes a fixture or skips the test when this FFmpeg cannot.
    std::string Write(const std::string& name, const VideoParams& params)
    {
        std::string error;
        const std::string path = FilePath(name);
        // Gives the name of the encoder used, or an empty string when the file couldn't be
        // written. In that case the test is marked as failed, but the path is still returned and
        // the caller carries on.
        const std::string used = WriteVideo(path, params, error);
        if (used.empty())
            ADD_FAILURE() << name << ": " << error;
        else
            std::printf("%s written, video encoder: %s\n", name.c_str(), used.c_str());
        return path;
    }

    std::string FilePath(const std::string& name) const { return mFolder.Path() + "/" + name; }
    // Several codecs are listed because an FFmpeg build may lack some encoders. The other
    // parameters keep their defaults.
    VideoParams Standard() const { return VideoParams{"avi", {"mpeg4", "mjpeg", "ffv1"}}; }

    std::unique_ptr<SLVLogger> mLogger;
    TempFolder mFolder;
};

TEST_F(VideoDecoderTest, FixtureVideosDecodeIntoRgbaPictures)
{
    struct Case
    {
        const char* name;
        VideoParams params;
        int64_t frameCount;   // as the container states it
    };
    // The Matroska file is expected to report a frame count of 0 although it holds pictures, so
    // the count from the container can't be used to tell when a video is complete.
    const Case cases[] = {
        {"avi, MPEG-4 Part 2", {"avi", {"mpeg4", "ffv1"}}, 24},
        {"avi, MJPEG, mono 44100", {"avi", {"mjpeg", "mpeg4"}, true, 10, 80, 32, 10, 44100, 1}, 10},
        {"matroska, FFV1", {"matroska", {"ffv1", "mpeg4"}, true, 12, 48, 64, 30, 8000, 2}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The ending .vid says nothing about the format, so the decoder has to recognise the
        // container by its content.
        const std::string path = Write(std::string(c.name) + ".vid", c.params);
        std::unique_ptr<VideoDecoderFFMpeg> decoder = VideoDecoderFFMpeg::Open(path);
        ASSERT_TRUE(decoder) << SLVLogger::GetLastError();
        int width = 0, height = 0, channels = 0, rate = 0;
        decoder->GetVideoSize(width, height);
        decoder->GetAudioFormat(channels, rate);
        EXPECT_EQ(width, c.params.width);
        EXPECT_EQ(height, c.params.height);
        EXPECT_EQ(channels, c.params.channels);
        EXPECT_EQ(rate, c.params.sampleRate);
        EXPECT_EQ(decoder->GetFrameCount(), c.frameCount);
        EXPECT_FALSE(decoder->IsFinished());

        Received received;
        EXPECT_TRUE(decoder->Start(received.Keep()));
        ASSERT_TRUE(WaitUntil([&] { return decoder->IsFinished(); }));
        // Stop comes before the lock, since the callback takes the same mutex and must not be left
        // waiting for it while Stop waits for the thread.
        decoder->Stop();
        std::lock_guard<std::mutex> lock(received.mutex);
        EXPECT_TRUE(received.onOtherThread);
        EXPECT_TRUE(received.emptyAudio);
        // Each picture must arrive, including those that a codec holds back until the end of the
        // stream.
        ASSERT_EQ(int(received.pictures.size()), c.params.frames);
        for (int k = 0; k < c.params.frames; ++k)
        {
            const VideoDecoder::VideoDataInfo& p = *received.pictures[size_t(k)];
            EXPECT_EQ(p.mFrameIndex, k);
            // Matroska commonly stores times in whole milliseconds, so a picture's time can differ
            // slightly from k / fps.
            EXPECT_NEAR(p.mTime, float(k) / float(c.params.fps), 1e-3f) << "frame " << k;
            // Rows are packed without padding, which also makes the byte count below exactly width
            // * height * 4.
            ASSERT_EQ(p.mLineSize, c.params.width * 4);
            ASSERT_EQ(p.mBytes.size(), size_t(c.params.width * c.params.height * 4));
            // The middle of each quadrant; rows run top to bottom.
            const int qx[4] = {c.params.width / 4, 3 * c.params.width / 4, c.params.width / 4, 3 * c.params.width / 4};
            // Quadrants count from the top left, row by row. In a picture 80 wide and 32 high
            // their middles have x 20 or 60 and y 8 or 24, far from the edges where lossy codecs
            // blend the colours.
            const int qy[4] = {c.params.height / 4, c.params.height / 4, 3 * c.params.height / 4, 3 * c.params.height / 4};
            // The margin of 12 allows for the lossy codecs and the colour conversion.
            for (int q = 0; q < 4; ++q)
                EXPECT_LE(Difference(p, qx[q], qy[q], QuadrantColour(k, q)), 12) << "frame " << k << " quadrant " << q;
            EXPECT_EQ(p.mBytes[3], 255);
        }
    }
}

TEST_F(VideoDecoderTest, FilesItCannotPlayGiveNoDecoder)
{
    VideoParams silent = Standard();
    silent.audio = false;
    VideoParams soundOnly = Standard();
    // With no video codec in the list, the writer makes a file that has sound only.
    soundOnly.videoCodecs.clear();
    const std::string empty = FilePath("empty.avi");
    // Opening and closing the stream leaves a file of zero bytes, which exists but holds no
    // container.
    std::ofstream(empty).close();
    struct Case
    {
        const char* name;
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {"missing file", FilePath("missing.avi"), "VideoDecoder: Couldn't open file"},
        {"empty file", empty, "VideoDecoder: Couldn't open file"},
        {"a folder", FilePath(""), "VideoDecoder: Couldn't open file"},
        {"no audio stream", Write("silent.avi", silent), "VideoDecoder: Didn't find a audio stream"},
        {"no video stream", Write("sound.mkv", VideoParams{"matroska", {}}), "VideoDecoder: Didn't find a video stream"},
        {"no video stream, avi", Write("sound.avi", soundOnly), "VideoDecoder: Didn't find a video stream"},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, so that the count of 1 below proves that a failed open logs
        // exactly one error.
        mLogger->errors.Clear();
        EXPECT_EQ(VideoDecoderFFMpeg::Open(c.path), nullptr) << c.name;
        EXPECT_EQ(SLVLogger::GetLastError(), c.message) << c.name;
        EXPECT_EQ(mLogger->errors.count, 1) << c.name;
    }
}

TEST_F(VideoDecoderTest, CallbackFalseEndsWithoutFinishing)
{
    std::unique_ptr<VideoDecoderFFMpeg> decoder = VideoDecoderFFMpeg::Open(Write("stop.avi", Standard()));
    ASSERT_TRUE(decoder);
    Received received;
    decoder->Start(received.Keep(3));
    ASSERT_TRUE(WaitUntil([&] { return received.Calls() >= 3; }));
    decoder->Stop();
    // Stop has returned, so the count is final: no fourth call came after the third returned
    // false.
    EXPECT_EQ(received.Calls(), 3);
    // Finished means that the video ran out, which is not so when the callback breaks off.
    EXPECT_FALSE(decoder->IsFinished());

    // The input is closed with that run: a second start has nothing to decode.
    decoder->Start(received.Keep());
    // The count stays at 3 from the first run, so this start finishes without calling the callback
    // once.
    ASSERT_TRUE(WaitUntil([&] { return decoder->IsFinished(); }));
    EXPECT_EQ(received.Calls(), 3);
}

TEST_F(VideoDecoderTest, BlockedCallbackIsReleasedThenStopped)
{
    std::unique_ptr<VideoDecoderFFMpeg> decoder = VideoDecoderFFMpeg::Open(Write("block.avi", Standard()));
    ASSERT_TRUE(decoder);
    std::mutex mutex;
    std::condition_variable changed;
    bool waiting = false;
    bool released = false;
    int calls = 0;
    // The callback uses the test's locals by reference, so the run has to be over before they go
    // out of scope; the Stop below sees to that.
    decoder->Start([&](std::unique_ptr<VideoDecoder::VideoDataInfo>&&, std::unique_ptr<VideoDecoder::AudioDataInfo>&&) {
        std::unique_lock<std::mutex> lock(mutex);
        ++calls;
        waiting = true;
        changed.notify_all();
        // Waiting gives up the mutex, which lets the test thread in to look at the state. released
        // stays true once set, so later calls pass straight through.
        changed.wait(lock, [&] { return released; });
        return true;
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is checked before sleeping as well, so a callback that came first and has
        // already sent its signal isn't missed.
        ASSERT_TRUE(changed.wait_for(lock, 20s, [&] { return waiting; }));
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(decoder->IsFinished());
        released = true;
        changed.notify_all();
    }
    // The block above has released the mutex by now. If the test still held it, the callback
    // couldn't wake up and return, and Stop would wait for it in vain.
    decoder->Stop();
    EXPECT_TRUE(decoder->IsFinished());
    std::lock_guard<std::mutex> lock(mutex);
    // How many pictures get through before Stop takes effect depends on timing, so only the range
    // is fixed: at least the blocked one, at most the 24 in the file.
    const int afterStop = calls;
    EXPECT_GE(afterStop, 1);
    EXPECT_LE(afterStop, 24);
}

TEST_F(VideoDecoderTest, DeletingARunningDecoderStopsIt)
{
    std::unique_ptr<VideoDecoderFFMpeg> decoder = VideoDecoderFFMpeg::Open(Write("delete.avi", Standard()));
    ASSERT_TRUE(decoder);
    // The callback owns a share of the counter, so a call arriving after the decoder is gone would
    // still count in valid memory and be noticed.
    auto calls = std::make_shared<std::atomic<int>>(0);
    decoder->Start([calls](std::unique_ptr<VideoDecoder::VideoDataInfo>&&,
                           std::unique_ptr<VideoDecoder::AudioDataInfo>&&) {
        ++*calls;
        // Slows the run to at least 24 * 20 = 480 ms, so the decoder is deleted well before the
        // video ends.
        std::this_thread::sleep_for(20ms);
        return true;
    });
    ASSERT_TRUE(WaitUntil([&] { return *calls >= 1; }));
    decoder.reset();
    const int atDelete = *calls;
    EXPECT_LT(atDelete, 24);
    // Long enough for about three more callbacks if the thread were still running.
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(*calls, atDelete);
}

// Damaged files: refused at open with one of the decoder's messages, or
// decoded as far as they go; never a crash or a read past the end.
TEST_F(VideoDecoderTest, DamagedFilesAreRefusedOrDecodedToTheirEnd)
{
    const std::string good = Write("good.avi", Standard());
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The cases below cut 40 bytes off the end and change bytes from 600 on, which needs a file of
    // reasonable size.
    ASSERT_GT(bytes.size(), 1000u);

    struct Case
    {
        std::string name;
        std::string content;
    };
    std::vector<Case> cases;
    // The cuts range from a few bytes at the front to a nearly whole file. substr takes what is
    // there if the file is shorter than the length asked for.
    for (size_t keep : {size_t(12), size_t(200), size_t(2000), bytes.size() / 2, bytes.size() - 40})
        cases.push_back({"truncated to " + std::to_string(keep), bytes.substr(0, keep)});
    // A fixed seed gives the same noise in each run, so a failing case can be repeated.
    std::mt19937 random(7);
    for (int seed = 0; seed < 3; ++seed)
    {
        // The sizes are 4096, 8192 and 16384 bytes.
        std::string noise(size_t(4096 << seed), '\0');
        for (char& ch : noise)
            ch = char(random());
        cases.push_back({"random bytes " + std::to_string(seed), noise});
    }
    // The good header followed by noise in place of the pictures.
    std::string scrambled = bytes;
    // One byte in seven is changed, so much of the structure stays readable and decoding gets
    // further than with pure noise.
    for (size_t i = 600; i < scrambled.size(); i += 7)
        scrambled[i] = char(random());
    cases.push_back({"scrambled body", scrambled});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = FilePath("damaged.avi");
        // The stream is a temporary that closes at the end of this statement, so the content is
        // complete on disk before Open reads it. Each case overwrites the same file.
        std::ofstream(path, std::ios::binary) << c.content;
        mLogger->errors.Clear();
        std::unique_ptr<VideoDecoderFFMpeg> decoder = VideoDecoderFFMpeg::Open(path);
        if (!decoder)
        {
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the decoder's prefix.
            EXPECT_EQ(SLVLogger::GetLastError().rfind("VideoDecoder: ", 0), 0u) << SLVLogger::GetLastError();
            continue;
        }
        Received received;
        decoder->Start(received.Keep());
        EXPECT_TRUE(WaitUntil([&] { return decoder->IsFinished(); }));
        decoder->Stop();
        std::lock_guard<std::mutex> lock(received.mutex);
        int width = 0, height = 0;
        decoder->GetVideoSize(width, height);
        // How many pictures come out of a damaged file isn't fixed, but each one delivered must
        // have its full size.
        for (const auto& p : received.pictures)
            EXPECT_EQ(p->mBytes.size(), size_t(width * height * 4));
        std::printf("%s: opened, %d pictures\n", c.name.c_str(), received.calls);
    }
}

}  // namespace
}  // namespace SLV::test
