/*
 * Checks how UserConfig keeps the player's settings in one versioned binary record, held in a
 * local file and, while Steam runs, in a cloud copy. Records reach the loader in three ways:
 * written by Save, built field by field in OldRecord, or handed straight to Deserialize. The
 * fixture gives each case its own file name and removes the file with its .bad and .newer siblings
 * before and after. Cases with a cloud call StartSteam, hold the returned service and call its
 * Update before reading a saved cloud file. Reports are read back through SLVLogger.
 */
#include "foundation/settings/UserConfig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/ScratchFolder.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "platform/steamworks/Steamworks.h"
#include "platform/win/WinApi.h"
#include "steam/SteamService.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// Takes count as the length and copies only that many entries, so comparisons cover the entries in
// use even if strings holds more. count must not exceed the size of strings.
std::vector<std::string> Strings(const StringArray& list)
{
    return std::vector<std::string>(list.strings.begin(), list.strings.begin() + list.count);
}

std::string ReadNative(const std::string& path)
{
    // A file that cannot be opened gives an empty string, the same as an empty file, so cases that
    // care about presence ask fs::exists. Binary mode keeps the bytes exact for comparison with a
    // record.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteNative(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a Load reads it. An existing file is truncated, so a shorter record leaves no
    // tail of a longer one.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A user configuration of its own name (so test processes never share a
// file), with a logger to read the reports and the cloud in a temporary folder.
class UserConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id separates runs at the same time and the test name separates the cases of
        // one run, for example test-4711-NamedValues. mLocal is built from mName and RemoveFiles
        // works on mLocal, so these steps must keep their order. The removal clears what an
        // aborted run with the same id left behind.
        mName = "test-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        mLocal = Native(UserConfig::GetConfigPath(mName));
        RemoveFiles();
    }
    void TearDown() override
    {
        RemoveFiles();
        // Both hooks hold for the whole process, so they are set again here; otherwise the client
        // and folder chosen in StartSteam would carry over into the next case.
        steamworks::SetClientPresentForTests(-1);
        steamworks::SetRemoteStorageFolderForTests(u"");
    }
    void RemoveFiles()
    {
        // The error_code overload hands a failure to ec instead of throwing, so one file that
        // cannot be removed does not end the case.
        std::error_code ec;
        fs::remove(mLocal, ec);
        fs::remove(mLocal + ".bad", ec);
        fs::remove(mLocal + ".newer", ec);
    }
    static std::string Native(const std::u16string& drivePath) { return win::NativePath(ResolvePath(drivePath)); }

    // Steam "running", its cloud in the temporary folder.
    std::unique_ptr<SteamService> StartSteam()
    {
        // The hooks come before Init so that the service finds a client and the temporary folder
        // when it starts. The caller must hold the returned pointer as long as Steam should count
        // as running; CloudCopyIsPreferredWhileSteamRuns ends Steam by resetting it.
        steamworks::SetClientPresentForTests(1);
        steamworks::SetRemoteStorageFolderForTests(mFolder.DrivePath());
        auto steam = std::make_unique<SteamService>();
        // EXPECT rather than ASSERT, because the fatal form needs a function that returns void.
        EXPECT_TRUE(steam->Init());
        return steam;
    }
    // Reads the folder directly and not through the service, so it shows the bytes that lie in the
    // cloud file.
    std::string CloudFile() const { return mFolder.ReadFile(UserConfig::CloudFileName); }

    // Being a member of the fixture, the logger outlives each UserConfig a case creates and can
    // count errors across several loads.
    SLVLogger mLogger;
    test::TempDataFolder mFolder;
    std::string mName;
    std::string mLocal;
};

// Fills every stored field with a value other than its default.
void FillStoredFields(UserConfig& c)
{
    c.mFXVolume = 0.5f;
    c.mMusicVolume = 0.7f;
    c.mVoiceVolume = 0.3f;
    c.mLoadSceneOnNextGameStart = "Next Scene";
    c.mLastSceneFile = "Last.png";
    c.mLastBlueprint = "Rover";
    c.mLastEditMode = 5;
    c.mGammaCorrection = 1.75f;
    c.mStandardKelvanPicture = "Kelvan Other.png";
    c.mEulaAccepted = true;
    c.mSceneNames.Add("Alpha");
    c.mSceneNames.Add("Beta");
    c.mSceneBounds.Add({-10.0f, -20.0f, 30.0f, 40.0f});
    c.mSceneBounds.Add({1.0f, 2.0f, 3.0f, 4.0f});
    c.mSceneAvailable.Add(1);
    c.mSceneAvailable.Add(0);
    c.mSceneMappable.Add(0);
    c.mSceneMappable.Add(1);
    c.mSceneContentSHA1.Add("aaaa");
    c.mSceneContentSHA1.Add("bbbb");
    // SetSceneTag refuses the index of a scene that does not exist, and each scene has one key
    // list and one value list, so both pairs are made before the tags are set.
    c.mSceneTagKeys.AddNew();
    c.mSceneTagKeys.AddNew();
    c.mSceneTagValues.AddNew();
    c.mSceneTagValues.AddNew();
    c.SetSceneTag(0, "Savegame", "slot 1");
    c.SetSceneTag(1, "Visited", "yes");
    c.SetSceneTag(1, "Stars", "3");
    c.SetString("player", "Ada");
    // A new configuration already has this key with the value 20, so 35 replaces a default, while
    // level is a new key.
    c.SetInt("BP Edit Window BG", 35);
    c.SetInt("level", -4);
    c.SetFloat("speed", 2.5f);
    c.SetBool("tutorial done", true);
}

