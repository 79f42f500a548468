// One scene per suite with a real world grid and its own Lua
// state, for the suites that build assemblies in it; assemblies, radars and
// the physics lists are emptied between cases. Suites run one after another,
// so at most one such scene lives in a test program at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <lua.hpp>
// luabind still reaches boost's placeholders through the global namespace.
#ifndef BOOST_BIND_GLOBAL_PLACEHOLDERS
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#endif
#include <luabind/luabind.hpp>

#include "assembly/Assembly.h"
#include "common/ScriptState.h"
#include "common/SharedOwners.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneContent.h"
#include "physics/AssemblyList.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"
#include "world/PileScene.h"

namespace SLV::test {

class AssemblySceneFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static void Clear();

    // One owner of the suite's scene: Own<SceneContent>().
    template <class Owner>
    static Owner& Own()
    {
        return OwnerOf<Owner>(*sScene);
    }

    // A world joint of owner on a (and b when given).
    static Joint* NewJoint(Assembly& owner, MO* a, MO* b, bool mount, const char* name = "");
    // The scene's Lua state, for SetGlobal.
    static lua_State* LuaState();
    template <typename T>
    static void SetGlobal(const char* name, const T& value)
    {
        luabind::globals(LuaState())[name] = value;
    }
    // Runs the chunk and returns the text of its one result, or "(error) ..." when it raised one.
    static std::string Run(const std::string& chunk);
    // The newest entry of the scene's Lua error ring, where dead handles report.
    static std::string LastError();

    static inline SLVLogger* sLogger = nullptr;
    static inline SLVConfig* sConfig = nullptr;
    static inline LuaClassMan* sClasses = nullptr;
    static inline LuaPresetMan* sPresets = nullptr;
    // The holder only as the pointer its objects carry; cases work with the
    // core and the owners.
    static inline OwnScene sHolder;
    static inline Scene* sScene = nullptr;
    static inline SceneCore* sCore = nullptr;
};

}  // namespace SLV::test
