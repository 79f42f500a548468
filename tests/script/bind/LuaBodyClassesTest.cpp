// The class tables of the world's bodies (terrain objects, movable objects,
// an assembly's MO set, particle systems) on the shared scene's small world.
#include <gtest/gtest.h>

#include "common/LuaClassTables.h"
#include "common/SharedWorld.h"
#include "script/LuaMan.h"
#include "world/SceneRuntime.h"

namespace SLV::test {
namespace {

TEST(LuaBodyClasses, EveryRowOfTheTablesHolds)
{
    LuaMan& lua = *RuntimeOf(SharedSceneWorld().mCore)->mLuaMan;
    for (const char* name : {"TO", "MO", "MOsSet", "PS"})
        ExpectClassTable(lua, name, "fixture", {});
}

}  // namespace
}  // namespace SLV::test
