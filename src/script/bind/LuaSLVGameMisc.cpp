// slv's small operations: the game's own random numbers (never a scene's, so
// a scene's replay stays the same), the standard Kelvan, the scene of the
// next start, whether scripts' prints are shown, and the current material's
// density passed on to the scenes.
#include <memory>
#include <string>

#include "foundation/settings/UserConfig.h"
#include "game/GameUserChoices.h"
#include "game/SLVGame.h"
#include "physics/materials/MaterialMan.h"
#include "script/bind/detail/LuaSLVGameParts.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditorHooks.h"

namespace SLV {

namespace {

int GetNDRandomI(SLVGame& game, int n) { return game.mRandom.GetRandomI(n); }
int GetNDRandomIRange(SLVGame& game, int a, int b) { return game.mRandom.GetRandomI(a, b); }
bool GetNDRandomBool(SLVGame& game) { return game.mRandom.GetRandomBool(); }
float GetNDRandom(SLVGame& game) { return game.mRandom.GetRandom(); }
float GetNDRandomF(SLVGame& game, float x) { return game.mRandom.GetRandomF(x); }
float GetNDRandomFRange(SLVGame& game, float a, float b) { return game.mRandom.GetRandomF(a, b); }
float GetNDRandomFS(SLVGame& game, float x) { return game.mRandom.GetRandomFS(x); }
float GetNDRandomFSRange(SLVGame& game, float a, float b) { return game.mRandom.GetRandomFS(a, b); }

std::string GetStandardKelvan(SLVGame& game) { return game.mUserChoices->GetStandardKelvan(); }
std::string GetStandardKelvanFN(SLVGame& game) { return game.mUserChoices->GetStandardKelvanFN(); }
void SetStandardKelvan(SLVGame& game, const std::string& file) { game.mUserChoices->SetStandardKelvan(file); }
void SetStandardKelvanByDrop(SLVGame& game) { game.mUserChoices->SetStandardKelvanByDrop(); }
std::string GetLoadSceneOnNextGameStart(SLVGame& game) { return game.mUserChoices->GetLoadSceneOnNextGameStart(); }
void SetLoadSceneOnNextGameStart(SLVGame& game, const std::string& name)
{
    game.mUserChoices->SetLoadSceneOnNextGameStart(name);
}
bool GetCleanLuaResWindow(SLVGame& game) { return game.mCleanLuaResWindowOnSceneReset; }
void SetCleanLuaResWindow(SLVGame& game, bool on) { game.mCleanLuaResWindowOnSceneReset = on; }
bool LuaPrintsEnabled(SLVGame& game)
{
    return game.mEditWindows.mShownOnce || (gUserConfig && gUserConfig->mDebugKeysEnabled);
}

// The selected-object editing of each of the game's four scenes hears of the
// current library material.
template <class Tell>
void TellScenesOfMaterial(SLVGame& game, Tell tell)
{
    const MaterialMan* materials = gMaterialMan;
    if (!materials || materials->selected < 0 || materials->selected >= materials->count)
        return;
    const Material& material = *materials->data[materials->selected];
    for (Scene* scene : {&game.mGameScene, &game.mMenuScene, &game.mSceneForLoadingEngine, &game.mSceneForPreloading})
        if (std::unique_ptr<SelectedObjectEditing> ops = GetSceneEditorHooks().SelectedEditing(*scene))
            tell(*ops, material);
}

// The MOs that use the material take its density.
void DensityChangeEvent(SLVGame& game)
{
    TellScenesOfMaterial(game, [](SelectedObjectEditing& ops, const Material& material) {
        ops.OnMaterialDensityChanged(material.mName, material.mDensity);
    });
}

// The same MOs work out their Aurium capacity from the material again.
void AuriumChargeChangeEvent(SLVGame& game)
{
    TellScenesOfMaterial(game, [](SelectedObjectEditing& ops, const Material& material) {
        ops.OnMaterialAuriumChargeChanged(material.mName);
    });
}

}  // namespace

void AddMiscMethods(SLVGameClass& game)
{
    game.def("SM_DensityChangeEvent", &DensityChangeEvent)
        .def("SM_AuriumChargeChangeEvent", &AuriumChargeChangeEvent)
        .def("GetNDRandomI", &GetNDRandomI)
        .def("GetNDRandomI", &GetNDRandomIRange)
        .def("GetNDRandomBool", &GetNDRandomBool)
        .def("GetNDRandom", &GetNDRandom)
        .def("GetNDRandomF", &GetNDRandomF)
        .def("GetNDRandomF", &GetNDRandomFRange)
        .def("GetNDRandomFS", &GetNDRandomFS)
        .def("GetNDRandomFS", &GetNDRandomFSRange)
        .def("GetStandardKelvan", &GetStandardKelvan)
        .def("GetStandardKelvanFN", &GetStandardKelvanFN)
        .def("SetStandardKelvan", &SetStandardKelvan)
        .def("SetStandardKelvanByDrop", &SetStandardKelvanByDrop)
        .def("GetLoadSceneOnNextGameStart", &GetLoadSceneOnNextGameStart)
        .def("SetLoadSceneOnNextGameStart", &SetLoadSceneOnNextGameStart)
        .def("GetCleanLuaResWindowOnSceneReset", &GetCleanLuaResWindow)
        .def("SetCleanLuaResWindowOnSceneReset", &SetCleanLuaResWindow)
        .def("LuaPrintsEnabled", &LuaPrintsEnabled);
}

}  // namespace SLV
