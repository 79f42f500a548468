/*
 * Sets up the data the demo tests run on and clears up after them. The first call of Demo() copies
 * the shipped files into place, points the global libraries at its own and loads the blueprints
 * and particle systems; the end of the program undoes the pointers and deletes what loading and
 * saving the scene left behind.
 */
#include "DemoScene.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/ShippedData.h"
#include "foundation/Drives.h"
#include "game/MaterialsFile.h"
#include "platform/win/WinApi.h"

namespace SLV::test {

namespace fs = std::filesystem;

namespace {

std::string Native(const std::u16string& drivePath)
{
    return win::NativePath(ResolvePath(drivePath));
}

}  // namespace

DemoData& Demo()
{
    static DemoData data;
    return data;
}

DemoData::DemoData()
{
    // A copy saved over by an earlier run is replaced before a test can load it.
    RestoreShippedScene();
    InstallShippedData({"Scenes/slv_default_materials.xml", "Material PSs/Shards.png", "Blueprints",
                        "Textures/Roduriv", "Textures/Lights", "Shaders", "Textures/Fonts/FontWhite32.png"});
    gSceneBPLib = &mSceneBlueprints;
    gBlueprintLib = &mBlueprints;
    gMaterialPSLib = &mMaterialPSs;
    mBlueprints.Load(u"Blueprints", u"*.png");
    mMaterialPSs.Load(u"Material PSs", u"*.png");
}

DemoData::~DemoData()
{
    // The libraries are members and die after this body, so the globals are cleared first.
    gSceneBPLib = gBlueprintLib = gMaterialPSLib = nullptr;
    std::error_code ec;
    for (const char16_t* folder : {u"DATA:Textures\\Scenes", u"DATA:Blueprints\\Scenes", u"DATA:Scripts\\Blueprints\\Scenes"})
        fs::remove_all(Native(folder) + "/Roduriv", ec);
    // With an error code, a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator(Native(u"DATA:Scenes\\backups"), ec))
        if (entry.path().filename().string().rfind("Roduriv", 0) == 0)
            fs::remove(entry.path(), ec);
}

void DemoData::LoadMaterials(Scene& scene)
{
    LoadMaterialsFile(mMaterials, &scene);
}

void DemoData::RestoreShippedScene() const
{
    std::error_code ec;
    fs::remove(Native(u"DATA:Scenes") + "/Roduriv.png", ec);
    InstallShippedData({"Scenes/Roduriv.png"});
}

std::string DemoData::Bytes(const std::string& name) const
{
    std::ifstream in(Native(u"DATA:Scenes") + "/" + name + ".png", std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace SLV::test
