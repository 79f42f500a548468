// Registration of the Lua class "Activity", the script's cast ToActivity and
// the global "activity".
#pragma once

struct lua_State;

namespace SLV {

// Registers "Activity" (and the handle class "Timer" its timers come in);
// luabind must be open on the state. Sets "activity" to the current scene's.
void RegisterActivityClass(lua_State* state);
// ToActivity (object number): the live activity with that number, else nil.
int ToActivityLua(lua_State* state);

}  // namespace SLV
