// A player's blueprint menu as scripts fill and read it through the Lua class
// "Controller", on the tools fixture's library blueprints (which carry their
// mass in their files) and one more that carries a tag.
#include <gtest/gtest.h>

#include <lua.hpp>
#include <unistd.h>

#include <string>

#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

#include "assembly/Assembly.h"
#include "common/ScriptState.h"
#include "common/SharedLinkTables.h"
#include "gameplay/BlueprintLibraryLinks.h"
#include "gameplay/Controller.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/ToolsFixture.h"
#include "persistence/FileLibrary.h"
#include "script/LuaMan.h"
#include "script/handles/Handles.h"
#include "world/SceneRuntime.h"

namespace SLV::test {
namespace {

// Drives a player's blueprint menu through Lua chunks and checks the results from both sides: the
// strings the chunks return, and the C++ menu entries and scene lists behind them. Set-up saves a
// tagged blueprint, loads the folder into a private library, puts that library in place of the
// global one and publishes the player and the blueprint names as Lua globals. Each test then runs
// chunks in order against the same menu, so later expectations build on what earlier chunks added.
// Tear-down drops the Lua handle and restores the global library before the base fixture goes.
class LuaControllerMenuTest : public ToolsTest
{
protected:
    void SetUp() override
    {
        ToolsTest::SetUp();
        // Saved before the load below so that the library finds it; the process id keeps test
        // processes running side by side from sharing a file name.
        mTagged = SaveBlueprint("Cargo" + std::to_string(getpid()), {{0.0f, 0.25f}}, false, "Cargo");
        mLibrary.Load(u"Blueprints", u"*.png");
        mKept = gBlueprintLib;
        gBlueprintLib = &mLibrary;
        Global("p", HandleOfController(mPlayer));
        Global("crate", Base(mCrate));
        Global("post", Base(mPost));
        Global("cargo", Base(mTagged));
        // Starts both lists empty, so the tests can compare their counts with plain numbers.
        mPlayers->mBPsAddedToControllers.Clear();
        mPlayers->mBPsFullyScannedByControllers.Clear();
    }
    void TearDown() override
    {
        // Clearing the global and collecting at once releases the handle while the base fixture's
        // player still exists.
        Run("p = nil collectgarbage()");
        // The global points into this fixture object, so it must be put back before the object
        // dies.
        gBlueprintLib = mKept;
        ToolsTest::TearDown();
    }

    // Drops the four characters of ".png": "Crate.png" gives "Crate". A name shorter than four
    // characters would come back whole, because the subtraction wraps around.
    static std::string Base(const std::string& file) { return file.substr(0, file.size() - 4); }
    template <typename T>
    void Global(const char* name, const T& value)
    {
        luabind::globals(RuntimeOf(mCore)->mLuaMan->mLuaState)[name] = value;
    }
    std::string Run(const std::string& chunk) { return test::RunChunk(*RuntimeOf(mCore)->mLuaMan, chunk); }
    // Searches category by category and returns the first match, or null when no category has the
    // name, so tests assert on the result before using it.
    const BlueprintMenuEntry* Entry(const std::string& name) const
    {
        const DefaultMan<BlueprintMenuCategory>& categories = mPlayer->mBlueprintMenu.mCategories;
        for (int32_t c = 0; c < categories.count; ++c)
            if (const BlueprintMenuEntry* e = categories.data[c]->Find(name))
                return e;
        return nullptr;
    }

