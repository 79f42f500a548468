// The scene side of the players on the shared set-up scene: adding and
// asking for controllers, respawning, assemblies by tag, the blueprint
// menu's upkeep and the blueprint records.
#include <gtest/gtest.h>

#include <string>

#include "assembly/Assembly.h"
#include "common/SharedOwners.h"
#include "common/SuiteLogger.h"
#include "foundation/SLVLogger.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneContent.h"
#include "gameplay/ScenePlayers.h"
#include "world/SceneSetUp.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

// The cases share one scene and one set of players, so what a case adds stays in them until
// TearDown resets the set-up scene. Both pointers are borrowed from the shared owners and must not
// be deleted here.
class ScenePlayersTest : public test::SuiteLoggerFixture
{
protected:
    void SetUp() override
    {
        mCore = &test::SharedCore();
        mPlayers = &test::Shared<ScenePlayers>();
    }
    void TearDown() override { test::Shared<SceneSetUp>().Reset(); }

    // An empty world assembly at a point, with tags and a creation frame.
    Assembly* Body(VectorF at, int32_t frame, const std::string& teamTag = "", bool kelvan = true)
    {
        Assembly* a = test::Shared<SceneContent>().LoadAssemblyFromLibrary({});
        EXPECT_NE(a, nullptr);
        if (!a)
            return nullptr;
        // This assembly has no parts to work a position out from, so the stored one is written by
        // hand and marked valid; the distances in the cases are measured to it.
        a->mApproxPos = at;
        a->mApproxPosValid = true;
        a->mCreationFrame = frame;
        a->mTeamTag = teamTag;
        // The respawn searches below ask for this tag, so a body made with kelvan false is passed
        // over however near or new it is.
        if (kelvan)
            a->mBlueprint.mTags.Add("Kelvan");
        return a;
    }

    SceneCore* mCore = nullptr;
    ScenePlayers* mPlayers = nullptr;
};

// Two rules are ranked here: among free living bodies with the tag, the highest creation frame
// wins, and distance counts only when no candidate has a frame above 0. The player stands at the
// origin, so the x values are the distances.
TEST_F(ScenePlayersTest, ARespawnPrefersTheLatestBuiltPlayerBodyOverANearerOne)
{
    Controller* player = mPlayers->AddController(nullptr, true, true);
    ASSERT_NE(player, nullptr);
    player->mAssemblyPosition = VectorF(0.0f, 0.0f);
    Assembly* nearOld = Body({1.0f, 0.0f}, 0);
    // Against nearOld at distance 1, both built bodies are far off, yet their frames 40 and 70 put
    // them first; 70 beats 40, so later is the choice.
    Assembly* built = Body({90.0f, 0.0f}, 40);
    Assembly* later = Body({80.0f, 0.0f}, 70);
    Body({0.5f, 0.0f}, 90, "", false);  // no player body
    // At distance 0.2 and frame 95 this body would win by either rule, so only its death keeps it
    // out.
    Assembly* dead = Body({0.2f, 0.0f}, 95);
    dead->mDead = true;
    EXPECT_EQ(mPlayers->GetAssemblyToRespawn(player), later);
    // Asking for the body also leaves its ID on the player. The link itself, set on both the
    // controller and the assembly, is checked after RespawnController.
    EXPECT_EQ(player->mRespawnAssemblyID, later->mID);
    ASSERT_TRUE(mPlayers->RespawnController(player));
    EXPECT_EQ(player->mAssemblyLinked, later);
    EXPECT_EQ(later->mController, player);
    EXPECT_EQ(mPlayers->FindAssemblyToRespawn(player->mID, "Kelvan"), built) << "a linked one is no candidate";

    // Without any built in play, the nearest wins.
    built->mCreationFrame = 0;
    // Now nearOld and built both have frame 0, so distance decides: 1 against 90.
    EXPECT_EQ(mPlayers->FindAssemblyToRespawn(player->mID, "Kelvan"), nearOld);
    // An ID that belongs to no controller gives null instead of some default body.
    EXPECT_EQ(mPlayers->FindAssemblyToRespawn(player->mID + 40, "Kelvan"), nullptr);
    EXPECT_FALSE(mPlayers->RespawnController(nullptr));
}

