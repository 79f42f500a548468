// One activity entry becomes its assembly under the reset's switches: the
// broken part of partly built entries, the broken state, the controller of a
// standard player, and respawning selected entries.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "common/ActivityBlueprints.h"
#include "common/SharedOwners.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/settings/UserConfig.h"
#include "gameplay/SceneActivityAssemblies.h"
#include "gameplay/SceneContent.h"
#include "persistence/BlueprintFileIO.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "platform/win/WinApi.h"
#include "render/PictureFixtures.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneWorldCalls.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// Blueprints of two equal comb-shaped MOs "A" and "B" on a joint, saved into the data
// drive's "Blueprints" folder under names unique to the process.
class ActivityEntryAssembliesTest : public test::TextureFolderTest
{
protected:
    // The scripts are opened once for the whole suite and closed after its last test, not around
    // each test.
    static void SetUpTestSuite() { test::ActivityScripts::Open(); }
    static void TearDownTestSuite()
    {
        // Runs without a fixture object, which is why SetUp also keeps the core in a static
        // member.
        test::ActivityScripts::Close(sCore);
        sCore = nullptr;
    }
    void SetUp() override
    {
        TextureFolderTest::SetUp();
        // A comb: a bar with six teeth, so that an MO has many triangles.
        std::vector<std::string> comb(8, std::string(48, '#'));
        for (int row = 0; row < 40; ++row)
            comb.push_back("####....####....####....####....####....####....");
        // SaveBlueprint names this picture as the texture of both MOs, so it must be written
        // before any test saves a blueprint.
        Write("slab.png", test::ArtPng(comb));
        sCore = mCore = &test::SharedCore();
    }
    void TearDown() override
    {
        // The entries go before the scene is reset, and the saved blueprints and the texture
        // folder only after it, so nothing in the scene outlives the files it came from.
        RuntimeOf(mCore)->mActivity->ClearAll();
        test::Shared<SceneSetUp>().Reset();
        mSaved.RemoveAll();
        TextureFolderTest::TearDown();
    }

    // Builds the two-MO assembly in the scene, saves it as a blueprint and deletes it again, so
    // the test starts with only the file. Returns the file name with its extension, or an empty
    // string when no assembly could be added.
    std::string SaveBlueprint(const std::string& base, const std::string& script = "")
    {
        const std::string name = test::SavedBlueprints::Name(base);
        Assembly* a = ListsOf(mCore)->mAssemblies.Add();
        EXPECT_NE(a, nullptr);
        if (!a)
            return "";
        // The assembly is put in the scene before its blueprint is filled in and built.
        PutInScene(*a, *NamesOf(mCore));
        Blueprint& b = a->mBlueprint;
        b.mName = name;
        b.mScript = script;
        const std::u16string texture = Name("slab.png");
        for (const char* mo : {"A", "B"})
        {
            BlueprintMO& entry = *b.mMOs.AddNew();
            entry.mName = mo;
            entry.mTextureFile = std::string(texture.begin(), texture.end());
            // Only "A" is the master.
            entry.mMaster = mo[0] == 'A';
        }
        BlueprintJoint& joint = *b.mJoints.AddNew();
        joint.mName = "J";
        joint.mObjAName = "A";
        joint.mObjBName = "B";
        // The joint holds A to the right of its centre and B to the left of its own, so the two
        // MOs lie side by side instead of on top of each other.
        joint.mObjAPos = {0.2f, 0.0f};
        joint.mObjBPos = {-0.2f, 0.0f};
        joint.mPoses.EnsureIdlePose();
        joint.mPoses.mSelected = 0;
        EXPECT_TRUE(test::Shared<BlueprintFileIO>().BuildAssemblyFromBlueprint(a, {}));
        return mSaved.SaveAndDelete(a);
    }
    ActivityBlueprint& Placed(const std::string& name, VectorF position)
    {
        return test::PlaceEntry(*mCore, name, position);
    }
    // The reset's passes for one entry: spawn, then one switch at a time.
    Assembly* Create(ActivityBlueprint& entry)
    {
        // Pass 1 makes the assembly that the later passes work on, so it must come first. Passes 2
        // to 5 and 7 follow; 6 is left out.
        test::Shared<SceneActivityAssemblies>().CreateActivityBlueprintAssembly(&entry, EntryWork::OfPass(1));
        for (int pass = 2; pass <= 7; ++pass)
            if (pass != 6)
                test::Shared<SceneActivityAssemblies>().CreateActivityBlueprintAssembly(&entry,
                                                                                        EntryWork::OfPass(pass));
        return entry.GetAssembly();
    }
    // Sums over all MOs, so the result does not depend on how a broken part is divided among them.
    static int32_t Triangles(const Assembly& a)
    {
        int32_t total = 0;
        for (int32_t i = 0; i < a.mMOs.count; ++i)
            total += a.mMOs.data[i]->mShape.mTriangles.count;
        return total;
    }
    static std::set<std::string> MONames(const Assembly& a)
    {
        std::set<std::string> names;
        for (int32_t i = 0; i < a.mMOs.count; ++i)
            names.insert(a.mMOs.data[i]->mName);
        // MOs of equal name collapse into one element, so this tells which halves are present, not
        // how many pieces.
        return names;
    }
    // A global that was never assigned reads as nil, which shows that a script has not run. The
    // pushed value is popped again to leave the Lua stack at its old height.
    bool GlobalIsNil(const char* name)
    {
        lua_State* state = RuntimeOf(mCore)->mLuaMan->mLuaState;
        lua_getglobal(state, name);
        const bool nil = lua_isnil(state, -1);
        lua_pop(state, 1);
        return nil;
    }

