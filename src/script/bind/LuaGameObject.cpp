// Lua methods of "SLVGame": the game object's small operations.
#include "script/bind/detail/LuaSLVGameParts.h"

#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/FrameClock.h"
#include "game/GameUserChoices.h"
#include "game/SLVGame.h"
#include "game/WindowState.h"

namespace SLV {

namespace {

int32_t GetCurrentFPS(SLVGame& game) { return game.mClock.GetCurrentFPS(); }
void MicroPause(SLVGame& game, float seconds) { game.mClock.MicroPause(seconds); }
// The gamma getters ask the game's user choices, while the setters below write to the global user
// config, so the two sides do not go through the same object.
float GetGammaCorrection(SLVGame& game) { return game.mUserChoices->GetGammaCorrection(); }
float GetGammaCorrectionLights(SLVGame& game) { return game.mUserChoices->GetGammaCorrectionLights(); }
// Switch 1 to 12 of the MO update; any other number changes none.
void SetMOSubPlayEnabled(SLVGame&, int32_t n, bool on)
{
    // The switches live in the global options and not in the game, so the game argument stays
    // unnamed. Before the options exist the call does nothing, and the script is not told.
    if (gSLVOptions)
        gSLVOptions->SetMOSubPlayEnabled(n, on);
}
void SetSceneThumbnailWithDiscovery(SLVGame& game, bool on) { game.mSceneThumbnailWithDiscovery = on; }
// This records the wanted width alone and resizes nothing itself. Width and height have separate
// setters, so a script that changes one keeps the other as it was.
void SetWannaResizeX(SLVGame& game, int32_t x) { game.mWindow.mWannaResizeSize.mX = x; }
int32_t GetWannaResizeX(SLVGame& game) { return game.mWindow.mWannaResizeSize.mX; }
void SetWannaResizeY(SLVGame& game, int32_t y) { game.mWindow.mWannaResizeSize.mY = y; }
int32_t GetWannaResizeY(SLVGame& game) { return game.mWindow.mWannaResizeSize.mY; }
void SetGammaCorrection(SLVGame&, float value)
{
    // Without a user config the value is dropped. It is stored as given, with no range check here.
    if (gUserConfig)
        gUserConfig->mGammaCorrection = value;
}
void SetGammaCorrectionLights(SLVGame&, float value)
{
    if (gUserConfig)
        gUserConfig->mGammaCorrectionLights = value;
}

}  // namespace

// Free functions take the game as their first parameter, which luabind fills with the object
// before the colon; members of SLVGame are registered directly.
void AddGameObjectMethods(SLVGameClass& game)
{
    // "Reset" and "ResetScene" are two names for the same member, whereas "ResetGameScene" calls
    // another one.
    game.def("GetCurrentFPS", &GetCurrentFPS)
        .def("GetGammaCorrection", &GetGammaCorrection)
        .def("GetGammaCorrectionLights", &GetGammaCorrectionLights)
        .def("GetLuaDebugConnected", &SLVGame::GetLuaDebugConnected)
        .def("MicroPause", &MicroPause)
        .def("QuitGameNow", &SLVGame::QuitGameNow)
        .def("SetWannaResizeWindowSizeX", &SetWannaResizeX)
        .def("GetWannaResizeWindowSizeX", &GetWannaResizeX)
        .def("SetWannaResizeWindowSizeY", &SetWannaResizeY)
        .def("GetWannaResizeWindowSizeY", &GetWannaResizeY)
        .def("AskToResizeWindow", &SLVGame::AskToResizeWindow)
        .def("GetSceneThumbnailWithDiscovery", &SLVGame::GetSceneThumbnailWithDiscovery)
        .def("SetSceneThumbnailWithDiscovery", &SetSceneThumbnailWithDiscovery)
        .def("SetMOSubPlayEnabled", &SetMOSubPlayEnabled)
        .def("SetGammaCorrection", &SetGammaCorrection)
        .def("SetGammaCorrectionLights", &SetGammaCorrectionLights)
        .def("Reset", &SLVGame::Reset)
        .def("ResetScene", &SLVGame::Reset)
        .def("ResetGameScene", &SLVGame::ResetGameScene);
}

}  // namespace SLV