TEST_F(ScenePlayersTest, TeamTagsDecideWhereAPlayerMayRespawn)
{
    Controller* red = mPlayers->AddController(nullptr, true, true);
    red->mTeamTag = "red";
    // With frame 60 against neutral's 10, blue would win as the later built one if its team did
    // not rule it out for red.
    Assembly* blue = Body({0.0f, 0.0f}, 60, "blue");
    Assembly* neutral = Body({5.0f, 0.0f}, 10);
    EXPECT_FALSE(mPlayers->IsRespawnCandidate(red, blue, "Kelvan"));
    EXPECT_TRUE(mPlayers->IsRespawnCandidate(red, neutral, "Kelvan"));
    ASSERT_TRUE(mPlayers->RespawnController(red));
    EXPECT_EQ(red->mAssemblyLinked, neutral);
    EXPECT_EQ(neutral->mTeamTag, "red") << "an empty team tag takes the player's";

    Controller* anyone = mPlayers->AddController(nullptr, true, true);
    // No team was set on this player, and the blue body that red was refused is allowed.
    EXPECT_TRUE(mPlayers->IsRespawnCandidate(anyone, blue, "Kelvan"));
    EXPECT_TRUE(mPlayers->IsRespawnCandidate(anyone, blue, ""));
}

TEST_F(ScenePlayersTest, QueriesFindPlayersByKindAndAssembliesByTag)
{
    // The flag is on only while the controllers are added. The 1000 silicon and the cheated mark
    // are still there after it is cleared, so they are given at that moment and not looked up
    // later.
    mPlayers->mCheatFullResources = true;
    Assembly* body = Body({0.0f, 0.0f}, 0);
    // Added first and with both flags false, script stands ahead of local in the list, so the
    // human queries have to pass over it instead of taking the first entry.
    Controller* script = mPlayers->AddController(nullptr, false, false);
    Controller* local = mPlayers->AddController(body, true, true);
    mPlayers->mCheatFullResources = false;
    EXPECT_EQ(local->mResSilicon, 1000.0f);
    EXPECT_TRUE(local->mHasCheatedResources);
    EXPECT_EQ(local->mCamera.mViewportSize, VectorF(1920.0f, 1080.0f));
    EXPECT_EQ(mPlayers->GetFirstLocalHumanController(), local);
    EXPECT_EQ(mPlayers->GetKeyboardMouseController(), nullptr);
    EXPECT_EQ(mPlayers->GetAliveHumanControllersCount(), 1);
    EXPECT_EQ(mPlayers->GetSelectedControllerAssembly(), nullptr) << "the first one drives nothing";
    BasicArray<Controller*> humans;
    mPlayers->GetHumanControllers(humans);
    ASSERT_EQ(humans.count, 1);
    EXPECT_EQ(humans.data[0], local);
    EXPECT_EQ(mPlayers->GetControllerWithGameControllerAttached(-1), script);
    // Only the body's flag changes; the controller stays in the list, but its player no longer
    // counts as alive.
    body->mDead = true;
    EXPECT_EQ(mPlayers->GetAliveHumanControllersCount(), 0);

    Assembly* other = Body({3.0f, 0.0f}, 0);
    BasicArray<Assembly*> found;
    // The second argument filters: -1 takes both bodies, the dead and driven one included, while 1
    // leaves other and 0 leaves body.
    mPlayers->GetAssembliesByTag("Kelvan", -1, found);
    EXPECT_EQ(found.count, 2);
    // Emptied between searches so that the next count comes from that search alone; passing the
    // present capacity keeps the storage.
    found.SetSize(0, found.capacity);
    mPlayers->GetAssembliesByTag("Kelvan", 1, found);
    ASSERT_EQ(found.count, 1);
    EXPECT_EQ(found.data[0], other);
    found.SetSize(0, found.capacity);
    mPlayers->GetAssembliesByTag("Kelvan", 0, found);
    ASSERT_EQ(found.count, 1);
    EXPECT_EQ(found.data[0], body);
}

