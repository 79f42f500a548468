// The Lua class "Controller" is long: its general methods register in
// LuaController.cpp, the button readers and summaries in
// LuaControllerReaders.cpp, the simulated buttons and the schedule in
// LuaControllerSimulated.cpp; the last two are generated from the action
// table. Only the script folder includes this header.
#pragma once

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include <string>

#include "script/ControllerWrap.h"

namespace SLV {

using ControllerClass = luabind::class_<ControllerWrap>;

// Btn_<action><form> for every action and form of the table, then the summaries.
void RegisterControllerReaders(ControllerClass& c);
// SimBtn_<action>_Press/_Release, SimBtn_ReleaseAllPressed, the schedule calls.
void RegisterControllerSimulated(ControllerClass& c);

// A generated method name, kept for the life of the program: the binding
// library holds the name's pointer until the registration runs.
const char* KeptMethodName(std::string name);

}  // namespace SLV
