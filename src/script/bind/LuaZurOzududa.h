// Registration of the editor builder's Lua class "ZurOzududa".
#pragma once

struct lua_State;

namespace SLV {

// Registers the class "ZurOzududa" and its methods; luabind must be open on the state.
void RegisterZurOzududaClass(lua_State* state);

}  // namespace SLV
