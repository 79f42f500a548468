// Lua methods of "SLVGame": the game object's small operations.
#include "script/bind/detail/LuaSLVGameParts.h"

#include "game/FrameClock.h"
#include "game/SLVGame.h"

namespace SLV {

namespace {

int32_t GetCurrentFPS(SLVGame& game) { return game.mClock.GetCurrentFPS(); }
void MicroPause(SLVGame& game, float seconds) { game.mClock.MicroPause(seconds); }

}  // namespace

void AddGameObjectMethods(SLVGameClass& game)
{
    game.def("GetCurrentFPS", &GetCurrentFPS)
        .def("GetGammaCorrection", &SLVGame::GetGammaCorrection)
        .def("GetGammaCorrectionLights", &SLVGame::GetGammaCorrectionLights)
        .def("GetLuaDebugConnected", &SLVGame::GetLuaDebugConnected)
        .def("MicroPause", &MicroPause)
        .def("QuitGameNow", &SLVGame::QuitGameNow)
        .def("AskToResizeWindow", &SLVGame::AskToResizeWindow)
        .def("GetSceneThumbnailWithDiscovery", &SLVGame::GetSceneThumbnailWithDiscovery)
        .def("Reset", &SLVGame::Reset)
        .def("ResetScene", &SLVGame::ResetScene)
        .def("ResetGameScene", &SLVGame::ResetGameScene);
}

}  // namespace SLV