TEST_F(ScenePlayersTest, BlueprintRecordsAndTheMenuSelectionStayValid)
{
    SceneCore& s = *mCore;
    // One blueprint name has one record. The first note's 1.5 is held to 1.0, and the second note
    // neither lowers it to 0.2 nor moves the record from assembly 4 to 5.
    mPlayers->NoteBPBeingScanned("Rover", {1.0f, 2.0f}, 4, 1.5f);
    mPlayers->NoteBPBeingScanned("Rover", {9.0f, 9.0f}, 5, 0.2f);
    ASSERT_EQ(mPlayers->mBPsBeingScannedByControllers.count, 1);
    EXPECT_EQ(mPlayers->mBPsBeingScannedByControllers.data[0]->mAssemblyID, 4);
    EXPECT_EQ(mPlayers->mBPsBeingScannedByControllers.data[0]->mProgress, 1.0f);

    Assembly* body = Body({0.0f, 0.0f}, 0);
    Controller* player = mPlayers->AddController(body, true, true);
    BlueprintMenu& menu = player->mBlueprintMenu;
    ASSERT_TRUE(menu.AddBlueprint("Crane Big", false, 100.0f));
    // Later checks compare with this count and not with 0, so records made before this point do
    // not matter.
    const int32_t added = mPlayers->mBPsAddedToControllers.count;
    EXPECT_FALSE(player->AddBlueprintToMenu("Crane Big", {}, false, 0.5f, true)) << "it was in the menu";
    EXPECT_EQ(mPlayers->mBPsAddedToControllers.count, added);
    EXPECT_EQ(mPlayers->mBPsFullyScannedByControllers.count, 0);
    // Scans of an incomplete entry add up: 0.5 made no full-scan record, and 0.6 more, 1.1 in all,
    // makes one. The record names the body the player drives.
    player->AddBlueprintToMenu("Crane Big", {}, false, 0.6f, true);
    ASSERT_EQ(mPlayers->mBPsFullyScannedByControllers.count, 1);
    EXPECT_EQ(mPlayers->mBPsFullyScannedByControllers.data[0]->mAssemblyID, body->mID);
    EXPECT_TRUE(player->AddBlueprintToMenu("Drill", {}, true, 0.0f, true));
    EXPECT_EQ(mPlayers->mBPsAddedToControllers.count, added + 1);

    // The menu closes on an accepted complete blueprint.
    ASSERT_EQ(menu.GetSelectedEntryName(), "Drill");
    menu.Open();
    // Accept was down in the previous step and is up in this one, so the menu acts on the release
    // of the button, not on the press.
    player->mActionsPrevious = ActionBit(Action::MenuAccept);
    player->mActions = 0;
    player->UpdateBlueprintMenu(StepOf(s).mDt);
    EXPECT_EQ(player->GetChosenBlueprint(), "Drill");
    EXPECT_FALSE(menu.mOpen);

    // A selection outside the lists after a library change becomes -1.
    menu.mCategoryNames.selected = menu.mCategoryNames.count + 2;
    menu.mCategories.selected = menu.mCategories.count + 2;
    mPlayers->ClampPlayerMenuSelections();
    EXPECT_EQ(menu.mCategoryNames.selected, -1);
    EXPECT_EQ(menu.mCategories.selected, -1);
    EXPECT_EQ(menu.GetSelectedEntry(), nullptr);
    menu.mCategories.selected = 0;
    mPlayers->ClampPlayerMenuSelections();
    EXPECT_EQ(menu.mCategories.selected, 0) << "a selection inside stays";
    DefaultMan<BlueprintMenuEntry>& entries = menu.mCategories.data[0]->mEntries;
    // The count is the first index past the end, the smallest one that has to be cleared.
    entries.selected = entries.count;
    mPlayers->ClampPlayerMenuSelections();
    EXPECT_EQ(entries.selected, -1) << "an entry the category lost";

    // A reset starts the next scene without the records of this one.
    test::Shared<SceneSetUp>().Reset();
    EXPECT_EQ(mPlayers->mBPsAddedToControllers.count, 0);
    EXPECT_EQ(mPlayers->mBPsBeingScannedByControllers.count, 0);
    EXPECT_EQ(mPlayers->mBPsFullyScannedByControllers.count, 0);
}

}  // namespace
}  // namespace SLV
