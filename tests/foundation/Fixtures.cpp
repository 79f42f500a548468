#include "Fixtures.h"

#include "common/Paths.h"
#include "foundation/Drives.h"
#include "platform/win/WinApi.h"

#include <filesystem>
#include <fstream>

#include <spawn.h>
#include <sys/wait.h>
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
        std::string folder = SLV::test::BinaryDir() + "/tests/xdg";
        fs::create_directories(folder);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
};

[[maybe_unused]] ::testing::Environment* const gPrivateUserFolder =
    ::testing::AddGlobalTestEnvironment(new PrivateUserFolder);

}  // namespace

}  // namespace SLV::test
