/*
 * Finds each entry in the run folder or else the source tree and installs it below the
 * executable's folder under the same relative path, copying only when needed.
 */
#include "common/ShippedData.h"

#include "common/Paths.h"
#include "foundation/Drives.h"
#include "platform/win/WinApi.h"

#include <filesystem>

#include <unistd.h>

namespace SLV::test {

namespace fs = std::filesystem;

namespace {

void InstallFile(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to.parent_path());
    // Same size and not older than the source counts as current. A copy gets a fresh write time,
    // so it passes here next time.
    if (fs::exists(to) && fs::file_size(to) == fs::file_size(from) &&
        fs::last_write_time(to) >= fs::last_write_time(from))
        return;
    // Test processes run side by side: write aside, then rename into place.
    const fs::path temp = to.string() + "." + std::to_string(getpid());
    // The process id keeps the temporary names of parallel processes apart.
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing);
    fs::rename(temp, to);
}

}  // namespace

void InstallShippedData(const std::vector<std::string>& entries)
{
    const fs::path target = fs::path(win::NativePath(GetExecutableFolder()));
    for (const std::string& entry : entries)
    {
        fs::path source = fs::path(RunDir()) / entry;
        if (!fs::exists(source))
            source = fs::path(SourceDir()) / "data" / entry;
        if (fs::is_directory(source))
        {
            // Not recursive: subfolders of the entry are skipped.
            for (const auto& file : fs::directory_iterator(source))
                if (file.is_regular_file())
                    InstallFile(file.path(), target / entry / file.path().filename());
        }
        else
            InstallFile(source, target / entry);
    }
}

}  // namespace SLV::test
