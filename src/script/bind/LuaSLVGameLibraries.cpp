// slv's library page methods: per library an update now, a reload, a
// select by name and a delete of the selected file; the texture and audio
// pages. The pages hand names in percent-encoded, as they were sent.
#include <string>

#include "audio/SoundLib.h"
#include "foundation/Strings.h"
#include "game/BlueprintEditorLoads.h"
#include "game/GameHooks.h"
#include "game/LibraryPageCalls.h"
#include "game/LibraryReloadScheduler.h"
#include "game/SLVGame.h"
#include "persistence/FileLibrary.h"
#include "render/TextureMan.h"
#include "script/bind/detail/LuaSLVGameParts.h"

namespace SLV {

namespace {

// Gives Lua its hold on the library pages: refreshing, reloading, selecting and deleting, and
// loading and saving blueprints in the editor. Page work goes through the editor frame's
// LibraryPageCalls and is skipped when there is none. Reloads go to the game's scheduler, which
// only has a timer restarted, so they don't depend on the pages. The folder calls without the Edy
// prefix act on the texture manager or sound library directly, and blueprint work goes to a
// BlueprintEditorLoads made for the call. Most methods are templates on the library.
LibraryPageCalls* Pages(SLVGame& game)
{
    return game.EditorFrame().LibraryCalls();
}

template <ReloadLibrary L>
void UpdateNow(SLVGame& game)
{
    // UpdateLibraryPage takes a pointer to the flag, so a local is needed to point at. It ends
    // with this call: the page must not keep the pointer, and anything written back is dropped.
    bool flag = true;
    if (LibraryPageCalls* pages = Pages(game))
        pages->UpdateLibraryPage(L, &flag);
}

template <ReloadLibrary L>
void Reload(SLVGame& game)
{
    // The reload doesn't run here; this restarts the scheduler's reload timer for L. The scheduler
    // must exist before a script can call this.
    game.mReloadScheduler->RestartReloadTimer(L);
}

template <ReloadLibrary L>
void SelectInLibrary(SLVGame& game, Text name)
{
    // The name is passed on as it came, still percent-encoded, so decoding is left to the
    // receiving side.
    if (LibraryPageCalls* pages = Pages(game))
        pages->SelectInLibrary(L, name);
}

// Registered for seven libraries only. Downloaded scenes, downloaded blueprints, workshop
// blueprints, textures and sounds have no delete method in Lua.
template <ReloadLibrary L>
void DeleteSelectedInLibrary(SLVGame& game)
{
    if (LibraryPageCalls* pages = Pages(game))
        pages->DeleteSelected(L);
}


// The downloaded scenes' page follows the folder changes only.
void UpdateDownloadedSceneLib(SLVGame& game)
{
    // This is why "EdyUpdateDownloadedSceneLib" is not an UpdateNow instance: it restarts the
    // changes timer instead of updating the page at once. "EdyReloadDownloadedSceneLib" uses the
    // reload timer like the other libraries.
    game.mReloadScheduler->RestartChangesTimer(LibDownloadedScenes);
}

std::string GetSceneBPLibRoot(SLVGame&)
{
    // The folder is kept as a wide string and is narrowed for Lua. An empty answer can mean that
    // the library doesn't exist yet.
    return gSceneBPLib ? WStringToString(gSceneBPLib->mFolder) : std::string();
}

void UpdateTextureLib(SLVGame& game)
{
    if (LibraryPageCalls* pages = Pages(game))
        pages->EdyUpdateTextureLib();
}
// Textures and sounds have their own select functions because these take toggle and range flags,
// which SelectInLibrary has no room for.
void SelectTexture(SLVGame& game, Text name, bool toggle, bool range)
{
    if (LibraryPageCalls* pages = Pages(game))
        pages->EdySelectTexture(name, toggle, range);
}
// Tells the page and passes the folder on undecoded. SelectTextureDir, which differs in Lua only
// by the missing Edy prefix, decodes it and goes to the texture manager.
void SelectTextureDirInPage(SLVGame& game, Text folder)
{
    if (LibraryPageCalls* pages = Pages(game))
        pages->EdySelectTextureDir(folder);
}
// The texture manager's folder alone; the page is not told. A malformed
// escape names no folder.
void SelectTextureDir(SLVGame&, Text folder)
{
    const std::string decoded = PercentDecode(folder);
    // An empty result is accepted only if the input was empty too. "" gives "" and is set as the
    // folder, "a%20b" gives "a b" and is set, while a malformed text gives "" from a non-empty
    // input and leaves the current folder alone.
    if (gTextureMan && (!decoded.empty() || folder.empty()))
        gTextureMan->SetCurrentFolder(StringToWString(decoded));
}
void UpdateAudioLib(SLVGame& game)
{
    if (LibraryPageCalls* pages = Pages(game))
        pages->EdyUpdateAudioLib();
}
void SelectSoundInLibrary(SLVGame& game, Text name, bool toggle, bool range)
{
    if (LibraryPageCalls* pages = Pages(game))
        pages->EdySelectSound(name, toggle, range);
}
void SelectSoundDirInPage(SLVGame& game, Text folder)
{
    if (LibraryPageCalls* pages = Pages(game))
        pages->EdySelectSoundDir(folder);
}
void SelectSoundDir(SLVGame&, Text folder)
{
    // Acts on the sound library alone, so the folder is decoded and widened here;
    // EdySelectSoundDir hands it to the page as received.
    if (gSoundLib)
        gSoundLib->SelectFolder(StringToWString(PercentDecode(folder)));
}
bool AutoShowAudioLib(SLVGame& game)
{
    LibraryPageCalls* pages = Pages(game);
    // Without pages the answer is false, as if the audio library should not be shown.
    return pages && pages->AutoShowAudioLib();
}

void LoadBlueprintForEditing(SLVGame& game, Text name, bool zoomIn, int loadMode, bool hideLibrary)
{
    // The BlueprintEditorLoads object is a temporary that lives for this one statement, as in the
    // functions below. Anything that must last from a load to a later save has to be kept outside
    // it.
    BlueprintEditorLoads(game).LoadBlueprintForEditing(name, zoomIn, loadMode, hideLibrary);
}
void SaveEditedBlueprint(SLVGame& game) { BlueprintEditorLoads(game).SaveEditedBlueprint(); }
void LoadPrevVersion(SLVGame& game) { BlueprintEditorLoads(game).EdyLoadBlueprintPrevVersionSelected(); }
void LoadCurrentVersion(SLVGame& game) { BlueprintEditorLoads(game).EdyLoadBlueprintCurrentVersion(); }
void SavePSToPSLib(SLVGame& game, Text name)
{
    BlueprintEditorLoads(game).SavePSToPSLib(name);
}
void SavePSToMaterialPSLib(SLVGame& game, Text name)
{
    BlueprintEditorLoads(game).SavePSToMaterialPSLib(name);
}

}  // namespace

void AddLibraryPageMethods(SLVGameClass& game)
{
    // Each Lua name is paired with its library by hand, and the compiler can't notice a wrong
    // pair: "EdyReloadPSLib" with LibMaterialPSs would build and reload the wrong library.
    // Textures and sounds share only the Reload template; their update and select methods are
    // separate functions.
    game.def("EdyUpdateSceneLib", &UpdateNow<LibScenes>)
        .def("EdyUpdateWorkshopSceneLib", &UpdateNow<LibWorkshopScenes>)
        .def("EdyUpdateDownloadedSceneLib", &UpdateDownloadedSceneLib)
        .def("EdyUpdateSceneFragmentLib", &UpdateNow<LibSceneFragments>)
        .def("EdyUpdateBlueprintLib", &UpdateNow<LibBlueprints>)
        .def("EdyUpdateWorkshopBPLib", &UpdateNow<LibWorkshopBPs>)
        .def("EdyUpdateDownloadedBPLib", &UpdateNow<LibDownloadedBPs>)
        .def("EdyUpdateSceneBPLib", &UpdateNow<LibSceneBPs>)
        .def("EdyUpdatePSLib", &UpdateNow<LibPSs>)
        .def("EdyUpdateMaterialPSLib", &UpdateNow<LibMaterialPSs>)
        .def("EdyReloadSceneLib", &Reload<LibScenes>)
        .def("EdyReloadWorkshopSceneLib", &Reload<LibWorkshopScenes>)
        .def("EdyReloadDownloadedSceneLib", &Reload<LibDownloadedScenes>)
        .def("EdyReloadSceneFragmentLib", &Reload<LibSceneFragments>)
        .def("EdyReloadBlueprintLib", &Reload<LibBlueprints>)
        .def("EdyReloadWorkshopBPLib", &Reload<LibWorkshopBPs>)
        .def("EdyReloadDownloadedBPLib", &Reload<LibDownloadedBPs>)
        .def("EdyReloadSceneBPLib", &Reload<LibSceneBPs>)
        .def("EdyReloadPSLib", &Reload<LibPSs>)
        .def("EdyReloadMaterialPSLib", &Reload<LibMaterialPSs>)
        .def("EdyReloadTextureLib", &Reload<LibTextures>)
        .def("EdyReloadAudioLib", &Reload<LibSounds>)
        .def("EdySelectSceneInLib", &SelectInLibrary<LibScenes>)
        .def("EdySelectWorkshopSceneInLib", &SelectInLibrary<LibWorkshopScenes>)
        .def("EdySelectDownloadedSceneInLib", &SelectInLibrary<LibDownloadedScenes>)
        .def("EdySelectSceneFragmentInLib", &SelectInLibrary<LibSceneFragments>)
        .def("EdySelectBlueprintInLib", &SelectInLibrary<LibBlueprints>)
        .def("EdySelectWorkshopBPInLib", &SelectInLibrary<LibWorkshopBPs>)
        .def("EdySelectDownloadedBPInLib", &SelectInLibrary<LibDownloadedBPs>)
        .def("EdySelectSceneBPInLib", &SelectInLibrary<LibSceneBPs>)
        .def("EdySelectPSInLib", &SelectInLibrary<LibPSs>)
        .def("EdySelectMaterialPSInLib", &SelectInLibrary<LibMaterialPSs>)
        .def("EdyDeleteSelectedScene", &DeleteSelectedInLibrary<LibScenes>)
        .def("EdyDeleteSelectedWorkshopScene", &DeleteSelectedInLibrary<LibWorkshopScenes>)
        .def("EdyDeleteSelectedSceneFragment", &DeleteSelectedInLibrary<LibSceneFragments>)
        .def("EdyDeleteSelectedBlueprint", &DeleteSelectedInLibrary<LibBlueprints>)
        .def("EdyDeleteSelectedSceneBP", &DeleteSelectedInLibrary<LibSceneBPs>)
        .def("EdyDeleteSelectedPS", &DeleteSelectedInLibrary<LibPSs>)
        .def("EdyDeleteSelectedMaterialPS", &DeleteSelectedInLibrary<LibMaterialPSs>)
        .def("EdyGetSceneBPLibRoot", &GetSceneBPLibRoot)
        .def("EdyUpdateTextureLib", &UpdateTextureLib)
        .def("EdySelectTexture", &SelectTexture)
        .def("EdySelectTextureDir", &SelectTextureDirInPage)
        .def("SelectTextureDir", &SelectTextureDir)
        .def("EdyUpdateAudioLib", &UpdateAudioLib)
        .def("EdySelectSound", &SelectSoundInLibrary)
        .def("EdySelectSoundDir", &SelectSoundDirInPage)
        .def("SelectSoundDir", &SelectSoundDir)
        .def("AutoShowAudioLib", &AutoShowAudioLib)
        .def("LoadBlueprintForEditing", &LoadBlueprintForEditing)
        .def("SaveEditedBlueprint", &SaveEditedBlueprint)
        .def("EdyLoadBlueprintPrevVersionSelected", &LoadPrevVersion)
        .def("EdyLoadBlueprintCurrentVersion", &LoadCurrentVersion)
        .def("SavePSToPSLib", &SavePSToPSLib)
        .def("SavePSToMaterialPSLib", &SavePSToMaterialPSLib);
}

}  // namespace SLV
