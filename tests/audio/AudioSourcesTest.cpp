/*
 * Reads sounds through the layers that feed the mixer: raw bytes from memory, a pipe or a file, a
 * WAV or Ogg decoder on top, and then a sound buffer holding all samples or a loop wrapped around
 * a memory source. The tests compare frame counts, positions and samples with generated input, and
 * check that malformed files give null. Objects are reference counted, so a test drops its
 * reference to a lower layer once the upper one has been made. Where CountingAllocator is used, it
 * must be installed before the first counted allocation and removed after the last one is freed.
 */
#include "Fixtures.h"

#include "audio/mixer/AudioDataSource.h"
#include "audio/mixer/SampleSource.h"
#include "audio/mixer/SoundBuffer.h"
#include "audio/mixer/WavSource.h"

#include <climits>

namespace SLV::test {

namespace {

// One WAV file image and what the header search must make of it. When dataOffset is -1 the last
// three fields are not looked at.
struct WavCase
{
    const char* name;
    Bytes file;
    // False gives a source that can only be read forward, like a pipe.
    bool seekable;
    int dataOffset;   // -1: refused
    int frames;       // frames the sound holds
    int channels;
    int bits;
};

// Ten stereo frames, stored as 20 interleaved samples: frame n has its left sample at kTen[2 * n]
// and its right one just after it.
const std::vector<int16_t> kTen = Sine(2, 10);

std::vector<WavCase> WavCases()
{
    // Shared by most of the cases, so that each differs from the plain file in one respect.
    const Bytes fmt = Chunk("fmt ", FmtBody(2, 22050, 16));
    const Bytes data = Chunk("data", Samples16(kTen));
    // The plain offset is 12 bytes of RIFF header, 24 of fmt chunk and 8 of data chunk header: 44.
    // Chunks in between add their body plus 8, so LIST adds 34, fact 12, and the 3-byte junk chunk
    // 11 with no padding byte. With data first, the samples start at 12 + 8 = 20, but the fmt
    // chunk behind them is reached only by going back afterwards, which a pipe cannot do. A data
    // size of 4000 still gives 10 frames, as only 40 bytes are there.
    return {
        {"plain", Riff(fmt + data), true, 44, 10, 2, 16},
        {"LIST and fact between fmt and data", Riff(fmt + Chunk("LIST", Bytes(26, 'l')) + Chunk("fact", Bytes("\4\0\0\0", 4)) + data),
         true, 44 + 34 + 12, 10, 2, 16},
        {"fmt chunk of 18 bytes", Riff(Chunk("fmt ", FmtBody(2, 22050, 16, 2)) + data), true, 46, 10, 2, 16},
        {"odd chunk size used as stored", Riff(fmt + Chunk("junk", "abc") + data), true, 44 + 11, 10, 2, 16},
        {"data before fmt, seekable", Riff(data + fmt), true, 20, 10, 2, 16},
        {"data before fmt, not seekable", Riff(data + fmt), false, -1, 0, 0, 0},
        {"not seekable, fmt first", Riff(fmt + data), false, 44, 10, 2, 16},
        {"data size beyond the end is cut",
         Riff(fmt + Chunk("data", Samples16(kTen), 4000)), true, 44, 10, 2, 16},
        {"8-bit", Riff(Chunk("fmt ", FmtBody(1, 8000, 8)) + Chunk("data", Bytes(9, '\x80'))), true, 44, 9, 1, 8},
        {"no channels", Riff(Chunk("fmt ", FmtBody(0, 22050, 16)) + data), true, -1, 0, 0, 0},
        {"no bits per sample", Riff(Chunk("fmt ", FmtBody(2, 22050, 0)) + data), true, -1, 0, 0, 0},
        {"4 bits per sample", Riff(Chunk("fmt ", FmtBody(2, 22050, 4)) + data), true, -1, 0, 0, 0},
        {"no sample rate", Riff(Chunk("fmt ", FmtBody(2, 0, 16)) + data), true, -1, 0, 0, 0},
        {"fmt shorter than 16 bytes", Riff(Chunk("fmt ", FmtBody(2, 22050, 16).substr(0, 12)) + data), true, -1, 0, 0, 0},
        {"no data chunk", Riff(fmt + Chunk("LIST", "abcd")), true, -1, 0, 0, 0},
        {"no fmt chunk", Riff(data), true, -1, 0, 0, 0},
        {"chunk size past the end", Riff(fmt + Chunk("LIST", "ab", 0x7FFFFFF0) + data), true, -1, 0, 0, 0},
        {"cut inside fmt", Riff(fmt).substr(0, 30), true, -1, 0, 0, 0},
        {"not RIFF", "RIFX" + Riff(fmt + data).substr(4), true, -1, 0, 0, 0},
        {"not WAVE", Riff(fmt + data).replace(8, 4, "AVI "), true, -1, 0, 0, 0},
        {"empty", "", true, -1, 0, 0, 0},
    };
}

}  // namespace

TEST(WavSourceTest, HeaderSearchFindsTheSamplesOrRefusesTheFile)
{
    for (const WavCase& c : WavCases())
    {
        AudioDataSource* data = BytesSource(c.file, c.seekable);
        SampleSource* source = SampleSource::Create("WAV", data);
        // The source holds its own reference, so the bytes stay alive as long as it does. If the
        // file was refused, this call drops the test's last hold on them.
        data->Release();
        if (c.dataOffset < 0)
        {
            EXPECT_EQ(source, nullptr) << c.name;
            if (source)
                source->Release();
            continue;
        }
        ASSERT_NE(source, nullptr) << c.name;
        // The cast is valid because the type name "WAV" selects this class. It gives access to the
        // header, which the base interface does not show.
        WavSource* wav = static_cast<WavSource*>(source);
        EXPECT_EQ(wav->mHeader.mDataOffset, c.dataOffset) << c.name;
        EXPECT_EQ(source->GetFormat().mChannels, c.channels) << c.name;
        EXPECT_EQ(source->GetFormat().mBitsPerSample, c.bits) << c.name;
        SoundBuffer* sound = SoundBuffer::CreateFromSource(source);
        ASSERT_NE(sound, nullptr) << c.name;
        EXPECT_EQ(sound->GetFrameCount(), c.frames) << c.name;
        // kTen holds 16-bit values, so the 8-bit case is checked by its frame count alone.
        if (c.bits == 16)
        {
            EXPECT_EQ(SoundSamples(sound), kTen) << c.name;
        }
        sound->Release();
        source->Release();
    }
}

// Ten frames are read in portions of eight, giving 8, then 2, then 0. A short read is no error; it
// is how the end shows.
TEST(WavSourceTest, ReadsPastTheEndGiveWhatIsLeftThenNothing)
{
    Bytes file = MakeWav16(2, 44100, kTen);
    AudioDataSource* data = BytesSource(file);
    SampleSource* source = SampleSource::Create("wav", data);
    data->Release();
    ASSERT_NE(source, nullptr);
    int16_t buffer[2 * 8];
    EXPECT_EQ(source->Read(buffer, 8), 8);
    EXPECT_FALSE(source->End());
    EXPECT_EQ(source->Read(buffer, 8), 2);
    // The second read starts at frame 8, so buffer[0] is kTen[16], and the right sample of frame 9
    // is kTen[19].
    EXPECT_EQ(buffer[0], kTen[16]);
    EXPECT_EQ(buffer[3], kTen[19]);
    EXPECT_TRUE(source->End());
    EXPECT_EQ(source->Read(buffer, 8), 0);
    int total = 0;
    EXPECT_EQ(source->Tell(&total), 10);
    EXPECT_EQ(total, 10);
    // Seeking back starts at the recorded data offset.
    EXPECT_EQ(source->Seek(3), 0);
    EXPECT_EQ(source->Read(buffer, 1), 1);
    // Frame 3 of a stereo sound begins at sample 2 * 3 = 6.
    EXPECT_EQ(buffer[0], kTen[6]);
    source->Release();
}

TEST(FileDataSourceTest, FailedSeekReportsMinusOneAndStaysPut)
{
    TempFolder folder;
    std::string path = folder.Write("tone.wav", MakeWav16(2, 44100, kTen));
    AudioDataSource* data = CreateFileDataSource(path.c_str());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Seek(20, 0), 0);
    // Origin 0 counts from the start and 1 from the current position, so this would land at 20 -
    // 100 = -80. Origin 7 does not exist. Both must leave the position at 20.
    EXPECT_EQ(data->Seek(-100, 1), -1);
    EXPECT_EQ(data->Tell(), 20);
    EXPECT_EQ(data->Seek(0, 7), -1);
    EXPECT_EQ(data->Tell(), 20);
    data->Release();