TEST_F(UserConfigTest, DefaultsAndGlobalPointer)
{
    {
        // The block ends the configuration's life before the last check: the object is in
        // gUserConfig while it lives, and the pointer is null once it is destroyed.
        UserConfig c;
        EXPECT_EQ(gUserConfig, &c);
        EXPECT_EQ(c.mFXVolume, 1.0f);
        EXPECT_EQ(c.mMusicVolume, 0.2f);
        EXPECT_EQ(c.mVoiceVolume, 1.0f);
        EXPECT_EQ(c.mGammaCorrection, 1.25f);
        EXPECT_EQ(c.mGammaCorrectionLights, 1.0f);
        EXPECT_EQ(c.mStandardKelvanPicture, "Kelvan Crazy Bob.png");
        EXPECT_EQ(c.mLastSceneFile, "Build Scene.png");
        EXPECT_EQ(c.mLastEditMode, 1);
        EXPECT_EQ(c.mStartSceneName, "Roduriv");
        EXPECT_EQ(c.mMenuSceneName, "Zeredodu Dudu Z79E");
        EXPECT_EQ(c.mWindowTitle, "Glebora Kelvans Early Access");
        EXPECT_EQ(c.mBigIconFile, "Glebora Kelvans Icon.ico");
        EXPECT_EQ(c.mSmallIconFile, "Glebora Kelvans Small Icon.ico");
        EXPECT_TRUE(c.mForeignTitle && c.mFreshSceneList && c.mRotateContentWithGravityPoint);
        EXPECT_FALSE(c.mEulaAccepted || c.mSaveEnabled || c.mChanged || c.mBakeMode);
        // The integer table starts with one entry while the string, float and bool tables start
        // empty, so counts of integer keys begin at one.
        EXPECT_EQ(Strings(c.mIntKeys), std::vector<std::string>{"BP Edit Window BG"});
        EXPECT_EQ(c.GetInt("BP Edit Window BG"), 20);
    }
    EXPECT_EQ(gUserConfig, nullptr);
}

TEST_F(UserConfigTest, SaveThenLoadRoundTripsTheStoredFieldsOnly)
{
    // The label is not handed to the configuration here; Save takes it from these live options,
    // and it comes back below as mSavedByBuildLabel. The object therefore has to exist before
    // Save.
    SLVConfig options;
    options.mBuildLabel = "Build 42";
    {
        UserConfig c;
        FillStoredFields(c);
        c.mStartSceneName = "Boot Scene";  // boot fields are not saved
        c.mGammaCorrectionLights = 2.0f;   // nor is this one
        c.mSaveEnabled = true;
        ASSERT_TRUE(c.Save(mName, true, true));
    }
    // The saving object is gone by now, so the values that differ from the defaults can only have
    // come from the file.
    UserConfig c;
    c.Load(mName);
    EXPECT_EQ(c.mName, mName);
    EXPECT_EQ(c.mFXVolume, 0.5f);
    EXPECT_EQ(c.mMusicVolume, 0.7f);
    EXPECT_EQ(c.mVoiceVolume, 0.3f);
    EXPECT_EQ(c.mLoadSceneOnNextGameStart, "Next Scene");
    EXPECT_EQ(c.mLastSceneFile, "Last.png");
    EXPECT_EQ(c.mLastBlueprint, "Rover");
    EXPECT_EQ(c.mLastEditMode, 5);
    EXPECT_EQ(c.mGammaCorrection, 1.75f);
    EXPECT_EQ(c.mStandardKelvanPicture, "Kelvan Other.png");
    EXPECT_TRUE(c.mEulaAccepted);
    EXPECT_EQ(c.mSavedByBuildLabel, "Build 42");
    EXPECT_EQ(Strings(c.mSceneNames), (std::vector<std::string>{"Alpha", "Beta"}));
    ASSERT_EQ(c.mSceneBounds.count, 2);
    EXPECT_EQ(c.mSceneBounds.data[0].x1, -10.0f);
    EXPECT_EQ(c.mSceneBounds.data[1].y2, 4.0f);
    EXPECT_EQ(c.mSceneAvailable.data[0], 1);
    EXPECT_EQ(c.mSceneAvailable.data[1], 0);
    EXPECT_EQ(c.mSceneMappable.data[0], 0);
    EXPECT_EQ(c.mSceneMappable.data[1], 1);
    EXPECT_EQ(Strings(c.mSceneContentSHA1), (std::vector<std::string>{"aaaa", "bbbb"}));
    EXPECT_EQ(c.GetSceneTag(0, "Savegame"), "slot 1");
    EXPECT_EQ(c.GetSceneTag(1, "Stars"), "3");
    EXPECT_EQ(c.GetString("player"), "Ada");
    EXPECT_EQ(c.GetInt("BP Edit Window BG"), 35);
    EXPECT_EQ(c.GetInt("level"), -4);
    EXPECT_EQ(c.GetFloat("speed"), 2.5f);
    EXPECT_TRUE(c.GetBool("tutorial done"));
    // A successful load clears this flag, which a new configuration starts with; a refused record
    // leaves it set.
    EXPECT_FALSE(c.mFreshSceneList);
    // This and the next value are the constructor's, which shows that Boot Scene and 2.0 did not
    // enter the record.
    EXPECT_EQ(c.mStartSceneName, "Roduriv");
    EXPECT_EQ(c.mGammaCorrectionLights, 1.0f);
}

