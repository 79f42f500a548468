// slv's publishing methods: what the library pages may offer for the
// selected blueprint or scene, starting its creation or update as a workshop
// item, the item's page in the overlay, the publishing settings, and the
// pages and addresses that the editor opens. Scripts of downloaded items may
// neither publish nor open anything.
#include <string>

#include "foundation/PackedFile.h"
#include "foundation/Strings.h"
#include "game/FrameClock.h"
#include "game/SLVGame.h"
#include "persistence/FileLibrary.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSLVGameParts.h"
#include "steam/SteamService.h"
#include "steam/WorkshopPublisher.h"
#include "world/scene/SceneOwners.h"

namespace SLV {

namespace {

// The helpers below take one of these two values. SelectedName treats a type other than BP as a
// scene, so a third type would need its own branches there.
constexpr int32_t BP = FileTypeBlueprint;
constexpr int32_t SC = FileTypeScene;

// Null without a Steam service; its methods answer for Steam not running.
WorkshopPublisher* Publisher() { return gSteamService ? &gSteamService->Publisher() : nullptr; }

// A static call, so it needs no publisher. The create, update, can and state functions all get
// their path here, which keeps a question and the action after it on the same file while the
// selection stays put.
std::u16string SelectedPublishPath(int32_t type) { return WorkshopPublisher::SelectedFilePath(type); }

// The selected file name of a library by the page's library number.
std::string SelectedName(int32_t type, int library)
{
    // Stays null for a library number that the type does not have, and then the name comes out
    // empty.
    FileLibrary* chosen = nullptr;
    // The numbering differs by type: 0 and 1 mean the same for both, but the downloaded library is
    // 3 for blueprints and 2 for scenes. So (SC, 2) reads gDownloadedSceneLib, while (BP, 2)
    // matches no branch and gives an empty name.
    if (library == 0)
        chosen = type == BP ? gBlueprintLib : gSceneLib;
    else if (library == 1)
        chosen = type == BP ? gWorkshopBPLib : gWorkshopSceneLib;
    else if ((type == BP && library == 3) || (type == SC && library == 2))
        chosen = type == BP ? gDownloadedBPLib : gDownloadedSceneLib;
    // The chosen library pointer may itself be null, which this test also covers.
    return chosen ? chosen->GetSelectedName() : std::string();
}

std::string GetItemVisibilityList(SLVGame&)
{
    // The order follows Steam's own visibility values: public 0, friends-only 1, private 2. A page
    // that uses the position as the value depends on it.
    return JsArrayText({"public", "friends-only", "private"});
}

// The setting lives in the publisher, so without a Steam service it reads as 0.
int GetBPVisibility(SLVGame&) { return Publisher() ? Publisher()->mBPCreateVisibility : 0; }
// Without a Steam service the value is dropped, and a later read still gives 0. The number is
// stored as given, without a range check.
void SetBPVisibility(SLVGame&, int value)
{
    if (Publisher())
        Publisher()->mBPCreateVisibility = value;
}
bool GetBPCurated(SLVGame&) { return Publisher() && Publisher()->mBPCreateCurated; }
void SetBPCurated(SLVGame&, bool on)
{
    if (Publisher())
        Publisher()->mBPCreateCurated = on;
}
int GetSceneVisibility(SLVGame&) { return Publisher() ? Publisher()->mSceneCreateVisibility : 0; }
// Scenes have their own visibility and curated settings, so changing them leaves those for
// blueprints alone.
void SetSceneVisibility(SLVGame&, int value)
{
    if (Publisher())
        Publisher()->mSceneCreateVisibility = value;
}
bool GetSceneCurated(SLVGame&) { return Publisher() && Publisher()->mSceneCreateCurated; }
void SetSceneCurated(SLVGame&, bool on)
{
    if (Publisher())
        Publisher()->mSceneCreateCurated = on;
}

bool CreateItemBP(SLVGame& game, bool curated)
{
    // The visibility comes from the stored setting, but the curated flag is the one passed in this
    // call, not mBPCreateCurated. A page that wants the stored flag must read it and pass it. The
    // && stops before the publisher is used when there is none, and the script gets false.
    return Publisher() &&
           Publisher()->WorkshopCreateItem(SelectedPublishPath(BP), BP, curated, Publisher()->mBPCreateVisibility,
                                           game.mMachineKey);
}
bool CreateItemScene(SLVGame& game, bool curated)
{
    return Publisher() &&
           Publisher()->WorkshopCreateItem(SelectedPublishPath(SC), SC, curated, Publisher()->mSceneCreateVisibility,
                                           game.mMachineKey);
}
// Passes neither visibility nor the curated flag, so the two create settings play no part in this
// call.
bool UpdateItemBP(SLVGame& game)
{
    return Publisher() &&
           Publisher()->WorkshopUpdateItem(SelectedPublishPath(BP), BP, game.mMachineKey);
}
bool UpdateItemScene(SLVGame& game)
{
    return Publisher() &&
           Publisher()->WorkshopUpdateItem(SelectedPublishPath(SC), SC, game.mMachineKey);
}
// Asks with the same path, type and key that CreateItemBP uses, so the answer is about the file
// that would be published. False also covers a missing Steam service.
bool CanCreateBP(SLVGame& game)
{
    return Publisher() && Publisher()->WorkshopGetCanCreateItem(SelectedPublishPath(BP), BP, game.mMachineKey);
}
bool CanCreateScene(SLVGame& game)
{
    return Publisher() && Publisher()->WorkshopGetCanCreateItem(SelectedPublishPath(SC), SC, game.mMachineKey);
}
bool CanUpdateBP(SLVGame& game)
{
    return Publisher() && Publisher()->WorkshopGetCanUpdateItem(SelectedPublishPath(BP), BP, game.mMachineKey);
}
bool CanUpdateScene(SLVGame& game)
{
    return Publisher() && Publisher()->WorkshopGetCanUpdateItem(SelectedPublishPath(SC), SC, game.mMachineKey);
}
// Works from the selected name, not a publish path, because the item may sit in a library other
// than the first. An unknown library number still asks, with an empty name.
bool CanShowBP(SLVGame&, int library)
{
    return Publisher() && Publisher()->WorkshopGetCanShowItem(SelectedName(BP, library), BP, library != 1);
}
bool CanShowScene(SLVGame&, int library)
{
    return Publisher() && Publisher()->WorkshopGetCanShowItem(SelectedName(SC, library), SC, library != 1);
}
void ShowBPInOverlay(SLVGame&, int library)
{
    if (Publisher())
        Publisher()->WorkshopShowItemInOverlay(SelectedName(BP, library), BP, library == 0);
}
// The library number is read as in SelectedName, so the downloaded scenes are 2 here and not 3.
void ShowSceneInOverlay(SLVGame&, int library)
{
    if (Publisher())
        Publisher()->WorkshopShowItemInOverlay(SelectedName(SC, library), SC, library != 1);
}
std::string GetItemBPState(SLVGame& game)
{
    // The time passed is the one the game's clock last recorded, not a fresh reading, so calls
    // made before the clock moves on use the same value. An empty text is the answer without a
    // Steam service.
    return Publisher() ? Publisher()->WorkshopGetItemState(SelectedPublishPath(BP), BP, game.mMachineKey, game.mClock.mLastTimeMs)
                       : std::string();
}
std::string GetItemSceneState(SLVGame& game)
{
    return Publisher() ? Publisher()->WorkshopGetItemState(SelectedPublishPath(SC), SC, game.mMachineKey, game.mClock.mLastTimeMs)
                       : std::string();
}
// A static call with no test for the publisher, so it goes ahead without a Steam service. It works
// on the edit windows and the current scene, not on a library's selection.
void UploadEditBlueprint(SLVGame& game)
{
    WorkshopPublisher::UploadEditBlueprint(game.mEditWindows, CoreOf(game.mCurrentScene));
}
void UploadEditScene(SLVGame& game)
{
    WorkshopPublisher::UploadEditScene(game.mEditWindows, CoreOf(game.mCurrentScene));
}
// Returns nothing, so a script cannot tell from the call that there was no Steam service to act on
// it.
void GoToHub(SLVGame&)
{
    if (Publisher())
        Publisher()->WorkshopGoToHub();
}
void GoToAgreementPage(SLVGame&)
{
    if (Publisher())
        Publisher()->WorkshopGoToAgreementPage();
}
// Goes through the publisher like the Steam pages, so it too does nothing without a Steam service.
void OpenVLMGKWeb(SLVGame&)
{
    if (Publisher())
        Publisher()->OpenVLMGKWeb();
}
void OpenSteamGKWeb(SLVGame&)
{
    if (Publisher())
        Publisher()->OpenSteamGKWeb();
}

}  // namespace

void AddWorkshopPublishingMethods(SLVGameClass& game)
{
    // Scripts know only the quoted names, which differ from the C++ ones: GetBPCurated is
    // WorkshopGetItemBPCreateCurated to a page. The functions can be renamed freely, but changing
    // a quoted name breaks the pages that call it. The blueprint and scene entries come in pairs,
    // so a change to one usually needs its twin.
    game.def("WorkshopGetItemVisibilityList", &GetItemVisibilityList)
        .def("WorkshopGetItemBPCreateVisibility", &GetBPVisibility)
        .def("WorkshopSetItemBPCreateVisibility", &SetBPVisibility)
        .def("WorkshopGetItemBPCreateCurated", &GetBPCurated)
        .def("WorkshopSetItemBPCreateCurated", &SetBPCurated)
        .def("WorkshopGetItemSceneCreateVisibility", &GetSceneVisibility)
        .def("WorkshopSetItemSceneCreateVisibility", &SetSceneVisibility)
        .def("WorkshopGetItemSceneCreateCurated", &GetSceneCurated)
        .def("WorkshopSetItemSceneCreateCurated", &SetSceneCurated)
        .def("WorkshopCreateItemBP", &CreateItemBP)
        .def("WorkshopCreateItemScene", &CreateItemScene)
        .def("WorkshopUpdateItemBP", &UpdateItemBP)
        .def("WorkshopUpdateItemScene", &UpdateItemScene)
        .def("WorkshopGetCanCreateItemBP", &CanCreateBP)
        .def("WorkshopGetCanCreateItemScene", &CanCreateScene)
        .def("WorkshopGetCanUpdateItemBP", &CanUpdateBP)
        .def("WorkshopGetCanUpdateItemScene", &CanUpdateScene)
        .def("WorkshopGetCanShowItemBP", &CanShowBP)
        .def("WorkshopGetCanShowItemScene", &CanShowScene)
        .def("WorkshopItemBPShowInOverlay", &ShowBPInOverlay)
        .def("WorkshopItemSceneShowInOverlay", &ShowSceneInOverlay)
        .def("WorkshopGetItemBPState", &GetItemBPState)
        .def("WorkshopGetItemSceneState", &GetItemSceneState)
        .def("UploadEditBlueprint", &UploadEditBlueprint)
        .def("UploadEditScene", &UploadEditScene)
        .def("WorkshopGoToHub", &GoToHub)
        .def("WorkshopGoToAgreementPage", &GoToAgreementPage)
        .def("OpenVLMGKWeb", &OpenVLMGKWeb)
        .def("OpenSteamGKWeb", &OpenSteamGKWeb);
}

}  // namespace SLV
