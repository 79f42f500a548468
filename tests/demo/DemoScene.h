// What the demo-scene tests share: the engine's managers and libraries of a
// headless game, and the shipped "Roduriv" with what it needs copied beside
// the test program. Loading the scene extracts its textures and blueprints
// there; those and the scene's backups go at the end.
#pragma once

#include <string>

#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/materials/MaterialMan.h"
#include "persistence/FileLibrary.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "script/LuaClassMan.h"
#include "script/LuaPresetMan.h"

namespace SLV {
class Scene;
}

namespace SLV::test {

class DemoData
{
public:
    DemoData();
    ~DemoData();
    DemoData(const DemoData&) = delete;
    DemoData& operator=(const DemoData&) = delete;

    // The materials file, with its particle systems built in scene.
    void LoadMaterials(Scene& scene);
    // Puts the shipped file back after a case saved over it.
    void RestoreShippedScene() const;
    // The bytes of Scenes\<name>.png.
    std::string Bytes(const std::string& name) const;

    SLVLogger mLogger;
    SLVConfig mOptions;
    PictureMan mPictures;
    TextureMan mTextures;
    LuaClassMan mClasses;
    LuaPresetMan mPresets;
    MaterialMan mMaterials;
    FileLibrary mSceneBlueprints;
    FileLibrary mBlueprints;
    FileLibrary mMaterialPSs;
};

// The program's one set, made before the shared scene so that it outlives it:
// the scene's scripts keep presets of ours to the end.
DemoData& Demo();

}  // namespace SLV::test
