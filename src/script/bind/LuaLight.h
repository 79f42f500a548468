// Registration of the world's Lua class "Light".
#pragma once

struct lua_State;

namespace SLV {

// Registers the class "Light" and its methods; luabind must be open on the state.
void RegisterLightClass(lua_State* state);

}  // namespace SLV
