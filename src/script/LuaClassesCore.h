// Registration of the value classes scripts compute with.
#pragma once

struct lua_State;

namespace SLV {

// Registers "VectorF" and "ColorRGBA"; luabind must be open on the state.
void RegisterLuaClassesCore(lua_State* state);

}  // namespace SLV