TEST_F(UserConfigTest, SaveWritesNothingUntilEnabledAndFitsThePerSceneLists)
{
    UserConfig c;
    // Save returns false while mSaveEnabled is off, yet it already takes over the name; only the
    // file is held back.
    EXPECT_FALSE(c.Save(mName, true, true));
    EXPECT_EQ(c.mName, mName);
    EXPECT_FALSE(fs::exists(mLocal));

    // A scene whose tag lists were never made still saves one pair per scene.
    c.mSceneNames.Add("Lonely");
    c.mSaveEnabled = true;
    ASSERT_TRUE(c.Save(mName, true, false));
    UserConfig loaded;
    loaded.Load(mName);
    EXPECT_EQ(Strings(loaded.mSceneNames), std::vector<std::string>{"Lonely"});
    // The record holds one tag pair per scene name without a count of its own. Save has to fit the
    // lists to the names, or a reader would take the next field for tags.
    EXPECT_EQ(loaded.mSceneTagKeys.count, 1);
    EXPECT_EQ(loaded.mSceneAvailable.count, 1);
}

// Writes a record as a program of version v wrote it.
std::string OldRecord(int v)
{
    // Fields stand by their place in the record, not by the version that added them: the voice
    // volume of version 17 comes before names that version 1 already had. Writes without a check
    // belong to all versions. Example: version 4 gives the version byte, two volumes, two names,
    // the edit mode, the picture name and the EULA flag, and ends there.
    File f;
    f.SaveUChar(uint8_t(v));
    // Both volumes are written for all versions, but the loader uses the first from version 14 and
    // the second from version 16 on. Before that it has to read past 0.5 and 0.8 and keep 1.0 and
    // 0.2.
    f.SaveFloat(0.5f);
    f.SaveFloat(0.8f);
    if (v >= 17)
        f.SaveFloat(0.3f);
    if (v >= 15)
        f.SaveString("Next");
    f.SaveString("Last.png");
    f.SaveString("Rover");
    f.SaveInt(4);
    if (v >= 7)
        f.SaveFloat(2.0f);
    if (v >= 3)
        f.SaveString("K.png");
    if (v >= 4)
        f.SaveBool(true);
    if (v >= 9)
        f.SaveString("B1");
    if (v >= 5)
    {
        StringArray names;
        names.Add("A");
        names.Add("B");
        names.Save(f);
        // Four floats per scene, so A gets 1 to 4 and B gets 5 to 8; the 5 is checked later as x1
        // of the second scene. The count 2 goes first, then 32 raw bytes.
        float bounds[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        f.SaveInt(2);
        f.SaveBytes(bounds, sizeof(bounds));
    }
    if (v >= 6)
    {
        uint8_t available[2] = {1, 0};
        f.SaveInt(2);
        f.SaveBytes(available, 2);
    }
    if (v >= 13)
    {
        uint8_t mappable[2] = {0, 1};
        f.SaveInt(2);
        f.SaveBytes(mappable, 2);
    }
    if (v >= 8)
    {
        StringArray sha;
        sha.Add("aa");
        sha.Add("bb");
        sha.Save(f);
    }
    // One key list and one value list per scene with no count in front, so the number of pairs
    // must equal the number of names above. B has no tags, but its two empty lists are still
    // written.
    if (v >= 10)
        for (int scene = 0; scene < 2; ++scene)
        {
            StringArray keys, values;
            if (scene == 0)
            {
                keys.Add("Savegame");
                values.Add("1");
            }
            keys.Save(f);
            values.Save(f);
        }
    if (v >= 11)
    {
        StringArray keys, values;
        keys.Add("s");
        values.Add("text");
        keys.Save(f);
        values.Save(f);
    }
    // Each table is a key list, a count and the raw values, with 4 bytes per int or float and 1
    // per bool. BP Edit Window BG is left out of the integer table on purpose of the check that a
    // stored table replaces the default one.
    if (v >= 12)
    {
        StringArray intKeys, floatKeys, boolKeys;
        intKeys.Add("i");
        int32_t ints[1] = {7};
        floatKeys.Add("f");
        float floats[1] = {1.5f};
        boolKeys.Add("b");
        uint8_t bools[1] = {1};
        intKeys.Save(f);
        f.SaveInt(1);
        f.SaveBytes(ints, 4);
        floatKeys.Save(f);
        f.SaveInt(1);
        f.SaveBytes(floats, 4);
        boolKeys.Save(f);
        f.SaveInt(1);
        f.SaveBytes(bools, 1);
    }
    return f.GetBufferAsString();
}

TEST_F(UserConfigTest, EveryOlderVersionLoadsWithTheDefaultsOfWhatItLacks)
{
    // Each row is the complete expected result, so a value changes where its version begins to
    // count: gamma goes from 1.25 to 2.0 at 7, fx from 1.0 to 0.5 at 14. At 12 bp drops from 20 to
    // 0, because the stored integer table replaces the default one. Version 2 has no row; its
    // record differs from version 1 only in the first byte.
    const struct
    {
        int v;
        float fx, music, voice;
        const char* next;
        float gamma;
        const char* kelvan;
        bool eula;
        const char* label;
        int scenes;
        int availableA;
        int mappableA;
        const char* shaA;
        const char* savegame;
        const char* s;
        int i;
        int bp;
    } rows[] = {
        // v  fx    music voice next    gamma  kelvan                  eula   label scenes avA mapA sha   tag  s       i  bp
        {1, 1.0f, 0.2f, 1.0f, "", 1.25f, "Kelvan Crazy Bob.png", false, "", 0, 0, 0, "", "", "", 0, 20},
        {3, 1.0f, 0.2f, 1.0f, "", 1.25f, "K.png", false, "", 0, 0, 0, "", "", "", 0, 20},
        {4, 1.0f, 0.2f, 1.0f, "", 1.25f, "K.png", true, "", 0, 0, 0, "", "", "", 0, 20},
        {5, 1.0f, 0.2f, 1.0f, "", 1.25f, "K.png", true, "", 2, 0, 1, "", "", "", 0, 20},
        {6, 1.0f, 0.2f, 1.0f, "", 1.25f, "K.png", true, "", 2, 1, 1, "", "", "", 0, 20},
        {7, 1.0f, 0.2f, 1.0f, "", 2.0f, "K.png", true, "", 2, 1, 1, "", "", "", 0, 20},
        {8, 1.0f, 0.2f, 1.0f, "", 2.0f, "K.png", true, "", 2, 1, 1, "aa", "", "", 0, 20},
        {9, 1.0f, 0.2f, 1.0f, "", 2.0f, "K.png", true, "B1", 2, 1, 1, "aa", "", "", 0, 20},
        {10, 1.0f, 0.2f, 1.0f, "", 2.0f, "K.png", true, "B1", 2, 1, 1, "aa", "1", "", 0, 20},
        {11, 1.0f, 0.2f, 1.0f, "", 2.0f, "K.png", true, "B1", 2, 1, 1, "aa", "1", "text", 0, 20},
        {12, 1.0f, 0.2f, 1.0f, "", 2.0f, "K.png", true, "B1", 2, 1, 1, "aa", "1", "text", 7, 0},
        {13, 1.0f, 0.2f, 1.0f, "", 2.0f, "K.png", true, "B1", 2, 1, 0, "aa", "1", "text", 7, 0},
        {14, 0.5f, 0.2f, 1.0f, "", 2.0f, "K.png", true, "B1", 2, 1, 0, "aa", "1", "text", 7, 0},
        {15, 0.5f, 0.2f, 1.0f, "Next", 2.0f, "K.png", true, "B1", 2, 1, 0, "aa", "1", "text", 7, 0},
        {16, 0.5f, 0.8f, 1.0f, "Next", 2.0f, "K.png", true, "B1", 2, 1, 0, "aa", "1", "text", 7, 0},
        {17, 0.5f, 0.8f, 0.3f, "Next", 2.0f, "K.png", true, "B1", 2, 1, 0, "aa", "1", "text", 7, 0},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE("version " + std::to_string(r.v));
        WriteNative(mLocal, OldRecord(r.v));
        UserConfig c;
        c.Load(mName);
        EXPECT_EQ(c.mFXVolume, r.fx);
        EXPECT_EQ(c.mMusicVolume, r.music);
        EXPECT_EQ(c.mVoiceVolume, r.voice);
        EXPECT_EQ(c.mLoadSceneOnNextGameStart, r.next);
        EXPECT_EQ(c.mLastSceneFile, "Last.png");
        EXPECT_EQ(c.mLastBlueprint, "Rover");
        EXPECT_EQ(c.mLastEditMode, 4);
        EXPECT_EQ(c.mGammaCorrection, r.gamma);
        EXPECT_EQ(c.mStandardKelvanPicture, r.kelvan);
        EXPECT_EQ(c.mEulaAccepted, r.eula);
        EXPECT_EQ(c.mSavedByBuildLabel, r.label);
        EXPECT_FALSE(c.mFreshSceneList);
        // The per-scene lists always match the scene list.
        ASSERT_EQ(c.mSceneNames.count, r.scenes);
        // These are ASSERTs because the indexed reads below would run past a list that is too
        // short.
        ASSERT_EQ(c.mSceneAvailable.count, r.scenes);
        ASSERT_EQ(c.mSceneMappable.count, r.scenes);
        ASSERT_EQ(c.mSceneBounds.count, r.scenes);
        ASSERT_EQ(c.mSceneContentSHA1.count, r.scenes);
        ASSERT_EQ(c.mSceneTagKeys.count, r.scenes);
        ASSERT_EQ(c.mSceneTagValues.count, r.scenes);
        if (r.scenes > 0)
        {
            EXPECT_EQ(c.mSceneBounds.data[1].x1, 5.0f);
            // Lists that a version lacks are filled in per scene: at version 5 available becomes 0
            // and mappable 1. From 6 on the stored 1 counts for available, from 13 on the stored 0
            // for mappable.
            EXPECT_EQ(c.mSceneAvailable.data[0], r.availableA);
            EXPECT_EQ(c.mSceneMappable.data[0], r.mappableA);
            EXPECT_EQ(c.mSceneMappable.data[1], 1);
            EXPECT_EQ(c.mSceneContentSHA1.strings[0], r.shaA);
            EXPECT_EQ(c.GetSceneTag(0, "Savegame"), r.savegame);
        }
        EXPECT_EQ(c.GetString("s"), r.s);
        EXPECT_EQ(c.GetInt("i"), r.i);
        EXPECT_EQ(c.GetInt("BP Edit Window BG"), r.bp);
        EXPECT_EQ(c.GetFloat("f"), r.v >= 12 ? 1.5f : 0.0f);
        EXPECT_EQ(c.GetBool("b"), r.v >= 12);
        // No .bad file means the record was accepted and not set aside as damaged.
        EXPECT_FALSE(fs::exists(mLocal + ".bad"));
    }
}

TEST_F(UserConfigTest, VolumesAreClampedToTheirRange)
{
    // Only the version byte and the three volumes are built here, 1 + 3 * 4 = 13 bytes, which is
    // why the rest is taken from a full record at offset 13.
    File f;
    f.SaveUChar(17);
    f.SaveFloat(1.5f);
    f.SaveFloat(-0.5f);
    f.SaveFloat(std::numeric_limits<float>::quiet_NaN());
    std::string record = OldRecord(17);
    std::string bytes = f.GetBufferAsString() + record.substr(13);
    WriteNative(mLocal, bytes);
    UserConfig c;
    c.Load(mName);
    // 1.5 is cut to 1 and -0.5 raised to 0; NaN, for which comparisons with a bound are false,
    // becomes 0. Such volumes in a version 17 record are corrected and not treated as damage, and
    // the name checked last shows that the rest was read.
    EXPECT_EQ(c.mFXVolume, 1.0f);
    EXPECT_EQ(c.mMusicVolume, 0.0f);
    EXPECT_EQ(c.mVoiceVolume, 0.0f);
    EXPECT_EQ(c.mLastBlueprint, "Rover");
}

TEST_F(UserConfigTest, NewerFileIsKeptAsideAndNeverOverwritten)
{
    std::string newer = OldRecord(17);
    // The first byte is the version. The bytes behind it remain a valid version 17 record, so the
    // version alone makes this file newer.
    newer[0] = 18;
    WriteNative(mLocal, newer);
    // Capturing has to start before Load and end before the checks, so that the report is caught
    // and failed checks still print.
    testing::internal::CaptureStderr();
    UserConfig c;
    c.Load(mName);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.mLastBlueprint, "");
    EXPECT_TRUE(c.mFreshSceneList);
    EXPECT_NE(SLVLogger::GetLastError().find("newer version"), std::string::npos) << SLVLogger::GetLastError();
    EXPECT_NE(said.find("newer version"), std::string::npos) << said;
    EXPECT_EQ(ReadNative(mLocal + ".newer"), newer);
    EXPECT_FALSE(fs::exists(mLocal + ".bad"));

    // The session's save writes its own file; the newer one stays as it was.
    c.mSaveEnabled = true;
    EXPECT_TRUE(c.Save(mName, true, false));
    EXPECT_EQ(ReadNative(mLocal + ".newer"), newer);
    EXPECT_EQ(ReadNative(mLocal)[0], char(UserConfig::FileVersion));
    fs::remove(mLocal + ".newer");

    // The same bytes go straight into Deserialize, which refuses a newer version too. Seek(0)
    // makes it start at the version byte.
    File archive;
    archive.SaveBytes(newer.data(), int(newer.size()));
    archive.Seek(0);
    EXPECT_FALSE(c.Deserialize(archive));
}

