// Registration of the world's Lua class "Light".
#pragma once

#include "script/handles/CheckedRef.h"

struct lua_State;

namespace SLV {

// The value scripts hold of a light: a checked reference reporting to the
// light's scene (a reference of no light for null).
CheckedRef<Light> LightRef(Light* light);

// Registers the class "Light" and its methods; luabind must be open on the state.
void RegisterLightClass(lua_State* state);

}  // namespace SLV