    EXPECT_EQ(CreateFileDataSource((folder.Path() + "/missing.wav").c_str()), nullptr);
    EXPECT_EQ(CreateFileDataSource(folder.Path().c_str()), nullptr) << "a folder is no file";

    SoundBuffer* sound = SoundBuffer::CreateFromFile(path.c_str(), "Wav");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetFrameCount(), 10);
    sound->Release();
    // The type argument picks the decoder, not the file name: the same readable .wav file is
    // refused when an unknown type is asked for.
    EXPECT_EQ(SoundBuffer::CreateFromFile(path.c_str(), "mp3"), nullptr);
}

TEST(MemorySourceTest, ReadsAndSeeksStayInsideTheSound)
{
    SoundBuffer* sound = SoundFromBytes(MakeWav16(2, 44100, kTen), "wav");
    ASSERT_NE(sound, nullptr);
    SampleSource* source = MemorySource::Create(sound);
    int16_t buffer[2 * 8];
    EXPECT_EQ(source->Read(buffer, 8), 8);
    EXPECT_EQ(source->Read(buffer, 8), 2);
    EXPECT_EQ(source->Read(buffer, 8), 0);
    // Position 10, just behind the last frame, is a valid target and means the end. Position 11 is
    // the first one refused.
    EXPECT_EQ(source->Seek(10), 0);
    EXPECT_TRUE(source->End());
    EXPECT_EQ(source->Seek(11), -1);
    EXPECT_EQ(source->Tell(nullptr), 10) << "a refused seek leaves the position";
    EXPECT_EQ(source->Seek(4), 0);
    EXPECT_FALSE(source->End());
    EXPECT_EQ(source->Read(buffer, 1), 1);
    // The right sample of frame 4 is at 2 * 4 + 1 = 9.
    EXPECT_EQ(buffer[1], kTen[9]);
    source->Release();
    EXPECT_EQ(sound->mRefCount, 1) << "the source let go of the sound";
    sound->Release();
}

