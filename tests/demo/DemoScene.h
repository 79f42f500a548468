// What the demo-scene tests share: the engine's managers and libraries of a
// headless game, and the shipped "Roduriv" with what it needs copied beside
// the test program. Loading the scene extracts its textures and blueprints
// there; those and the scene's backups go at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "assembly/Assembly.h"
#include "common/SharedOwners.h"
#include "persistence/SceneFileIO.h"
#include "world/SceneLists.h"
#include "world/SceneSetUp.h"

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

// The demo data's materials in the shared holder for a suite, and the
// shipped scene loaded into it when a case asks.
class DemoSceneFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sDemo = &Demo();
        sDemo->LoadMaterials(SharedHolder());
    }
    void SetUp() override { mScene = &SharedHolder(); }

    // "Roduriv" with its activity's assemblies, then reset.
    bool Load()
    {
        if (!Part<SceneFileIO>().LoadScene(u"Roduriv", {.mCreateActivityAssemblies = true}))
            return false;
        Part<SceneSetUp>().Reset();
        return true;
    }
    Assembly* Tagged(const std::string& tag) const
    {
        for (int32_t i = 0; i < ListsOf(Core()).mAssemblies.count; ++i)
            if (ListsOf(Core()).mAssemblies.data[i]->mBlueprint.mTags.Contains(tag))
                return ListsOf(Core()).mAssemblies.data[i];
        return nullptr;
    }
    Assembly* Named(const std::string& name) const
    {
        for (int32_t i = 0; i < ListsOf(Core()).mAssemblies.count; ++i)
            if (ListsOf(Core()).mAssemblies.data[i]->mBlueprint.mName == name)
                return ListsOf(Core()).mAssemblies.data[i];
        return nullptr;
    }
    SceneCore& Core() const { return CoreOf(*mScene); }
    template <class Owner>
    Owner& Part() const
    {
        return OwnerOf<Owner>(*mScene);
    }

    static inline DemoData* sDemo = nullptr;
    Scene* mScene = nullptr;
};

}  // namespace SLV::test
