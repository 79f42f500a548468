// Mixing one 512-frame block (11.6 ms of sound at 44100 Hz) with 64 looping
// voices, half of them on the reverb bus, with the effects in their start-up
// settings. The "allocations" counter counts the allocator table's calls per
// block: the mixing loop allocates nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/mixer/AudioAllocator.h"
#include "audio/mixer/AudioDataSource.h"
#include "audio/mixer/AudioMixer.h"
#include "audio/mixer/OutputFilter.h"
#include "audio/mixer/Reverb.h"
#include "audio/mixer/SampleSource.h"
#include "audio/mixer/SoundBuffer.h"

using namespace SLV;

namespace {

// Times AudioMixer::Mix over looping voices that share one generated sound, and counts how often
// the timed loop asks the allocator table for memory. The two counting functions add to one atomic
// counter, which MixVoices reads before and after its loop. Put and SineSound build the sound as
// WAV bytes in memory, so no sound file is needed.
std::atomic<int64_t> gAllocations{0};

void* CountAllocate(size_t size)
{
    ++gAllocations;
    return std::malloc(size);
}
void* CountReallocate(void* pointer, size_t size)
{
    ++gAllocations;
    return std::realloc(pointer, size);
}
// Frees are not counted; std::free matches the malloc and realloc behind the other two entries.
const AudioAllocator kCounting = {CountAllocate, CountReallocate, std::free};

// Appends the low bytes of the value, lowest first, as WAV wants them on any host: 44100 in 4
// bytes becomes 44 AC 00 00.
void Put(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// Two seconds of a stereo sine as a 16-bit WAV file in memory.
SoundBuffer* SineSound(float period)
{
    const int frames = 2 * 44100;
    std::string wav = "RIFF";
    // The RIFF size leaves out its own 8 leading bytes: 36 header bytes plus 88200 frames of 4
    // bytes give 352836.
    Put(wav, uint32_t(36 + frames * 4), 4);
    wav += "WAVEfmt ";
    Put(wav, 16, 4);
    Put(wav, 1, 2);
    Put(wav, 2, 2);
    Put(wav, 44100, 4);
    Put(wav, 44100 * 4, 4);
    Put(wav, 4, 2);
    Put(wav, 16, 2);
    wav += "data";
    Put(wav, uint32_t(frames * 4), 4);
    // The second channel runs 3 frames ahead, so the channels differ. A negative sample keeps its
    // two's complement form because Put writes only the low two bytes.
    for (int k = 0; k < frames; ++k)
        for (int c = 0; c < 2; ++c)
            Put(wav, uint32_t(int16_t(8000.0 * std::sin(6.2831853 * (k + 3 * c) / period))), 2);
    AudioDataSource* data = CreateMemoryDataSource(wav.data(), wav.size());
    SampleSource* source = SampleSource::Create("wav", data);
    data->Release();
    SoundBuffer* sound = SoundBuffer::CreateFromSource(source);
    source->Release();
    return sound;
}

void MixVoices(benchmark::State& state, float pitchSpread)
{
    const int voices = int(state.range(0));
    Reverb::Init(44100);
    Reverb::SetParams(double(0.95f), double(0.7f), 0.25, 0.25);
    OutputFilter::Set(0, 25000.0, 8, 0);
    OutputFilter::Set(1, 25000.0, 8, 0);
    // The table goes in before the mixer and the sound exist and is reset after both are released.
    SetAudioAllocator(&kCounting);
    AudioMixer* mixer = AudioMixer::Create(AudioFormat{44100, 16, 2}, 512);
    SoundBuffer* sound = SineSound(97.0f);
    std::vector<AudioHandle*> handles;
    for (int i = 0; i < voices; ++i)
    {
        LoopSource* loop = nullptr;
        AudioHandle* handle = mixer->CreateSoundHandle(sound, nullptr, nullptr, &loop);
        handle->SetParamInt(AudioHandleParamReverbSend, i % 2);
        handle->SetParamFloat(AudioHandleParamGain, 0.2f);
        handle->SetParamFloat(AudioHandleParamPan, float(i % 9) / 4.0f - 1.0f);
        // With a spread of 0.8 the pitches run from 1.0 to about 1.69 (i % 7 = 6); with 0 each
        // voice stays at 1.0.
        handle->SetParamFloat(AudioHandleParamPitch, 1.0f + pitchSpread * float(i % 7) / 7.0f);
        handle->Play();
        handles.push_back(handle);
    }
    std::vector<int16_t> block(1024);
    mixer->Mix(block.data());  // the scratch buffer takes its size
    // Read after the first Mix, so set-up allocations stay out of the counter.
    const int64_t before = gAllocations;
    for (auto _ : state)
    {
        mixer->Mix(block.data());
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["allocations"] =
        benchmark::Counter(double(gAllocations - before), benchmark::Counter::kAvgIterations);
    state.counters["block_ms"] = 512.0 / 44.1;
    for (AudioHandle* handle : handles)
        handle->Destroy();
    sound->Release();
    mixer->Destroy();
    ResetAudioAllocator();
}

void BM_MixBlock(benchmark::State& state) { MixVoices(state, 0.0f); }
void BM_MixBlockResampled(benchmark::State& state) { MixVoices(state, 0.8f); }

}  // namespace

BENCHMARK(BM_MixBlock)->Arg(0)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixBlockResampled)->Arg(64)->Unit(benchmark::kMicrosecond);
