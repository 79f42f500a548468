// Shared helpers of the audio tests: sound files made here (WAV byte by
// byte, Ogg Vorbis through libvorbisenc), a temporary folder for them, a
// counting allocator table, and a mixer set up for exact offline mixing.
#pragma once

#include "audio/mixer/AudioAllocator.h"
#include "audio/mixer/AudioFormat.h"
#include "media/OggWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace SLV {
struct AudioDataSource;
struct AudioMixer;
struct SampleSource;
struct SoundBuffer;
}  // namespace SLV

namespace SLV::test {

using Bytes = std::string;

void PutU16(Bytes& out, uint32_t value);
void PutU32(Bytes& out, uint32_t value);
// A chunk: id, stored size (the real size unless given) and body.
Bytes Chunk(const char* id, const Bytes& body, int64_t storedSize = -1);
// "fmt " body of 16 bytes (plus extra bytes when asked).
Bytes FmtBody(int channels, int rate, int bits, int extraBytes = 0);
// "RIFF" size "WAVE" and the chunks.
Bytes Riff(const Bytes& chunks);
// Little-endian 16-bit samples.
Bytes Samples16(const std::vector<int16_t>& samples);
// A plain 16-bit WAV file of interleaved samples.
Bytes MakeWav16(int channels, int rate, const std::vector<int16_t>& samples);
// A sine of amplitude 20000, one sample per channel per frame (channels
// phase-shifted so that left and right differ).
std::vector<int16_t> Sine(int channels, int frames, float period = 37.0f);

using media::MakeOgg;

// A data source over bytes (which must outlive it); optionally without seek
// and tell, as a pipe would be.
AudioDataSource* BytesSource(const Bytes& bytes, bool seekable = true);
// Decodes bytes of the type ("wav" or "ogg") into a sound; null when refused.
SoundBuffer* SoundFromBytes(const Bytes& bytes, const char* type);

// Interleaved 16-bit samples of a sound.
std::vector<int16_t> SoundSamples(SoundBuffer* sound);

// A stereo 16-bit source made for the tests: frame k holds (k, -k). It
// states statedTotal through Tell (-1: no tell function), has real frames,
// and can be made to give nothing without ending, or to wait inside a read
// until released.
struct ScriptedSource;
ScriptedSource* CreateScriptedSource(int frames, int statedTotal, bool givesNothing = false);
SampleSource* AsSource(ScriptedSource* source);
// While held, a read announces itself and waits until let go.
void HoldReads(ScriptedSource* source, bool hold);
bool WaitUntilReading(ScriptedSource* source);

// A folder below the build's artifacts that goes with everything in it.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    std::string Write(const std::string& name, const Bytes& content) const;
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// An allocator table that counts live blocks and records every size asked
// for. Install with Install(); the standard table is back at Uninstall.
struct CountingAllocator
{
    static std::atomic<int64_t> sLive;
    static std::vector<size_t>* sSizes;  // reallocation sizes, when recording
    static void Install();
    static void Uninstall();
    static const AudioAllocator kTable;
};

// The effects in their start-up state, with filter slot 1 at 0 stages (a
// plain x 32767/32768) and slot 0 at 8 stages of 25000 Hz.
void ResetEffects();

// Mixes blocks and returns the 16-bit samples of all of them.
std::vector<int16_t> MixBlocks(AudioMixer* mixer, int blocks);

// The output of filter slot 1 at 0 stages for a mix-buffer sum.
int16_t ThroughPlainSlot(int64_t sum);

// trunc(s x gain x factor) in single precision, as the mixer forms each product.
int32_t Product(int16_t s, float gain, float factor);

// A mixer of 512-frame stereo 16-bit blocks at 44100 Hz with the effects reset.
class MixerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    AudioMixer* mMixer = nullptr;
};

}  // namespace SLV::test
