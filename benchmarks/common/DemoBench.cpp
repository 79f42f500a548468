/*
 * Copies a scene and the assets it needs from the run folder to the program's own folder, then
 * loads it into one Scene that lives beside its managers in Parts. The constructor publishes the
 * scene blueprint library through a global, which the destructor clears. The first Load also
 * initialises the scene and reads the materials; later ones only copy and load.
 */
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

// Members are destroyed in reverse order, so the scene, declared last, goes while the managers are
// still alive. Keep it last.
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

// The global is cleared before mParts is freed, so it never points at a destroyed library.
DemoBench::~DemoBench() { gSceneBPLib = nullptr; }

bool DemoBench::Load(const char* name)
{
    const fs::path folder = fs::path(win::NativePath(GetExecutableFolder()));
    const fs::path run = folder / ".." / "run";
    const std::string sceneFile = std::string("Scenes/") + name + ".png";
    for (const std::string& entry : {sceneFile, std::string("Scenes/slv_default_materials.xml"),
                                     std::string("Material PSs/Shards.png"), std::string("Textures")})
    {
        const fs::path source = run / entry;
        // Copy errors are dropped; the result of Load comes from LoadScene alone.
        std::error_code ec;
        fs::create_directories((folder / entry).parent_path(), ec);
        fs::copy(source, folder / entry, fs::copy_options::overwrite_existing | fs::copy_options::recursive, ec);
    }
    Scene& scene = mParts->scene;
    if (!mSetUp)
    {
        scene.Init(VectorI(1280, 720), 120, "bench", "bench");
        scene.SetUp().SetUp();
        LoadMaterialsFile(mParts->materials, &scene);
        mSetUp = true;
    }
    // Each byte becomes one UTF-16 unit, so the name must be plain ASCII.
    const std::string scene8(name);
    return scene.FileIO().LoadScene(std::u16string(scene8.begin(), scene8.end()), {.mCreateActivityAssemblies = true});
}

Scene& DemoBench::GetScene() { return mParts->scene; }

}  // namespace SLV
