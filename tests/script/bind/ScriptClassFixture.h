// One scene with a real world grid and its own Lua state for the script
// class suites: MOs, a jointed pair, world joints and assemblies are made per
// case and emptied after it; scripts run through the scene's LuaMan.
#pragma once

#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <cmath>
#include <string>

#include "assembly/AssemblySceneFixture.h"
#include "common/ScriptState.h"
#include "gameplay/MaterialEffects.h"
#include "gameplay/SceneContent.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/LuaMan.h"
#include "script/handles/Handles.h"
#include "world/PileScene.h"
#include "world/ScenePhysics.h"

namespace SLV::test {

class ScriptClassTest : public AssemblySceneFixture
{
protected:
    void SetUp() override;
    void TearDown() override
    {
        Run("m = nil o = nil j = nil s = nil a = nil collectgarbage()");
        Clear();
    }

    static LuaMan& Lua();
    // One real physics step of the scene.
    static void Step() { Own<ScenePhysics>().StepPhysics(Own<MaterialEffects>().StepHooks()); }

    // The text of the chunk's one result, or "(error) ..." when it raised one.
    static std::string Run(const std::string& chunk) { return test::RunChunk(Lua(), chunk); }
    // The chunk's one result as a number (NaN when it is none).
    static double Num(const std::string& chunk)
    {
        lua_State* state = Lua().mLuaState;
        const int top = lua_gettop(state);
        double value = std::nan("");
        if (Lua().RunString(chunk, false) && lua_isnumber(state, -1))
            value = lua_tonumber(state, -1);
        lua_settop(state, top);
        return value;
    }
    template <typename T>
    static void SetGlobal(const char* name, const T& value)
    {
        luabind::globals(Lua().mLuaState)[name] = value;
    }

    static MO* Box(VectorF centre, const char* name = "")
    {
        MO* mo = AddBox(*sCore, centre, 1.0f);
        EXPECT_NE(mo, nullptr);
        if (mo)
            mo->mName = name;
        return mo;
    }
    static Joint* NewJoint(MO* a, MO* b);
    static Assembly* NewAssembly()
    {
        Assembly* a = Own<SceneContent>().LoadAssemblyFromLibrary({.mPosition = {300.0f, 300.0f}});
        EXPECT_NE(a, nullptr);
        return a;
    }

    // How many entries of the logger's ring hold exactly that text.
    static int Logged(const MessageRing& ring, const std::string& text)
    {
        int n = 0;
        for (int i = 0; i < ring.count; ++i)
            n += ring.entries[i] == text ? 1 : 0;
        return n;
    }
};

}  // namespace SLV::test
