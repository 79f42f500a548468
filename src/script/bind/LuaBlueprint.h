// Registration of the Lua class "Blueprint": the blueprint editor's API on
// the blueprint of an assembly, reached through a checked reference.
#pragma once

struct lua_State;

namespace SLV {

// Registers the class "Blueprint"; luabind must be open on the state.
void RegisterBlueprintClass(lua_State* state);

}  // namespace SLV
