/*
 * Checks audio output against OpenAL itself, from single blocks up to the running manager. The
 * loopback tests mix a block, queue it on the device and then render on request, so what comes out
 * can be compared with what went in. The manager tests use a real time backend and run mixing and
 * streaming either on threads or inside Update. Finish callbacks are counted by thread, so
 * gMainThread must be set and the counters reset before such a handle plays. Where allocations are
 * counted, the counter goes in before the manager is created and comes out after the last check.
 */
#include "Fixtures.h"

#include "audio/mixer/AudioDevice.h"
#include "audio/mixer/AudioManager.h"
#include "audio/mixer/AudioMixer.h"
#include "audio/mixer/AudioThread.h"
#include "audio/mixer/BufferedStream.h"
#include "audio/mixer/SoundBuffer.h"

#include <AL/alext.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace SLV::test {

namespace {

// OpenAL Soft dithers 16-bit output by default; the loopback comparisons
// want the samples as queued. Set before the library reads its settings.
const bool kNoDither = [] {
    std::string path = std::filesystem::temp_directory_path().string() + "/slv-audio-test-alsoft.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // environment variable points to it.
    std::ofstream(path) << "[general]\ndither = false\n";
    // This runs while the program's globals are initialised, before a test can open a device. The
    // final 1 replaces a value that is already set.
    setenv("ALSOFT_CONF", path.c_str(), 1);
    return true;
}();

// A loopback device: OpenAL renders only when asked, into memory.
class LoopbackTest : public MixerTest
{
protected:
    // The order matters: the extension's functions are looked up first, then the bare device is
    // opened, then AudioDevice is built on top of it. A failed ASSERT stops here and leaves
    // mDevice null.
    void SetUp() override
    {
        MixerTest::SetUp();
        ASSERT_TRUE(kNoDither);
        ASSERT_TRUE(alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"));
        // The lookup passes a null device because none is open yet; opening one is what this
        // function is for.
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        mRender = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        ASSERT_TRUE(open && mRender);
        ALCdevice* loopback = open(nullptr);
        ASSERT_NE(loopback, nullptr);
        // The list is made of name and value pairs ended by 0. Rate, channels and sample type
        // match the AudioFormat passed below, and the limiter is off because it could change the
        // level of the samples.
        const ALCint attributes[] = {ALC_FREQUENCY, 44100, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
        // The device gets 4 buffers of 512 frames. A stereo block is therefore 1024 samples, the
        // unit the comparisons below count in.
        mDevice = AudioDevice::OpenOnDevice(loopback, attributes, 4, 512, AudioFormat{44100, 16, 2});
        ASSERT_NE(mDevice, nullptr);
        // Our blocks are already the speaker signal: no panning of the two channels.
        alSourcei(mDevice->mSource, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
    void TearDown() override
    {
        // gtest calls TearDown even after a fatal failure in SetUp, so there may be no device to
        // close.
        if (mDevice)
            mDevice->Close();
        MixerTest::TearDown();
    }

    // Frames are pairs of samples, so the buffer holds twice the count. Each call also moves
    // playback on by that many frames, which is what uses up queued buffers.
    std::vector<int16_t> Render(int frames)
    {
        std::vector<int16_t> out(size_t(2 * frames));
        mRender(mDevice->mDevice, out.data(), frames);
        return out;
    }

    // Blocks are mixed and queued one at a time, and a copy of each is kept as the expected
    // output. The caller must not ask for more blocks than there are free buffers; zero gives an
    // empty result.
    std::vector<int16_t> MixAndQueue(int blocks)
    {
        std::vector<int16_t> all;
        for (int b = 0; b < blocks; ++b)
        {
            std::vector<int16_t> block = MixBlocks(mMixer, 1);
            EXPECT_EQ(mDevice->Queue(block.data()), 1);
            all.insert(all.end(), block.begin(), block.end());
        }
        return all;
    }

    AudioDevice* mDevice = nullptr;
    LPALCRENDERSAMPLESSOFT mRender = nullptr;
};

// One counter is for callbacks on the test's own thread, the other for callbacks anywhere else,
// which the tests expect to stay at 0.
int gMainThreadFinishes = 0;
int gOtherThreadFinishes = 0;
std::thread::id gMainThread;

int RecordFinish(AudioHandle*, void*)
{
    (std::this_thread::get_id() == gMainThread ? gMainThreadFinishes : gOtherThreadFinishes)++;
    return 1;
}

}  // namespace

TEST_F(LoopbackTest, OpenALPlaysTheMixersBlocksInOrder)
{
    SoundBuffer* sound = SoundFromBytes(MakeWav16(2, 44100, Sine(2, 44100, 61.0f)), "wav");
    AudioHandle* handle = mMixer->CreateSoundHandle(sound, nullptr, nullptr, nullptr);
    handle->SetParamInt(AudioHandleParamReverbSend, 0);
    // The pan gives left and right different levels, so exchanged channels would not pass the
    // comparison.
    handle->SetParamFloat(AudioHandleParamPan, -0.4f);
    handle->Play();

    EXPECT_EQ(mDevice->CheckFreeBuffers(), 4);
    std::vector<int16_t> queued = MixAndQueue(4);
    EXPECT_EQ(mDevice->CheckFreeBuffers(), 0) << "all queued, none played";
    // Asking a second time must not free anything: the answer changes only when a block has been
    // played.
    EXPECT_EQ(mDevice->CheckFreeBuffers(), 0);
    // 512 frames are exactly one block, so one of the four buffers comes back.
    std::vector<int16_t> rendered = Render(512);
    EXPECT_EQ(mDevice->CheckFreeBuffers(), 1);
    // Keep the queue full while rendering, as the mix thread does.
    for (int i = 0; i < 6; ++i)
    {
        // Each pass finds one free buffer and refills it. After six passes 4 + 6 = 10 blocks are
        // queued and 1 + 6 = 7 rendered, so queued is the longer list and the comparison runs over
        // rendered.
        std::vector<int16_t> more = MixAndQueue(mDevice->CheckFreeBuffers());
        queued.insert(queued.end(), more.begin(), more.end());
        std::vector<int16_t> next = Render(512);
        rendered.insert(rendered.end(), next.begin(), next.end());
    }
    ASSERT_EQ(rendered.size(), size_t(7 * 1024));
    // Two silent signals would also match each other, so the output must contain sound for the
    // comparison to mean anything.
    EXPECT_FALSE(std::all_of(rendered.begin(), rendered.end(), [](int16_t s) { return s == 0; }));
    // OpenAL mixes in float and converts back to 16 bits, so a sample may come
    // out one step off; a block out of order or shifted by one sample would be
    // hundreds of steps off at this sine's slope.
    for (size_t i = 0; i < rendered.size(); ++i)
        ASSERT_NEAR(rendered[i], queued[i], 1) << "sample " << i;
    handle->Destroy();
    sound->Release();
}

TEST_F(LoopbackTest, SourceThatRanDryRestartsWithTheNextBlock)
{
    SoundBuffer* sound = SoundFromBytes(MakeWav16(1, 44100, Sine(1, 44100)), "wav");
    AudioHandle* handle = mMixer->CreateSoundHandle(sound, nullptr, nullptr, nullptr);
    handle->SetParamInt(AudioHandleParamReverbSend, 0);
    handle->Play();
    // One block of 512 frames is queued and 1024 are rendered, so the source runs out halfway and
    // stops.
    MixAndQueue(1);
    Render(1024);  // the queue runs dry
    ALint state = 0;
    alGetSourcei(mDevice->mSource, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
    EXPECT_EQ(mDevice->CheckFreeBuffers(), 4);
    // No separate play call follows: queueing the block is itself what gets the stopped source
    // going again.
    std::vector<int16_t> block = MixAndQueue(1);
    alGetSourcei(mDevice->mSource, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    // The restarted source plays the new block, not silence or the old one.
    // OpenAL may round a restarted source's samples by one step either way
    // (seen only on a busy machine), so equal means within one step here.
    const std::vector<int16_t> rendered = Render(512);
    ASSERT_EQ(rendered.size(), block.size());
    EXPECT_FALSE(std::all_of(block.begin(), block.end(), [](int16_t s) { return s == 0; }));
    for (size_t i = 0; i < block.size(); ++i)
        ASSERT_LE(std::abs(int(rendered[i]) - int(block[i])), 1) << "sample " << i;
    handle->Destroy();
    sound->Release();
}

TEST(AudioDeviceTest, OnlyOpenALKindsOpenAndErrorsHaveTexts)
{
    // Kinds 2 and 0 are refused here and 3 in the manager check below, while the other tests open
    // a manager with -1.
    EXPECT_EQ(AudioDevice::Open(2, 4, 512, AudioFormat{44100, 16, 2}), nullptr);
    EXPECT_EQ(AudioDevice::Open(0, 4, 512, AudioFormat{44100, 16, 2}), nullptr);
    EXPECT_STREQ(OpenALErrorText(0), "OpenAL error - None");
    EXPECT_STREQ(OpenALErrorText(AL_INVALID_OPERATION), "OpenAL error - Invalid op.");
    EXPECT_STREQ(OpenALErrorText(AL_OUT_OF_MEMORY), "OpenAL error - Out of memory.");
    EXPECT_STREQ(OpenALErrorText(12345), "OpenAL error - Unknown error.");

    // A manager whose device does not open is not made, and leaves nothing.
    CountingAllocator::Install();
    EXPECT_EQ(AudioManager::Create(3, AudioThreadsMixAndStream, 4, 512), nullptr);
    // The failed creation must hand back whatever it had allocated before the device refused to
    // open.
    EXPECT_EQ(CountingAllocator::sLive, 0);
    CountingAllocator::Uninstall();
}

// The null backend plays in real time without a sound card.
TEST(AudioThreads, ManagerQueuesOnItsThreadsAndDestroyFreesEverything)
{
    ResetEffects();
    CountingAllocator::Install();
    AudioManager* manager = AudioManager::Create(-1, AudioThreadsMixAndStream, 4, 512);
    ASSERT_NE(manager, nullptr) << "OpenAL's null backend (ALSOFT_DRIVERS=null) must open";
    AudioMixer* mixer = manager->GetMixer();
    SoundBuffer* sound = SoundFromBytes(MakeWav16(2, 44100, Sine(2, 4 * 44100)), "wav");
    // 1500 frames end within the third block of 512, long before the 8 blocks awaited below. The
    // other sound lasts 4 seconds and is still playing when the manager is destroyed.
    SoundBuffer* blip = SoundFromBytes(MakeWav16(2, 44100, Sine(2, 1500)), "wav");
    gMainThread = std::this_thread::get_id();
    gMainThreadFinishes = gOtherThreadFinishes = 0;

    AudioHandle* long1 = mixer->CreateSoundHandle(sound, nullptr, nullptr, nullptr);
    long1->Play();
    AudioHandle* finishing = mixer->CreateSoundHandle(blip, RecordFinish, nullptr, nullptr);
    finishing->Play();
    const auto start = std::chrono::steady_clock::now();
    // 8 blocks are 4096 frames, about 93 ms of playing. The 10 second limit turns a stuck mix
    // thread into a failed check instead of an endless loop.
    while (long1->Tell(0) < 8 * 512 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    {
        manager->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(long1->Tell(0), 8 * 512) << "the mix thread keeps queueing blocks";
    // The first call picks up a finish that arrived after the loop's last Update. The second would
    // reveal a callback that is dispatched twice.
    manager->Update();
    manager->Update();
    EXPECT_EQ(finishing->GetState(), AudioHandleFinished);
    EXPECT_EQ(gMainThreadFinishes, 1) << "once, on the thread that calls Update";
    EXPECT_EQ(gOtherThreadFinishes, 0);
    finishing->Destroy();

    // Destroy with voices still playing, one of them streamed.
    TempFolder folder;
    std::string path = folder.Write("music.ogg", MakeOgg(2, 44100, 3 * 44100));
    AudioHandle* music = mixer->CreateStreamHandle(manager->GetStreamManager(), path.c_str(), "ogg", nullptr, nullptr);
    ASSERT_NE(music, nullptr);
    music->Play();
    // This is about ten blocks of time, enough to get streaming under way before everything is
    // torn down.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    // The test gives up its references while long1 still plays the sound, so the rest must be
    // freed along with the manager.
    sound->Release();
    blip->Release();
    manager->Destroy();
    EXPECT_EQ(CountingAllocator::sLive, 0) << "every allocation freed";
    CountingAllocator::Uninstall();
}

TEST(AudioThreads, HandlesComeAndGoWhileAStreamPlays)
{
    ResetEffects();
    AudioManager* manager = AudioManager::Create(-1, AudioThreadsMixAndStream, 4, 512);
    ASSERT_NE(manager, nullptr);
    AudioMixer* mixer = manager->GetMixer();
    TempFolder folder;
    std::string path = folder.Write("music.wav", MakeWav16(2, 44100, Sine(2, 3 * 44100)));
    AudioHandle* music = mixer->CreateStreamHandle(manager->GetStreamManager(), path.c_str(), "wav", nullptr, nullptr);
    ASSERT_NE(music, nullptr);
    music->SetParamInt(AudioHandleParamReverbSend, 0);
    music->Play();
    SoundBuffer* sound = SoundFromBytes(MakeWav16(1, 22050, Sine(1, 3000)), "wav");

    std::vector<AudioHandle*> live;
    const auto start = std::chrono::steady_clock::now();
    // About 200 blocks of 11.6 ms.
    for (int step = 0; std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2300); ++step)
    {
        LoopSource* loop = nullptr;
        // Every third handle also asks for a loop source, so handles with and without one are
        // mixed side by side.
        AudioHandle* handle = mixer->CreateSoundHandle(sound, nullptr, nullptr, step % 3 == 0 ? &loop : nullptr);
        // The pitch cycles through 0.5, 1.0, 1.5 and 2.0, and the reverb send alternates between 0
        // and 1, so the mixer meets changing combinations.
        handle->SetParamFloat(AudioHandleParamPitch, 0.5f + float(step % 4) * 0.5f);
        handle->SetParamInt(AudioHandleParamReverbSend, step % 2);
        handle->Play();
        live.push_back(handle);
        // Steps 2, 7, 12 and so on stop a handle from the middle of the list. It stays in the list
        // and is destroyed later like the others.
        if (step % 5 == 2)
            live[live.size() / 2]->Stop();
        // At most six handles stay alive between steps. The oldest goes without being stopped
        // first, so it can still be playing when it is destroyed.
        if (live.size() > 6)
        {
            live.front()->Destroy();
            live.erase(live.begin());
        }
        music->SetParamFloat(AudioHandleParamGain, 0.5f + float(step % 3) * 0.25f);
        manager->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    // 44100 frames are one second, well inside the 2.3 seconds of the loop and short of the
    // stream's 3 second end.
    EXPECT_GT(music->Tell(0), 44100) << "the stream kept playing";
    for (AudioHandle* handle : live)
        handle->Destroy();
    music->Destroy();
    manager->Update();
    sound->Release();
    manager->Destroy();
}

TEST(AudioThreads, SuspendedUntilRunAndEndedUnstartedWhenDestroyedFirst)
{
    // The counter is static so that the lambda needs no capture and converts to a plain function
    // pointer, and atomic because another thread raises it. It is set to 0 again for repeated runs
    // in one process.
    static std::atomic<int> runs{0};
    runs = 0;
    auto body = [](void* context) -> int {
        ++runs;
        return *static_cast<int*>(context);
    };
    int result = 7;
    AudioThread* thread = AudioThread::Create(body, &result, 2, 65536);
    ASSERT_NE(thread, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(runs, 0) << "created suspended";
    EXPECT_EQ(thread->Run(), 1);
    // Join returns 1 although the function returned 7, so its result reports success and not the
    // thread's value. Having waited, it also makes the count below reliable.
    EXPECT_EQ(thread->Join(), 1);
    EXPECT_EQ(runs, 1);
    thread->Destroy();

    AudioThread* never = AudioThread::Create(body, &result, 0, 65536);
    ASSERT_NE(never, nullptr);
    // Destroy has to end a thread that is still suspended, without letting it enter its function.
    never->Destroy();
    EXPECT_EQ(runs, 1) << "a thread never run does not run its function";
    EXPECT_EQ(AudioThread::Create(body, &result, 5, 65536), nullptr) << "no sixth priority";
}

TEST(AudioThreads, WithoutThreadsUpdateMixesStreamsAndDispatches)
{
    ResetEffects();
    AudioManager* manager = AudioManager::Create(-1, AudioThreadsNone, 4, 512);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->mMixThread, nullptr);
    EXPECT_EQ(manager->mStreamThread, nullptr);
    TempFolder folder;
    std::string path = folder.Write("short.wav", MakeWav16(2, 44100, Sine(2, 3000)));
    gMainThread = std::this_thread::get_id();
    gMainThreadFinishes = gOtherThreadFinishes = 0;
    AudioHandle* music = manager->GetMixer()->CreateStreamHandle(manager->GetStreamManager(), path.c_str(), "wav",
                                                                 RecordFinish, nullptr);
    ASSERT_NE(music, nullptr);
    music->Play();
    const auto start = std::chrono::steady_clock::now();
    // With no threads, mixing, streaming and the callback all happen inside Update, so playback
    // advances only through this loop.
    while (gMainThreadFinishes == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    {
        manager->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // 3000 frames are five full blocks and 440 frames of a sixth. The position must stop at the
    // sound's true length and not at the block's end.
    EXPECT_EQ(music->Tell(0), 3000);
    EXPECT_EQ(gMainThreadFinishes, 1);
    EXPECT_EQ(gOtherThreadFinishes, 0);
    music->Destroy();
    manager->Update();
    manager->Destroy();
}

}  // namespace SLV::test
