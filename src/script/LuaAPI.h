// The one list of the engine's Lua registrations, and the few script
// functions every state gets with it. luabind stays inside the .cpp files.
#pragma once

#include <string>

struct lua_State;

namespace SLV {

class LuaMan;

// Opens luabind on a fresh state.
void OpenLuabind(lua_State* state);
// Registers every Lua-visible class, function and global. A registration
// that fails leaves its message on the stack for the caller to collect.
void RegisterLuaAPI(lua_State* state);

// A script handle whose object is gone: pushes "attempt to dereference a nil "
// + class + " object" and moves the pending Lua errors into the ring with
// that text as source and frame -1.
void PushDeadObjectError(LuaMan& man, const std::string& className);

}  // namespace SLV
