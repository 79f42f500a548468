// Registration of the value classes scripts compute with.
#pragma once

struct lua_State;

namespace SLV {

// Registers "VectorF", "VectorI", "IntervalF", "IntervalI" and "ColorRGBA";
// luabind must be open on the state.
void RegisterLuaClassesCore(lua_State* state);

}  // namespace SLV
