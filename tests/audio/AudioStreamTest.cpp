/*
 * Plays files through a ring buffer that one call fills and the mixer empties.
 * StreamManager::Buffer decodes into the rings of the linked streams, and MixBlocks takes frames
 * out once a stream is ready, which means more than half full or ended. The tests call both by
 * hand, so they decide when a ring runs low. Releasing a stream only detaches it from its link,
 * and the next Buffer pass removes that link from the manager's list. The last test uses threads
 * to release a stream in the middle of a fill.
 */
#include "Fixtures.h"

#include "audio/mixer/AudioDataSource.h"
#include "audio/mixer/AudioMixer.h"
#include "audio/mixer/BufferedStream.h"
#include "audio/mixer/SampleSource.h"

#include <chrono>
#include <thread>

namespace SLV::test {

namespace {

// Adds a stream manager and a temporary folder to the mixer fixture. Nothing fills the rings in
// the background, so a test hears silence until it calls Buffer itself.
class StreamTest : public MixerTest
{
protected:
    void SetUp() override
    {
        MixerTest::SetUp();
        mStreams = StreamManager::Create();
    }
    void TearDown() override
    {
        // The stream manager was created after the base set-up and goes first, before the base
        // class takes down what it made.
        if (mStreams)
            mStreams->Destroy();
        MixerTest::TearDown();
    }

    // A handle off the reverb bus, playing the file.
    AudioHandle* PlayFile(const std::string& path, const char* type)
    {
        AudioHandle* handle = mMixer->CreateStreamHandle(mStreams, path.c_str(), type, nullptr, nullptr);
        // A refused file gives null, which is passed on so that the test can check it.
        if (handle)
        {
            handle->SetParamInt(AudioHandleParamReverbSend, 0);
            handle->Play();
        }
        return handle;
    }

    // The block mixed between Destroy and Dispatch lets the mixer drop the voice, after which
    // Dispatch can free the handle and its stream.
    void Free(AudioHandle* handle)
    {
        handle->Destroy();
        MixBlocks(mMixer, 1);
        mMixer->Dispatch();
    }

    StreamManager* mStreams = nullptr;
    TempFolder mFolder;
};

bool Silent(const std::vector<int16_t>& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](int16_t s) { return s == 0; });
}

}  // namespace

TEST_F(StreamTest, RingSizesAndRefusals)
{
    struct Case
    {
        const char* name;
        int channels;
        int bits;
        uint32_t ringBytes;  // 0: refused
    };
    // The accepted sizes are all 131072 frames times the bytes per frame: 4 for 16-bit stereo, 2
    // for 16-bit mono and 1 for 8-bit mono. 24-bit sound gets no ring.
    const Case cases[] = {
        {"16-bit stereo", 2, 16, 524288},
        {"16-bit mono", 1, 16, 262144},
        {"8-bit mono", 1, 8, 131072},
        {"24-bit stereo", 2, 24, 0},
        {"24-bit mono", 1, 24, 0},
    };
    for (const Case& c : cases)
    {
        const Bytes file = Riff(Chunk("fmt ", FmtBody(c.channels, 44100, c.bits)) +
                                Chunk("data", Bytes(size_t(c.channels * c.bits / 8 * 100), '\0')));
        AudioDataSource* data = BytesSource(file);
        SampleSource* source = SampleSource::Create("wav", data);
        data->Release();
        ASSERT_NE(source, nullptr) << c.name;
        SampleSource* stream = mStreams->CreateStream(source, kStreamBufferFrames);
        source->Release();
        if (c.ringBytes == 0)
        {
            EXPECT_EQ(stream, nullptr) << c.name;
            // The WAV decoder accepts this file, so the refusal comes from the stream and has to
            // reach the caller of the mixer as null too.
            std::string path = mFolder.Write("deep.wav", file);
            EXPECT_EQ(mMixer->CreateStreamHandle(mStreams, path.c_str(), "wav", nullptr, nullptr), nullptr) << c.name;
            continue;
        }
        ASSERT_NE(stream, nullptr) << c.name;
        EXPECT_EQ(static_cast<StreamSource*>(stream)->mStream->mBufferSize, c.ringBytes) << c.name;
        EXPECT_EQ(stream->Tell(nullptr), 0) << c.name << ": the pending request";
        stream->Release();
    }
    EXPECT_EQ(mMixer->CreateStreamHandle(mStreams, (mFolder.Path() + "/none.ogg").c_str(), "ogg", nullptr, nullptr),
              nullptr);
    std::string path = mFolder.Write("tone.wav", MakeWav16(2, 44100, Sine(2, 100)));
    EXPECT_EQ(mMixer->CreateStreamHandle(mStreams, path.c_str(), "flac", nullptr, nullptr), nullptr);
    mStreams->Buffer();
    EXPECT_TRUE(mStreams->mLinks.IsEmpty()) << "released streams leave the list on the next pass";
}

