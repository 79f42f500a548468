/*
 * Mixes voices block by block into 16-bit stereo and compares the output with values the tests
 * compute themselves from the source samples. Dry voices are checked sample by sample, while the
 * reverb bus is checked by its limits and its peak. The other tests follow a handle from creation
 * to its end: playing happens inside MixBlocks, but the finish callback and the freeing of memory
 * wait for a later Dispatch. That is why cleanup runs in the order Destroy, mix one block,
 * Dispatch. A block is 512 frames, or 1024 interleaved samples.
 */
#include "Fixtures.h"

#include "audio/mixer/AudioMixer.h"
#include "audio/mixer/SoundBuffer.h"

namespace SLV::test {

namespace {

// The 8-bit variant is a constant byte away from 0x80, the midpoint of unsigned 8-bit WAV data, so
// a silent output cannot be explained by silent input. It needs one byte per sample, hence
// channels * frames bytes.
SoundBuffer* SineSound(int channels, int frames, int bits = 16)
{
    if (bits == 8)
        return SoundFromBytes(Riff(Chunk("fmt ", FmtBody(channels, 44100, 8)) +
                                   Chunk("data", Bytes(size_t(channels * frames), '\x40'))),
                              "wav");
    return SoundFromBytes(MakeWav16(channels, 44100, Sine(channels, frames)), "wav");
}

// The counter is shared by the whole process and not cleared by the fixture, so a test that
// compares it has to set it to 0 first.
int FinishCalls = 0;
int CountFinish(AudioHandle*, void*)
{
    ++FinishCalls;
    return 1;
}

}  // namespace

TEST_F(MixerTest, OffTheBusEveryOutputIsTheTruncatedProductThroughSlotOne)
{
    struct Case
    {
        const char* name;
        int channels;
        float gain;
        float pan;
        float pitch;
    };
    const Case cases[] = {
        {"stereo, pan 0", 2, 0.7f, 0.0f, 1.0f},
        {"stereo, pan -1", 2, 0.7f, -1.0f, 1.0f},
        {"stereo, pan beyond +1 is clamped", 2, 0.3f, 3.0f, 1.0f},
        {"mono feeds both sides", 1, 0.9f, 0.25f, 1.0f},
        {"pitch 2 takes every second frame", 2, 0.5f, 0.0f, 2.0f},
        {"pitch 0.5 holds each frame twice", 1, 1.0f, 0.0f, 0.5f},
        {"loud voice clamps", 2, 4.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        // 3000 frames are enough for the furthest read: at pitch 2 the two blocks reach source
        // frame 1024 + 511 * 2 = 2046.
        const std::vector<int16_t> samples = Sine(c.channels, 3000);
        SoundBuffer* sound = SoundFromBytes(MakeWav16(c.channels, 44100, samples), "wav");
        ASSERT_NE(sound, nullptr);
        AudioHandle* handle = mMixer->CreateSoundHandle(sound, nullptr, nullptr, nullptr);
        // With a send of 0 the voice stays off the reverb bus, whose tanh would make an exact
        // comparison with the plain product impossible.
        handle->SetParamInt(AudioHandleParamReverbSend, 0);
        handle->SetParamFloat(AudioHandleParamGain, c.gain);
        handle->SetParamFloat(AudioHandleParamPan, c.pan);
        handle->SetParamFloat(AudioHandleParamPitch, c.pitch);
        handle->Play();
        const std::vector<int16_t> out = MixBlocks(mMixer, 2);
        // Pan -1 .. 1 is mapped to 0 .. 1 and clamped, then each side gets twice its share. Pan 0
        // gives factors 1 and 1, pan 0.25 gives 0.75 left and 1.25 right, and pan 3 is clamped to
        // 0 left and 2 right.
        float l = std::min(1.0f, std::max(0.0f, (c.pan + 1.0f) * 0.5f));
        // Offset of the right sample inside a frame. It is 0 for mono, so both sides read the same
        // sample.
        const int d = c.channels == 2 ? 1 : 0;
        for (int k = 0; k < 1024; ++k)
        {
            // Each block restarts the position: frame floor(k' x pitch) of the block's reads.
            int blockStart = (k / 512) * int(512 * c.pitch);
            // At pitch 2, output frame 700 lies in the second block: 1024 + 188 * 2 = source frame
            // 1400. At pitch 0.5, output frames 512 and 513 both read source frame 256.
            int frame = blockStart + int(float(k % 512) * c.pitch);
            int idx = frame * c.channels;
            int16_t left = ThroughPlainSlot(Product(samples[idx], c.gain, 2.0f * (1.0f - l)));
            int16_t right = ThroughPlainSlot(Product(samples[idx + d], c.gain, 2.0f * l));
            ASSERT_EQ(out[2 * k], left) << c.name << " frame " << k;
            ASSERT_EQ(out[2 * k + 1], right) << c.name << " frame " << k;
        }
        // The plain path must reach both ends of the 16-bit range, including -32768, which the
        // reverb bus in the next test must not reach.
        if (c.gain == 4.0f)
        {
            EXPECT_EQ(*std::max_element(out.begin(), out.end()), 32767) << c.name;
            EXPECT_EQ(*std::min_element(out.begin(), out.end()), -32768) << c.name;
        }
        // The mixer has to pass over the destroyed handle once before Dispatch can free it, so a
        // block is mixed in between and the sound is released last.
        handle->Destroy();
        MixBlocks(mMixer, 1);
        mMixer->Dispatch();
        sound->Release();
    }
}

TEST_F(MixerTest, VoicesAddUpAndTheReverbBusComesOutThroughTanh)
{
    SoundBuffer* sound = SineSound(2, 5000);
    AudioHandle* dry = mMixer->CreateSoundHandle(sound, nullptr, nullptr, nullptr);
    dry->SetParamInt(AudioHandleParamReverbSend, 0);
    AudioHandle* dry2 = mMixer->CreateSoundHandle(sound, nullptr, nullptr, nullptr);
    dry2->SetParamInt(AudioHandleParamReverbSend, 0);
    dry2->SetParamFloat(AudioHandleParamGain, 0.5f);
    dry->Play();
    dry2->Play();
    const std::vector<int16_t> samples = SoundSamples(sound);
    std::vector<int16_t> out = MixBlocks(mMixer, 1);
    // The two products are added in 64 bits before they go through the slot, so the sum cannot
    // wrap around. The factor 1.0 is what centre pan gives each side.
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ(out[i], ThroughPlainSlot(int64_t(Product(samples[i], 1.0f, 1.0f)) + Product(samples[i], 0.5f, 1.0f)))
            << i;
    dry->Destroy();
    dry2->Destroy();

    // The reverb send is left untouched here, because a new handle feeds the bus unless it is told
    // otherwise.
    AudioHandle* wet = mMixer->CreateSoundHandle(sound, nullptr, nullptr, nullptr);
    wet->SetParamFloat(AudioHandleParamGain, 8.0f);
    wet->Play();
    out = MixBlocks(mMixer, 4);
    int16_t peak = 0;
    for (int16_t s : out)
    {
        ASSERT_LE(s, 32767);
        ASSERT_GE(s, -32767) << "tanh keeps the bus inside (-32767, 32767)";
        // The lower bound asserted just above also keeps std::abs(s) within int16_t, as 32768
        // would not fit.
        peak = std::max<int16_t>(peak, int16_t(std::abs(s)));
    }
    EXPECT_GT(peak, 30000) << "a loud voice saturates, it is not lost";
    wet->Destroy();
    MixBlocks(mMixer, 1);
    mMixer->Dispatch();
    sound->Release();
}

// The 700 frames are chosen to end inside the second audible block. The handle is named idle, but
// the same one is later played, stopped, resumed, finished and destroyed, so each step depends on
// the state left by the one before.
TEST_F(MixerTest, HandleStatesFollowPlayStopDestroyAndTheSourceEnd)
{
    SoundBuffer* sound = SineSound(2, 700);
    const std::vector<int16_t> samples = SoundSamples(sound);
    FinishCalls = 0;

    // Never played: never mixed, never finished.
    AudioHandle* idle = mMixer->CreateSoundHandle(sound, CountFinish, nullptr, nullptr);
    idle->SetParamInt(AudioHandleParamReverbSend, 0);
    std::vector<int16_t> out = MixBlocks(mMixer, 3);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
    mMixer->Dispatch();
    EXPECT_EQ(idle->GetState(), AudioHandleInitial);
    // Selector 0 asks for the position and 1 for the length, both in frames. A selector the handle
    // does not know gives -1.
    EXPECT_EQ(idle->Tell(0), 0);
    EXPECT_EQ(idle->Tell(1), 700);
    EXPECT_EQ(idle->Tell(2), -1);
    EXPECT_EQ(FinishCalls, 0);

    // Pitch 0: silent, and the source stays where it is.
    idle->SetParamFloat(AudioHandleParamPitch, 0.0f);
    EXPECT_EQ(idle->Play(), 1);
    out = MixBlocks(mMixer, 2);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
    EXPECT_EQ(idle->Tell(0), 0);
    idle->SetParamFloat(AudioHandleParamPitch, 1.0f);

    // Stop then Play goes on from the frame where it stopped.
    out = MixBlocks(mMixer, 1);
    EXPECT_EQ(out[2 * 5], ThroughPlainSlot(samples[2 * 5]));
    EXPECT_EQ(idle->Stop(), 1);
    out = MixBlocks(mMixer, 1);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
    EXPECT_EQ(idle->Play(), 1);
    out = MixBlocks(mMixer, 1);
    // Frames 512 .. 699 are heard, the rest of the block is silent.
    for (int k = 0; k < 512; ++k)
    {
        // 700 - 512 = 188 frames remain after the first block, so k = 187 reads the last frame,
        // 699, and the rest is zero. This checks the right channel, where the earlier check took
        // the left.
        int16_t expected = k < 188 ? ThroughPlainSlot(samples[2 * (512 + k) + 1]) : 0;
        ASSERT_EQ(out[2 * k + 1], expected) << k;
    }
    EXPECT_EQ(idle->GetState(), AudioHandlePlaying) << "finished only in the next block";
    MixBlocks(mMixer, 1);
    EXPECT_EQ(idle->GetState(), AudioHandleFinished);
    EXPECT_EQ(FinishCalls, 0) << "the callback waits for Dispatch";
    mMixer->Dispatch();
    // The second call shows that the finish callback is delivered once and not again on each
    // Dispatch.
    mMixer->Dispatch();
    EXPECT_EQ(FinishCalls, 1);
    // Finished is a final state: Play and Stop are refused and leave it as it is. Destroy is still
    // accepted.
    EXPECT_EQ(idle->Play(), -1);
    EXPECT_EQ(idle->Stop(), -1);
    EXPECT_EQ(idle->GetState(), AudioHandleFinished);
    EXPECT_EQ(idle->Destroy(), 1);
    EXPECT_EQ(idle->Play(), -1);
    EXPECT_EQ(idle->SetParamFloat(7, 1.0f), -1);
    EXPECT_EQ(idle->SetParamInt(AudioHandleParamGain, 1), -1);
    mMixer->Dispatch();
    sound->Release();
}

// The voice is silent but its source is still consumed: 600 frames end in the second block, and
// the third block marks the handle finished.
TEST_F(MixerTest, EightBitSoundPlaysSilentlyAndFinishes)
{
    SoundBuffer* sound = SineSound(1, 600, 8);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetFrameCount(), 600);
    AudioHandle* handle = mMixer->CreateSoundHandle(sound, nullptr, nullptr, nullptr);
    handle->SetParamInt(AudioHandleParamReverbSend, 0);
    handle->Play();
    std::vector<int16_t> out = MixBlocks(mMixer, 3);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
    EXPECT_EQ(handle->GetState(), AudioHandleFinished);
    handle->Destroy();
    mMixer->Dispatch();
    sound->Release();
}

TEST_F(MixerTest, LoopingVoiceNeverFinishesAndDestroyedHandlesAreFreedAfterTheMixerSawThem)
{
    // The fixture's mixer was made before the counting allocator was installed. It is replaced so
    // that the blocks counted here are both allocated and freed through the same allocator.
    mMixer->Destroy();
    CountingAllocator::Install();
    mMixer = AudioMixer::Create(AudioFormat{44100, 16, 2}, 512);
    SoundBuffer* sound = SineSound(2, 300);
    const std::vector<int16_t> samples = SoundSamples(sound);
    // The baseline includes the new mixer and the sound, so returning to it means that everything
    // belonging to the handle is gone.
    const int64_t before = CountingAllocator::sLive;

    LoopSource* loop = nullptr;
    // Asking for the loop source makes the voice loop. The pointer is borrowed: the test does not
    // release it, and it is freed together with the handle.
    AudioHandle* handle = mMixer->CreateSoundHandle(sound, CountFinish, nullptr, &loop);
    ASSERT_NE(loop, nullptr);
    handle->SetParamInt(AudioHandleParamReverbSend, 0);
    handle->Play();
    std::vector<int16_t> out = MixBlocks(mMixer, 4);
    // 2048 frames are six full rounds of 300 plus 248, so the wrap is checked both inside blocks
    // and across their borders.
    for (int k = 0; k < 2048; ++k)
        ASSERT_EQ(out[2 * k], ThroughPlainSlot(samples[2 * (k % 300)])) << k;
    EXPECT_EQ(handle->GetState(), AudioHandlePlaying);

    EXPECT_EQ(handle->Destroy(), 1);
    mMixer->Dispatch();
    EXPECT_GT(CountingAllocator::sLive, before) << "still in the mix list: not freed";
    MixBlocks(mMixer, 1);
    mMixer->Dispatch();
    EXPECT_EQ(CountingAllocator::sLive, before) << "handle, loop and memory source freed";

    // Destroying the mixer frees handles that are still alive.
    AudioHandle* left = mMixer->CreateSoundHandle(sound, nullptr, nullptr, nullptr);
    left->Play();
    MixBlocks(mMixer, 1);
    // The test gives up its own reference while the handle is still playing, so the mixer's
    // Destroy has to free the handle and, with it, the sound.
    sound->Release();
    mMixer->Destroy();
    // The fixture outlives this test body, so it must not keep a pointer to the destroyed mixer.
    mMixer = nullptr;
    EXPECT_EQ(CountingAllocator::sLive, 0);
    CountingAllocator::Uninstall();
}

}  // namespace SLV::test
