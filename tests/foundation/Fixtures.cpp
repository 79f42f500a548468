#include "Fixtures.h"

#include "common/Paths.h"
#include "foundation/Drives.h"
#include "platform/win/WinApi.h"

#include <filesystem>
#include <fstream>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace SLV::test {

namespace fs = std::filesystem;

namespace {

// Keeps the tests' "USER" and "CACHE" drives out of the real home folder. Set
// before any test runs, so before the drive table is built. One folder is
// shared by every test process and kept: it only ever holds empty folders.
class PrivateUserFolder : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::string folder = SLV::test::BinaryDir() + "/tests/xdg";
        fs::create_directories(folder);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
};

[[maybe_unused]] ::testing::Environment* const gPrivateUserFolder =
    ::testing::AddGlobalTestEnvironment(new PrivateUserFolder);

}  // namespace

TempDataFolder::TempDataFolder()
{
    // Each test process gets its own name: ctest runs tests side by side.
    std::string name = "tmp_foundation_" + std::to_string(getpid()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    mDrivePath = u"DATA:" + win::Utf8ToUtf16(name);
    mNative = win::NativePath(ResolvePath(mDrivePath));
    fs::remove_all(mNative);
    fs::create_directories(mNative);
}

TempDataFolder::~TempDataFolder()
{
    std::error_code ec;
    fs::remove_all(mNative, ec);
}

void TempDataFolder::WriteFile(const std::string& relative, const std::string& content) const
{
    fs::path path = fs::path(mNative) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

void TempDataFolder::MakeFolder(const std::string& relative) const
{
    fs::create_directories(fs::path(mNative) / relative);
}

bool RunInPrivateCopy(const std::string& filter)
{
    TempDataFolder folder;
    fs::path self = fs::read_symlink("/proc/self/exe");
    std::string copy = folder.NativePath() + "/" + self.filename().string();
    std::error_code ec;
    fs::create_hard_link(self, copy, ec);
    if (ec && !fs::copy_file(self, copy, ec))
        return false;
    std::string report = folder.NativePath() + "/report.xml";
    std::string filterArg = "--gtest_filter=" + filter;
    std::string disabledArg = "--gtest_also_run_disabled_tests";
    std::string reportArg = "--gtest_output=xml:" + report;
    char* argv[] = {copy.data(), filterArg.data(), disabledArg.data(), reportArg.data(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, copy.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    // A filter that matches nothing passes too: make sure something ran.
    std::ifstream in(report);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    size_t at = text.find(" tests=\"");
    return at != std::string::npos && std::atoi(text.c_str() + at + 8) > 0;
}

}  // namespace SLV::test
