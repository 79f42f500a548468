// Loading a scene from its packed file: 300 terrain objects sharing three
// small textures, 50 lights, 50 scene particle systems and 100 activity entries. The file is
// written by the set-up through SceneFileIO::SaveScene, outside the timing; each
// iteration loads it into a set-up scene (clearing, header, embedded files,
// body, post-load stages). Goal: below 100 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stb_image_write.h>
#include <unistd.h>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "particles/PS.h"
#include "persistence/SceneFileIO.h"
#include "platform/win/WinApi.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "world/Light.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"
#include "world/scene/Scene.h"

namespace {

using namespace SLV;

// Write callback for stbi_write_png_to_func; context is the string passed there. It appends, so
// the result is right however many pieces the data comes in.
void Append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

// Returns the bytes of an opaque grey square PNG. Every channel starts as the shade, then each
// fourth byte, the alpha, is set to 255. The stride of 0 tells the library that the rows are
// tightly packed.
std::string BoxPng(int size, uint8_t shade)
{
    std::vector<uint8_t> pixels(size_t(size) * size_t(size) * 4, shade);
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    std::string out;
    stbi_write_png_to_func(Append, &out, size, size, 4, pixels.data(), 0);
    return out;
}

// Writes the textures, fills a scene, saves it once and then times only the loads. The texture
// files are on disk before the objects that name them are made.
void BM_LoadScene500Objects(benchmark::State& state)
{
    SLVLogger logger;
    PictureMan pictures;
    TextureMan textures;
    // The process id keeps the files of two simultaneous runs apart and lets the clean-up find its
    // own by name.
    const std::string name = "Bench" + std::to_string(getpid());
    const std::string data = win::NativePath(ResolvePath(u"DATA:"));
    const std::string folder = data + "/Textures/bench_" + name;
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 3; ++i)
    {
        File png;
        const std::string bytes = BoxPng(64, uint8_t(60 + 60 * i));
        png.SaveBytes(bytes.data(), int(bytes.size()));
        png.SaveFullPath(win::Utf8ToUtf16(folder + "/rock" + std::to_string(i) + ".png"));
    }

    auto scene = std::make_unique<Scene>();
    scene->SetUp().SetUp();
    scene->mNames->mName = name;
    scene->Identity().mAuthorId = "bench-pc";
    for (int i = 0; i < 300; ++i)
    {
        TO* to = scene->Terrain().AddTO();
        // Each texture serves 100 objects. The folder and file names here must match those written
        // above.
        to->mTextureFileName = win::Utf8ToUtf16("bench_" + name + "\\rock" + std::to_string(i % 3) + ".png");
        to->SetTexture(to->ResolveTexturePath(), true);
        // A grid of 30 columns and 10 rows, 30 units apart: i = 299 lands at (890, 290).
        to->Move(VectorF(float(20 + (i % 30) * 30), float(20 + (i / 30) * 30)));
    }
    for (int i = 0; i < 50; ++i)
        if (Light* light = scene->mLists->mLights.AddLight(true))
            light->SetPosition(VectorF(float(10 + i * 18), 500.0f));
    for (int i = 0; i < 50; ++i)
        if (PS* ps = scene->mLists->mPSs.AddPS())
        {
            ps->mScene = scene.get();
            ps->mIncludeInScene = true;
            ps->SetPositionTree(VectorF(float(10 + i * 18), 600.0f));
        }
    // Entries of one blueprint along a line; loading reads their records only.
    for (int i = 0; i < 100; ++i)
        if (ActivityBlueprint* entry = scene->mRuntime->mActivity->AddBlueprint("Roduriv Rover", -1))
            entry->mPosition = VectorF(float(10 + i * 9), 700.0f);
    scene->SetUp().ComputeLayers();
    File preview;
    const std::string png = BoxPng(16, 128);
    preview.SaveBytes(png.data(), int(png.size()));
    if (!scene->FileIO().SaveScene(preview, false, 2))
    {
        state.SkipWithError("the scene could not be saved");
        return;
    }

    // The same scene is reused: the first pass replaces the content built above, later ones the
    // content loaded before.
    for (auto _ : state)
        if (!scene->FileIO().LoadScene(win::Utf8ToUtf16(name)))
            state.SkipWithError("the scene could not be loaded");
    // Counted after the last load, so these show what came back from the file: 300, 50, 50 and 100
    // when nothing is lost.
    state.counters["terrain_objects"] = double(scene->Terrain().mTOs.count);
    state.counters["lights"] = double(scene->mLists->mLights.GetCount());
    state.counters["particle_systems"] = double(scene->mLists->mPSs.mPSs.count);
    state.counters["activity_entries"] = double(scene->mRuntime->mActivity->mBlueprints.count);

    scene.reset();
    // The removal calls given an error_code report a failure there instead of throwing, so a file
    // that is not there does not end the program.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::remove_all(data + "/Textures/Scenes/" + name, ec);
    std::filesystem::remove(data + "/Scenes/" + name + ".png", ec);
    // rfind with position 0 is a prefix test: only backups whose file names start with this run's
    // scene name are removed.
    for (const auto& entry : std::filesystem::directory_iterator(data + "/Scenes/backups", ec))
        if (entry.path().filename().string().rfind(name, 0) == 0)
            std::filesystem::remove(entry.path(), ec);
}
BENCHMARK(BM_LoadScene500Objects)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace


