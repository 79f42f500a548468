// Lua methods of "SLVGame": the game object's small operations.
#include "script/bind/detail/LuaSLVGameParts.h"

#include "game/SLVGame.h"

namespace SLV {

void AddGameObjectMethods(SLVGameClass& game)
{
    game.def("GetCurrentFPS", &SLVGame::GetCurrentFPS)
        .def("GetGammaCorrection", &SLVGame::GetGammaCorrection)
        .def("GetGammaCorrectionLights", &SLVGame::GetGammaCorrectionLights)
        .def("GetLuaDebugConnected", &SLVGame::GetLuaDebugConnected)
        .def("MicroPause", &SLVGame::MicroPause)
        .def("QuitGameNow", &SLVGame::QuitGameNow)
        .def("AskToResizeWindow", &SLVGame::AskToResizeWindow)
        .def("GetSceneThumbnailWithDiscovery", &SLVGame::GetSceneThumbnailWithDiscovery)
        .def("Reset", &SLVGame::Reset)
        .def("ResetScene", &SLVGame::ResetScene)
        .def("ResetGameScene", &SLVGame::ResetGameScene);
}

}  // namespace SLV
