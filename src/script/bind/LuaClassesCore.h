// Registration of the value classes scripts compute with.
#pragma once

struct lua_State;

namespace SLV {

// Registers "VectorF", "VectorI", "Angle", "IntervalF", "IntervalI", "RectI",
// "RectF", "ColorRGB" and "ColorRGBA" in that order, then puts the operator
// layer on them; luabind must be open on the state.
void RegisterLuaClassesCore(lua_State* state);

}  // namespace SLV
