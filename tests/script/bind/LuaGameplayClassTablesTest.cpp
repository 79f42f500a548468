// The class tables of the gameplay classes on the shared scene's objects.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/LuaClassTables.h"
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

}  // namespace
}  // namespace SLV::test
