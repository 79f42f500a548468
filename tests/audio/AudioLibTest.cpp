/*
 * Runs the audio library through a test sound system with a temporary audio folder, once with
 * audio switched off and twice with it on. With the switch off, loading and playing must give
 * null. With it on, the engine log must show the start of manager, mixer and stream manager, and
 * the handles that come back must carry the gain, pitch and reverb values the library worked out.
 * The last test feeds names that point outside the audio folder to the loading and streaming
 * calls, both of which must refuse them.
 */
#include "audio/AudioLib.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "audio/mixer/AudioMixer.h"
#include "audio/mixer/SoundBuffer.h"
#include "common/SoundSystem.h"
#include "foundation/Drives.h"
#include "foundation/PathText.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"

namespace SLV {
namespace {

// A log that cannot be opened gives an empty list, so the caller's text checks fail rather than
// this helper. Binary mode may leave a carriage return at the end of a line, which Contains
// tolerates because it looks for a substring.
std::vector<std::string> EngineLog()
{
    std::ifstream in(win::NativePath(ResolvePath(GetLogFilePath())), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Contains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

const char* const StartLines[] = {"Creating Gorilla Audio manager", "Creating Gorilla Audio mixer",
                                  "Creating Gorilla Audio stream manager"};

TEST(AudioLib, WithTheAudioSwitchOffNothingStartsAndEveryPlayIsNone)
{
    // The engine log is shared by the test processes that run side by side,
    // so the silence shows as the manager never being made.
    test::SoundSystem system(false);
    system.AddWav("hit.wav");
    EXPECT_FALSE(system.mAudio.mReady);
    EXPECT_EQ(system.mAudio.mManager, nullptr);
    EXPECT_EQ(system.mAudio.LoadSound(u"hit.wav"), nullptr);
    EXPECT_EQ(system.mAudio.PlayStreamFile(u"hit.wav", nullptr, 1.0f), nullptr);
    // The sound is made without the library, so PlayBuffered gets a real buffer and its null
    // result can only come from the audio being off.
    SoundBuffer* sound =
        SoundBuffer::CreateFromFile(WStringToString(ResolvePath(system.AudioDrivePath() + u"\\hit.wav")).c_str(), "wav");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(system.mAudio.PlayBuffered(sound, nullptr, 1.0f, 1.0f, false, true), nullptr);
    sound->Release();
}

TEST(AudioLib, StartsTheMixerAndPlaysWithTheEngineGainRules)
{
    WriteLogHeader();
    test::SoundSystem system(true);
    ASSERT_TRUE(system.mAudio.mReady);
    const std::vector<std::string> log = EngineLog();
    for (const char* line : StartLines)
        EXPECT_TRUE(Contains(log, line)) << line;

    system.AddWav("hit.wav", 0.5f);
    SoundBuffer* sound = system.mAudio.LoadSound(u"hit.wav");
    ASSERT_NE(sound, nullptr);
    // Buffered sounds are scaled by the master gain: 0.8 x 0.5 gives the 0.4 expected in each case
    // below.
    system.mAudio.mMasterGain = 0.5f;

    struct Case
    {
        const char* name;
        float pitch;
        bool reverb;
        float gain, handlePitch;
        int send;
    };
    const Case cases[] = {
        {"pitch exactly 1 is never sent", 1.0f, true, 0.4f, 1.0f, 1},
        {"another pitch is sent", 1.3f, true, 0.4f, 1.3f, 1},
        {"a caller's reverb send of 0", 1.0f, false, 0.4f, 1.0f, 0},
    };
    for (const Case& c : cases)
    {
        AudioHandle* handle = system.mAudio.PlayBuffered(sound, nullptr, 0.8f, c.pitch, false, c.reverb);
        ASSERT_NE(handle, nullptr) << c.name;
        EXPECT_FLOAT_EQ(handle->mGain, c.gain) << c.name;
        EXPECT_FLOAT_EQ(handle->mPitch.load(), c.handlePitch) << c.name;
        EXPECT_EQ(handle->mReverbSend.load(), c.send) << c.name;
        handle->Stop();
        handle->Destroy();
    }
    sound->Release();

    // Streams keep their gain whatever the master gain, and never reach the reverb.
    AudioHandle* stream = system.mAudio.PlayStreamFile(u"hit.wav", nullptr, 0.8f);
    ASSERT_NE(stream, nullptr);
    EXPECT_FLOAT_EQ(stream->mGain, 0.8f);
    EXPECT_EQ(stream->mReverbSend.load(), 0);
    stream->Stop();
    stream->Destroy();
}

TEST(AudioLib, NamesThatLeaveTheAudioFolderAreRefused)
{
    test::SoundSystem system(true);
    ASSERT_TRUE(system.mAudio.mReady);
    // A real sound beside the audio folder, and one below it for contrast.
    system.mFolder.WriteFile("outside.wav", test::MakeWavFile(0.05f));
    // This name holds a folder and a backslash, so its success shows that the refusals below are
    // not caused by separators as such.
    system.AddWav("Sub\\in.wav");
    SoundBuffer* inside = system.mAudio.LoadSound(u"Sub\\in.wav");
    ASSERT_NE(inside, nullptr);
    inside->Release();

    // The file really exists at this absolute path, so a null result means the name was refused
    // and not that nothing was found. In the list, "Sub\\..\\..\\outside.wav" goes down one folder
    // and up two, which ends one level above the audio folder.
    const std::u16string outside = ResolvePath(system.mFolder.DrivePath() + u"\\outside.wav");
    const std::u16string names[] = {u"..\\outside.wav", u"Sub\\..\\..\\outside.wav", u"../outside.wav",
                                    u"DATA:outside.wav", outside, u"\\outside.wav", u"/tmp/outside.wav"};
    for (const std::u16string& name : names)
    {
        const std::string shown(name.begin(), name.end());
        // The name check and both ways of opening a file are tested separately, since either path
        // could skip the check.
        EXPECT_FALSE(IsInsideRelativeName(name)) << shown;
        EXPECT_EQ(system.mAudio.LoadSound(name), nullptr) << shown;
        EXPECT_EQ(system.mAudio.PlayStreamFile(name, nullptr, 1.0f), nullptr) << shown;
    }
}

}  // namespace
}  // namespace SLV