// A mixer block may be longer than the sound, so one read has to wrap as often as needed and still
// return all 512 frames.
TEST(LoopSourceTest, DeliversTheFullCountWrappingInsideOneRead)
{
    const std::vector<int16_t> samples = Sine(2, 300);
    SoundBuffer* sound = SoundFromBytes(MakeWav16(2, 44100, samples), "wav");
    ASSERT_NE(sound, nullptr);
    SampleSource* memory = MemorySource::Create(sound);
    LoopSource* loop = LoopSource::Create(memory);
    memory->Release();
    // A count of -1 loops without end.
    loop->SetLoop(-1, 0);
    std::vector<int16_t> buffer(2 * 512);
    int start = 0;
    for (int read = 0; read < 3; ++read)
    {
        ASSERT_EQ(loop->Read(buffer.data(), 512), 512) << "read " << read;
        for (int k = 0; k < 512; ++k)
            ASSERT_EQ(buffer[2 * k + 1], samples[2 * ((start + k) % 300) + 1]) << "read " << read << " frame " << k;
        // The start moves from 0 to 212, then 124, then 36, so the three reads meet the wrap at
        // different places.
        start = (start + 512) % 300;
        EXPECT_FALSE(loop->End());
    }
    // 3 * 512 = 1536 frames are five full rounds of 300 plus 36, hence five wraps.
    EXPECT_EQ(loop->mLoopCount, 5);
    loop->Release();
    sound->Release();

    // Nothing to loop over: the read ends at once.
    SoundBuffer* empty = SoundFromBytes(MakeWav16(2, 44100, {}), "wav");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetFrameCount(), 0);
    memory = MemorySource::Create(empty);
    loop = LoopSource::Create(memory);
    memory->Release();
    loop->SetLoop(-1, 0);
    // With no frames, going back to the start brings nothing, so an endless loop must give up here
    // instead of spinning.
    EXPECT_EQ(loop->Read(buffer.data(), 512), 0);
    loop->SetLoop(0, 0);
    EXPECT_EQ(loop->Read(buffer.data(), 512), 0);
    loop->Release();
    empty->Release();
}

// A source that cannot tell its length is read into a buffer that grows by two seconds of sound at
// a time and is cut to size at the end.
TEST(SoundBufferTest, UnknownLengthGrowsInTwoSecondSteps)
{
    const int rate = 8000;
    const std::vector<int16_t> samples = Sine(1, 45000);
    const Bytes file = MakeWav16(1, rate, samples);
    std::vector<size_t> sizes;
    CountingAllocator::Install();
    CountingAllocator::sSizes = &sizes;
    AudioDataSource* data = BytesSource(file, false);
    SampleSource* source = SampleSource::Create("wav", data);
    data->Release();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Tell(nullptr), -1) << "a pipe has no length";
    SoundBuffer* sound = SoundBuffer::CreateFromSource(source);
    source->Release();
    CountingAllocator::sSizes = nullptr;
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetFrameCount(), 45000);
    EXPECT_EQ(SoundSamples(sound), samples);
    // Two seconds at 8000 Hz are 16000 mono frames of 2 bytes. 45000 frames need three steps, and
    // a final block of the exact size replaces the last one.
    const std::vector<size_t> expected = {2 * 16000, 2 * 32000, 2 * 48000, 2 * 45000};
    EXPECT_EQ(sizes, expected);
    sound->Release();
    EXPECT_EQ(CountingAllocator::sLive, 0);
    CountingAllocator::Uninstall();
}