TEST_F(StreamTest, SilentUntilMoreThanHalfTheRingThenPlaysWithoutGaps)
{
    // The file is longer than the ring of 131072 frames, so a single pass cannot hold it all and
    // the stream does not count as ended.
    const int frames = 200000;
    const std::vector<int16_t> samples = Sine(2, frames, 91.0f);
    AudioHandle* handle = PlayFile(mFolder.Write("music.wav", MakeWav16(2, 44100, samples)), "WAV");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->Tell(0), 0);
    EXPECT_EQ(handle->Tell(1), frames);

    EXPECT_TRUE(Silent(MixBlocks(mMixer, 2))) << "nothing buffered yet";
    EXPECT_EQ(handle->Tell(0), 0);

    mStreams->Buffer();
    int played = 0;
    int silentBlocks = 0;
    // Play until the ring falls to half: that block is silent and the
    // position holds; a pass refills and playback goes on from there.
    for (int block = 0; block < 200 && played < frames; ++block)
    {
        // A full ring falls to its half, 65536 frames, after 128 blocks, well within the limit of
        // 200. Those 200 blocks cover at most 102400 frames, so each audible block is a full one
        // and the end of the file is not reached.
        const std::vector<int16_t> out = MixBlocks(mMixer, 1);
        if (Silent(out))
        {
            ++silentBlocks;
            EXPECT_EQ(handle->Tell(0), played);
            mStreams->Buffer();
            continue;
        }
        for (int k = 0; k < 512; ++k)
            ASSERT_EQ(out[2 * k], ThroughPlainSlot(samples[2 * (played + k)])) << "frame " << played + k;
        played += 512;
    }
    EXPECT_GE(silentBlocks, 1);
    EXPECT_EQ(handle->Tell(0), played);
    Free(handle);
}

// 1000 frames stay far below half the ring. Without the rule that an ended source is ready at any
// fill level, such a sound would stay silent for good.
TEST_F(StreamTest, ShortStreamIsReadyOnceEndedAndPlaysToItsEnd)
{
    const std::vector<int16_t> samples = Sine(1, 1000);
    std::string path = mFolder.Write("short.wav", MakeWav16(1, 44100, samples));
    for (const char* type : {"wav", "ogg"})
    {
        if (std::string(type) == "ogg")
            path = mFolder.Write("short.ogg", MakeOgg(1, 44100, 1000));
        AudioHandle* handle = PlayFile(path, type);
        ASSERT_NE(handle, nullptr) << type;
        mStreams->Buffer();
        std::vector<int16_t> out = MixBlocks(mMixer, 2);
        if (std::string(type) == "wav")
        {
            // The mono sample is checked on the left side. The last 24 frames of the two blocks
            // lie behind the end and must be zero.
            for (int k = 0; k < 1024; ++k)
                ASSERT_EQ(out[2 * k], k < 1000 ? ThroughPlainSlot(samples[k]) : 0) << k;
        }
        else
        {
            EXPECT_FALSE(Silent(out));
        }
        // The position counts source frames, not the zeros that pad the block. The handle turns
        // finished in the following block, when nothing is left to read.
        EXPECT_EQ(handle->Tell(0), 1000) << type;
        MixBlocks(mMixer, 1);
        EXPECT_EQ(handle->GetState(), AudioHandleFinished) << type;
        Free(handle);
    }
}

// The source returns no frames and does not report its end either. Buffer must treat that as a
// reason to leave the pass, or it would loop forever.
TEST_F(StreamTest, SourceThatGivesNothingEndsThePass)
{
    ScriptedSource* source = CreateScriptedSource(1000, 1000, true);
    SampleSource* stream = mStreams->CreateStream(AsSource(source), 4096);
    AsSource(source)->Release();
    ASSERT_NE(stream, nullptr);
    mStreams->Buffer();  // returns although nothing comes and nothing ends
    EXPECT_FALSE(stream->End());
    EXPECT_FALSE(stream->Ready(1));
    stream->Release();
}

TEST_F(StreamTest, DestroyWhileFillingWaitsForTheStreamMutex)
{
    ScriptedSource* source = CreateScriptedSource(100000, 100000);
    SampleSource* streamSource = mStreams->CreateStream(AsSource(source), 4096);
    AsSource(source)->Release();
    ASSERT_NE(streamSource, nullptr);
    // Taken before the release, because the stream cannot be asked for it afterwards. The link
    // itself lives on until the next Buffer pass.
    StreamLink* link = static_cast<StreamSource*>(streamSource)->mStream->mLink;

    // Reads are held before the filler starts, so that it is sure to stop inside a read, in the
    // middle of its fill.
    HoldReads(source, true);
    std::thread filler([this] { mStreams->Buffer(); });
    ASSERT_TRUE(WaitUntilReading(source));

    std::atomic<bool> released{false};
    std::thread releaser([&] {
        streamSource->Release();
        released = true;
    });
    // The pause gives the releaser time to reach the mutex. If it is slow to start, the check
    // below still passes, so a busy machine does not cause a false failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(released) << "the release waits for the fill";
    // Once reads go on, the fill can end and give up the mutex, which lets the release complete
    // and both threads be joined.
    HoldReads(source, false);
    releaser.join();
    filler.join();
    EXPECT_TRUE(released);
    // An empty link is the mark of a released stream: it stays in the list until a pass meets it
    // and takes it out.
    EXPECT_EQ(link->mStream, nullptr);
    EXPECT_FALSE(mStreams->mLinks.IsEmpty());
    mStreams->Buffer();
    EXPECT_TRUE(mStreams->mLinks.IsEmpty()) << "the next pass drops the link";
}

}  // namespace SLV::test
