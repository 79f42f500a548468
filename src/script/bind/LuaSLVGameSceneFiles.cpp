// slv's scene files: loads and saves, the save-as names of the edit pages,
// the requests the frame serves with a picture, the library selections and
// header texts, the few edit-page questions about them and the multitexture
// tool.
#include <string>

#include "foundation/Strings.h"
#include "game/GameSceneFiles.h"
#include "game/SLVGame.h"
#include "persistence/FileLibrary.h"
#include "script/bind/detail/LuaSLVGameParts.h"

namespace SLV {

namespace {

// Dereferences without a test, so mSceneFiles must be set before a script can call the methods
// that use it.
GameSceneFiles& Files(SLVGame& game) { return *game.mSceneFiles; }

// A library that does not exist answers an empty name, so callers can pass the global pointers
// without testing them.
std::string SelectedNameIn(const FileLibrary* library) { return library ? library->GetSelectedName() : std::string(); }

// Only files a request, so a script must not count on the new scene being there in its next
// statement.
void LoadSceneNamed(SLVGame& game, const std::string& name) { Files(game).RequestLoad(name); }
// Hands on an empty name, so LoadScene() and LoadScene("") do the same thing.
void LoadSceneLast(SLVGame& game) { Files(game).RequestLoad(std::string()); }
// Calls SaveScene directly, unlike the fragment and library saves below, which go through a
// Request method.
void SaveSceneNamed(SLVGame& game, const std::string& name)
{
    Files(game).SaveScene(name);
}
// The empty name tells SaveScene that the script gave none. SaveScene("") from a script arrives
// here in the same form.
void SaveSceneSameName(SLVGame& game) { Files(game).SaveScene(std::string()); }

std::string GetSceneAuthor(SLVGame& game, const std::string& name) { return Files(game).GetSceneAuthor(name); }
std::string GetSceneDescription(SLVGame& game, const std::string& name)
{
    return Files(game).GetSceneDescription(name);
}
std::string GetSceneGoal(SLVGame& game, const std::string& name) { return Files(game).GetSceneGoal(name); }
bool HasDefaultKelvan(SLVGame& game, const std::string& name) { return Files(game).HasDefaultKelvan(name); }

// Cleans the name while storing it, so GetSaveSceneAs may answer something other than what was
// typed. Storing the name saves nothing; a page that shows the name should read it back after
// setting it.
void SetSaveSceneAs(SLVGame& game, const std::string& name) { game.mSceneSaveAsName = MakeCleanName(name); }
std::string GetSaveSceneAs(SLVGame& game) { return game.mSceneSaveAsName; }
void SetSaveSceneFragmentAs(SLVGame& game, const std::string& name)
{
    game.mSceneFragmentSaveAsName = MakeCleanName(name);
}
std::string GetSaveSceneFragmentAs(SLVGame& game) { return game.mSceneFragmentSaveAsName; }
// Uses the name passed in, not the one kept by SetSaveSceneFragmentAs. A script that wants the
// kept name reads it with GetSaveSceneFragmentAs and passes it here.
void SaveSceneFragment(SLVGame& game, const std::string& name)
{
    Files(game).RequestSaveSceneFragment(name);
}
// Kept apart from mSceneSaveAsName, so renaming the scene selected in the library does not disturb
// the name for the scene being edited.
void SetSaveSelSceneAs(SLVGame& game, const std::string& name) { game.mLibrarySceneSaveAsName = MakeCleanName(name); }
std::string GetSaveSelSceneAs(SLVGame& game) { return game.mLibrarySceneSaveAsName; }
void SaveSelSceneAs(SLVGame& game, const std::string& name)
{
    Files(game).RequestSaveLibrarySceneAs(name);
}
// The name goes through MakeCleanName, as the scene names do; the particle-system names below do
// not.
void SetSaveSelBPAs(SLVGame& game, const std::string& name) { game.mLibraryBlueprintSaveAsName = MakeCleanName(name); }
std::string GetSaveSelBPAs(SLVGame& game) { return game.mLibraryBlueprintSaveAsName; }
void SaveSelBPAs(SLVGame& game, const std::string& name)
{
    Files(game).RequestSaveLibraryBlueprintAs(name);
}
// The particle-system names are kept as typed.
void SetSaveSelPSAs(SLVGame& game, const std::string& name) { game.mPSSaveAsName = name; }
std::string GetSaveSelPSAs(SLVGame& game) { return game.mPSSaveAsName; }
// A field separate from mPSSaveAsName, so the two kinds of particle system keep their own typed
// names even though their saves end in the same request.
void SetSaveSelMatPSAs(SLVGame& game, const std::string& name) { game.mMaterialPSSaveAsName = name; }
std::string GetSaveSelMatPSAs(SLVGame& game) { return game.mMaterialPSSaveAsName; }
// One request for both: the frame finds whether the selected system is a material effect's.
void RequestSaveSelectedPS(SLVGame& game, const std::string& name)
{
    Files(game).RequestSaveSelectedPSAs(name);
}
// Differs from SaveSelMatPSAs only in the name that scripts use. Calling one for the other kind of
// system makes no difference here.
void SaveSelPSAs(SLVGame& game, const std::string& name) { RequestSaveSelectedPS(game, name); }
void SaveSelMatPSAs(SLVGame& game, const std::string& name) { RequestSaveSelectedPS(game, name); }

// Only asks; CreateTexture below does not repeat the question in this layer, so a page should ask
// first to know whether to offer the action.
bool CanCreateTexture(SLVGame& game) { return Files(game).CanCreateTextureFromSelectedTOs(); }
void CreateTexture(SLVGame& game) { Files(game).CreateTextureFromSelectedTOs(); }
// The scale is kept on the game and is not an argument of CreateTexture, so a script sets it
// beforehand. It stays as set for later calls and is stored without a range check.
void SetCreateTextureScale(SLVGame& game, float scale) { game.mCreateTextureScale = scale; }
float GetCreateTextureScale(SLVGame& game) { return game.mCreateTextureScale; }

// The library is a global, so the game argument goes unused; it is there because luabind passes
// slv first. The answer is empty when the library is missing.
std::string GetSceneNameSelectedInLib(SLVGame&) { return SelectedNameIn(gSceneLib); }
std::string GetBPNameSelectedInLib(SLVGame&) { return SelectedNameIn(gBlueprintLib); }
std::string GetPSNameSelectedInLib(SLVGame&) { return SelectedNameIn(gPSLib); }
std::string GetMatPSNameSelectedInLib(SLVGame&) { return SelectedNameIn(gMaterialPSLib); }

bool GetActivityEditEnabled(SLVGame& game) { return Files(game).GetActivityEditEnabled(); }
void SetActivityEditEnabled(SLVGame& game, bool on) { Files(game).SetActivityEditEnabled(on); }
// Takes the block by name together with the wanted state, so a repeated call with the same
// arguments asks for the same state and does not toggle it.
void EdyUpdateBlockVisibility(SLVGame& game, const std::string& block, bool visible)
{
    Files(game).UpdateBlockVisibility(block, visible);
}

bool AutoShowTextureLib(SLVGame& game) { return Files(game).AutoShowTextureLib(); }
// Takes no arguments and returns nothing, so the script learns about the tool only through the
// text of MTToolGetInfo.
void MTToolCreateMultitextureNow(SLVGame& game) { Files(game).CreateMultitextureNow(); }
std::string MTToolGetInfo(SLVGame& game) { return Files(game).GetMultitextureInfo(); }

}  // namespace

void AddSceneFileMethods(SLVGameClass& game)
{
    // luabind tells the LoadScene and SaveScene pairs apart by the number of arguments.
    // SetPSSaveAsName and SetMaterialPSSaveAsName, with their getters, are second names for the
    // SetSaveSel functions: both spellings share one field, so a value set through one is read
    // through the other.
    game.def("LoadScene", &LoadSceneLast)
        .def("LoadScene", &LoadSceneNamed)
        .def("SaveScene", &SaveSceneSameName)
        .def("SaveScene", &SaveSceneNamed)
        .def("GetSceneAuthor", &GetSceneAuthor)
        .def("GetSceneDescription", &GetSceneDescription)
        .def("GetSceneGoal", &GetSceneGoal)
        .def("HasDefaultKelvan", &HasDefaultKelvan)
        .def("SetSaveSceneAs", &SetSaveSceneAs)
        .def("GetSaveSceneAs", &GetSaveSceneAs)
        .def("SetSaveSceneFragmentAs", &SetSaveSceneFragmentAs)
        .def("GetSaveSceneFragmentAs", &GetSaveSceneFragmentAs)
        .def("SaveSceneFragment", &SaveSceneFragment)
        .def("SetSaveSelSceneAs", &SetSaveSelSceneAs)
        .def("GetSaveSelSceneAs", &GetSaveSelSceneAs)
        .def("SaveSelSceneAs", &SaveSelSceneAs)
        .def("SetSaveSelBPAs", &SetSaveSelBPAs)
        .def("GetSaveSelBPAs", &GetSaveSelBPAs)
        .def("SaveSelBPAs", &SaveSelBPAs)
        .def("SetSaveSelPSAs", &SetSaveSelPSAs)
        .def("GetSaveSelPSAs", &GetSaveSelPSAs)
        .def("SetSaveSelMatPSAs", &SetSaveSelMatPSAs)
        .def("GetSaveSelMatPSAs", &GetSaveSelMatPSAs)
        .def("SetPSSaveAsName", &SetSaveSelPSAs)
        .def("GetPSSaveAsName", &GetSaveSelPSAs)
        .def("SetMaterialPSSaveAsName", &SetSaveSelMatPSAs)
        .def("GetMaterialPSSaveAsName", &GetSaveSelMatPSAs)
        .def("SaveSelPSAs", &SaveSelPSAs)
        .def("SaveSelMatPSAs", &SaveSelMatPSAs)
        .def("CanCreateTextureFromSelectedTOs", &CanCreateTexture)
        .def("CreateTextureFromSelectedTOs", &CreateTexture)
        .def("SetCreateTextureScale", &SetCreateTextureScale)
        .def("GetCreateTextureScale", &GetCreateTextureScale)
        .def("GetSceneNameSelectedInLib", &GetSceneNameSelectedInLib)
        .def("GetBPNameSelectedInLib", &GetBPNameSelectedInLib)
        .def("GetPSNameSelectedInLib", &GetPSNameSelectedInLib)
        .def("GetMatPSNameSelectedInLib", &GetMatPSNameSelectedInLib)
        .def("GetActivityEditEnabled", &GetActivityEditEnabled)
        .def("SetActivityEditEnabled", &SetActivityEditEnabled)
        .def("EdyUpdateBlockVisibility", &EdyUpdateBlockVisibility)
        .def("AutoShowTextureLib", &AutoShowTextureLib)
        .def("MTToolCreateMultitextureNow", &MTToolCreateMultitextureNow)
        .def("MTToolGetInfo", &MTToolGetInfo);
}

}  // namespace SLV
