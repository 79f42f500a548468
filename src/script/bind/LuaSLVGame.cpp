#include "script/bind/LuaSLVGame.h"

#include "game/SLVGame.h"
#include "script/bind/detail/LuaSLVGameParts.h"

namespace SLV {

void RegisterSLVGameClass(lua_State* state)
{
    SLVGameClass game("SLVGame");
    AddGameObjectMethods(game);
    AddEngineTuningMethods(game);
    luabind::module(state)[game
                               .def("DeleteAllSceneBlueprintFiles", &SLVGame::DeleteAllSceneBlueprintFiles)
                               .def("GetDateTime", &SLVGame::GetDateTime)
                               .def("GetSteamIsRunning", &SLVGame::GetSteamIsRunning)
                               .def("GetBlueprintEditScriptsChangeDetectedDoSaveBlueprint",
                                    &SLVGame::GetBlueprintEditScriptsChangeDetectedDoSaveBlueprint)
                               .def("SetBlueprintEditScriptsChangeDetectedDoSaveBlueprint",
                                    &SLVGame::SetBlueprintEditScriptsChangeDetectedDoSaveBlueprint)
                               .def("GetBlueprintEditScriptsChangeDetectedDoResetScene",
                                    &SLVGame::GetBlueprintEditScriptsChangeDetectedDoResetScene)
                               .def("SetBlueprintEditScriptsChangeDetectedDoResetScene",
                                    &SLVGame::SetBlueprintEditScriptsChangeDetectedDoResetScene)
                               .def("GetBlueprintEditScriptsChangeDetectedDoRunScript",
                                    &SLVGame::GetBlueprintEditScriptsChangeDetectedDoRunScript)
                               .def("SetBlueprintEditScriptsChangeDetectedDoRunScript",
                                    &SLVGame::SetBlueprintEditScriptsChangeDetectedDoRunScript)
                               .def("GetBlueprintEditScriptsChangeDetectedExtraScript",
                                    &SLVGame::GetBlueprintEditScriptsChangeDetectedExtraScript)
                               .def("SetBlueprintEditScriptsChangeDetectedExtraScript",
                                    &SLVGame::SetBlueprintEditScriptsChangeDetectedExtraScript)
                               .def("OnBlueprintSavePathClick", &SLVGame::OnBlueprintSavePathClick)
                               .def("GetDoShowUserInfo", &SLVGame::GetDoShowUserInfo)
                               .def("GoEditChildPSInTree", &SLVGame::GoEditChildPSInTree)
                               .def("GoEditParentPS", &SLVGame::GoEditParentPS)
                               .def("GetTimeSpeed", &SLVGame::GetTimeSpeed)
                               .def("SetTimeSpeed", &SLVGame::SetTimeSpeed)
                               .def("SetShowBPDebugWiresInGameMode", &SLVGame::SetShowBPDebugWiresInGameMode)
                               .def("GetShowBPDebugWiresInGameMode", &SLVGame::GetShowBPDebugWiresInGameMode)
                               .def("SetShowAllRadars", &SLVGame::SetShowAllRadars)
                               .def("GetShowAllRadars", &SLVGame::GetShowAllRadars)
                               .def("BlueprintEditExternalScript", &SLVGame::BlueprintEditExternalScript)
                               .def("LuaDebugConnect", &SLVGame::LuaDebugConnect)
                               .def("LuaDebugDisconnect", &SLVGame::LuaDebugDisconnect)];
    // Scripts reach the one game object as "slv".
    if (gSLVGame)
        luabind::globals(state)["slv"] = gSLVGame;
}

}  // namespace SLV