// Ogg coding is lossy, so the samples are not compared one by one. Format, frame count and peak
// level have to do.
TEST(OggSourceTest, DecodesMonoAndStereoAndRefusesSixChannels)
{
    struct Case
    {
        const char* name;
        int channels;
        bool seekable;
    };
    const Case cases[] = {{"mono", 1, true}, {"stereo", 2, true}, {"stereo through a pipe", 2, false}};
    for (const Case& c : cases)
    {
        const Bytes file = MakeOgg(c.channels, 44100, 20000);
        AudioDataSource* data = BytesSource(file, c.seekable);
        SampleSource* source = SampleSource::Create("OGG", data);
        data->Release();
        ASSERT_NE(source, nullptr) << c.name;
        EXPECT_EQ(source->GetFormat().mChannels, c.channels) << c.name;
        EXPECT_EQ(source->GetFormat().mSampleRate, 44100) << c.name;
        EXPECT_EQ(source->GetFormat().mBitsPerSample, 16) << c.name;
        SoundBuffer* sound = SoundBuffer::CreateFromSource(source);
        source->Release();
        ASSERT_NE(sound, nullptr) << c.name;
        EXPECT_EQ(sound->GetFrameCount(), 20000) << c.name;
        // The decoded sine has the encoded amplitude of about half scale.
        int16_t peak = 0;
        for (int16_t s : SoundSamples(sound))
            peak = std::max<int16_t>(peak, int16_t(std::abs(s)));
        EXPECT_GT(peak, 14000) << c.name;
        EXPECT_LT(peak, 19000) << c.name;
        sound->Release();
    }
    // Six channels are refused although the stream itself is well formed.
    EXPECT_EQ(SoundFromBytes(MakeOgg(6, 44100, 4000), "ogg"), nullptr);
    EXPECT_EQ(SoundFromBytes(MakeWav16(2, 44100, kTen), "ogg"), nullptr) << "a WAV file is no Ogg stream";
}

// The length a source states is only a hint for the buffer size, and the frames that really arrive
// decide. 2^29 frames of 4 bytes make 2^31 bytes, one more than the largest 32-bit int. If less is
// stated than the source holds, reading stops at the stated length.
TEST(SoundBufferTest, StatedLengthBeyondAnIntIsNotTrusted)
{
    struct Case
    {
        const char* name;
        int statedTotal;
        int held;    // frames the source really gives
        int frames;  // frames the sound keeps
    };
    // A length whose bytes do not fit an int is read by the growing path,
    // which stops at the real end; a stated length larger than what comes
    // keeps only what came.
    const Case cases[] = {
        {"2^29 frames of 4 bytes", 1 << 29, 1000, 1000},
        {"largest int", INT32_MAX, 1000, 1000},
        {"stated 3000, holds 1000", 3000, 1000, 1000},
        {"stated 1000, holds 3000", 1000, 3000, 1000},
    };
    for (const Case& c : cases)
    {
        std::vector<size_t> sizes;
        CountingAllocator::Install();
        CountingAllocator::sSizes = &sizes;
        ScriptedSource* source = CreateScriptedSource(c.held, c.statedTotal);
        SoundBuffer* sound = SoundBuffer::CreateFromSource(AsSource(source));
        CountingAllocator::sSizes = nullptr;
        AsSource(source)->Release();
        ASSERT_NE(sound, nullptr) << c.name;
        EXPECT_EQ(sound->GetFrameCount(), c.frames) << c.name;
        // The limit is two seconds of 16-bit stereo at 44100 Hz, 352800 bytes, so the huge stated
        // lengths must not lead to a block of that size.
        for (size_t size : sizes)
            EXPECT_LE(size, size_t(2 * 44100 * 4)) << c.name;
        // The scripted source writes the frame number as the sample value, so the left sample of
        // frame 999 must be 999. Each case keeps 1000 frames, which makes the index valid.
        EXPECT_EQ(SoundSamples(sound)[2 * 999], 999) << c.name;
        sound->Release();
        EXPECT_EQ(CountingAllocator::sLive, 0) << c.name;
        CountingAllocator::Uninstall();
    }
}

}  // namespace SLV::test
