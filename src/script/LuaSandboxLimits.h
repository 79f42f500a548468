// The sandbox's guards against scripts that would hold the game: no
// finalizers (Lua runs them with hooks off, where the run limit never looks),
// and the long string functions (string.rep, string.format, string.gsub)
// bounded in what they make and read and stopped at the run's deadline, since
// the count hook does not fire inside a C call.
#pragma once

struct lua_State;

namespace SLV {

// Replaces setmetatable and the three string functions of a LuaMan's state.
void InstallRunLimits(lua_State* state);

}  // namespace SLV
