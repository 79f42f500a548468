// The shipped demo scene "Roduriv": one Scene::Update after its reset (bodies,
// joints, particles, scripts), per step; and the load of the scene with its
// activity assemblies built. The data comes from the run folder beside this
// program's folder (build/run, a copy of data/).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "game/MaterialsFile.h"
#include "persistence/FileLibrary.h"
#include "physics/materials/MaterialMan.h"
#include "platform/win/WinApi.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "script/LuaClassMan.h"
#include "script/LuaPresetMan.h"
#include "world/Scene.h"

namespace {

using namespace SLV;
namespace fs = std::filesystem;

struct Demo
{
    Demo()
    {
        const fs::path folder = fs::path(win::NativePath(GetExecutableFolder()));
        const fs::path run = folder / ".." / "run";
        for (const char* entry : {"Scenes/Roduriv.png", "Scenes/slv_default_materials.xml",
                                  "Material PSs/Shards.png", "Textures/Roduriv", "Textures/Lights"})
        {
            const fs::path source = run / entry;
            std::error_code ec;
            fs::create_directories((folder / entry).parent_path(), ec);
            fs::copy(source, folder / entry,
                     fs::copy_options::overwrite_existing | fs::copy_options::recursive, ec);
        }
        gSceneBPLib = &sceneBlueprints;
        scene.Init(VectorI(1280, 720), 120, "bench", "bench");
        scene.SetUp();
        LoadMaterialsFile(materials, &scene);
        ok = scene.LoadScene(u"Roduriv", false, true, false, false);
    }
    ~Demo() { gSceneBPLib = nullptr; }

    SLVLogger logger;
    SLVConfig options;
    PictureMan pictures;
    TextureMan textures;
    LuaClassMan classes;
    LuaPresetMan presets;
    MaterialMan materials;
    FileLibrary sceneBlueprints;
    Scene scene;
    bool ok = false;
};

Demo& Shared()
{
    static std::unique_ptr<Demo> demo = std::make_unique<Demo>();
    return *demo;
}

void BM_DemoSceneStep(benchmark::State& state)
{
    Demo& demo = Shared();
    if (!demo.ok)
    {
        state.SkipWithError("Roduriv could not be loaded: build the solvane target first");
        return;
    }
    demo.scene.Reset();
    // Past the first fall, the bodies rest on the ground and the particle systems run full.
    for (int i = 0; i < 240; ++i)
        demo.scene.Update();
    int steps = 0;
    for (auto _ : state)
    {
        demo.scene.Update();
        // Keep measuring a scene in play, not one that ran for minutes.
        if (++steps == 1200)
        {
            state.PauseTiming();
            demo.scene.Reset();
            for (int i = 0; i < 240; ++i)
                demo.scene.Update();
            steps = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DemoSceneStep)->Unit(benchmark::kMicrosecond);

void BM_DemoSceneLoad(benchmark::State& state)
{
    Demo& demo = Shared();
    for (auto _ : state)
    {
        const bool loaded = demo.scene.LoadScene(u"Roduriv", false, true, false, false);
        if (!loaded)
        {
            state.SkipWithError("Roduriv could not be loaded");
            return;
        }
    }
}
BENCHMARK(BM_DemoSceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
