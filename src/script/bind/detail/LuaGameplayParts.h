// The gameplay classes that register as scopes of their own: one file each
// (LuaUIBar.cpp, LuaDrawOptions.cpp, LuaBPAddedToControllerInfo.cpp,
// LuaBPsAddedToControllers.cpp). Only the script folder includes this header.
#pragma once

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

luabind::scope RegisterBPsAddedToControllersClass();
luabind::scope RegisterBPAddedToControllerInfoClass();
luabind::scope RegisterUIBarClass();
luabind::scope RegisterDrawOptionsClass();
luabind::scope RegisterSoundSetClass();
luabind::scope RegisterSoundSetManClass();
luabind::scope RegisterSoundClass();

}  // namespace SLV