TEST_F(UserConfigTest, NewerCloudFileIsNotWrittenThatSession)
{
    std::string newer = OldRecord(17);
    newer[0] = 18;
    auto steam = StartSteam();
    mFolder.WriteFile(UserConfig::CloudFileName, newer);
    UserConfig c;
    c.Load(mName);
    EXPECT_NE(SLVLogger::GetLastError().find("newer version"), std::string::npos) << SLVLogger::GetLastError();
    c.mSaveEnabled = true;
    // The result is false because the cloud part is held back, although the local file is written,
    // as the last check shows. A false from Save therefore does not mean that nothing was written.
    EXPECT_FALSE(c.Save(mName, true, true));
    steam->Update();
    EXPECT_EQ(CloudFile(), newer);
    // The local file is still written.
    EXPECT_EQ(ReadNative(mLocal)[0], char(UserConfig::FileVersion));
}

TEST_F(UserConfigTest, DamagedFileIsKeptAsideReportedAndTheDefaultsUsed)
{
    // The cuts below follow the layout: 1 byte is the version alone, and 6 bytes hold the version,
    // the first volume and one byte of the second. Two extra bytes count as damage as well, since
    // a record must end with its last field.
    const std::string good = OldRecord(17);
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"version only", good.substr(0, 1)},
        {"version 0", std::string(1, '\0') + good.substr(1)},
        {"cut in the volumes", good.substr(0, 6)},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"cut one byte short", good.substr(0, good.size() - 1)},
        {"trailing bytes", good + "xx"},
        {"huge scene bounds count", [&] {
             // The bounds count follows the two names: 2 at that place becomes 0x7fffffff.
             std::string bytes = good;
             // The eight bytes are the int 2 followed by 1.0f, the first bound, both
             // little-endian. The length is passed because the literal contains zero bytes. Were
             // the pattern not found, the record would stay good and the checks for defaults would
             // fail, so the case cannot pass by accident.
             size_t at = bytes.find(std::string("\x02\x00\x00\x00\x00\x00\x80\x3f", 8));
             if (at != std::string::npos)
                 bytes.replace(at, 4, std::string("\xff\xff\xff\x7f", 4));
             return bytes;
         }()},
        // Not a configuration at all, though its first byte reads as a later version.
        {"random bytes", [] {
             std::string bytes(4000, '\0');
             // A fixed start value gives the same bytes on each run. It must not be zero, because
             // shifting and XORing zero yields zero again.
             uint32_t x = 2463534242u;
             for (char& c : bytes)
             {
                 x ^= x << 13;
                 x ^= x >> 17;
                 x ^= x << 5;
                 c = char(x);
             }
             // 0xC7 is 199, well above FileVersion, so the version byte alone would make this a
             // newer file; the checks below demand that it is reported as damaged.
             bytes[0] = char(0xC7);
             return bytes;
         }()},
        {"later version, then no volumes", std::string(1, char(UserConfig::FileVersion + 1)) + "\xff\xff\xff\xff" +
                                               good.substr(5)},
    };
    // The last case replaces the first volume, bytes 1 to 4, with ff bytes, which form a NaN, and
    // goes on with the good record from byte 5. A later version with ordinary volumes behind it is
    // kept as .newer, but this one must end up as .bad.
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.name);
        // Removes the .bad file of the previous case, which would otherwise add a remark on its
        // replacement to the report.
        RemoveFiles();
        WriteNative(mLocal, k.bytes);
        // The last error may still be that of the previous case, which says damaged too; only the
        // growing count proves that this load reported something.
        const int errorsBefore = mLogger.errors.count;
        UserConfig c;
        c.Load(mName);
        EXPECT_EQ(c.mLastBlueprint, "");
        EXPECT_EQ(c.mFXVolume, 1.0f);
        EXPECT_EQ(c.mSceneNames.count, 0);
        EXPECT_EQ(c.GetInt("BP Edit Window BG"), 20);
        EXPECT_TRUE(c.mFreshSceneList);
        EXPECT_GT(mLogger.errors.count, errorsBefore);
        EXPECT_NE(SLVLogger::GetLastError().find("damaged"), std::string::npos);
        // Moved aside whole, so the next save cannot destroy it.
        EXPECT_FALSE(fs::exists(mLocal));
        EXPECT_EQ(ReadNative(mLocal + ".bad"), k.bytes);
    }
}

