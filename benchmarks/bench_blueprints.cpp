// Blueprint files: the load of a saved blueprint of eight jointed MOs, a PS
// and a light with its assembly built (and deleted again), and the build of
// the same blueprint from memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "assembly/Assembly.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "gameplay/SceneContent.h"
#include "persistence/BlueprintFileIO.h"
#include "platform/win/WinApi.h"
#include "render/Picture.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "world/SceneLists.h"
#include "world/scene/Scene.h"

namespace {

using namespace SLV;

// Times two ways to a built assembly: reading it from a saved file, and filling a blueprint in
// memory. Both use the Bench fixture, whose constructor writes a texture, builds an assembly from
// Fill's blueprint, saves it and deletes it again. Each timed round adds an assembly and deletes
// it, so the scene's list does not grow from round to round.
constexpr int MOCount = 8;

struct Bench
{
    Bench()
    {
        // The process id keeps two runs at the same time out of each other's folders.
        folder = "bench_blueprints_" + std::to_string(getpid());
        native = win::NativePath(ResolvePath(u"DATA:" + win::Utf8ToUtf16(folder)));
        std::filesystem::create_directories(native);
        std::filesystem::create_directories(win::NativePath(ResolvePath(u"DATA:Textures")) + "/" + folder);
        std::vector<uint8_t> pixels(32 * 16 * 4, 255);
        File png;
        EncodePNG(pixels.data(), VectorI(32, 16), true, VectorI(32, 16), &png, nullptr);
        png.Save(u"DATA:Textures\\" + win::Utf8ToUtf16(folder) + u"\\link.png");
        Assembly* a = scene.mLists->mAssemblies.Add();
        Fill(a->mBlueprint);
        scene.BlueprintFileIO().BuildAssemblyFromBlueprint(a, {});
        File picture;
        scene.BlueprintFileIO().SaveBlueprintFile(win::Utf8ToUtf16(folder), a, picture, false, "Solvane Blueprint", false,
                                              false, RectF());
        scene.Content().DeleteAssembly(a);
    }
    ~Bench()
    {
        // The error_code overloads report a failure instead of throwing, which matters in a
        // destructor. A missing path is no error, so the Scripts folder can be listed whether or
        // not saving made one.
        std::error_code ignored;
        std::filesystem::remove_all(native, ignored);
        std::filesystem::remove_all(win::NativePath(ResolvePath(u"DATA:Textures")) + "/" + folder, ignored);
        std::filesystem::remove_all(win::NativePath(ResolvePath(u"DATA:Scripts")) + "/" + folder, ignored);
    }
    void Fill(Blueprint& b) const
    {
        // The load benchmark asks for Chain.png, so this name and that one have to change
        // together.
        b.mName = "Chain";
        for (int i = 0; i < MOCount; ++i)
        {
            BlueprintMO& mo = *b.mMOs.AddNew();
            mo.mName = "M" + std::to_string(i);
            mo.mTextureFile = folder + "\\link.png";
            mo.mPosition = {float(i), 0.0f};
            // The first MO is the master and gets no joint, so 8 MOs make a chain of 7 joints.
            mo.mMaster = i == 0;
            if (i == 0)
                continue;
            BlueprintJoint& joint = *b.mJoints.AddNew();
            joint.mName = "J" + std::to_string(i);
            joint.mObjAName = "M" + std::to_string(i - 1);
            joint.mObjBName = mo.mName;
            // The MOs stand one unit apart, so both joint ends fall on the same point: for M0 and
            // M1, 0 + 0.5 = 1 - 0.5.
            joint.mObjAPos = {0.5f, 0.0f};
            joint.mObjBPos = {-0.5f, 0.0f};
            joint.mPoses.EnsureIdlePose();
        }
        // Links go by name, so MOCount must stay at 2 or more for M0 and M1 to exist.
        b.mPSs.AddNew()->mLinkObjName = "M0";
        b.mLights.AddNew()->mLinkObjName = "M1";
    }

    // Members are built in this order and destroyed in reverse: the logger and both managers exist
    // before the scene and outlive it.
    SLVLogger logger;
    PictureMan pictures;
    TextureMan textures;
    Scene scene;
    std::string folder;
    std::string native;
};

void BM_BlueprintFileLoadAndBuild(benchmark::State& state)
{
    Bench bench;
    for (auto _ : state)
    {
        Assembly* a = bench.scene.mLists->mAssemblies.Add();
        const bool loaded = bench.scene.BlueprintFileIO().LoadBlueprintFile({.mFolder = win::Utf8ToUtf16(bench.folder),
                                                                         .mFileName = u"Chain.png",
                                                                         .mScriptMode = 2,
                                                                         .mRead = {.mChooseStartPose = true}},
                                                                        a);
        benchmark::DoNotOptimize(loaded);
        bench.scene.Content().DeleteAssembly(a);
    }
}
BENCHMARK(BM_BlueprintFileLoadAndBuild)->Unit(benchmark::kMicrosecond);

void BM_BuildFromBlueprint(benchmark::State& state)
{
    Bench bench;
    for (auto _ : state)
    {
        Assembly* a = bench.scene.mLists->mAssemblies.Add();
        // The new assembly starts without this content, so the filling is part of the measured
        // time.
        bench.Fill(a->mBlueprint);
        bench.scene.BlueprintFileIO().BuildAssemblyFromBlueprint(a, {});
        bench.scene.Content().DeleteAssembly(a);
    }
}
BENCHMARK(BM_BuildFromBlueprint)->Unit(benchmark::kMicrosecond);

}  // namespace
