// Scene files of the program's shared scene, named after the test and the
// process so that test processes running side by side never share a file;
// the scene starts empty and its files go at the end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "common/SharedOwners.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/PackedFile.h"
#include "foundation/SLVLogger.h"
#include "persistence/SceneFileIO.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinFile.h"
#include "world/SceneIdentity.h"
#include "world/SceneNames.h"

namespace SLV::test {

// Every member works on the one shared scene, so a test must expect other tests to have used it
// before and must put back what the clear does not reset.
class SceneFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLogger = std::make_unique<SLVLogger>();
        mName = "T" + std::to_string(getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process number stands in front, so it survives the cut to 32 characters. Long test
        // names may lose their end.
        mName = mName.substr(0, 32);
        mData = win::NativePath(ResolvePath(u"DATA:"));
        // An earlier process with the same number may have ended without its clean-up.
        Remove();
        SceneCore& scene = SharedCore();
        ClearShared();
        // Name and author are set after the clear, so that the clear cannot take them away again.
        NamesOf(scene).mName = mName;
        Shared<SceneIdentity>().mAuthorId = "saver-pc";
    }
    void TearDown() override
    {
        // The hook is global: a test that stops at a failed assertion would otherwise leave its
        // write fault on for the next one.
        win::SetWriteFaultHookForTests(nullptr);
        Remove();
    }
    void Remove() const
    {
        namespace fs = std::filesystem;
        // With an error code the calls report a missing file or folder instead of throwing.
        std::error_code ec;
        for (const char* folder : {"Scenes/", "Scenes/Fragments/", "Scenes/Workshop/"})
            fs::remove(mData + "/" + folder + mName + ".png", ec);
        // Dated backups carry more text after the scene's name, so they are matched by their
        // beginning.
        for (const auto& entry : fs::directory_iterator(mData + "/Scenes/backups", ec))
            if (entry.path().filename().string().rfind(mName, 0) == 0)
                fs::remove(entry.path(), ec);
        for (const char* folder :
             {"Textures/Scenes/", "Audio/Scenes/", "Blueprints/Scenes/", "Textures/Scenes/Fragments/"})
            fs::remove_all(mData + "/" + folder + mName, ec);
    }
    std::string Native(const std::string& relative) const { return mData + "/" + relative; }
    std::u16string ScenePath() const { return u"DATA:Scenes\\" + win::Utf8ToUtf16(mName) + u".png"; }
    // Saves the shared scene's file with a stand-in preview.
    static bool Save(int32_t kind = FileTypeScene)
    {
        File preview;
        const char png[] = "\x89PNG fake preview";
        // Without the closing zero the preview is 17 bytes, the picture size the layout tests
        // count on.
        preview.SaveBytes(png, int(sizeof(png) - 1));
        return Shared<SceneFileIO>().SaveScene(preview, false, kind);
    }
    std::string Bytes(const std::string& relative) const
    {
        File file;
        file.Load(u"DATA:" + win::Utf8ToUtf16(relative));
        return std::string(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
    }

    std::unique_ptr<SLVLogger> mLogger;
    std::string mName;
    std::string mData;
};

}  // namespace SLV::test
