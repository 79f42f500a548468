// Makes the particle-system files shipped in data/Particle Systems/, saved
// through the engine's own blueprint-file save so that the game reads them as
// it reads any library particle system: "Blueprint Hologram Mesh.png", the
// glow that every MO of a blueprint hologram carries (bluish, so that the
// tint of a misplaced hologram turns it red by swapping red and blue); and
// "Solvane Engine Loading Effect.png", the small warm spray that the loading
// screens step in real time under their texts; and "Spark Fountain.png", a
// designer's first system to place in a scene: it emits by itself, warm
// sparks that rise, fade and die.
//
//   make_particle_systems <data folder>

#include <cstdio>
#include <filesystem>
#include <string>

#include "assembly/Assembly.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "persistence/BlueprintFileIO.h"
#include "platform/win/WinApi.h"
#include "world/SceneLists.h"
#include "world/scene/Scene.h"

namespace {

using namespace SLV;

// One PS in an assembly of that name, set up by configure, saved under
// "DATA:Particle Systems" and copied into the data folder.
template <typename Configure>
bool MakeParticleSystem(Scene& scene, const std::string& name, const std::string& dataFolder, Configure configure)
{
    Assembly* assembly = scene.mLists->mAssemblies.Add();
    if (!assembly)
        return false;
    assembly->mScene = &scene;
    assembly->mBlueprint.mName = name;
    assembly->mBlueprint.mPSs.AddNew()->mName = name;
    if (!scene.BlueprintFileIO().BuildAssemblyFromBlueprint(assembly, {.mDarkening = 0.0f}) || assembly->mPSs.count != 1)
        return false;
    configure(*assembly->mPSs.data[0]);
    File picture;
    const bool saved = scene.BlueprintFileIO().SaveBlueprintFile(u"Particle Systems", assembly, picture, false,
                                                             "Solvane Particle System", false, false, RectF());
    scene.Content().DeleteAssembly(assembly);
    if (!saved)
        return false;
    const std::string written = win::NativePath(ResolvePath(StringToWString("DATA:Particle Systems\\" + name + ".png")));
    const std::string target = dataFolder + "/Particle Systems/" + name + ".png";
    std::error_code error;
    std::filesystem::create_directories(dataFolder + "/Particle Systems", error);
    std::filesystem::copy_file(written, target, std::filesystem::copy_options::overwrite_existing, error);
    std::filesystem::remove(written, error);
    return std::filesystem::exists(target);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_particle_systems <data folder>\n");
        return 2;
    }
    SLVLogger logger;
    Scene scene;
    const bool ok = MakeParticleSystem(scene, "Blueprint Hologram Mesh", argv[1], [](PS& ps) {
        ps.mColor1 = ColorRGBA{90, 150, 255, 160};
        ps.mColor2 = ColorRGBA{150, 200, 255, 60};
        ps.mGlowColor1 = ColorRGBA{60, 120, 255, 120};
        ps.mGlowColor2 = ColorRGBA{60, 120, 255, 0};
    });
    const bool effect = MakeParticleSystem(scene, "Solvane Engine Loading Effect", argv[1], [](PS& ps) {
        ps.mColor1 = ColorRGBA{255, 200, 90, 220};
        ps.mColor2 = ColorRGBA{255, 90, 40, 0};
        ps.mGlowColor1 = ColorRGBA{255, 160, 60, 140};
        ps.mGlowColor2 = ColorRGBA{255, 80, 30, 0};
        ps.mStartSpeed = 60.0f;
        ps.mStartDirection = 1.5707964f;
        ps.mScattering = 0.6f;
        ps.mSizeOnStartMin = 4.0f;
        ps.mSizeOnStartMax = 8.0f;
        ps.SetLifeTime(0.6f, 1.2f);
    });
    const bool fountain = MakeParticleSystem(scene, "Spark Fountain", argv[1], [](PS& ps) {
        ps.SetTexture("Roduriv\\Spark.png");
        ps.mColor1 = ColorRGBA{255, 220, 120, 255};
        ps.mColor2 = ColorRGBA{255, 120, 40, 255};
        ps.mStartDirection = 1.5707964f;
        ps.mStartSpeed = 4.0f;
        ps.mScattering = 0.5f;
        ps.mSizeOnStartMin = 0.3f;
        ps.mSizeOnStartMax = 0.6f;
        ps.SetEmittingInterval(0.05f, 0.05f);
        ps.mEmittingCount = 1;
        ps.mDoLifeTime = true;
        ps.SetLifeTime(1.0f, 1.5f);
        ps.mDoFadeAlpha = true;
        ps.mFadeAlphaStayInMin = 0.5f;
        ps.mFadeAlphaStayInMax = 0.5f;
        ps.mFadeAlphaFadeOutMin = 0.5f;
        ps.mFadeAlphaFadeOutMax = 1.0f;
        ps.mSwitchEmittingONOnSpawn = true;
        ps.mParticleEmitting = true;
    });
    if (!ok || !effect || !fountain)
    {
        std::fprintf(stderr, "make_particle_systems: cannot write into %s/Particle Systems\n", argv[1]);
        return 1;
    }
    return 0;
}
