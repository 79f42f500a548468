// Registration of the Lua classes "Assembly" (on its checked handle),
// "RadarSignal" and "Construct".
#pragma once

struct lua_State;

namespace SLV {

// luabind must be open on the state.
void RegisterAssemblyClasses(lua_State* state);

}  // namespace SLV