    FileLibrary mLibrary;
    FileLibrary* mKept = nullptr;
    std::string mTagged;
};

TEST_F(LuaControllerMenuTest, AddingAKnownBlueprintAgainScansItsMassAgain)
{
    const float mass = GetLibraryBlueprintMass(&test::SharedLinkTables().blueprints, Base(mCrate));
    ASSERT_GT(mass, 0.0f);
    EXPECT_EQ(Run("return p:HasAnyBlueprint('')"), "false");
    EXPECT_EQ(Run("return p:AddBlueprintToMenu(crate, VectorF(1, 2), false)"), "true");
    // False means the entry was already there, not that nothing happened: the scanned mass still
    // grows.
    EXPECT_EQ(Run("return p:AddBlueprintToMenu(crate, VectorF(1, 2), false)"), "false");
    ASSERT_NE(Entry(Base(mCrate)), nullptr);
    // Two full scans add up without a cap at the blueprint's own mass: a mass of 10 would read 20
    // here.
    EXPECT_FLOAT_EQ(Entry(Base(mCrate))->mScannedMass, 2.0f * mass);
    EXPECT_EQ(Run("return p:HasBlueprint(crate) and p:HasBlueprintFullyScanned(crate)"), "true");

    EXPECT_EQ(Run("return p:HasAnyBlueprint('')"), "true");
    // The first three letters are enough to match, while a text longer than the name is not. The
    // empty text matches any entry, but needs at least one.
    EXPECT_EQ(Run("return p:HasAnyBlueprint(crate:sub(1, 3))"), "true");
    EXPECT_EQ(Run("return p:HasAnyBlueprint(crate .. 'x')"), "false");
    EXPECT_EQ(Run("local t = p:GetBlueprints() return #t == 1 and t[1] == crate"), "true");
}

TEST_F(LuaControllerMenuTest, TwoHalfScansCompleteAnEntryAndTellTheScene)
{
    const ScenePlayers& players = *mPlayers;
    EXPECT_EQ(Run("return p:AddBlueprintToMenuPartlyScanned(post, VectorF(3, 4), false, 0.5)"), "true");
    EXPECT_EQ(players.mBPsAddedToControllers.count, 1);
    EXPECT_EQ(players.mBPsFullyScannedByControllers.count, 0);
    // Halves and quarters are exact in binary, so the fractions can be compared with == in Lua.
    EXPECT_EQ(Run("local t = p:GetPartialBlueprints() return #t == 1 and t[1][1] == post and t[1][2] == 0.5"),
              "true");
    EXPECT_EQ(Run("return p:AddBlueprintToMenuPartlyScanned(post, VectorF(3, 4), false, 0.5)"), "false");
    // 0.5 + 0.5 completes the entry, and that moment adds one record carrying the blueprint's name
    // and the ID of the player's body.
    ASSERT_EQ(players.mBPsFullyScannedByControllers.count, 1);
    EXPECT_EQ(players.mBPsFullyScannedByControllers.data[0]->mName, Base(mPost));
    EXPECT_EQ(players.mBPsFullyScannedByControllers.data[0]->mAssemblyID, mBody->mID);
    EXPECT_EQ(Run("return #p:GetPartialBlueprints()"), "0");

    // Partial entries in menu order, each with its fraction; a NaN fraction scans nothing.
    Run("p:AddBlueprintToMenuPartlyScanned(crate, VectorF(), false, 0.25, false)");
    Run("p:AddBlueprintToMenuPartlyScanned(cargo, VectorF(), false, 0/0, false)");
    // Had the NaN reached the stored amount, adding 0.5 would leave NaN and the comparison below
    // would fail.
    Run("p:AddPercScannedToBPInMenu(cargo, 0.5)");
    EXPECT_EQ(Run("local t = p:GetPartialBlueprints() return #t == 2 and t[1][1] == crate and t[1][2] == 0.25 "
                  "and t[2][1] == cargo and t[2][2] == 0.5"),
              "true");
    // Still the one from post: crate at 0.25 and cargo at 0.5 are both short of complete.
    EXPECT_EQ(players.mBPsFullyScannedByControllers.count, 1);
}

TEST_F(LuaControllerMenuTest, TheNoEffectFormsChooseByTheirThirdArgument)
{
    Run("p:AddBlueprintToMenu(crate, VectorF(), true)");
    const std::string selected = mPlayer->mBlueprintMenu.GetSelectedEntryName();
    ASSERT_EQ(selected, Base(mCrate));
    // Taken after the ordinary add, so any later rise would come from the forms under test.
    const int32_t told = mPlayers->mBPsAddedToControllers.count;
    // Its select argument selects nothing.
    EXPECT_EQ(Run("return p:AddBlueprintToMenuNoEffect('Unlisted', true)"), "true");
    EXPECT_EQ(mPlayer->mBlueprintMenu.GetSelectedEntryName(), selected);
    // A number: the fraction form; a boolean: the mark form.
    EXPECT_EQ(Run("return p:AddBlueprintToMenuNoEffect(post, false, 0)"), "true");
    ASSERT_NE(Entry(Base(mPost)), nullptr);
    // The number 0 was read as a fraction, leaving the entry unfinished; a boolean in that place
    // gives a complete one, as cargo shows below.
    EXPECT_TRUE(Entry(Base(mPost))->IsPartial());
    EXPECT_EQ(Run("return p:AddBlueprintToMenuNoEffect(cargo, true, false)"), "true");
    ASSERT_NE(Entry(Base(mTagged)), nullptr);
    EXPECT_FALSE(Entry(Base(mTagged))->IsPartial());
    EXPECT_FALSE(Entry(Base(mTagged))->mNew);
    // No form of them tells the scene.
    EXPECT_EQ(mPlayers->mBPsAddedToControllers.count, told);
}

TEST_F(LuaControllerMenuTest, TagsAndAtomizedSharesReachScriptsAsTables)
{
    // Adding all four fields also proves that each exists, since Lua raises an error on arithmetic
    // with nil.
    EXPECT_EQ(Run("local r = p:GetAtomizedResources() return r.metals + r.carbon + r.water + r.silicon == 0 "
                  "and r.metals == 0 and r.silicon == 0"),
              "true");
    Run("p:AddBlueprintToMenuNoEffect(crate, false) p:AddBlueprintToMenuNoEffect(cargo, false)");
    EXPECT_EQ(Run("local t = p:GetBlueprintsWithTag('Cargo') return #t == 1 and t[1] == cargo"), "true");
    EXPECT_EQ(Run("return #p:GetBlueprintsWithTag('Crate')"), "0");
    // This form returns a count. An entry must carry both tags and counts once even when the same
    // tag is given twice.
    EXPECT_EQ(Run("return p:GetBlueprintsWithTags('Cargo', 'Cargo')"), "1");
    EXPECT_EQ(Run("return p:GetBlueprintsWithTags('Cargo', 'Cargo', 'Other')"), "0");
    // An entry with nothing scanned yet is no complete blueprint.
    Run("p:AddMassScannedToBPInMenu(post, 0)");
    // The two complete ones are crate and cargo; post is in the menu but left out of the list.
    EXPECT_EQ(Run("return p:HasBlueprint(post) and #p:GetBlueprints() == 2"), "true");
}

}  // namespace
}  // namespace SLV::test
