// slv's workshop queries and item operations: lists of item tables or
// names answered from the Steam service's item list, the operations on one
// item by its id, and the downloaded library files by name. Ids and names
// are the scripts' own: an unknown id gives the neutral answer.
#include <string>
#include <vector>

#include "foundation/PackedFile.h"
#include "game/SLVGame.h"
#include "persistence/FileLibrary.h"
#include "script/bind/LuaWorkshopItem.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSLVGameParts.h"
#include "steam/SteamService.h"
#include "steam/WorkshopScriptItems.h"

namespace SLV {

namespace {

using luabind::object;

// Each call makes a new wrapper from the value gSteamService has at that moment, so nothing is
// kept from one script call to the next. The pointer goes in as it stands; the list queries below
// test it themselves because they call the service directly.
WorkshopScriptItems Items() { return WorkshopScriptItems(gSteamService); }
// Scripts pass ids as Lua numbers, which arrive here as doubles. A double holds every whole number
// only up to 2^53 (9007199254740992), so 9007199254740993 would already arrive as
// 9007199254740992. The conversion to 64 bits is left to IdFromNumber, so that each operation on
// an id treats it alike.
uint64_t ItemId(double number) { return WorkshopScriptItems::IdFromNumber(number); }

// Keeps the order of the vector. An empty vector gives an empty table and not nil, so a script can
// loop over the answer without a test.
object ItemTables(lua_State* state, const std::vector<WorkshopItem*>& items)
{
    object table = luabind::newtable(state);
    // Lua lists start at 1, so items[0] goes to table[1]; with a plain i, ipairs and # would miss
    // the first item.
    for (size_t i = 0; i < items.size(); ++i)
        table[i + 1] = MakeWorkshopItemTable(state, items[i]);
    return table;
}

object Names(lua_State* state, const std::vector<std::string>& names)
{
    return StringTable(state, names);
}

// Shared by the blueprint and the scene query, which differ only in the type they pass. Without
// the service an empty vector takes the same path, so the script still gets a table.
object RandomItems(lua_State* state, int32_t type, int count, float score, const std::string& a, const std::string& b,
              const std::string& c)
{
    // The service takes the tags as one array, so the three script arguments are packed in their
    // order. Every tag is passed on, an empty string too.
    const std::string tags[3] = {a, b, c};
    return ItemTables(state, gSteamService ? gSteamService->GetRandomItems(type, count, score, tags)
                                           : std::vector<WorkshopItem*>());
}

// Works as RandomItems does but asks for the service's recent items, with the same count, score
// and three tags.
object Recent(lua_State* state, int32_t type, int count, float score, const std::string& a, const std::string& b,
              const std::string& c)
{
    const std::string tags[3] = {a, b, c};
    return ItemTables(state, gSteamService ? gSteamService->GetRecentItems(type, count, score, tags)
                                           : std::vector<WorkshopItem*>());
}

// The SLVGame argument is the object before the colon in the script; it goes unused because the
// answer comes from the global service. luabind fills in the lua_State itself, so a script passes
// five values: game:GetWorkshopBPsRandom(10, 0.5, "a", "b", "c").
object BPsRandom(SLVGame&, int n, float s, const std::string& a, const std::string& b, const std::string& c,
                 lua_State* state)
{
    return RandomItems(state, FileTypeBlueprint, n, s, a, b, c);
}
object ScenesRandom(SLVGame&, int n, float s, const std::string& a, const std::string& b, const std::string& c,
                    lua_State* state)
{
    return RandomItems(state, FileTypeScene, n, s, a, b, c);
}
object BPsRecent(SLVGame&, int n, float s, const std::string& a, const std::string& b, const std::string& c,
                 lua_State* state)
{
    return Recent(state, FileTypeBlueprint, n, s, a, b, c);
}
object ScenesRecent(SLVGame&, int n, float s, const std::string& a, const std::string& b, const std::string& c,
                    lua_State* state)
{
    return Recent(state, FileTypeScene, n, s, a, b, c);
}

// The name lists take two tags where the item lists above take three. They give plain strings,
// which a script can pass on to the calls that take a name.
object DownloadedNames(lua_State* state, int32_t type, const std::string& a, const std::string& b)
{
    const std::string tags[2] = {a, b};
    return Names(state, gSteamService ? gSteamService->GetDownloadedItemNames(type, tags) : std::vector<std::string>());
}
// Differs from DownloadedNames only in the service call, so the two lists can hold different names
// for the same type and tags.
object SubscribedNames(lua_State* state, int32_t type, const std::string& a, const std::string& b)
{
    const std::string tags[2] = {a, b};
    return Names(state, gSteamService ? gSteamService->GetSubscribedItemNames(type, tags) : std::vector<std::string>());
}
object DownloadedBPs(SLVGame&, const std::string& a, const std::string& b, lua_State* state)
{
    return DownloadedNames(state, FileTypeBlueprint, a, b);
}
object DownloadedScenes(SLVGame&, const std::string& a, const std::string& b, lua_State* state)
{
    return DownloadedNames(state, FileTypeScene, a, b);
}
object SubscribedBPs(SLVGame&, const std::string& a, const std::string& b, lua_State* state)
{
    return SubscribedNames(state, FileTypeBlueprint, a, b);
}
object SubscribedScenes(SLVGame&, const std::string& a, const std::string& b, lua_State* state)
{
    return SubscribedNames(state, FileTypeScene, a, b);
}
// Looks only among blueprints; SceneInfo does the same among scenes, so one name can be asked for
// under both types. Without the service a null item goes to MakeWorkshopItemTable, and that helper
// decides what the script receives.
object BPInfo(SLVGame&, const std::string& name, lua_State* state)
{
    return MakeWorkshopItemTable(state, gSteamService ? gSteamService->FindHolderByName(name, FileTypeBlueprint) : nullptr);
}
object SceneInfo(SLVGame&, const std::string& name, lua_State* state)
{
    return MakeWorkshopItemTable(state, gSteamService ? gSteamService->FindHolderByName(name, FileTypeScene) : nullptr);
}

// Thumbnails are not fetched: false for every id.
bool DownloadThumbnail(SLVGame&, double) { return false; }
// Gives back the wrapper's string as it is. How far a download has come is asked separately,
// through Progress with the same id.
std::string Download(SLVGame&, double id) { return Items().DownloadWorkshopItem(ItemId(id)); }
float Progress(SLVGame&, double id) { return Items().GetDownloadProgress(ItemId(id)); }
void Subscribe(SLVGame&, double id) { Items().SubscribeToItem(ItemId(id)); }
void Unsubscribe(SLVGame&, double id) { Items().UnsubscribeItem(ItemId(id)); }
bool IsSubscribed(SLVGame&, double id) { return Items().GetSubscribedToWorkshopItem(ItemId(id)); }
// Both votes go through one call, and the flag is the direction: true here, false in DownVote.
void UpVote(SLVGame&, double id) { Items().VoteWorkshopItem(ItemId(id), true); }
void DownVote(SLVGame&, double id) { Items().VoteWorkshopItem(ItemId(id), false); }
int Rated(SLVGame&, double id) { return Items().GetRatedWorkshopItem(ItemId(id)); }

// Looks in the library of downloaded blueprints and not at the Steam service, so the answer does
// not depend on gSteamService.
bool IsAutoDownloadedBP(SLVGame&, const std::string& name)
{
    return WorkshopScriptItems::LibraryHasFile(gDownloadedBPLib, name);
}
bool IsAutoDownloadedScene(SLVGame&, const std::string& name)
{
    return WorkshopScriptItems::LibraryHasFile(gDownloadedSceneLib, name);
}
// Asks gBlueprintLib and not gDownloadedBPLib, so a name can be true here and false in
// IsAutoDownloadedBP, or the other way round.
bool IsLibraryBP(SLVGame&, const std::string& name) { return WorkshopScriptItems::LibraryHasFile(gBlueprintLib, name); }
// The type goes along with the name, so a scene of the same name is a separate request, made by
// DeleteDownloadedScene.
void DeleteDownloadedBP(SLVGame&, const std::string& name)
{
    Items().DeleteDownloaded(FileTypeBlueprint, name);
}
void DeleteDownloadedScene(SLVGame&, const std::string& name)
{
    Items().DeleteDownloaded(FileTypeScene, name);
}
// Does nothing without the service. The script gets no result in either case, so it can't tell
// from this call whether anything was sent.
void HTTPPost(SLVGame&, const std::string& url)
{
    if (gSteamService)
        gSteamService->HTTPPost(url);
}
// Bound with an empty body, so a script that calls it finds the method and goes on with no effect.
void OnCompletedScenePart(SLVGame&, const std::string&) {}

}  // namespace

// The functions above are local to this file and reach scripts only through this table. The quoted
// names are what scripts call, so changing one breaks its callers, while the C++ names are free to
// change. Lua tells capitals apart: the thumbnail call is spelled with "WorkShop", the others with
// "Workshop".
void AddWorkshopQueryMethods(SLVGameClass& game)
{
    game.def("GetWorkshopBPsRandom", &BPsRandom)
        .def("GetWorkshopScenesRandom", &ScenesRandom)
        .def("GetWorkshopBPsRecent", &BPsRecent)
        .def("GetWorkshopScenesRecent", &ScenesRecent)
        .def("GetDownloadedWorkshopBlueprints", &DownloadedBPs)
        .def("GetDownloadedWorkshopScenes", &DownloadedScenes)
        .def("GetSubscribedWorkshopBlueprints", &SubscribedBPs)
        .def("GetSubscribedWorkshopScenes", &SubscribedScenes)
        .def("GetWorkshopBlueprintInfoByName", &BPInfo)
        .def("GetWorkshopSceneInfoByName", &SceneInfo)
        .def("DownloadWorkshopItem", &Download)
        .def("GetDownloadProgress", &Progress)
        .def("SubscribeToItem", &Subscribe)
        .def("UnsubscribeItem", &Unsubscribe)
        .def("GetSubscribedToWorkshopItem", &IsSubscribed)
        .def("UpVoteWorkshopItem", &UpVote)
        .def("DownVoteWorkshopItem", &DownVote)
        .def("GetRatedWorkshopItem", &Rated)
        .def("IsAutoDownloadedBP", &IsAutoDownloadedBP)
        .def("IsAutoDownloadedScene", &IsAutoDownloadedScene)
        .def("IsLibraryBP", &IsLibraryBP)
        .def("DeleteDownloadedBP", &DeleteDownloadedBP)
        .def("DeleteDownloadedScene", &DeleteDownloadedScene)
        .def("HTTPPost", &HTTPPost)
        .def("OnCompletedScenePart", &OnCompletedScenePart)
        .def("DownloadWorkShopItemThumbnail", &DownloadThumbnail);
}

}  // namespace SLV
