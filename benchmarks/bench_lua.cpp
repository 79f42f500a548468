// One step of the Update hooks of 1,000 scripted objects that share one
// preset: each call adds a few arithmetic operations on a field of the
// preset's table. Reports Lua's own allocations per step (none once running).
// And a handle method called from Lua in a loop (mo:GetPosition()), its
// lookup and serial check included: the goal is below 1 microsecond a call.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <memory>
#include <vector>

#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "physics/MO.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaObj.h"
#include "script/LuaPresetMan.h"
#include "script/handles/Handles.h"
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
    scene->mWorldGrid.Init();
    scene->mLuaMan->Open();
    lua_State* lua = scene->mLuaMan->mLuaState;
    MO* mo = scene->AddMO(false);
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
    scene->mLuaMan->Close();
}
BENCHMARK(BM_HandleMethodCallsFromLua)->Unit(benchmark::kMicrosecond);

}  // namespace
