#include "script/LuaSLVGame.h"

#include "game/SLVGame.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

void RegisterSLVGameClass(lua_State* state)
{
    luabind::module(state)[luabind::class_<SLVGame>("SLVGame")
                               .def("DeleteAllSceneBlueprintFiles", &SLVGame::DeleteAllSceneBlueprintFiles)
                               .def("GetDateTime", &SLVGame::GetDateTime)
                               .def("GetSteamIsRunning", &SLVGame::GetSteamIsRunning)];
}

}  // namespace SLV
