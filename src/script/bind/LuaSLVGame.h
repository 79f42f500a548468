// Registration of the game object's Lua class "SLVGame".
#pragma once

struct lua_State;

namespace SLV {

// Registers the class "SLVGame" and its methods; luabind must be open on the state.
void RegisterSLVGameClass(lua_State* state);

}  // namespace SLV
