// The class tables of the gameplay classes on the shared scene's objects.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/LuaClassTables.h"
#include "common/SharedScene.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "script/LuaMan.h"
#include "ui/EditModePages.h"

#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include <memory>

namespace SLV::test {
namespace {

TEST(LuaGameplayClassTables, EveryRowOfTheTablesHolds)
{
    LuaMan& lua = *SharedSceneWorld().mScene->mLuaMan;
    for (const char* name : {"Controller", "Light", "SoundSet", "SoundSetMan"})
        ExpectClassTable(lua, name, "fixture", {});
    lua.RunString("fixture = nil collectgarbage()", false);
}

// The configurations of the program and a builder of its own.
TEST(LuaGameplayClassTables, TheConfigurationAndBuilderTablesHold)
{
    LuaMan& lua = *SharedSceneWorld().mScene->mLuaMan;
    // Made only when the program has none; kept to its end, as the program's are.
    static std::unique_ptr<SLVConfig> options = gSLVOptions ? nullptr : std::make_unique<SLVConfig>();
    static std::unique_ptr<UserConfig> config = gUserConfig ? nullptr : std::make_unique<UserConfig>();
    ZurOzududa builder;
    luabind::object configs = luabind::newtable(lua.mLuaState);
    configs["cfg"] = gUserConfig;
    configs["slvcfg"] = gSLVOptions;
    configs["builder"] = &builder;
    luabind::globals(lua.mLuaState)["configs"] = configs;
    for (const char* name : {"UserConfig", "SLVConfig", "ZurOzududa"})
        ExpectClassTable(lua, name, "configs", {});
    lua.RunString("configs = nil collectgarbage()", false);
}

}  // namespace
}  // namespace SLV::test
