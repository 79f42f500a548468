#include "common/DemoBench.h"

#include <filesystem>

#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "game/MaterialsFile.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneFileIO.h"
#include "physics/materials/MaterialMan.h"
#include "platform/win/WinApi.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "script/LuaClassMan.h"
#include "script/LuaPresetMan.h"
#include "world/SceneSetUp.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace fs = std::filesystem;

struct DemoBench::Parts
{
    SLVLogger logger;
    SLVConfig options;
    PictureMan pictures;
    TextureMan textures;
    LuaClassMan classes;
    LuaPresetMan presets;
    MaterialMan materials;
    FileLibrary sceneBlueprints;
    Scene scene;
};

DemoBench::DemoBench() : mParts(std::make_unique<Parts>()) { gSceneBPLib = &mParts->sceneBlueprints; }

DemoBench::~DemoBench() { gSceneBPLib = nullptr; }

bool DemoBench::Load()
{
    const fs::path folder = fs::path(win::NativePath(GetExecutableFolder()));
    const fs::path run = folder / ".." / "run";
    for (const char* entry : {"Scenes/Roduriv.png", "Scenes/slv_default_materials.xml", "Material PSs/Shards.png",
                              "Textures/Roduriv", "Textures/Lights"})
    {
        const fs::path source = run / entry;
        std::error_code ec;
        fs::create_directories((folder / entry).parent_path(), ec);
        fs::copy(source, folder / entry, fs::copy_options::overwrite_existing | fs::copy_options::recursive, ec);
    }
    Scene& scene = mParts->scene;
    scene.Init(VectorI(1280, 720), 120, "bench", "bench");
    scene.Lifecycle().SetUp();
    LoadMaterialsFile(mParts->materials, &scene);
    return scene.FileIO().LoadScene(u"Roduriv", false, true, false, false);
}

Scene& DemoBench::GetScene() { return mParts->scene; }

}  // namespace SLV
