/*
 * Builds sound files in memory, turns them into sources and sounds, and supplies the doubles and
 * formulas that the audio tests compare against. The byte helpers stack up: a sample list becomes
 * a data chunk, chunks become a RIFF file, and the result goes through a memory data source and a
 * decoder to a sound buffer. A scripted source replaces the decoder where a test must control the
 * moment a read returns; its callbacks and the test thread meet at one mutex and one condition
 * variable. The last helpers put the global effects in a fixed state and repeat the mixer's
 * arithmetic, so outputs can be compared exactly.
 */
#include "Fixtures.h"

#include "audio/mixer/AudioDataSource.h"
#include "audio/mixer/AudioMixer.h"
#include "audio/mixer/OutputFilter.h"
#include "audio/mixer/Reverb.h"
#include "audio/mixer/SampleSource.h"
#include "audio/mixer/SoundBuffer.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace SLV::test {

// The masks write the low byte first whatever the host's byte order: 0x1234 becomes 34 12. Bits
// above the sixteenth are dropped, which PutU32 uses to write its low half first.
void PutU16(Bytes& out, uint32_t value)
{
    out.push_back(char(value & 0xFF));
    out.push_back(char((value >> 8) & 0xFF));
}

void PutU32(Bytes& out, uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

Bytes Chunk(const char* id, const Bytes& body, int64_t storedSize)
{
    Bytes out(id, 4);
    // A negative storedSize means the real body size. Zero or more is written as given, so a test
    // can state a length that disagrees with the body.
    PutU32(out, uint32_t(storedSize >= 0 ? storedSize : int64_t(body.size())));
    return out + body;
}

Bytes FmtBody(int channels, int rate, int bits, int extraBytes)
{
    Bytes out;
    PutU16(out, 1);
    PutU16(out, uint32_t(channels));
    PutU32(out, uint32_t(rate));
    // Byte rate and frame size follow from the other fields: 2 channels of 16 bits at 44100 Hz
    // give 176400 bytes per second and 4 bytes per frame.
    PutU32(out, uint32_t(rate * channels * bits / 8));
    PutU16(out, uint32_t(channels * bits / 8));
    PutU16(out, uint32_t(bits));
    out.append(size_t(extraBytes), '\x5A');
    return out;
}

Bytes Riff(const Bytes& chunks)
{
    Bytes out("RIFF", 4);
    // The 4 counts the "WAVE" tag; the "RIFF" tag and the size field itself stay out. A 24-byte
    // format chunk and a 12-byte data chunk give 40.
    PutU32(out, uint32_t(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

Bytes Samples16(const std::vector<int16_t>& samples)
{
    Bytes out;
    for (int16_t s : samples)
        PutU16(out, uint16_t(s));
    return out;
}

Bytes MakeWav16(int channels, int rate, const std::vector<int16_t>& samples)
{
    return Riff(Chunk("fmt ", FmtBody(channels, rate, 16)) + Chunk("data", Samples16(samples)));
}

std::vector<int16_t> Sine(int channels, int frames, float period)
{
    std::vector<int16_t> out;
    out.reserve(size_t(channels) * size_t(frames));
    // The second channel runs five frames ahead of the first. With a period of 37, frame 0 holds 0
    // on the left and about 15013 on the right.
    for (int k = 0; k < frames; ++k)
        for (int c = 0; c < channels; ++c)
            out.push_back(int16_t(std::lround(20000.0 * std::sin(6.283185307 * (k + 5 * c) / period))));
    return out;
}

AudioDataSource* BytesSource(const Bytes& bytes, bool seekable)
{
    AudioDataSource* source = CreateMemoryDataSource(bytes.data(), bytes.size());
    if (source && !seekable)
    {
        // The flag and both functions go together, so a reader sees no seeking whether it tests
        // the flag or the pointers.
        source->mFlags = 0;
        source->mSeek = nullptr;
        source->mTell = nullptr;
    }
    return source;
}

SoundBuffer* SoundFromBytes(const Bytes& bytes, const char* type)
{
    AudioDataSource* data = BytesSource(bytes);
    SampleSource* source = SampleSource::Create(type, data);
    // The local reference is given up whether or not the decoder took the data, so an accepted
    // source must hold its own reference for the decoding that follows.
    data->Release();
    if (!source)
        return nullptr;
    SoundBuffer* sound = SoundBuffer::CreateFromSource(source);
    source->Release();
    return sound;
}

std::vector<int16_t> SoundSamples(SoundBuffer* sound)
{
    // mSize counts bytes, so half of it is the number of 16-bit samples, all channels together.
    // The result is a copy and stays valid after the sound is released.
    const int16_t* data = static_cast<const int16_t*>(sound->mMemory->mData);
    return std::vector<int16_t>(data, data + sound->mMemory->mSize / 2);
}

// The mutex guards the script and the position, since a test may steer the source while another
// thread reads it. The test sets hold; a read that meets it sets reading and parks on changed
// until hold is cleared.
struct ScriptedSource : SampleSource
{
    int frames = 0;
    int statedTotal = -1;
    bool givesNothing = false;
    int position = 0;
    std::mutex mutex;
    std::condition_variable changed;
    bool hold = false;
    bool reading = false;
};

namespace {

int ScriptedRead(SampleSource* base, void* buffer, int frames)
{
    ScriptedSource* source = static_cast<ScriptedSource*>(base);
    std::unique_lock<std::mutex> lock(source->mutex);
    if (source->hold)
    {
        source->reading = true;
        source->changed.notify_all();
        // Waiting gives up the mutex, which is what lets HoldReads and WaitUntilReading lock it
        // meanwhile. The condition is checked again after each wake-up, because both sides share
        // one condition variable.
        source->changed.wait(lock, [source] { return !source->hold; });
        source->reading = false;
    }
    if (source->givesNothing)
        return 0;
    // The last read comes out short: with 1000 frames and position 900, a request for 512 gives
    // 100, and the next gives 0.
    int n = std::min(frames, source->frames - source->position);
    int16_t* out = static_cast<int16_t*>(buffer);
    for (int i = 0; i < n; ++i)
    {
        // Frame numbers wrap at 16 bits: frame 40000 is stored as -25536 on the left and 25536 on
        // the right.
        out[2 * i] = int16_t(source->position + i);
        out[2 * i + 1] = int16_t(-(source->position + i));
    }
    source->position += n;
    return n;
}

int ScriptedEnd(SampleSource* base)
{
    ScriptedSource* source = static_cast<ScriptedSource*>(base);
    std::lock_guard<std::mutex> lock(source->mutex);
    // A source that gives nothing never reports its end, so a caller sees reads of 0 frames
    // without an end to explain them.
    return !source->givesNothing && source->position >= source->frames;
}

int ScriptedSeek(SampleSource* base, int frame)
{
    ScriptedSource* source = static_cast<ScriptedSource*>(base);
    std::lock_guard<std::mutex> lock(source->mutex);
    // Seeking to exactly the frame count is allowed and leaves the source at its end. Refusing
    // anything beyond keeps the remaining count in ScriptedRead from going negative.
    if (frame < 0 || frame > source->frames)
        return -1;
    source->position = frame;
    return 0;
}

int ScriptedTell(SampleSource* base, int* totalOut)
{
    ScriptedSource* source = static_cast<ScriptedSource*>(base);
    std::lock_guard<std::mutex> lock(source->mutex);
    if (totalOut)
        *totalOut = source->statedTotal;
    return source->position;
}

// Runs the destructor, which the mutex and condition variable need, but does not free the block
// that AudioNew supplied.
void ScriptedClose(SampleSource* base) { static_cast<ScriptedSource*>(base)->~ScriptedSource(); }

}  // namespace

ScriptedSource* CreateScriptedSource(int frames, int statedTotal, bool givesNothing)
{
    ScriptedSource* source = AudioNew<ScriptedSource>();
    // Runs before the assignments below, so nothing it sets can replace the scripted callbacks.
    InitSampleSource(source);
    source->frames = frames;
    source->statedTotal = statedTotal;
    source->givesNothing = givesNothing;
    source->mFormat = {44100, 16, 2};
    source->mRead = ScriptedRead;
    source->mEnd = ScriptedEnd;
    source->mClose = ScriptedClose;
    if (statedTotal >= 0)
    {
        source->mFlags = AudioSourceSeekable;
        source->mSeek = ScriptedSeek;
        source->mTell = ScriptedTell;
    }
    return source;
}

// The conversion to the base needs the full struct, which is defined in this file; the tests see
// just a forward declaration.
SampleSource* AsSource(ScriptedSource* source) { return source; }

void HoldReads(ScriptedSource* source, bool hold)
{
    std::lock_guard<std::mutex> lock(source->mutex);
    source->hold = hold;
    source->changed.notify_all();
}

bool WaitUntilReading(ScriptedSource* source)
{
    std::unique_lock<std::mutex> lock(source->mutex);
    // The limit of ten seconds turns a read that never arrives into a false result instead of a
    // hanging test.
    return source->changed.wait_for(lock, std::chrono::seconds(10), [source] { return source->reading; });
}

TempFolder::TempFolder()
{
    std::string base = std::filesystem::temp_directory_path().string() + "/slv-audio-XXXXXX";
    // mkdtemp overwrites the six X characters in place, so it needs a writable, null-terminated
    // copy of the path.
    std::vector<char> name(base.begin(), base.end());
    name.push_back('\0');
    mPath = mkdtemp(name.data()) ? std::string(name.data()) : std::string();
    EXPECT_FALSE(mPath.empty());
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // The error code overload reports a failure without throwing, as an exception leaving a
    // destructor would end the program.
    std::filesystem::remove_all(mPath, ignored);
}

std::string TempFolder::Write(const std::string& name, const Bytes& content) const
{
    std::string path = mPath + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr) << path;
    if (file)
    {
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
    }
    return path;
}

std::atomic<int64_t> CountingAllocator::sLive{0};
std::vector<size_t>* CountingAllocator::sSizes = nullptr;

namespace {

void* CountingAllocate(size_t size)
{
    ++CountingAllocator::sLive;
    return std::malloc(size);
}

void* CountingReallocate(void* pointer, size_t size)
{
    // Reallocating from null creates a block and is counted; resizing an existing one leaves the
    // count alone. Sizes are recorded here and not in CountingAllocate.
    if (!pointer)
        ++CountingAllocator::sLive;
    if (CountingAllocator::sSizes)
        CountingAllocator::sSizes->push_back(size);
    return std::realloc(pointer, size);
}

void CountingFree(void* pointer)
{
    if (pointer)
        --CountingAllocator::sLive;
    std::free(pointer);
}

}  // namespace

const AudioAllocator CountingAllocator::kTable = {CountingAllocate, CountingReallocate, CountingFree};

void CountingAllocator::Install()
{
    // Counting starts at zero here, so a block made earlier but freed through this table would
    // bring the count below zero.
    sLive = 0;
    SetAudioAllocator(&kTable);
}

void CountingAllocator::Uninstall()
{
    // Ends recording too, so a later reallocation cannot write to a vector whose test is over.
    sSizes = nullptr;
    ResetAudioAllocator();
}

void ResetEffects()
{
    Reverb::Init(44100);
    // The casts keep single-precision rounding: 0.95f widened to double is slightly below the
    // double 0.95, and exact comparisons would show the difference.
    Reverb::SetParams(double(0.95f), double(0.7f), 0.25, 0.25);
    OutputFilter::Set(0, 25000.0, 8, 0);
    OutputFilter::Set(1, 25000.0, 0, 0);
}

std::vector<int16_t> MixBlocks(AudioMixer* mixer, int blocks)
{
    std::vector<int16_t> out(size_t(blocks) * size_t(mixer->mBlockLength) * 2);
    for (int b = 0; b < blocks; ++b)
        mixer->Mix(out.data() + size_t(b) * size_t(mixer->mBlockLength) * 2);
    return out;
}

int16_t ThroughPlainSlot(int64_t sum)
{
    // The conversion drops the fraction toward zero, and clamping follows: 1000 gives 999, -1000
    // gives -999, and 40000 becomes 39998 and then 32767.
    int64_t filtered = int64_t(double(sum) * (1.0 / 32768.0) * 32767.0);
    return int16_t(filtered < -32768 ? -32768 : filtered > 32767 ? 32767 : filtered);
}

// The order of the factors matters: s x gain is rounded to float before factor comes in, and
// another grouping could change the truncated result.
int32_t Product(int16_t s, float gain, float factor) { return int32_t(float(s) * gain * factor); }

void MixerTest::SetUp()
{
    ResetEffects();
    mMixer = AudioMixer::Create(AudioFormat{44100, 16, 2}, 512);
    ASSERT_NE(mMixer, nullptr);
}

void MixerTest::TearDown()
{
    // GoogleTest calls TearDown even after a fatal failure in SetUp, so the mixer may be null
    // here.
    if (mMixer)
        mMixer->Destroy();
}

}  // namespace SLV::test
