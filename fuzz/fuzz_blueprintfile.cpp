// Feeds arbitrary bytes to the blueprint file reader: the bytes become one
// file of a scratch library below the data folder, which BlueprintFileIO::LoadBlueprintFile
// reads into a fresh assembly of one long-lived scene; what an input built
// is deleted again, so the scene never grows, and the files it extracted go
// with it. Seeds: blueprint and particle-system files the engine wrote.
#include "assembly/Assembly.h"
#include "foundation/Drives.h"
#include "gameplay/SceneContent.h"
#include "persistence/BlueprintFileIO.h"
#include "platform/win/WinApi.h"
#include "world/SceneLists.h"
#include "world/SceneWorldCalls.h"
#include "world/scene/Scene.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace SLV;

namespace {

std::u16string gLibrary;  // below "DATA:"
std::string gNativeFolder;
// Where an input's embedded files and script are written.
std::string gOwnFolders[3];

void RemoveOwnFolders()
{
    std::error_code ignored;
    for (const std::string& folder : gOwnFolders)
        std::filesystem::remove_all(folder, ignored);
}

Scene& FuzzScene()
{
    static Scene* scene = new Scene();
    return *scene;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (FILE* quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    gLibrary = win::Utf8ToUtf16("tmp_fuzz_blueprintfile_" + std::to_string(getpid()));
    gNativeFolder = win::NativePath(ResolvePath(u"DATA:" + gLibrary));
    std::filesystem::create_directories(gNativeFolder);
    const char16_t* roots[3] = {u"DATA:Scripts\\", u"DATA:Textures\\", u"DATA:Audio\\"};
    for (int i = 0; i < 3; ++i)
        gOwnFolders[i] = win::NativePath(ResolvePath(roots[i] + gLibrary));
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(gNativeFolder, ignored);
        RemoveOwnFolders();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 22))
        return 0;
    FILE* f = std::fopen((gNativeFolder + "/Fuzz.png").c_str(), "wb");
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    Scene& scene = FuzzScene();
    Assembly* assembly = scene.mLists->mAssemblies.Add();
    if (!assembly)
        return 0;
    PutInScene(*assembly, *scene.mNames);
    scene.BlueprintFileIO().LoadBlueprintFile(
        {.mFolder = gLibrary, .mFileName = u"Fuzz.png", .mScriptMode = 2, .mRead = {.mChooseStartPose = true}},
        assembly);
    scene.Content().DeleteAssembly(assembly);
    RemoveOwnFolders();
    return 0;
}
