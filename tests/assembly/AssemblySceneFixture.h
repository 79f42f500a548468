// One scene per suite with a real world grid and its own Lua
// state, for the suites that build assemblies in it; assemblies, radars and
// the physics lists are emptied between cases. Suites run one after another,
// so at most one such scene lives in a test program at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "assembly/Assembly.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/AssemblyList.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"
#include "world/PileScene.h"
#include "world/scene/Scene.h"

namespace SLV::test {

class AssemblySceneFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sLogger = new SLVLogger;
        sConfig = new SLVConfig;
        sClasses = new LuaClassMan;
        sPresets = new LuaPresetMan;
        sScene = new Scene;
        sScene->mWorldGrid.Init();
        sScene->mLuaMan->Open();
    }
    static void TearDownTestSuite()
    {
        Clear();
        sScene->mLuaMan->Close();
        delete sScene;
        delete sPresets;
        delete sClasses;
        delete sConfig;
        delete sLogger;
        sScene = nullptr;
    }
    static void Clear()
    {
        Scene& s = *sScene;
        // With their members: a member left behind would keep a link to the freed assembly.
        for (int32_t i = s.mAssemblies.count - 1; i >= 0; --i)
            s.DeleteAssembly(s.mAssemblies.data[i]);
        s.mRadars.Clear();
        ClearScenePhysics(s);
    }

    static inline SLVLogger* sLogger = nullptr;
    static inline SLVConfig* sConfig = nullptr;
    static inline LuaClassMan* sClasses = nullptr;
    static inline LuaPresetMan* sPresets = nullptr;
    static inline Scene* sScene = nullptr;
};

}  // namespace SLV::test
