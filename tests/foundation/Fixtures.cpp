#include "Fixtures.h"

#include "foundation/Drives.h"
#include "platform/win/WinApi.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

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
        std::string folder = std::string(SLV_TEST_BINARY_DIR) + "/tests/xdg";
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

}  // namespace SLV::test
