// Lua classes whose types live above the Lua runtime; the gameplay side
// defines their registration (gameplay/LuaController.cpp).
#pragma once

struct lua_State;

namespace SLV {

// Registers the class "Controller"; luabind must be open on the state.
void RegisterControllerClasses(lua_State* state);

}  // namespace SLV
