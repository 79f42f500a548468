/*
 * Builds the Lua class "SLVGame" by passing one class object through a series of functions, each
 * adding a family of methods, and returns it as a luabind scope. Most methods defined here are
 * thin free functions that take the game by reference and forward to a part reached through it:
 * the editing switches, the script-editing state, the debugger requests or the edit-mode pages.
 * Others ignore the game and answer from a free function or a constant. No state is kept here, so
 * what a script sets lives in those parts.
 */
#include "script/bind/LuaClasses.h"

#include "foundation/Strings.h"
#include "game/BlueprintScriptEditing.h"
#include "game/EditingSwitches.h"
#include "game/SLVGame.h"
#include "persistence/FileLibrary.h"
#include "script/LuaMan.h"
#include "script/bind/detail/LuaOperators.h"
#include "script/bind/detail/LuaSLVGameParts.h"
#include "steam/SteamService.h"
#include "ui/EditModePages.h"
#include "world/scene/SceneOwners.h"

namespace SLV {

namespace {

// Dereferences with no test, so the switches must exist before a script calls a method that uses
// them. It returns a reference so that setters change the game's own object and not a copy.
EditingSwitches& Switches(SLVGame& game)
{
    return *game.mEditingSwitches;
}

// The same precondition holds here: mScriptEditing must be set before scripts reach the methods
// that go through it.
BlueprintScriptEditing& Editing(SLVGame& game)
{
    return *game.mScriptEditing;
}

// This flag and the two after it are plain fields: setting one only stores the value, and nothing
// else happens during the call.
bool GetDoSaveBlueprint(SLVGame& game) { return Editing(game).mSaveBlueprint; }
void SetDoSaveBlueprint(SLVGame& game, bool on) { Editing(game).mSaveBlueprint = on; }
bool GetDoResetScene(SLVGame& game) { return Editing(game).mResetScene; }
void SetDoResetScene(SLVGame& game, bool on) { Editing(game).mResetScene = on; }
bool GetDoRunScript(SLVGame& game) { return Editing(game).mRunScript; }
void SetDoRunScript(SLVGame& game, bool on) { Editing(game).mRunScript = on; }
std::string GetExtraScript(SLVGame& game) { return Editing(game).mExtraScript; }
// The text goes in through a method but GetExtraScript reads the field, so a script gets back what
// that method stored.
void SetExtraScript(SLVGame& game, const std::string& text) { Editing(game).SetExtraScript(text); }
void EditExternalScript(SLVGame& game) { Editing(game).StartExternalEditor(game.mCurrentScene); }
// The unnamed game parameter is what makes this a method: luabind matches it to self, so scripts
// call it with a colon like the rest.
void DeleteSceneBlueprintFiles(SLVGame&) { DeleteAllSceneBlueprintFiles(); }
void GameText(lua_State* state, SLVGame&) { PushText(state, "SLVGame"); }
bool GetListenToEditorCommands(SLVGame& game) { return Switches(game).mListenToEditorCommands; }
void SetListenToEditorCommands(SLVGame& game, bool on) { Switches(game).mListenToEditorCommands = on; }
// The game is built for 64-bit machines only.
bool Is32bit(SLVGame&) { return false; }
void OnBlueprintSavePathClick(SLVGame& game) { Switches(game).OnBlueprintSavePathClick(); }
bool GetDoShowUserInfo(SLVGame& game) { return Switches(game).GetDoShowUserInfo(); }
void GoEditChildPSInTree(SLVGame& game, int index) { Switches(game).GoEditChildPSInTree(index); }
void GoEditParentPS(SLVGame& game) { Switches(game).GoEditParentPS(); }
float GetTimeSpeed(SLVGame& game) { return Switches(game).GetTimeSpeed(); }
// The number is passed on unscaled: SetTimeSpeed(50) hands over 50, not 0.5.
void SetTimeSpeed(SLVGame& game, float percent) { Switches(game).SetTimeSpeed(percent); }
void SetShowBPDebugWires(SLVGame& game, bool on) { Switches(game).SetShowBPDebugWiresInGameMode(on); }
bool GetShowBPDebugWires(SLVGame& game) { return Switches(game).GetShowBPDebugWiresInGameMode(); }
void SetShowAllRadars(SLVGame& game, bool on) { Switches(game).SetShowAllRadars(on); }
bool GetShowAllRadars(SLVGame& game) { return Switches(game).GetShowAllRadars(); }
// Applied at the start of the next update.
void LuaDebugConnect(SLVGame& game) { game.mLuaDebugRequests.RequestConnect(); }
// Like the connect, this only leaves a request, so a script must not count on the link being
// closed when the call returns.
void LuaDebugDisconnect(SLVGame& game) { game.mLuaDebugRequests.RequestDisconnect(); }
std::string GetDateTime(SLVGame&) { return GetDateTimeString(); }
bool GetSteamIsRunning(SLVGame&) { return IsSteamRunning(); }
// The builder is the game's own; Lua holds a reference, never a copy.
ZurOzududa& GetZurOzududa(SLVGame& game) { return game.mEditModePages; }
void SaveZurOzududa(SLVGame& game) { game.mEditModePages.Save(EditorPagesFolder); }
// Uses the same folder as the save, and scripts cannot choose another. It loads into the very
// object GetZurOzududa refers to, so a script that holds that reference sees the loaded pages.
void LoadZurOzududa(SLVGame& game) { game.mEditModePages.Load(EditorPagesFolder); }

// The game's own switches among the engine settings.
void AddSwitchMethods(SLVGameClass& game)
{
    // Scripts depend on the quoted names only. The C++ functions, some with shorter names, can be
    // renamed freely.
    game.def("SetShowBPDebugWiresInGameMode", &SetShowBPDebugWires)
        .def("GetShowBPDebugWiresInGameMode", &GetShowBPDebugWires)
        .def("SetShowAllRadars", &SetShowAllRadars)
        .def("GetShowAllRadars", &GetShowAllRadars)
        .def("SetTimeSpeed", &SetTimeSpeed)
        .def("GetTimeSpeed", &GetTimeSpeed);
}

// Navigation through particle-system trees, the external script editor, the
// editor commands and the builder.
void AddScriptEditingMethods(SLVGameClass& game)
{
    // GetZurOzududa, at the end of this chain, needs no policy: luabind treats a returned
    // non-const reference as an object it does not own, so collecting the Lua value leaves the
    // builder alone. The value must not be used after the game is gone.
    game.def("SaveZurOzududa", &SaveZurOzududa)
        .def("LoadZurOzududa", &LoadZurOzududa)
        .def("GoEditChildPSInTree", &GoEditChildPSInTree)
        .def("GoEditParentPS", &GoEditParentPS)
        .def("BlueprintEditExternalScript", &EditExternalScript)
        .def("GetBlueprintEditScriptsChangeDetectedDoSaveBlueprint", &GetDoSaveBlueprint)
        .def("SetBlueprintEditScriptsChangeDetectedDoSaveBlueprint", &SetDoSaveBlueprint)
        .def("GetBlueprintEditScriptsChangeDetectedDoResetScene", &GetDoResetScene)
        .def("SetBlueprintEditScriptsChangeDetectedDoResetScene", &SetDoResetScene)
        .def("GetBlueprintEditScriptsChangeDetectedDoRunScript", &GetDoRunScript)
        .def("SetBlueprintEditScriptsChangeDetectedDoRunScript", &SetDoRunScript)
        .def("GetBlueprintEditScriptsChangeDetectedExtraScript", &GetExtraScript)
        .def("SetBlueprintEditScriptsChangeDetectedExtraScript", &SetExtraScript)
        .def("GetListenToEditorCommands", &GetListenToEditorCommands)
        .def("SetListenToEditorCommands", &SetListenToEditorCommands)
        .def("GetZurOzududa", &GetZurOzududa);
}

void AddUserInfoMethods(SLVGameClass& game)
{
    game.def("OnBlueprintSavePathClick", &OnBlueprintSavePathClick).def("GetDoShowUserInfo", &GetDoShowUserInfo);
}

void AddLuaDebugMethods(SLVGameClass& game)
{
    game.def("LuaDebugConnect", &LuaDebugConnect).def("LuaDebugDisconnect", &LuaDebugDisconnect);
}

}  // namespace

// The families follow the order of their first methods as far as the files
// of their owners allow; each overloaded name's forms stand in their order.
luabind::scope RegisterSLVGameClass()
{
    SLVGameClass game("SLVGame");
    // From here on each step adds to the same object. Leaving one out still compiles and shows
    // only when a script calls one of its methods and finds nil.
    game.def("__tostring", &GameText);
    AddGameObjectMethods(game);
    AddSceneSwitchingMethods(game);
    AddSceneFileMethods(game);
    AddSoundMethods(game);
    AddVideoMethods(game);
    AddEditModeMethods(game);
    AddEngineTuningMethods(game);
    AddSwitchMethods(game);
    AddMaintenanceMethods(game);
    AddEditPageMethods(game);
    AddMaterialEditMethods(game);
    AddScriptEditingMethods(game);
    AddEdyControlMethods(game);
    AddMiscMethods(game);
    AddLibraryPageMethods(game);
    AddClipboardMethods(game);
    AddUserInfoMethods(game);
    AddDragDropMethods(game);
    AddLuaDebugMethods(game);
    // The wrapper behind DeleteAllSceneBlueprintFiles has a shorter name than the Lua method,
    // which keeps it apart from the free function it calls.
    game.def("Is32bit", &Is32bit)
        .def("DeleteAllSceneBlueprintFiles", &DeleteSceneBlueprintFiles)
        .def("GetSteamIsRunning", &GetSteamIsRunning)
        .def("GetDateTime", &GetDateTime);
    AddWorkshopPublishingMethods(game);
    AddWorkshopQueryMethods(game);
    return game;
}

}  // namespace SLV