// A damaged file kept aside where an earlier damaged one lies: the earlier
// one's replacement is said, not done without a word.
TEST_F(UserConfigTest, ADamagedFileKeptInPlaceOfAnEarlierOneSaysSo)
{
    RemoveFiles();
    WriteNative(mLocal + ".bad", "the damaged file of an earlier run");
    // The letter d is 100 and reads as a later version, but the next four letters, taken as a
    // float, are about 1e24 and no volume. So the text is judged damaged and goes to .bad, not to
    // .newer.
    WriteNative(mLocal, "damaged again, differently");
    {
        UserConfig c;
        c.Load(mName);
    }
    EXPECT_EQ(ReadNative(mLocal + ".bad"), "damaged again, differently");
    EXPECT_NE(SLVLogger::GetLastError().find("in place of the damaged one kept there before"), std::string::npos)
        << SLVLogger::GetLastError();
    // Without an earlier one, nothing is said of one.
    RemoveFiles();
    WriteNative(mLocal, "damaged once");
    {
        UserConfig c;
        c.Load(mName);
    }
    // The previous load's message did contain these words, so the check also shows that this load
    // put its own report in place of it.
    EXPECT_EQ(SLVLogger::GetLastError().find("kept there before"), std::string::npos) << SLVLogger::GetLastError();
}

