// One step of the Update hooks of 1,000 scripted objects that share one
// preset: each call adds a few arithmetic operations on a field of the
// preset's table. Reports Lua's own allocations per step (none once running).
// And a handle method called from Lua in a loop (mo:GetPosition()), its
// lookup and serial check included: the goal is below 1 microsecond a call.
// The same for a getter, a setter taking a VectorF and a call whose result is
// a new handle. And the time the Lua API takes to register into a new state,
// with the state's memory after it. And a plain Lua loop under the run
// limit's count hook, at the engine's period and at the former period of
// 10,000 instructions as the anchor: the goal is at most 5 % above the anchor.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <memory>
#include <string>
#include <vector>

#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneContent.h"
#include "physics/MO.h"
#include "script/LuaAPI.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaObj.h"
#include "script/LuaPresetMan.h"
#include "script/handles/Handles.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/scene/Scene.h"

namespace {

using namespace SLV;

void BM_UpdateHooksOf1000Objects(benchmark::State& state)
{
    LuaClassMan classes;
    LuaPresetMan presets;
    LuaMan lua;
    lua.Open();
    std::vector<LuaObj> objects(1000);
    for (LuaObj& object : objects)
    {
        object.mLuaMan = &lua;
        object.Register(&object, "Blueprint", "Counter");
    }
    objects[0].SetScript("local P = Blueprint P.total = 0\n"
                         "function P.Update(o) P.total = (P.total + 3) * 0.5 - 1 end");
    for (LuaObj& object : objects)
        object.CallUpdate();
    const uint64_t allocations = lua.mAllocationCount;
    for (auto _ : state)
    {
        for (LuaObj& object : objects)
            object.CallUpdate();
    }
    state.counters["lua_allocs_per_step"] =
        benchmark::Counter(double(lua.mAllocationCount - allocations) / double(state.iterations()));
    state.counters["calls"] = benchmark::Counter(double(state.iterations()) * 1000.0, benchmark::Counter::kIsRate);
    lua.Close();
}
BENCHMARK(BM_UpdateHooksOf1000Objects)->Unit(benchmark::kMicrosecond);

void BM_HandleMethodCallsFromLua(benchmark::State& state)
{
    constexpr int CallsPerRun = 1000;
    SLVLogger logger;
    SLVConfig config;
    LuaClassMan classes;
    LuaPresetMan presets;
    auto scene = std::make_unique<Scene>();
    scene->mLists->mWorldGrid.Init();
    scene->mRuntime->mLuaMan->Open();
    lua_State* lua = scene->mRuntime->mLuaMan->mLuaState;
    MO* mo = scene->Content().AddMO(false);
    luabind::globals(lua)["mo"] = HandleOfMO(mo);
    if (luaL_loadstring(lua, "local mo = mo for i = 1, 1000 do mo:GetPosition() end") != 0)
    {
        state.SkipWithError("the loop did not compile");
        return;
    }
    const int loop = luaL_ref(lua, LUA_REGISTRYINDEX);
    for (auto _ : state)
    {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, loop);
        if (lua_pcall(lua, 0, 0, 0) != 0)
        {
            state.SkipWithError(lua_tostring(lua, -1));
            break;
        }
    }
    state.counters["s_per_call"] = benchmark::Counter(double(CallsPerRun) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    luaL_unref(lua, LUA_REGISTRYINDEX, loop);
    lua_gc(lua, LUA_GCCOLLECT, 0);
    scene->mRuntime->mLuaMan->Close();
}
BENCHMARK(BM_HandleMethodCallsFromLua)->Unit(benchmark::kMicrosecond);

// One scene with an MO bound as "mo", shared by the call cases below.
struct CallScene
{
    CallScene()
    {
        scene = std::make_unique<Scene>();
        scene->mLists->mWorldGrid.Init();
        scene->mRuntime->mLuaMan->Open();
        lua = scene->mRuntime->mLuaMan->mLuaState;
        luabind::globals(lua)["mo"] = HandleOfMO(scene->Content().AddMO(false));
    }
    SLVLogger logger;
    SLVConfig config;
    LuaClassMan classes;
    LuaPresetMan presets;
    std::unique_ptr<Scene> scene;
    lua_State* lua = nullptr;
};

CallScene& Calls()
{
    static CallScene calls;
    return calls;
}

// Runs a loop of 1,000 calls per iteration; reports seconds per call.
void RunCallLoop(benchmark::State& state, const char* loop)
{
    lua_State* lua = Calls().lua;
    if (luaL_loadstring(lua, loop) != 0)
    {
        state.SkipWithError("the loop did not compile");
        return;
    }
    const int chunk = luaL_ref(lua, LUA_REGISTRYINDEX);
    for (auto _ : state)
    {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, chunk);
        if (lua_pcall(lua, 0, 0, 0) != 0)
        {
            state.SkipWithError(lua_tostring(lua, -1));
            break;
        }
    }
    state.counters["s_per_call"] =
        benchmark::Counter(1000.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    luaL_unref(lua, LUA_REGISTRYINDEX, chunk);
    lua_gc(lua, LUA_GCCOLLECT, 0);
}

void BM_LuaGetter(benchmark::State& state)
{
    RunCallLoop(state, "local mo = mo for i = 1, 1000 do mo:GetMass() end");
}
BENCHMARK(BM_LuaGetter)->Unit(benchmark::kMicrosecond);

void BM_LuaVectorFSetter(benchmark::State& state)
{
    RunCallLoop(state, "local mo, v = mo, VectorF(1, 2) for i = 1, 1000 do mo:SetVelocity(v) end");
}
BENCHMARK(BM_LuaVectorFSetter)->Unit(benchmark::kMicrosecond);

// Each call makes a new handle that Lua owns and later collects.
void BM_LuaHandleResult(benchmark::State& state)
{
    RunCallLoop(state, "for i = 1, 1000 do ToAssembly(0) end");
}
BENCHMARK(BM_LuaHandleResult)->Unit(benchmark::kMicrosecond);

// Opening a state with and without the API: the difference is the
// registration's time. The counter is the state's memory after the open.
void BM_OpenLuaState(benchmark::State& state)
{
    SLVLogger logger;
    SLVConfig config;
    LuaClassMan classes;
    LuaPresetMan presets;
    const LuaApiHooks api = gLuaApi;
    if (state.range(0) == 0)
        gLuaApi.mRegister = nullptr;
    double kilobytes = 0.0;
    for (auto _ : state)
    {
        LuaMan lua;
        lua.Open();
        state.PauseTiming();
        kilobytes = lua_gc(lua.mLuaState, LUA_GCCOUNT, 0) + lua_gc(lua.mLuaState, LUA_GCCOUNTB, 0) / 1024.0;
        lua.Close();
        state.ResumeTiming();
    }
    gLuaApi = api;
    state.counters["state_kB"] = kilobytes;
}
BENCHMARK(BM_OpenLuaState)->ArgName("api")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A million iterations of arithmetic inside one run; range 1 puts the
// engine's own hook back at the former period.
void BM_LuaLoopUnderTheRunLimit(benchmark::State& state)
{
    SLVLogger logger;
    SLVConfig config;
    LuaClassMan classes;
    LuaPresetMan presets;
    LuaMan lua;
    lua.Open();
    lua.mRunTimeLimit = 1000.0;
    lua_State* L = lua.mLuaState;
    if (state.range(0) == 1)
        lua_sethook(L, lua_gethook(L), LUA_MASKCOUNT, 10000);
    state.counters["hook_period"] = lua_gethookcount(L);
    const std::string loop = "local x = 0 for i = 1, 1000000 do x = (x + i) * 0.5 end return x";
    for (auto _ : state)
    {
        lua.RunKeptString(loop);
        lua_settop(L, 0);
    }
    lua.Close();
}
BENCHMARK(BM_LuaLoopUnderTheRunLimit)->ArgName("anchor")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
