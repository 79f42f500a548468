// A pool worker opens Lua states (each registers the whole API) while the main
// thread runs the shared scene's scripts, as the loading task does beside the
// game: both sides make and drop handles, whose counters they share.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <chrono>
#include <future>
#include <string>

#include "common/SharedWorld.h"
#include "foundation/ThreadPool.h"
#include "script/AssemblyWrap.h"
#include "script/LuaMan.h"
#include "script/bind/SceneWrap.h"
#include "world/PileScene.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"

namespace SLV::test {

namespace {

TEST(LuaApiThreads, ARegistrationOnAWorkerRunsBesideScriptsOnTheMainThread)
{
    LuaMan& lua = *RuntimeOf(SharedSceneWorld().mCore)->mLuaMan;
    const int32_t scenes = SceneWrap::GetLiveCount();
    const int32_t assemblies = AssemblyWrap::GetLiveCount();
    const int32_t made = AssemblyWrap::GetTotalCount();

    ThreadPool pool(1);
    std::future<int32_t> opened;
    TaskWithArguments(pool, opened, [] {
        int32_t failures = 0;
        for (int i = 0; i < 4; ++i)
        {
            LuaMan state;
            state.Open();
            failures += state.GetErrorCount();
            state.RunString("local a = ToAssembly(0) return scene == scene", true);
            state.Close();
        }
        return failures;
    });
    int32_t runs = 0;
    do
    {
        EXPECT_TRUE(lua.RunString("for i = 1, 100 do local a = ToAssembly(0) local s = scene == scene end "
                                  "collectgarbage()",
                                  true));
        ++runs;
    } while (opened.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
    EXPECT_EQ(opened.get(), 0);
    pool.Stop();

    lua.RunString("collectgarbage()", true);
    // Every handle made on either side is counted once and gone again.
    EXPECT_EQ(SceneWrap::GetLiveCount(), scenes);
    EXPECT_EQ(AssemblyWrap::GetLiveCount(), assemblies);
    EXPECT_EQ(AssemblyWrap::GetTotalCount(), made + runs * 100 + 4);
}

// A fragment loads on a worker while the main thread only draws the loading
// screen: the fragment's state is opened there, and its script works on the
// current scene through "scene".
TEST(LuaApiThreads, AFragmentsScriptOnAWorkerWorksOnTheCurrentScene)
{
    SceneCore& current = *SharedSceneWorld().mCore;
    const std::string point = "VectorF(" + std::to_string(PileCentreX) + ", " + std::to_string(PileGroundY) + ")";
    ThreadPool pool(1);
    std::future<std::string> loaded;
    TaskWithArguments(pool, loaded, [point] {
        LuaMan fragment;
        fragment.Open();
        std::string text;
        if (fragment.RunString("return scene:GetName() .. ' ' .. tostring(#scene:GetMOsInRange(" + point + ", 20) >= 2)", true))
            text = lua_tostring(fragment.mLuaState, -1);
        fragment.Close();
        return text;
    });
    EXPECT_EQ(loaded.get(), NamesOf(current).mName + " true");
}

}  // namespace

}  // namespace SLV::test
