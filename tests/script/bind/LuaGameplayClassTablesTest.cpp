// The class tables of the gameplay classes and of "Material" on the shared
// scene's objects.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <set>
#include <string>

#include "common/LuaClassTables.h"
#include "common/SharedWorld.h"
#include "editor/SceneEditorCalls.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "gameplay/SceneServices.h"
#include "physics/materials/MaterialMan.h"
#include "script/LuaMan.h"
#include "script/bind/LuaFields.h"
#include "ui/EditModePages.h"
#include "world/SceneRuntime.h"

namespace SLV::test {
namespace {

TEST(LuaGameplayClassTables, EveryRowOfTheTablesHolds)
{
    for (const char* name : {"Timer", "Joint", "JointsSet", "Blueprint", "Controller", "Light", "SoundSet",
                             "SoundSetMan", "Sound", "UIBar", "DrawOptions", "Activity", "BPsAddedToControllers",
                             "BPAddedToControllerInfo"})
    {
        SCOPED_TRACE(name);
        LuaMan& lua = *RuntimeOf(SharedSceneWorld().mCore)->mLuaMan;
        ExpectClassTable(lua, name, "fixture", {});
    }
    RuntimeOf(SharedSceneWorld().mCore)->mLuaMan->RunString("fixture = nil collectgarbage()", false);
}

// "Steel" is the material the scene edits; a second material is removed
// from the list while a script holds it.
TEST(LuaGameplayClassTables, TheMaterialTableHolds)
{
    std::unique_ptr<MaterialMan> own;
    if (!gMaterialMan)
        own = std::make_unique<MaterialMan>();
    MaterialMan& materials = *gMaterialMan;
    materials.DeleteAll();
    materials.AddNew()->mName = "Steel";
    materials.AddNew()->mName = "Gone";
    SceneEditorCalls editor;  // scene:SM() asks the scene editor
    SetSceneEditorHooks(&editor);
    SharedWorld& world = SharedSceneWorld();
    Shared<SceneServices>().mSelectedMaterial = 1;
    LuaMan& lua = *RuntimeOf(world.mCore)->mLuaMan;
    ASSERT_TRUE(lua.RunString("fixture.deadmaterial = scene:SM()", false));
    materials.Delete(1);
    Shared<SceneServices>().mSelectedMaterial = 0;
    ASSERT_TRUE(lua.RunString("fixture.material = scene:SM() assert(fixture.material:GetName() == 'Steel')", false));
    lua.ClearErrors();
    ExpectClassTable(lua, "Material", "fixture", {});
    lua.RunString("fixture = nil collectgarbage()", false);
    Shared<SceneServices>().mSelectedMaterial = -1;
    materials.DeleteAll();
    SetSceneEditorHooks(nullptr);
}

// The configurations of the program and a builder of its own.
TEST(LuaGameplayClassTables, TheConfigurationAndBuilderTablesHold)
{
    LuaMan& lua = *RuntimeOf(SharedSceneWorld().mCore)->mLuaMan;
    // Made only when the program has none; kept to its end, as the program's are.
    static std::unique_ptr<SLVConfig> options = gSLVOptions ? nullptr : std::make_unique<SLVConfig>();
    static std::unique_ptr<UserConfig> config = gUserConfig ? nullptr : std::make_unique<UserConfig>();
    ZurOzududa builder;
    lua_State* state = lua.mLuaState;
    lua_newtable(state);
    SetLuaField(state, -1, "cfg", gUserConfig);
    SetLuaField(state, -1, "slvcfg", gSLVOptions);
    SetLuaField(state, -1, "builder", &builder);
    lua_setglobal(state, "configs");
    for (const char* name : {"UserConfig", "SLVConfig", "ZurOzududa"})
        ExpectClassTable(lua, name, "configs", {});
    lua.RunString("configs = nil collectgarbage()", false);
}

}  // namespace
}  // namespace SLV::test
