/*
 * Makes a folder named after program, process and test, keeps its drive path and its native path,
 * and deletes it on destruction. The file helpers take paths relative to it and work on the native
 * path.
 */
#include "common/ScratchFolder.h"

#include "foundation/Drives.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace SLV::test {

namespace fs = std::filesystem;

TempDataFolder::TempDataFolder()
{
    // Null when no test is running, as in a suite's set-up; the name then ends in "_".
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string program = fs::read_symlink("/proc/self/exe").filename().string();
    const std::string name = "tmp_" + program + "_" + std::to_string(getpid()) + "_" + (info ? info->name() : "");
    mDrivePath = u"DATA:" + win::Utf8ToUtf16(name);
    mNative = win::NativePath(ResolvePath(mDrivePath));
    // Process numbers come round again, so an earlier run may have left a folder of this name.
    fs::remove_all(mNative);
    fs::create_directories(mNative);
}

TempDataFolder::~TempDataFolder()
{
    std::error_code ec;
    // The error_code form does not throw on a failed removal, which in a destructor would end the
    // program.
    fs::remove_all(mNative, ec);
}

void TempDataFolder::WriteFile(const std::string& relative, const std::string& content) const
{
    const fs::path path = fs::path(mNative) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string TempDataFolder::ReadFile(const std::string& relative) const
{
    // A file that cannot be opened reads as empty text.
    std::ifstream in(fs::path(mNative) / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void TempDataFolder::MakeFolder(const std::string& relative) const
{
    fs::create_directories(fs::path(mNative) / relative);
}

}  // namespace SLV::test
