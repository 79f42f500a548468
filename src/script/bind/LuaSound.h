// Registration of the Lua classes "SoundSet", "SoundSetMan" and "Sound".
#pragma once

struct lua_State;

namespace SLV {

// luabind must be open on the state.
void RegisterSoundClasses(lua_State* state);

}  // namespace SLV
