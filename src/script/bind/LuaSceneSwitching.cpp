// slv's scene loads and switches: requests that the next frame carries out.
#include <string>

#include "game/SLVGame.h"
#include "game/SceneSwitcher.h"
#include "script/bind/detail/LuaSLVGameParts.h"
#include "world/SceneIdentity.h"
#include "world/scene/SceneOwners.h"

namespace SLV {

namespace {

// The menu scene and the game scene are separate members of the game, so each name is read from
// its own scene whichever of the two is in play.
std::string GetMenuSceneName(SLVGame& game)
{
    return OwnerOf<SceneIdentity>(&game.mMenuScene)->GetSceneFileName();
}
std::string GetGameSceneName(SLVGame& game)
{
    return OwnerOf<SceneIdentity>(&game.mGameScene)->GetSceneFileName();
}
bool GetGameSceneLoadedAndPlaying(SLVGame& game, const std::string& name)
{
    return game.mSceneSwitcher->GetGameSceneLoadedAndPlaying(name);
}
void LoadGameScene(SLVGame& game, const std::string& name, bool onlyIfDifferent, bool resetIfSame)
{
    // The fields are named because two bools in a row are easily swapped. The call only files a
    // request, so the script runs on in the scene it started in.
    game.mSceneSwitcher->RequestSceneLoad(
        {.mScene = name, .mOnlyIfDifferent = onlyIfDifferent, .mResetIfSame = resetIfSame});
}
// The menu request has no reset option, unlike LoadGameScene.
void LoadMenuScene(SLVGame& game, const std::string& name, bool onlyIfDifferent)
{
    game.mSceneSwitcher->RequestMenuSceneLoad(name, onlyIfDifferent);
}
// Sets a flag, so repeated calls before it is read ask for one switch. LoadGameScene does not set
// it here.
void SwitchToGameScene(SLVGame& game) { game.mSwitchToGameScene = true; }
void SwitchToMenuScene(SLVGame& game) { game.mSwitchToMenuScene = true; }
void SetNoFadeIn(SLVGame& game) { game.mNoFadeInOnNextSwitchToGameScene = true; }
void ActivityPreview(SLVGame& game) { game.mSceneSwitcher->ActivityPreview(); }
// Only the step's scripts and the text layer's page input may restart: never
// an edit page's script.
void ResetUserConfig(SLVGame& game)
{
    // Outside a Lua update the call is dropped without an answer to the script.
    if (game.mInLuaUpdate)
        game.mSceneSwitcher->RequestRestart();
}

}  // namespace

// Each function takes the SLVGame first, which lets luabind bind it as a method of the game
// object.
void AddSceneSwitchingMethods(SLVGameClass& game)
{
    game.def("GetMenuSceneName", &GetMenuSceneName)
        .def("GetGameSceneName", &GetGameSceneName)
        .def("GetGameSceneLoadedAndPlaying", &GetGameSceneLoadedAndPlaying)
        .def("LoadGameScene", &LoadGameScene)
        .def("LoadMenuScene", &LoadMenuScene)
        .def("SwitchToGameScene", &SwitchToGameScene)
        .def("SetNoFadeInOnNextSwitchToGameScene", &SetNoFadeIn)
        .def("SwitchToMenuScene", &SwitchToMenuScene)
        .def("ResetUserConfig", &ResetUserConfig)
        .def("ActivityPreview", &ActivityPreview);
}

}  // namespace SLV
