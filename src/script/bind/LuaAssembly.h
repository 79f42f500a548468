// Registration of the Lua class "Assembly" (on its checked handle, its
// families in LuaAssembly<Family>.cpp) with the classes its methods hand
// out: "RadarSignal", "Radar", "RadarMan", "JointsSet", and "Construct" with
// the blueprint records.
#pragma once

struct lua_State;

namespace SLV {

// luabind must be open on the state.
void RegisterAssemblyClasses(lua_State* state);

}  // namespace SLV
