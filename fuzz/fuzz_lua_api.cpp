// Random calls of the whole Lua API against one set-up scene kept for the
// run (common/HandleScene.h). An input is a few calls: each picks a class and
// one of its methods from the names the state registered, a receiver of that
// class (live and deleted fixture objects, value objects) and up to six
// arguments from a pool of awkward values, and runs under pcall through the
// scene's LuaMan. After each input the scene undoes what it added.
//
// An input that starts with "--downloaded" runs as Lua text instead, as a
// downloaded item's script would: every unlisted method must be refused, no
// finalizer or long string call may hold the run past its limit.
//
// Left out by name, since the fuzzer must neither reset nor reload the scene
// it keeps, end the program, or reach outside the game (files, addresses,
// the Steam service): see Excluded. Reads (names starting with Get or Is)
// are never left out.
#include <lua.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"
#include "script/bind/CurrentScene.h"
#include "script/bind/LuaClassNames.h"

#include "common/HandleScene.h"

using namespace SLV;

namespace {

// Fragments of the method names left out, with why.
const char* const Excluded[] = {
    "Reset", "CleanUp", "ClearScene", "Restart",  // the scene the run keeps
    "Load", "Open", "Import", "Switch",            // replace the scene or its state
    "Save", "Export", "Write", "File", "Folder", "Publish", "Upload", "Screenshot", "Capture",  // files
    "Quit", "Exit", "Close",                                                                    // the program
    "URL", "Url", "Web", "Steam", "Workshop", "Launch", "Execute", "Browser", "Shell",         // outside the game
};

bool IsExcluded(const std::string& name)
{
    // Screen texts write to the screen, not to a file.
    if (name.rfind("Get", 0) == 0 || name.rfind("Is", 0) == 0 || name.rfind("WriteToScreen", 0) == 0)
        return false;
    for (const char* fragment : Excluded)
        if (name.find(fragment) != std::string::npos)
            return true;
    return false;
}

// The argument pool and the receivers, as Lua expressions over the globals
// that HandleScene binds.
const char* const Pool[] = {
    "0", "-1", "0/0", "1/0", "-1/0", "2^31", "2^53", "1.5", "''", "LONG", "CLIMB", "nil", "true", "false",
    "VectorF(1, 2)", "VectorI(3, 4)", "Angle(0.5)", "IntervalF(1, 2)", "IntervalI(3, 4)", "RectI(1, 2, 3, 4)",
    "RectF(0, 0, 1, 1)", "ColorRGB(1, 2, 3)", "ColorRGBA(1, 2, 3, 4)", "{}", "mo", "joint", "assembly", "ps",
    "blueprint", "light", "construct", "records", "moSet", "deadMO", "deadJoint", "deadAssembly", "deadPS",
    "deadConstruct", "deadRecord", "deadMOSet", "lightSets", "drawoptions", "controller", "controller2",
    "deadController", "scene", "activity", "slv", "cfg", "slvcfg", "'mo'", "'x'"};
constexpr int PoolSize = int(sizeof(Pool) / sizeof(Pool[0]));

// Defines LONG and CLIMB; each input then sorts the pool's engine values by
// class into RECEIVERS.
const char* const Prelude =
    "LONG = string.rep('x', 4096)\n"
    "local c = {} for i = 1, 255 do c[i] = string.char(i) end CLIMB = table.concat(c)\n";

struct Call
{
    std::string mClass;
    std::string mName;
};

struct Api
{
    std::vector<Call> mCalls;
    HandleScene* mScene = nullptr;
};

Api* gApi = nullptr;

uint8_t Next(const uint8_t*& data, size_t& size)
{
    if (size == 0)
        return 0;
    --size;
    return *data++;
}

// classof(v): the registered class of an engine value, else Lua's type name.
int ClassOfLua(lua_State* state)
{
    const std::string name = LuaClassOf(state, 1);
    if (name.empty())
        lua_pushstring(state, luaL_typename(state, 1));
    else
        lua_pushlstring(state, name.data(), name.size());
    return 1;
}

// Pool values whose class is the call's, else any pool value.
std::string Receiver(const Call& call, uint8_t pick)
{
    return "(RECEIVERS['" + call.mClass + "'] and RECEIVERS['" + call.mClass + "'][" + std::to_string(pick % 4 + 1) +
           "] or " + Pool[pick % PoolSize] + ")";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static SLVConfig config;
    config.mScriptRunTimeLimit = 0.005f;
    config.mScriptMemoryLimitMB = 64;
    static SLVLogger logger;
    static LuaClassMan classes;
    static LuaPresetMan presets;
    static HandleScene scene;
    // "scene" means the kept scene.
    static CurrentScene current(scene.GetScene());
    static Api api;
    api.mScene = &scene;
    lua_State* state = scene.State();
    lua_pushcfunction(state, &ClassOfLua);
    lua_setglobal(state, "classof");
    for (const std::string& className : LuaClassNames(state))
        for (const LuaClassMember& member : LuaClassMembers(state, className))
            if (!member.mProperty && !IsExcluded(member.mName))
                api.mCalls.push_back({className, member.mName});
    gApi = &api;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (gApi->mCalls.empty())
        return 0;
    static const std::string downloaded = "--downloaded";
    if (size >= downloaded.size() && std::equal(downloaded.begin(), downloaded.end(), data))
    {
        LuaMan* lua = LuaMan::Of(gApi->mScene->State());
        {
            DownloadedRun mark(lua, true);
            gApi->mScene->Run(std::string(reinterpret_cast<const char*>(data), size));
        }
        // Each input on its own: the next is not one that ran downloaded code.
        if (lua)
            lua->mHoldsDownloadedCode = false;
        return 0;
    }
    std::string text = Prelude;
    text += "RECEIVERS = {} for _, e in ipairs({";
    for (int i = 0; i < PoolSize; ++i)
        text += std::string("function() return ") + Pool[i] + " end,";
    text += "}) do local ok, v = pcall(e) if ok and type(v) == 'userdata' then local k = classof(v) "
            "RECEIVERS[k] = RECEIVERS[k] or {} table.insert(RECEIVERS[k], v) end end\n";
    const int calls = 1 + Next(data, size) % 4;
    for (int i = 0; i < calls; ++i)
    {
        const size_t index = (size_t(Next(data, size)) << 8 | Next(data, size)) % gApi->mCalls.size();
        const Call& call = gApi->mCalls[index];
        text += "pcall(function(o, ...) return o['" + call.mName + "'](o, ...) end, " + Receiver(call, Next(data, size));
        const int count = Next(data, size) % 7;
        for (int a = 0; a < count; ++a)
            text += std::string(", ") + Pool[Next(data, size) % PoolSize];
        text += ")\n";
    }
    text += "RECEIVERS = nil LONG = nil CLIMB = nil\n";
    gApi->mScene->Run(text);
    return 0;
}
