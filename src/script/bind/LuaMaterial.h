// The Lua class "Material": every setting of a physics material for the
// material editor's pages and scripts, which get the material from the scene.
#pragma once

struct lua_State;

namespace SLV {

void RegisterMaterialClass(lua_State* state);

}  // namespace SLV
