// A scratch folder for one test: a fresh folder below the test program's
// folder (the "DATA:" drive), removed with everything in it at the end. Its
// name holds the program, the process and the test, as ctest runs tests side
// by side.
#pragma once

#include <string>

namespace SLV::test {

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
    // Writes a file below the folder (relative path with "/"; folders are made).
    void WriteFile(const std::string& relative, const std::string& content) const;
    std::string ReadFile(const std::string& relative) const;
    void MakeFolder(const std::string& relative) const;

private:
    std::u16string mDrivePath;
    std::string mNative;
};

}  // namespace SLV::test
