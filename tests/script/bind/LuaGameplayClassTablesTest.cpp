// The class tables of the gameplay classes on the shared scene's objects.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "common/LuaClassTables.h"
#include "common/Paths.h"
#include "common/ScratchFolder.h"
#include "common/SharedScene.h"
#include "script/LuaMan.h"

namespace SLV::test {
namespace {

TEST(LuaGameplayClassTables, EveryRowOfTheTablesHolds)
{
    LuaMan& lua = *SharedSceneWorld().mScene->mLuaMan;
    for (const char* name : {"Controller", "Light", "SoundSet", "SoundSetMan"})
        ExpectClassTable(lua, name, "fixture", {});
    lua.RunString("fixture = nil collectgarbage()", false);
}

// The Scene rows of the gameplay calls, run alone: the class's other rows
// come with its own table, so the names without a row here are not failures.
TEST(LuaGameplayClassTables, TheSceneGameplayRowsHold)
{
    LuaMan& lua = *SharedSceneWorld().mScene->mLuaMan;
    TempDataFolder folder;
    std::ifstream in(SourceDir() + "/tests/script/lua/SceneGameplay.lua");
    std::stringstream rows;
    rows << in.rdbuf();
    ASSERT_FALSE(rows.str().empty());
    folder.WriteFile("Scene.lua", rows.str());
    const ClassTableResult result = RunClassTable(lua, "Scene", "fixture", true, folder.NativePath());
    for (const std::string& failure : result.mFailures)
        ADD_FAILURE() << failure;
    lua.RunString("fixture = nil collectgarbage()", false);
}

}  // namespace
}  // namespace SLV::test