    static inline SceneCore* sCore = nullptr;
    SceneCore* mCore = nullptr;
    test::SavedBlueprints mSaved;
};

// Counts the triangles of the whole assembly first, then makes the same entry again with different
// parts and checks the count against that total.
TEST_F(ActivityEntryAssembliesTest, BrokenPartKeepsItsShareOfTheTriangles)
{
    const std::string name = SaveBlueprint("Part");
    ActivityBlueprint& whole = Placed(name, {300, 300});
    Assembly* reference = Create(whole);
    ASSERT_NE(reference, nullptr);
    const int32_t total = Triangles(*reference);
    // With only a few triangles the tolerance of two around the half would accept nearly anything.
    ASSERT_GT(total, 10);
    test::Shared<SceneActivityAssemblies>().RemoveActivityBlueprintAssembly(&whole);
    EXPECT_EQ(whole.GetAssembly(), nullptr);
    EXPECT_EQ(whole.mAssemblyId, -1);

    struct Case
    {
        float part;
        int32_t atLeast;
        int32_t atMost;
    };
    // A part of 1 keeps everything and 0 still leaves one triangle. 0.999 must lose at least one,
    // so it may not round up to whole, and 0.5 may miss the half by two: a total of 40 allows 18
    // to 22.
    const Case cases[] = {{1.0f, total, total}, {0.0f, 1, 1}, {0.999f, 1, total - 1}, {0.5f, total / 2 - 2, total / 2 + 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.part);
        // Alone in the activity, so nothing earlier shifts its start.
        whole.mBrokenPart = c.part;
        Assembly* a = Create(whole);
        ASSERT_NE(a, nullptr);
        EXPECT_GE(Triangles(*a), c.atLeast);
        EXPECT_LE(Triangles(*a), c.atMost);
        // Any part below 1 drops the lights and PSs, even at 0.999.
        if (c.part != 1.0f)
        {
            EXPECT_EQ(a->mLights.count + a->mPSs.count, 0);
        }
        // The entry stays in the activity, so its assembly must go before the next case makes
        // another.
        test::Shared<SceneActivityAssemblies>().RemoveActivityBlueprintAssembly(&whole);
    }
}

