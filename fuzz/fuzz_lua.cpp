// Runs arbitrary bytes as a script in a sandboxed scene state: RunString,
// CollectErrors and GetErrorText, and IsEmptyScript on the same bytes. The
// harness alone bounds a run: an instruction-count hook ends long scripts and
// the state's allocator limits memory. The state is opened afresh for every
// input, so no input depends on the globals an earlier one left.
#include <lua.hpp>

#include <cstdint>
#include <cstdio>
#include <string>

#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"

using namespace SLV;

namespace {

constexpr int InstructionBudget = 200000;
constexpr int HookEvery = 1000;
constexpr size_t MemoryAllowance = 64u << 20;

int gInstructions = 0;

void CountInstructions(lua_State* state, lua_Debug*)
{
    gInstructions += HookEvery;
    if (gInstructions > InstructionBudget)
        luaL_error(state, "instruction budget used up");
}

LuaMan* gLua = nullptr;

void Prepare()
{
    gLua->Open();
    lua_sethook(gLua->mLuaState, &CountInstructions, LUA_MASKCOUNT, HookEvery);
    gLua->mMemoryLimit = gLua->mAllocatedBytes + MemoryAllowance;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static LuaClassMan classes;
    static LuaPresetMan presets;
    static LuaMan lua;
    gLua = &lua;
    Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    gLua->IsEmptyScript(text);
    gInstructions = 0;
    gLua->RunString(text, true);
    gLua->CollectErrors("fuzz", 1, false);
    for (int i = 0; i < gLua->GetErrorCount(); i += 17)
        gLua->GetErrorText(i);
    gLua->ClearStack();
    gLua->Close();
    Prepare();
    return 0;
}
