// The browser's profile folder: made where $TMPDIR says, gone at the end, and
// the folders of runs that ended uncleanly removed at the next start, never
// one in use or one that is not provably ours.
#include "platform/htmlkit/BrowserProfile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "common/ScratchFolder.h"
#include "platform/htmlkit/BrowserProcess.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// A profile whose run was killed: made by a child that dies holding it.
std::string LeftByAKilledRun(const std::string& folder)
{
    const std::set<std::string> before = Names(folder);
    pid_t child = fork();
    if (child == 0)
    {
        BrowserProfile profile;
        if (profile.Make(folder))
            raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    for (const std::string& name : Names(folder))
        if (!before.count(name))
            return name;
    return "";
}

// Sets $TMPDIR for one test.
struct TempDirVariable
{
    explicit TempDirVariable(const std::string& value)
    {
        if (const char* old = std::getenv("TMPDIR"))
            mOld = old, mHad = true;
        setenv("TMPDIR", value.c_str(), 1);
    }
    ~TempDirVariable()
    {
        if (mHad)
            setenv("TMPDIR", mOld.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    std::string mOld;
    bool mHad = false;
};

TEST(BrowserProfileTest, OnlyLeftFoldersThatAreProvablyOursAndUnusedAreRemoved)
{
    test::TempDataFolder scratch;
    const std::string folder = scratch.NativePath();
    const std::string left = LeftByAKilledRun(folder);
    ASSERT_EQ(left.rfind(BrowserProfile::NamePrefix, 0), 0u) << left;
    ASSERT_TRUE(fs::exists(folder + "/" + left + "/" + BrowserProfile::LockName));

    BrowserProfile live;
    ASSERT_TRUE(live.Make(folder));
    scratch.MakeFolder("slv-browser-nolock");  // no lock file: not provably ours
    scratch.WriteFile("elsewhere/" + std::string(BrowserProfile::LockName), "");
    fs::create_directory_symlink(folder + "/elsewhere", folder + "/slv-browser-linked");
    scratch.WriteFile("slv-browser-file", "");
    scratch.MakeFolder("slv-browser-toolong/x");
    scratch.WriteFile("slv-browser-toolong/" + std::string(BrowserProfile::LockName), "");

    EXPECT_EQ(BrowserProfile::RemoveLeftovers(folder), 1);
    std::set<std::string> expected = {fs::path(live.Path()).filename().string(), "slv-browser-nolock", "elsewhere",
                                      "slv-browser-linked", "slv-browser-file", "slv-browser-toolong"};
    EXPECT_EQ(Names(folder), expected);
    EXPECT_TRUE(fs::exists(folder + "/elsewhere/" + BrowserProfile::LockName));

    live.Remove();
    EXPECT_FALSE(fs::exists(folder + "/" + left));
    EXPECT_EQ(BrowserProfile::RemoveLeftovers(folder), 0);
}

// The browser driver makes its profile in $TMPDIR, clears what a killed run
// left there first, and leaves nothing when it stops.
TEST(BrowserProfileTest, TheBrowserDriverKeepsItsProfileInTheNamedTemporaryFolder)
{
    test::TempDataFolder scratch;
    const std::string folder = scratch.NativePath();
    TempDirVariable tmpdir(folder);
    EXPECT_EQ(BrowserProfile::TempFolder(), folder);
    const std::string left = LeftByAKilledRun(folder);
    ASSERT_FALSE(left.empty());
    {
        BrowserProcess browser;
        // A program that answers nothing: only the profile matters here.
        browser.Launch("/bin/true", {}, 1);
        const std::set<std::string> during = Names(folder);
        ASSERT_EQ(during.size(), 1u);
        EXPECT_NE(*during.begin(), left);
        EXPECT_EQ(during.begin()->rfind(BrowserProfile::NamePrefix, 0), 0u);
        browser.Stop();
    }
    EXPECT_TRUE(Names(folder).empty());
    {
        TempDirVariable missing(folder + "/missing");
        EXPECT_EQ(BrowserProfile::TempFolder(), "/tmp");
    }
}

}  // namespace
}  // namespace SLV