// Two entries of one blueprint, each at half, must together give the whole: the second starts
// where the first stopped.
TEST_F(ActivityEntryAssembliesTest, ConsecutiveHalvesOfOneBlueprintAreComplementary)
{
    const std::string name = SaveBlueprint("Halves");
    ActivityBlueprint& first = Placed(name, {300, 300});
    ActivityBlueprint& second = Placed(name, {320, 300});
    first.mBrokenPart = second.mBrokenPart = 0.5f;
    EXPECT_FLOAT_EQ(RuntimeOf(mCore)->mActivity->GetBrokenPartPhase(0), 0.0f);
    // The first entry used up 0 to 0.5, so the second covers 0.5 to 1. As the MOs have equal
    // triangles, that border falls exactly between "A" and "B".
    EXPECT_FLOAT_EQ(RuntimeOf(mCore)->mActivity->GetBrokenPartPhase(1), 0.5f);
    Assembly* a = Create(first);
    Assembly* b = Create(second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(MONames(*a), std::set<std::string>{"A"});
    EXPECT_EQ(MONames(*b), std::set<std::string>{"B"});
    // The joint went with the half it held.
    EXPECT_EQ(a->mJoints.count + b->mJoints.count, 0);
}

// Runs the passes on a broken entry and checks that its MOs lose their joint and are marked to
// break, and that its Build function was not called.
TEST_F(ActivityEntryAssembliesTest, BrokenEntryCracksEveryMOAndSkipsItsBuildScript)
{
    const std::string name = SaveBlueprint("Wreck", "function Blueprint.Build(a) wreck_built = true end");
    ActivityBlueprint& entry = Placed(name, {300, 300});
    entry.mIsBroken = true;
    test::Shared<SceneActivityAssemblies>().CreateActivityBlueprintAssembly(&entry, EntryWork::OfPass(1));
    Assembly* a = entry.GetAssembly();
    ASSERT_NE(a, nullptr);
    // Collected before the later passes, because these split the assembly and its own list would
    // then no longer hold both MOs.
    std::vector<MO*> mos(a->mMOs.data, a->mMOs.data + a->mMOs.count);
    ASSERT_EQ(mos.size(), 2u);
    for (int pass = 2; pass <= 7; ++pass)
        if (pass != 6)
            test::Shared<SceneActivityAssemblies>().CreateActivityBlueprintAssembly(&entry, EntryWork::OfPass(pass));
    for (MO* mo : mos)
    {
        SCOPED_TRACE(mo->mName);
        EXPECT_EQ(mo->mJoints.count, 0);
        EXPECT_TRUE(mo->mBreakRequested);
        EXPECT_TRUE(mo->mExploded);
        // Never the index one past the last outline point.
        EXPECT_GE(mo->mBreakAtPoint, 0);
        EXPECT_LT(mo->mBreakAtPoint, mo->mShape.mOutlineCount);
    }
    // Without joints the two MOs are two assemblies now.
    EXPECT_NE(mos[0]->mAssemblyLinked, mos[1]->mAssemblyLinked);
    EXPECT_TRUE(GlobalIsNil("wreck_built"));

    // The same blueprint whole runs its script.
    ActivityBlueprint& sound = Placed(name, {330, 300});
    // Shows that the script does work, so the nil above came from the broken state and not from a
    // faulty script. The order matters, as the global stays set once this has run.
    ASSERT_NE(Create(sound), nullptr);
    EXPECT_FALSE(GlobalIsNil("wreck_built"));
}

TEST_F(ActivityEntryAssembliesTest, StandardKelvanGetsAControllerAndRespawnMakesANewAssembly)
{
    UserConfig config;
    const std::string name = SaveBlueprint("Standard");
    // Cuts off the four characters of ".png", as the setting holds the bare name.
    config.mStandardKelvanPicture = name.substr(0, name.size() - 4);
    ActivityBlueprint& standard = Placed(ActivityBlueprint::StandardKelvanName, {300, 300});
    ActivityBlueprint& plain = Placed(name, {330, 300});
    // With the player flag off, the controller can only come from the standard name. The plain
    // entry uses the same picture and gets none.
    standard.mIsPlayer = false;
    Assembly* player = Create(standard);
    Assembly* other = Create(plain);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(player->mController, nullptr);
    EXPECT_EQ(other->mController, nullptr);

    // Only the selected entry is made again.
    plain.mSelected = true;
    const int32_t oldId = plain.mAssemblyId;
    // Respawning must replace the assembly: a new id with an unchanged count proves that the old
    // one was removed as well.
    const int32_t count = ListsOf(mCore)->mAssemblies.count;
    test::Shared<SceneActivityAssemblies>().RespawnSelectedActivityBlueprints();
    ASSERT_NE(plain.GetAssembly(), nullptr);
    EXPECT_NE(plain.mAssemblyId, oldId);
    EXPECT_EQ(ListsOf(mCore)->mAssemblies.count, count);
    // The same pointer as before, so the unselected entry was left alone.
    EXPECT_EQ(standard.GetAssembly(), player);
}

}  // namespace
}  // namespace SLV
