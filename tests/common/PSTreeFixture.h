// A particle-system tree in the program's one set-up scene, for the tests
// of the Lua class "PS": a root linked to a box MO of a small assembly, its
// child and the child's child, named "root", "child" and "grandchild" and
// bound to the Lua globals of the same names. Each case starts from a fresh
// tree; the MOs, assemblies and PSs of the case are gone after it.
#pragma once

#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <string>

#include "assembly/Assembly.h"
#include "common/ScriptState.h"
#include "common/SharedOwners.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "physics/MO.h"
#include "script/LuaMan.h"
#include "script/handles/Handles.h"
#include "world/PileScene.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"

namespace SLV::test {

class PSTreeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mCore = &SharedCore();
        mScene = NamesOf(mCore)->mScene;
        Clear();
        mAssembly = Shared<SceneContent>().LoadAssemblyFromLibrary({.mPosition = {300.0f, 300.0f}});
        ASSERT_NE(mAssembly, nullptr);
        mMO = AddBox(*mCore, {300.0f, 300.0f}, 1.0f);
        ASSERT_NE(mMO, nullptr);
        mMO->mAssemblyLinked = mAssembly;
        mAssembly->mMOs.Add(mMO);
        mRoot = NewPS("root", {300.0f, 300.0f});
        ASSERT_TRUE(Shared<SceneContent>().LinkPSToMO(mRoot, mMO, {0.0f, 0.0f}, 0.0f));
        mRoot->mAssemblyLinked = mAssembly;
        mAssembly->mPSs.Add(mRoot);
        mChild = mRoot->AddChildPS();
        mChild->SetName("child");
        mGrandchild = mChild->AddChildPS();
        mGrandchild->SetName("grandchild");
        Bind("root", mRoot);
        Bind("child", mChild);
        Bind("grandchild", mGrandchild);
        Lua().ClearErrors();
    }
    void TearDown() override
    {
        Run("root = nil child = nil grandchild = nil collectgarbage()");
        Clear();
    }

    // A free root PS of the scene's world list.
    PS* NewPS(const char* name, VectorF position)
    {
        PS* ps = ListsOf(mCore)->mPSs.AddPS();
        ps->mScene = mScene;
        ps->SetName(name);
        ps->mPosition = position;
        ps->SetTimeStep(1.0f / 60.0f);
        return ps;
    }
    void Bind(const char* global, const PS* ps) { luabind::globals(Lua().mLuaState)[global] = HandleOfPS(ps); }
    LuaMan& Lua() const { return *RuntimeOf(mCore)->mLuaMan; }

    // The text of the chunk's one result, "nil", or "(error) ..." when it raised one.
    std::string Run(const std::string& chunk) const { return RunChunk(Lua(), chunk); }

    void Clear()
    {
        SceneCore& s = *mCore;
        // The systems first: each leaves its assembly's list, which must still exist.
        while (ListsOf(s).mPSs.mPSs.count > 0)
            Shared<SceneContent>().DeletePS(ListsOf(s).mPSs.mPSs.data[0]);
        for (int32_t i = ListsOf(s).mAssemblies.count - 1; i >= 0; --i)
        {
            Assembly* a = ListsOf(s).mAssemblies.data[i];
            a->ClearLists();
            Shared<SceneContent>().DeleteAssembly(a);
        }
        ClearScenePhysics(*mCore);
        mRoot = mChild = mGrandchild = nullptr;
    }

    // The holder only as the pointer its objects carry.
    Scene* mScene = nullptr;
    SceneCore* mCore = nullptr;
    Assembly* mAssembly = nullptr;
    MO* mMO = nullptr;
    PS* mRoot = nullptr;
    PS* mChild = nullptr;
    PS* mGrandchild = nullptr;
};

}  // namespace SLV::test
