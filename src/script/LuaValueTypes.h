// The engine's small value classes as Lua sees them; a script's object owns
// its own copy of the value.
#pragma once

struct lua_State;

namespace SLV {

// So far "VectorI", "IntervalF" and "IntervalI", with their constructors and fields.
void RegisterLuaClassesCore(lua_State* state);

}  // namespace SLV
