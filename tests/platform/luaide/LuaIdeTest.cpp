// The external editor stand-in, with small shell scripts as the "editor":
// each writes the arguments it got to a file beside itself, then waits to be
// ended, politely or not.
#include "platform/luaide/LuaIde.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/WinApi.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Writes its argument count and each argument, NUL-terminated, to argv.txt.
const char* const RecordArguments = R"(#!/bin/sh
dir=$(dirname "$0")
{ printf '%s\n' "$#"; for a in "$@"; do printf '%s\0' "$a"; done; } > "$dir/argv.tmp"
mv "$dir/argv.tmp" "$dir/argv.txt"
)";

// Gives each test an empty folder, named after the process id so that test runs going on side by
// side do not share one.
class LuaIdeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = (fs::temp_directory_path() / ("slv_luaide_" + std::to_string(getpid()))).string();
        // An earlier run that was cut short may have had the same process id and left its files
        // here.
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
    }
    void TearDown() override
    {
        // The editor command is set outside the fixture and would otherwise still hold in the next
        // test.
        luaide::UnsetEditorCommandForTests();
        // With an error code remove_all reports a failure here instead of throwing out of the
        // clean-up.
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }

    // An editor script: records its arguments, then runs tail (a shell text).
    std::string WriteEditor(const std::string& name, const std::string& tail)
    {
        std::string path = mFolder + "/" + name;
        // The temporary stream closes at the end of this statement. The script must be complete
        // and no longer open for writing before it is run, or the system may refuse to execute it.
        std::ofstream(path) << RecordArguments << tail;
        chmod(path.c_str(), 0755);
        return path;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(mFolder + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Polls every 10 ms until the name exists. The recorder writes argv.tmp and then renames it,
    // so once argv.txt can be seen it is whole.
    bool WaitForFile(const std::string& name, double seconds = 10.0) const
    {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end)
        {
            if (fs::exists(mFolder + "/" + name))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::u16string EnginePathOf(const std::string& name) const { return win::EnginePath(mFolder + "/" + name); }

    std::string mFolder;
};

TEST_F(LuaIdeTest, WithoutAnEditorNothingStarts)
{
    luaide::SetEditorCommandForTests("");
    // Starts from a value other than zero, so the check below proves that a failed start clears
    // the record.
    luaide::ProcessInfo info{1234};
    EXPECT_FALSE(luaide::StartEditor(EnginePathOf("a.lua"), info));
    EXPECT_EQ(info.mProcessId, 0);

    // A command that names no program starts nothing either.
    luaide::SetEditorCommandForTests(mFolder + "/missing-editor");
    EXPECT_FALSE(luaide::StartEditor(EnginePathOf("a.lua"), info));
    EXPECT_EQ(info.mProcessId, 0);

    // Ending zeroed records does nothing.
    luaide::ProcessInfo none[2];
    luaide::EndEditors(none, 2, 100);
    EXPECT_EQ(none[0].mProcessId, 0);
}

TEST_F(LuaIdeTest, TheScriptPathIsOneArgumentWhateverItHolds)
{
    const std::string editor = WriteEditor("editor", "");
    luaide::SetEditorCommandForTests(editor);
    // Each name holds something a shell would split, expand or run if the path were pasted into a
    // command line.
    const char* names[] = {
        "plain.lua",
        "two words.lua",
        "quote\"d 'and' single.lua",
        "semi;colon && echo hacked > hacked.txt.lua",
        "$(touch hacked.txt) `touch hacked.txt`.lua",
        "star * and ~ tilde.lua",
    };
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        // The record of the name before must go first, or WaitForFile would return at once and the
        // old arguments would be read.
        fs::remove(mFolder + "/argv.txt");
        luaide::ProcessInfo info;
        ASSERT_TRUE(luaide::StartEditor(EnginePathOf(name), info));
        EXPECT_GT(info.mProcessId, 0);
        ASSERT_TRUE(WaitForFile("argv.txt"));
        // For plain.lua the record is "1", a newline, the full path and a NUL. The count shows
        // that the path was not split. The NUL is built as a string of length 1 because a "\0"
        // literal would append nothing.
        EXPECT_EQ(Read("argv.txt"), "1\n" + mFolder + "/" + name + std::string(1, '\0'));
        luaide::EndEditors(&info, 1, 1000);
        EXPECT_EQ(info.mProcessId, 0);
    }
    EXPECT_FALSE(fs::exists(mFolder + "/hacked.txt"));
}

TEST_F(LuaIdeTest, EditorsAreAskedToEndFirstAndKilledAfterTheGracePeriod)
{
    // One editor ends on SIGTERM; the other ignores it.
    const std::string polite = WriteEditor("polite", R"(trap 'echo term > "$dir/polite-ended.txt"; exit 0' TERM
while :; do sleep 0.05; done
)");
    // The empty trap makes the shell ignore SIGTERM. The started file is written after it, so once
    // that file exists the signal is sure to be ignored.
    const std::string stubborn = WriteEditor("stubborn", R"(trap '' TERM
echo started > "$dir/stubborn-started.txt"
while :; do sleep 0.05; done
)");
    // The middle record stays unused: EndEditors has to pass over an empty one and still reach the
    // editor behind it.
    luaide::ProcessInfo infos[3];
    luaide::SetEditorCommandForTests(polite);
    ASSERT_TRUE(luaide::StartEditor(EnginePathOf("a.lua"), infos[0]));
    ASSERT_TRUE(WaitForFile("argv.txt"));
    luaide::SetEditorCommandForTests(stubborn);
    ASSERT_TRUE(luaide::StartEditor(EnginePathOf("b.lua"), infos[2]));
    // argv.txt would not do here, since the first editor has already left one in the folder.
    ASSERT_TRUE(WaitForFile("stubborn-started.txt"));
    // Kept aside because EndEditors sets the ids in the records to zero.
    const pid_t politeId = infos[0].mProcessId;
    const pid_t stubbornId = infos[2].mProcessId;

    const auto start = Clock::now();
    luaide::EndEditors(infos, 3, 500);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    EXPECT_EQ(Read("polite-ended.txt"), "term\n");
    // The stubborn editor uses up the whole 500 ms. The lower bound leaves a little room for the
    // clock, the upper one shows that the wait ends.
    EXPECT_GE(seconds, 0.45);
    EXPECT_LT(seconds, 5.0);
    for (const luaide::ProcessInfo& info : infos)
        EXPECT_EQ(info.mProcessId, 0);
    // Both are gone and collected: no process of those ids is ours any more.
    EXPECT_NE(kill(politeId, 0), 0);
    // Signal 0 sends nothing and only asks whether the process exists. A child that ended but was
    // not waited for would still be found, so a failure here also proves the collecting.
    EXPECT_NE(kill(stubbornId, 0), 0);
}

TEST_F(LuaIdeTest, AnEditorThatEndedByItselfIsOnlyCollected)
{
    luaide::SetEditorCommandForTests(WriteEditor("quick", "exit 0\n"));
    luaide::ProcessInfo info;
    ASSERT_TRUE(luaide::StartEditor(EnginePathOf("a.lua"), info));
    ASSERT_TRUE(WaitForFile("argv.txt"));
    // The script writes its record before it exits, so the file alone does not show that it has
    // ended; this pause gives it time to.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    const auto start = Clock::now();
    luaide::EndEditors(&info, 1, 2000);
    // No grace period is waited for an editor that is not running.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);
    EXPECT_EQ(info.mProcessId, 0);
}

}  // namespace
}  // namespace SLV
