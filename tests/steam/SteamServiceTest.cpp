/*
 * Drives SteamService against a cloud folder on the local disk, with the presence of a client
 * switched by an environment variable or a test override. Each case starts a service, writes,
 * reads or deletes through it, and compares the result with the files found on disk. Failures are
 * followed through the error count of the fixture's own logger. The overrides belong to the
 * steamworks layer and not to the service, so the fixture sets the folders before a case and
 * resets them with the client override afterwards.
 */
#include "steam/SteamService.h"

#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "platform/steamworks/Steamworks.h"
#include "platform/win/WinApi.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// A cloud folder of the test's own below the test program's folder.
class SteamServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name together keep cases that run at the same time out of each
        // other's folders.
        std::string name = "tmp_steam_" + std::to_string(getpid()) + "_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        mDrivePath = u"DATA:" + win::Utf8ToUtf16(name);
        mNative = win::NativePath(ResolvePath(mDrivePath));
        fs::remove_all(mNative);
        steamworks::SetRemoteStorageFolderForTests(mDrivePath + u"\\Cloud");
        steamworks::SetWorkshopFoldersForTests(mDrivePath + u"\\Workshop", mDrivePath + u"\\Installed");
    }
    void TearDown() override
    {
        steamworks::SetClientPresentForTests(-1);
        steamworks::SetRemoteStorageFolderForTests(u"");
        steamworks::SetWorkshopFoldersForTests(u"", u"");
        // With an error code remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(mNative, ec);
    }
    // Reads the disk without going through the service, in binary so that the bytes stay as they
    // are. A missing file gives an empty string.
    std::string CloudFile(const std::string& name) const
    {
        std::ifstream in(fs::path(mNative) / "Cloud" / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Fill(File& archive, const std::string& bytes)
    {
        archive.Clear();
        archive.SaveBytes(bytes.data(), int(bytes.size()));
    }

    SLVLogger mLogger;
    std::u16string mDrivePath;
    std::string mNative;
};

TEST_F(SteamServiceTest, WithoutAClientNothingStartsAndTheCloudIsShut)
{
    // The variable may be inherited from the shell that runs the tests.
    unsetenv("SLV_STEAM_RUNNING");
    SteamService steam;
    EXPECT_EQ(gSteamService, &steam);
    EXPECT_FALSE(steam.Init());
    EXPECT_FALSE(steam.mStarted);
    EXPECT_FALSE(IsSteamRunning());

    File archive;
    Fill(archive, "bytes");
    // The write answers true even without a client; only the missing file shows that nothing was
    // stored.
    EXPECT_TRUE(steam.CloudWriteAsync("UserConfig", archive));
    steam.Update();
    EXPECT_FALSE(fs::exists(fs::path(mNative) / "Cloud" / "UserConfig"));
    EXPECT_FALSE(steam.CloudRead("UserConfig", archive));
    // The archive held "bytes" before: a failed read empties it instead of leaving old content.
    EXPECT_EQ(archive.GetSize(), 0);
    EXPECT_FALSE(steam.CloudDelete("UserConfig"));
    steam.Shutdown();
}

TEST_F(SteamServiceTest, TheEnvironmentVariableStartsIt)
{
    setenv("SLV_STEAM_RUNNING", "1", 1);
    {
        // The inner scope ends the first service before the second is built.
        SteamService steam;
        EXPECT_TRUE(steam.Init());
        EXPECT_TRUE(IsSteamRunning());
        steam.Shutdown();
        EXPECT_FALSE(IsSteamRunning());
    }
    // A value of "0" means not running, so setting the variable is not enough.
    setenv("SLV_STEAM_RUNNING", "0", 1);
    SteamService steam;
    EXPECT_FALSE(steam.Init());
    unsetenv("SLV_STEAM_RUNNING");
}

TEST_F(SteamServiceTest, CloudFilesRoundTrip)
{
    steamworks::SetClientPresentForTests(1);
    SteamService steam;
    ASSERT_TRUE(steam.Init());

    File archive;
    // The length is given because of the zero byte inside: 6 + 1 + 5 = 12 bytes. Without it the
    // string would end after "config".
    const std::string bytes("config\0bytes", 12);
    Fill(archive, bytes);
    EXPECT_TRUE(steam.CloudWriteAsync("UserConfig", archive));
    // The file is complete before Update is called.
    EXPECT_EQ(CloudFile("UserConfig"), bytes);
    steam.Update();

    File read;
    ASSERT_TRUE(steam.CloudRead("UserConfig", read));
    // The position is back at the start, so a caller can load from the archive at once.
    EXPECT_EQ(read.GetPosition(), 0);
    EXPECT_EQ(read.GetBufferAsString(), bytes);

    // An empty cloud file reads as empty, and a missing one clears the archive.
    Fill(archive, "");
    EXPECT_TRUE(steam.CloudWriteAsync("Empty", archive));
    EXPECT_TRUE(steam.CloudRead("Empty", read));
    EXPECT_EQ(read.GetSize(), 0);
    Fill(read, "old");
    EXPECT_FALSE(steam.CloudRead("Missing", read));
    EXPECT_EQ(read.GetSize(), 0);

    EXPECT_TRUE(steam.CloudDelete("UserConfig"));
    EXPECT_FALSE(steam.CloudRead("UserConfig", read));
    EXPECT_FALSE(steam.CloudDelete("UserConfig"));
}

// Tries empty and dot names, both kinds of separator, a drive prefix and an absolute path. A bad
// name logs an error during the write itself, without waiting for Update.
TEST_F(SteamServiceTest, CloudNamesStayInsideTheCloudFolder)
{
    steamworks::SetClientPresentForTests(1);
    SteamService steam;
    ASSERT_TRUE(steam.Init());
    File archive;
    Fill(archive, "escape");
    for (const char* name : {"", ".", "..", "..\\outside", "../outside", "sub\\file", "C:file", "/tmp/x"})
    {
        SCOPED_TRACE(name);
        const int errorsBefore = mLogger.errors.count;
        steam.CloudWriteAsync(name, archive);
        EXPECT_GT(mLogger.errors.count, errorsBefore);
        EXPECT_FALSE(steam.CloudRead(name, archive));
        EXPECT_FALSE(steam.CloudDelete(name));
    }
    // This is where "../outside" would land, one level above the cloud folder.
    EXPECT_FALSE(fs::exists(fs::path(mNative) / "outside"));
}

TEST_F(SteamServiceTest, AFailedWriteIsReportedByTheNextUpdate)
{
    steamworks::SetClientPresentForTests(1);
    SteamService steam;
    ASSERT_TRUE(steam.Init());
    // A folder where the file should go makes the write fail.
    fs::create_directories(fs::path(mNative) / "Cloud" / "Blocked");
    File archive;
    Fill(archive, "bytes");
    const int errorsBefore = mLogger.errors.count;
    // The call still answers true and logs nothing; the failure is held back until Update.
    EXPECT_TRUE(steam.CloudWriteAsync("Blocked", archive));
    EXPECT_EQ(mLogger.errors.count, errorsBefore);
    steam.Update();
    EXPECT_EQ(SLVLogger::GetLastError(), "file Blocked failed save on cloud");
    // Reported once.
    steam.Update();
    EXPECT_EQ(mLogger.errors.count, errorsBefore + 1);
}

}  // namespace
}  // namespace SLV
