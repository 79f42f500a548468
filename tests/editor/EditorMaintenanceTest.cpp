// The editor's small services: the file browser shows only files of the data
// folder, selected by the desktop's file manager or else their folder opened,
// each handed over as one argument; the default z-order answers "" outside
// its list; the test number's parts are worked out from its bits.
#include "editor/EditorMaintenance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "common/ScratchFolder.h"
#include "foundation/Drives.h"
#include "foundation/Strings.h"
#include "platform/win/WinApi.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// Stand-ins on the PATH for the desktop's opener and for the session bus's
// caller, each recording the arguments it gets; the bus call fails (no file
// manager on the bus) unless the test writes 0 into its answer file.
class FileBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mRecord = mFolder.NativePath() + "/opened";
        mCalls = mFolder.NativePath() + "/called";
        mAnswer = mFolder.NativePath() + "/answer";
        mFolder.WriteFile("bin/xdg-open", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"" + mRecord + "\"\n");
        // The answer is read before the call is recorded: a test that saw
        // the record may change the answer for the next call.
        mFolder.WriteFile("bin/dbus-send", "#!/bin/sh\nanswer=$(cat \"" + mAnswer + "\" 2>/dev/null || echo 1)\n"
                                           "{ printf '%s' \"$#\"; for a in \"$@\"; do printf '|%s' \"$a\"; done; "
                                           "printf '\\n'; } >> \"" + mCalls + "\"\nexit $answer\n");
        fs::permissions(mFolder.NativePath() + "/bin/xdg-open", fs::perms::owner_all);
        fs::permissions(mFolder.NativePath() + "/bin/dbus-send", fs::perms::owner_all);
        mOldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (mFolder.NativePath() + "/bin:" + mOldPath).c_str(), 1);
        mFolder.WriteFile("Scenes/Moon.png", "x");
    }
    void TearDown() override { setenv("PATH", mOldPath.c_str(), 1); }

    // The opener's record; with wait, once its line is whole (the file
    // exists before the line is written into it).
    std::string Opened(bool wait) { return Record(mRecord, wait); }
    std::string Called(bool wait) { return Record(mCalls, wait); }
    static std::string Record(const std::string& path, bool wait)
    {
        std::string record = Read(path);
        for (int i = 0; wait && i < 500 && (record.empty() || record.back() != '\n'); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            record = Read(path);
        }
        return record;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The scratch folder's path below "DATA:" with the rest of a text.
    std::u16string Below(const std::u16string& rest) { return mFolder.DrivePath().substr(5) + u"\\" + rest; }

    test::TempDataFolder mFolder;
    std::string mRecord;
    std::string mCalls;
    std::string mAnswer;
    std::string mOldPath;
    EditorMaintenance mServices;
};

TEST_F(FileBrowserTest, OpensTheFolderThatHoldsTheFileCutAtTheMarks)
{
    for (const char16_t* tail : {u"", u":1", u">cell 3", u"|x", u":12>3|y"})
    {
        SCOPED_TRACE(WStringToString(tail));
        fs::remove(mRecord);
        ASSERT_TRUE(mServices.ShowFileInExplorer(Below(std::u16string(u"Scenes\\Moon.png") + tail)));
        EXPECT_EQ(Opened(true), "1|" + mFolder.NativePath() + "/Scenes\n");
    }
}

// A file manager on the session bus is asked to show the file selected, its
// address one item that no comma or quote in the name can split; the folder
// is then not opened besides. Without one, or without the bus caller at all,
// the folder opens.
TEST_F(FileBrowserTest, AFileManagerOnTheBusShowsTheFileSelected)
{
    mFolder.WriteFile("Scenes/Moon, \"new\" 1.png", "x");
    mFolder.WriteFile("Textures/Sun.png", "x");
    mFolder.WriteFile("answer", "0");
    ASSERT_TRUE(mServices.ShowFileInExplorer(Below(u"Scenes\\Moon, \"new\" 1.png:4")));
    EXPECT_EQ(Called(true), "8|--session|--print-reply|--reply-timeout=10000|--dest=org.freedesktop.FileManager1|"
                            "/org/freedesktop/FileManager1|org.freedesktop.FileManager1.ShowItems|array:string:" +
                                win::FileUri(mFolder.NativePath() + "/Scenes/Moon, \"new\" 1.png") + "|string:\n");

    fs::remove(mAnswer);
    ASSERT_TRUE(mServices.ShowFileInExplorer(Below(u"Textures\\Sun.png")));
    EXPECT_EQ(Opened(true), "1|" + mFolder.NativePath() + "/Textures\n");

    fs::remove(mRecord);
    fs::remove(mFolder.NativePath() + "/bin/dbus-send");
    setenv("PATH", (mFolder.NativePath() + "/bin").c_str(), 1);
    ASSERT_TRUE(mServices.ShowFileInExplorer(Below(u"Scenes\\Moon.png")));
    EXPECT_EQ(Opened(true), "1|" + mFolder.NativePath() + "/Scenes\n");
}

TEST_F(FileBrowserTest, TextsThatNameNothingInsideTheDataFolderOpenNothing)
{
    for (const char16_t* text : {u"..\\..\\etc\\passwd", u"\\etc\\passwd", u"C:\\Windows", u"", u"Scenes\\Sun.png",
                                 u":Scenes\\Moon.png"})
    {
        SCOPED_TRACE(WStringToString(text));
        EXPECT_FALSE(mServices.ShowFileInExplorer(text));
    }
    EXPECT_FALSE(mServices.ShowFileInExplorer(Below(u"Scenes\\Sun.png")));
    EXPECT_FALSE(mServices.ShowFileInExplorer(Below(u"..\\..\\Scenes\\Moon.png")));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Opened(false), "");
    EXPECT_EQ(Called(false), "");
}

TEST(EditorMaintenance, TheDefaultZOrderAnswersNothingOutsideItsList)
{
    EditorMaintenance services;
    services.DefaultZOrderAdd("Sky");
    services.DefaultZOrderAdd("Rocks");
    EXPECT_EQ(services.DefaultZOrderGetCount(), 2);
    EXPECT_EQ(services.DefaultZOrderGet(1), "Rocks");
    EXPECT_EQ(services.DefaultZOrderGet(-1), "");
    EXPECT_EQ(services.DefaultZOrderGet(2), "");
    services.DefaultZOrderClear();
    EXPECT_EQ(services.DefaultZOrderGet(0), "");
}

uint32_t BitsOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

TEST(EditorMaintenance, TheTestNumbersIntegerPartComesFromItsBits)
{
    struct Case
    {
        float value;
        int32_t trunc, trunc3;
    };
    const Case cases[] = {{6.5f, 6, 26}, {-6.5f, -6, -26}, {0.75f, 0, 3}, {1.0f, 1, 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TruncOfFloatBits(BitsOf(c.value), 0), c.trunc);
        EXPECT_EQ(TruncOfFloatBits(BitsOf(c.value), 2), c.trunc3);
    }
}

TEST(EditorMaintenance, WithoutAStatisticsEndpointNothingIsPosted)
{
    EditorMaintenance services;
    EXPECT_FALSE(services.TestFunc());
}

}  // namespace
}  // namespace SLV
