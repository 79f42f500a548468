/*
 * Starts this program again from a scratch folder, waits for it, and judges the run by its exit
 * status and its XML report.
 */
#include "common/PrivateCopy.h"

#include "common/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace SLV::test {

namespace fs = std::filesystem;

bool RunInPrivateCopy(const std::string& filter)
{
    TempDataFolder folder;
    const fs::path self = fs::read_symlink("/proc/self/exe");
    std::string copy = folder.NativePath() + "/" + self.filename().string();
    std::error_code ec;
    // A hard link cannot cross file systems; then the program is copied instead.
    fs::create_hard_link(self, copy, ec);
    if (ec && !fs::copy_file(self, copy, ec))
        return false;
    const std::string report = folder.NativePath() + "/report.xml";
    std::string filterArg = "--gtest_filter=" + filter;
    std::string disabledArg = "--gtest_also_run_disabled_tests";
    std::string reportArg = "--gtest_output=xml:" + report;
    // argv wants writable char pointers, so the arguments are named strings that outlive the spawn
    // call.
    char* argv[] = {copy.data(), filterArg.data(), disabledArg.data(), reportArg.data(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, copy.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    // A filter that matches nothing passes too: make sure something ran.
    std::ifstream in(report);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const size_t at = text.find(" tests=\"");
    // The searched text is 8 characters long, so the number starts at + 8; atoi stops at the
    // closing quote.
    return at != std::string::npos && std::atoi(text.c_str() + at + 8) > 0;
}

}  // namespace SLV::test
