// What the tests of the shared scene's activity share: the Lua classes and
// presets of a suite, and blueprint files saved into the data drive's
// "Blueprints" under names of this process, removed after the case with
// every file their save made. Header only: it takes the picture fixtures of
// render/, which the programs that include it build.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "common/SharedOwners.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "gameplay/SceneContent.h"
#include "persistence/BlueprintFileIO.h"
#include "platform/win/WinApi.h"
#include "render/PictureFixtures.h"
#include "script/LuaClassMan.h"
#include "script/LuaPresetMan.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"

namespace SLV::test {

// The classes and presets the activity's scripts take during a suite.
class ActivityScripts
{
public:
    static void Open()
    {
        sClasses = new LuaClassMan;
        sPresets = new LuaPresetMan;
    }
    // The shared scene outlives the suite: its script may not keep a preset of ours.
    static void Close(SceneCore* core)
    {
        if (core)
        {
            // The reset registers the activity's script again: clear after it.
            Shared<SceneSetUp>().Reset();
            RuntimeOf(core)->mActivity->ClearAll();
            // Unregistered, the script object still points at its preset,
            // which dies with our preset list below: the next suite's reset
            // would unregister it again.
            RuntimeOf(core)->mActivity->mScriptObject.mPreset = nullptr;
        }
        delete sPresets;
        delete sClasses;
        sPresets = nullptr;
        sClasses = nullptr;
    }

private:
    static inline LuaClassMan* sClasses = nullptr;
    static inline LuaPresetMan* sPresets = nullptr;
};

class SavedBlueprints
{
public:
    ~SavedBlueprints() { RemoveAll(); }

    // base made unique to this process.
    static std::string Name(const std::string& base) { return base + "_" + std::to_string(getpid()); }
    // Saves the blueprint of a (its name set) with a one-pixel picture and
    // deletes a; returns the entry name.
    std::string SaveAndDelete(Assembly* a)
    {
        const std::string name = a->mBlueprint.mName;
        File picture;
        const std::string png = ArtPng({"#"});
        picture.SaveBytes(png.data(), int(png.size()));
        EXPECT_TRUE(Shared<BlueprintFileIO>().SaveBlueprintFile(u"Blueprints", a, picture, false, "Solvane Blueprint",
                                                                false, false, RectF()));
        Shared<SceneContent>().DeleteAssembly(a);
        const std::string folder = win::NativePath(ResolvePath(u"DATA:Blueprints"));
        mWritten.push_back(folder + "/" + name + ".png");
        mWritten.push_back(folder + "/backups/" + name + ".png");
        mWritten.push_back(win::NativePath(ResolvePath(u"DATA:Scripts\\Blueprints")) + "/" + name + ".lua");
        // The save gathers the blueprint's files into folders of its own.
        for (const char16_t* root : {u"DATA:Textures\\Blueprints", u"DATA:Audio\\Blueprints"})
            mWritten.push_back(win::NativePath(ResolvePath(root)) + "/" + name);
        return name + ".png";
    }
    void RemoveAll()
    {
        std::error_code ec;
        for (const std::string& file : mWritten)
            std::filesystem::remove_all(file, ec);
        mWritten.clear();
    }

private:
    std::vector<std::string> mWritten;
};

// A new entry of the activity.
inline ActivityBlueprint& PlaceEntry(SceneCore& core, const std::string& name, VectorF position)
{
    ActivityBlueprint* entry = RuntimeOf(core).mActivity->AddNewBlueprint();
    entry->mName = name;
    entry->mPosition = position;
    return *entry;
}

}  // namespace SLV::test
