// How the Lua runtime reaches the engine's Lua API. The registration tables
// sit above the scene and the game (script/bind/), so the runtime holds only
// this hook table, which the program and every test program fill in once
// before the first state opens (InstallLuaBindings).
#pragma once

#include <string>

struct lua_State;

namespace SLV {

class LuaMan;

struct LuaApiHooks
{
    // Opens luabind on a fresh state.
    void (*mOpen)(lua_State* state) = nullptr;
    // Registers every Lua-visible class, function and global. A registration
    // that fails leaves its message on the stack for the caller to collect.
    void (*mRegister)(lua_State* state) = nullptr;
};

// Unset, a state opens with the bare runtime and no engine classes.
extern LuaApiHooks gLuaApi;

// A script handle whose object is gone: its kind's message goes into the
// ring with the message as source and frame -1 (script/handles/ builds the
// messages). The stack is left as it was, so the caller's neutral value is
// all the script gets.
void PushDeadObjectError(LuaMan& man, const std::string& message);
void PushDeadObjectError(LuaMan& man, const std::string& message, const std::string& source);

}  // namespace SLV
