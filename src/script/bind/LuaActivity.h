// The script's cast ToActivity.
#pragma once

struct lua_State;

namespace SLV {

// ToActivity (object number): the live activity with that number, else nil.
int ToActivityLua(lua_State* state);

}  // namespace SLV
