// Shared helpers of the foundation tests.
#pragma once

#include "foundation/SLVLogger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace SLV::test {

// A live logger for the test's duration, so statistics and rings are written.
class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override { mLogger = std::make_unique<SLVLogger>(); }
    void TearDown() override { mLogger.reset(); }

    int Stat(int slot) { return mLogger->items[slot].Int(); }

    std::unique_ptr<SLVLogger> mLogger;
};

// A fresh folder below the test program's folder (the "DATA:" drive),
// removed with everything in it at the end. Paths are given in both forms.
class TempDataFolder
{
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    // Drive path of the folder, without trailing "\".
    const std::u16string& DrivePath() const { return mDrivePath; }
    // Linux path of the folder, for setting up files behind the engine's back.
    const std::string& NativePath() const { return mNative; }
    // Writes a file below the folder (relative path with "/").
    void WriteFile(const std::string& relative, const std::string& content) const;
    void MakeFolder(const std::string& relative) const;

private:
    std::u16string mDrivePath;
    std::string mNative;
};

// Runs tests (a gtest filter; disabled tests included) in a copy of this
// program placed in a private folder. The log files live beside the program,
// where parallel test processes would otherwise share them, so tests that
// write or count log lines run this way. Returns true when they all passed.
bool RunInPrivateCopy(const std::string& filter);

}  // namespace SLV::test