TEST_F(UserConfigTest, RefusedRecordChangesNothing)
{
    UserConfig c;
    FillStoredFields(c);
    std::string cut = OldRecord(17);
    // The record ends with a 4-byte count and one bool byte, so cutting 3 bytes leaves half a
    // count. The fault appears only after nearly all fields are read, when a loader that filled
    // the object as it went would already have changed the values checked below.
    cut.resize(cut.size() - 3);
    File archive;
    archive.SaveBytes(cut.data(), int(cut.size()));
    archive.Seek(0);
    EXPECT_FALSE(c.Deserialize(archive));
    // The position is back at the start, so a refused archive can be read again from its version
    // byte.
    EXPECT_EQ(archive.GetPosition(), 0);
    EXPECT_EQ(c.mLastBlueprint, "Rover");
    EXPECT_EQ(c.mFXVolume, 0.5f);
    EXPECT_EQ(Strings(c.mSceneNames), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(c.GetSceneTag(0, "Savegame"), "slot 1");
    EXPECT_EQ(c.GetInt("level"), -4);
    EXPECT_TRUE(c.mFreshSceneList);
}

TEST_F(UserConfigTest, NamedValues)
{
    UserConfig c;
    // Getters of unknown keys.
    EXPECT_EQ(c.GetString("none"), "");
    EXPECT_EQ(c.GetInt("none"), 0);
    EXPECT_EQ(c.GetFloat("none"), 0.0f);
    EXPECT_FALSE(c.GetBool("none"));

    // The zero value never adds a key.
    c.SetFloat("f", 0.0f);
    // Negative zero compares equal to zero, but NaN equals nothing and needs a test of its own;
    // neither may add a key.
    c.SetFloat("g", -0.0f);
    c.SetFloat("h", std::nanf(""));
    c.SetString("s", "");
    c.SetInt("i", 0);
    c.SetBool("b", false);
    EXPECT_EQ(c.mFloatKeys.count + c.mStringKeys.count + c.mBoolKeys.count, 0);
    EXPECT_EQ(c.mIntKeys.count, 1);

    // Keys are added at the end, values replaced in place.
    c.SetFloat("a", 1.0f);
    c.SetFloat("b", -2.0f);
    c.SetFloat("c", 3.0f);
    c.SetFloat("a", 4.0f);
    EXPECT_EQ(Strings(c.mFloatKeys), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(c.GetFloat("a"), 4.0f);
    EXPECT_EQ(c.GetFloat("b"), -2.0f);

    // Removing from the middle keeps keys and values paired.
    for (float zero : {0.0f, -0.0f, std::nanf("")})
    {
        // In the first round b stands in the middle of a, b, c. Added again it goes to the end, so
        // the later rounds remove the last entry and mainly show that -0.0f and NaN remove a key
        // as 0.0f does.
        c.SetFloat("b", -2.0f);
        c.SetFloat("b", zero);
        EXPECT_EQ(Strings(c.mFloatKeys), (std::vector<std::string>{"a", "c"}));
        ASSERT_EQ(c.mFloatValues.count, 2);
        // If b's key were removed without its value, c would now read -2.
        EXPECT_EQ(c.GetFloat("c"), 3.0f);
    }

    c.SetInt("x", 5);
    // Zero removes the default entry like any other, so the key then counts as unknown and reads
    // 0, not 20.
    c.SetInt("BP Edit Window BG", 0);
    EXPECT_EQ(Strings(c.mIntKeys), std::vector<std::string>{"x"});
    EXPECT_EQ(c.GetInt("x"), 5);

    c.SetString("p", "one");
    c.SetString("q", "two");
    c.SetString("p", "");
    EXPECT_EQ(Strings(c.mStringKeys), std::vector<std::string>{"q"});
    EXPECT_EQ(Strings(c.mStringValues), std::vector<std::string>{"two"});

    c.SetBool("on", true);
    EXPECT_TRUE(c.GetBool("on"));
    c.SetBool("on", false);
    EXPECT_EQ(c.mBoolKeys.count, 0);
    EXPECT_EQ(c.mBoolValues.count, 0);
}

TEST_F(UserConfigTest, SceneTags)
{
    UserConfig c;
    c.mSceneNames.Add("Alpha");
    c.mSceneTagKeys.AddNew();
    c.mSceneTagValues.AddNew();

    // Refused are an empty key, an index one past the only scene and a negative index. These calls
    // come before the successful ones because mChanged is checked after them and nothing in this
    // case clears it.
    EXPECT_FALSE(c.SetSceneTag(0, "", "x"));
    EXPECT_FALSE(c.SetSceneTag(1, "k", "x"));
    EXPECT_FALSE(c.SetSceneTag(-1, "k", "x"));
    // Removing a tag the scene does not have changes nothing.
    EXPECT_FALSE(c.SetSceneTag(0, "k", ""));
    EXPECT_FALSE(c.mChanged);

    EXPECT_TRUE(c.SetSceneTag(0, "k", "one"));
    EXPECT_TRUE(c.mChanged);
    EXPECT_TRUE(c.SetSceneTag(0, "m", "two"));
    EXPECT_TRUE(c.SetSceneTag(0, "k", "three"));
    EXPECT_EQ(c.GetSceneTag(0, "k"), "three");
    EXPECT_EQ(c.GetSceneTag(0, "m"), "two");
    EXPECT_EQ(c.GetSceneTag(0, ""), "");
    EXPECT_EQ(c.GetSceneTag(0, "unknown"), "");
    EXPECT_EQ(c.GetSceneTag(1, "k"), "");
    EXPECT_EQ(c.GetSceneTag(-1, "k"), "");

    // An empty value removes the tag and returns true, unlike the removal of a missing tag above.
    // That m still reads two shows that key and value went together.
    EXPECT_TRUE(c.SetSceneTag(0, "k", ""));
    EXPECT_EQ(c.GetSceneTag(0, "k"), "");
    EXPECT_EQ(c.GetSceneTag(0, "m"), "two");
}

TEST_F(UserConfigTest, RecordedEdits)
{
    UserConfig c;
    c.RecordBlueprintEdit("moved a wheel");
    c.RecordBlueprintEdit("joint added");
    c.RecordEditorAction("opened materials");
    // The two terrain edits and the activity have counters of their own; light and the empty kind
    // both fall to mSceneEditCount, which gives 2.
    for (const char* kind : {"terrain", "terrain", "activity", "light", ""})
        c.RecordSceneEdit(kind);
    EXPECT_EQ(Strings(c.mBlueprintEditTexts), (std::vector<std::string>{"moved a wheel", "joint added"}));
    EXPECT_EQ(c.mBlueprintEditCount, 2);
    EXPECT_EQ(Strings(c.mEditorActionTexts), std::vector<std::string>{"opened materials"});
    EXPECT_EQ(c.mEditorActionCount, 1);
    EXPECT_EQ(c.mTerrainEditCount, 2);
    EXPECT_EQ(c.mActivityEditCount, 1);
    EXPECT_EQ(c.mSceneEditCount, 2);
}

TEST_F(UserConfigTest, ResetDeletesTheFilesAndRestoresTheStoredDefaults)
{
    auto steam = StartSteam();
    UserConfig c;
    FillStoredFields(c);
    c.mSaveEnabled = true;
    c.mStartSceneName = "Boot Scene";
    c.mListedMenuSceneName = "Menu";
    c.mDebugKeysEnabled = true;
    // Both copies are written, and the asserts below confirm it; otherwise the checks after Reset
    // could pass with nothing to delete.
    ASSERT_TRUE(c.Save(mName, true, true));
    steam->Update();
    ASSERT_TRUE(fs::exists(mLocal));
    ASSERT_FALSE(CloudFile().empty());

    // Reset takes no name, so the one that Save stored in mName has to lead it to the local file.
    c.Reset();
    EXPECT_FALSE(fs::exists(mLocal));
    EXPECT_FALSE(steamworks::RemoteFileExists(UserConfig::CloudFileName));
    EXPECT_EQ(c.mFXVolume, 1.0f);
    EXPECT_EQ(c.mMusicVolume, 0.2f);
    EXPECT_EQ(c.mLastBlueprint, "");
    EXPECT_EQ(c.mLoadSceneOnNextGameStart, "");
    EXPECT_EQ(c.mLastEditMode, 1);
    EXPECT_FALSE(c.mEulaAccepted);
    EXPECT_EQ(c.mSceneNames.count, 0);
    EXPECT_EQ(c.GetString("player"), "");
    // The default entry is back with 20 instead of the saved 35, while the added key level is
    // gone.
    EXPECT_EQ(c.GetInt("BP Edit Window BG"), 20);
    EXPECT_EQ(c.GetInt("level"), 0);
    // Name, boot fields and run-time state stay.
    EXPECT_EQ(c.mName, mName);
    EXPECT_EQ(c.mStartSceneName, "Boot Scene");
    EXPECT_EQ(c.GetListedMenuSceneName(), "Menu");
    EXPECT_TRUE(c.mDebugKeysEnabled);
    EXPECT_TRUE(c.mSaveEnabled);
    EXPECT_EQ(gUserConfig, &c);
}

TEST_F(UserConfigTest, CloudCopyIsPreferredWhileSteamRuns)
{
    auto steam = StartSteam();
    UserConfig c;
    c.mSaveEnabled = true;
    c.mLastBlueprint = "Cloud Rover";
    ASSERT_TRUE(c.Save(mName, true, true));
    steam->Update();
    const std::string full = CloudFile();
    // Both places hold the same record byte for byte; full is kept to damage and later restore the
    // cloud copy.
    EXPECT_EQ(full, ReadNative(mLocal));

    // The local file says something else; the cloud wins.
    c.mLastBlueprint = "Local Rover";
    // With false as the third argument the cloud file keeps Cloud Rover, so the two copies now
    // differ.
    ASSERT_TRUE(c.Save(mName, true, false));
    {
        UserConfig loaded;
        loaded.Load(mName);
        EXPECT_EQ(loaded.mLastBlueprint, "Cloud Rover");
    }

    // A damaged cloud copy falls back to the local file, with a report.
    mFolder.WriteFile(UserConfig::CloudFileName, full.substr(0, full.size() / 2));
    const int errorsBefore = mLogger.errors.count;
    {
        UserConfig loaded;
        loaded.Load(mName);
        EXPECT_EQ(loaded.mLastBlueprint, "Local Rover");
    }
    EXPECT_GT(mLogger.errors.count, errorsBefore);

    // Without Steam only the local file counts.
    steam.reset();
    // The complete cloud copy is put back, so it is passed over because the service is gone and
    // not because it is damaged.
    mFolder.WriteFile(UserConfig::CloudFileName, full);
    UserConfig loaded;
    loaded.Load(mName);
    EXPECT_EQ(loaded.mLastBlueprint, "Local Rover");
}

}  // namespace
}  // namespace SLV
