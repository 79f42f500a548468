// One step of the Update hooks of 1,000 scripted objects that share one
// preset: each call adds a few arithmetic operations on a field of the
// preset's table. Reports Lua's own allocations per step (none once running).
#include <benchmark/benchmark.h>

#include <vector>

#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaObj.h"
#include "script/LuaPresetMan.h"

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

}  // namespace
