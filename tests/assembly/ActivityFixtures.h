// A scene (not set up: no world grid) with an activity, real blueprint
// libraries in a scratch data folder, and an open Lua state on demand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "common/ScratchFolder.h"
#include "common/SharedOwners.h"
#include "foundation/LibraryItem.h"
#include "foundation/SLVLogger.h"
#include "persistence/FileLibrary.h"
#include "script/LuaClassMan.h"
#include "script/LuaPresetMan.h"
#include "world/SceneRuntime.h"

namespace SLV::test {

// What a blueprint file's header says about it.
struct BlueprintHeader
{
    std::vector<std::string> targets;
    RectF bounds{-10.0f, -10.0f, 10.0f, 10.0f};
    std::vector<LibraryItemRecord> records;
};

// A packed blueprint file: the picture rows (ArtPng) and a version 16 header
// naming it (libraries move a file to the name its header gives).
std::string PackedBlueprint(const std::string& name, const std::vector<std::string>& art,
                            const BlueprintHeader& header);

class ActivityTest : public ::testing::Test
{
protected:
    enum Library
    {
        Main,
        Workshop,
        Downloaded,
        SceneFolder,
    };

    void SetUp() override;
    void TearDown() override;

    // The scene's core and its owners; the holder itself only as the pointer
    // the objects carry (mScene.get()).
    SceneCore& Core() { return CoreOf(*mScene); }
    template <class Owner>
    Owner& Own()
    {
        return OwnerOf<Owner>(*mScene);
    }

    // Writes name + ".png" into a library and lets the library list it.
    void AddBlueprint(Library library, const std::string& name, const BlueprintHeader& header = {},
                      const std::vector<std::string>& art = {"####", "####", "####", "####"});
    Activity& A() { return *RuntimeOf(Core()).mActivity; }
    ActivityBlueprint& Entry(int32_t i) { return *A().GetAt(i); }
    // Appends count entries named "e0", "e1" ... without selecting them.
    void AddEntries(int32_t count);

    std::unique_ptr<SLVLogger> mLogger;
    std::unique_ptr<LuaClassMan> mClasses;
    std::unique_ptr<LuaPresetMan> mPresets;
    std::unique_ptr<TempDataFolder> mData;
    FileLibrary mLibraries[4];
    FileLibrary* mSaved[4] = {};
    OwnScene mScene;
};

}  // namespace SLV::test
