// Scripts that come with downloaded items may not reach outside the game.
// Rather than each binding asking whether it may run, one list says what such
// a script may call (DownloadedScriptAllowList.cpp), and every registered
// method and property that the list does not hold gets a guard in front of
// it when a state opens: during a run that LuaMan counts as downloaded it
// refuses with one line, the same for every method; otherwise it calls
// through. A method registered later is thus refused until it is listed.
#pragma once

#include <span>
#include <string_view>

struct lua_State;

namespace SLV {

// "Class.method" names, sorted.
std::span<const char* const> DownloadedScriptAllowList();
bool IsOnDownloadedScriptAllowList(std::string_view qualified);

// Guards every unlisted method, constructor, operator and property of the
// classes registered as globals in the state; run once, after registration.
void GuardUnlistedMethods(lua_State* state);

}  // namespace SLV
