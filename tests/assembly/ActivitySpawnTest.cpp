// A scene reset turns activity entries into live assemblies from real
// blueprint files: their links, vectors and values, and the order in which
// the entries' Build hooks and the activity's own run.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <memory>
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
#include "foundation/SLVLogger.h"
#include "gameplay/SceneContent.h"
#include "persistence/BlueprintFileIO.h"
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

// The one set-up scene of the program; blueprint files go into the data
// drive's "Blueprints" folder under names unique to the process.
class ActivitySpawnTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!gSLVLogger)
            sLogger = new SLVLogger;
        test::ActivityScripts::Open();
    }
    static void TearDownTestSuite()
    {
        test::ActivityScripts::Close(sCore);
        sCore = nullptr;
        delete sLogger;
        sLogger = nullptr;
    }
    void SetUp() override { sCore = mCore = &test::SharedCore(); }
    void TearDown() override
    {
        RuntimeOf(mCore)->mActivity->ClearAll();
        test::Shared<SceneSetUp>().Reset();
        mSaved.RemoveAll();
    }

    // Saves a blueprint without parts under a process-unique name; returns the entry name.
    std::string SaveBlueprint(const std::string& base, const std::string& script = "")
    {
        Assembly* a = ListsOf(mCore)->mAssemblies.Add();
        EXPECT_NE(a, nullptr);
        if (!a)
            return "";
        PutInScene(*a, *NamesOf(mCore));
        a->mBlueprint.mName = test::SavedBlueprints::Name(base);
        a->mBlueprint.mScript = script;
        return mSaved.SaveAndDelete(a);
    }
    ActivityBlueprint& Placed(const std::string& name, VectorF position)
    {
        return test::PlaceEntry(*mCore, name, position);
    }
    std::string Global(const char* name)
    {
        lua_State* state = RuntimeOf(mCore)->mLuaMan->mLuaState;
        lua_getglobal(state, name);
        const std::string text = lua_isnil(state, -1) ? "nil" : lua_tostring(state, -1);
        lua_pop(state, 1);
        return text;
    }

    static inline SLVLogger* sLogger = nullptr;
    static inline SceneCore* sCore = nullptr;
    SceneCore* mCore = nullptr;
    test::SavedBlueprints mSaved;
};

TEST_F(ActivitySpawnTest, EveryEntryBuildsBeforeTheActivityBuilds)
{
    // Each hook appends its mark; the activity's also counts the assemblies it finds.
    const std::string first = SaveBlueprint("OrderA", "function Blueprint.Build(a) order = (order or '') .. 'A' end");
    const std::string second = SaveBlueprint("OrderB", "function Blueprint.Build(a) order = (order or '') .. 'B' end");
    Placed(first, {200, 200});
    Placed(second, {240, 200});
    Placed(first, {280, 200});
    Activity& activity = *RuntimeOf(mCore)->mActivity;
    activity.mScript = "function Activity.Build(a) order = (order or '') .. 'S' end";

    test::Shared<SceneSetUp>().Reset();
    for (int32_t i = 0; i < activity.GetCount(); ++i)
        EXPECT_NE(activity.GetAt(i)->GetAssembly(), nullptr) << i;
    // The reset alone runs the entries' hooks, not the activity's.
    EXPECT_EQ(Global("order"), "ABA");
    activity.Restart(true);
    EXPECT_EQ(Global("order"), "ABAS");
}

TEST_F(ActivitySpawnTest, TargetsVectorsAndValuesReachTheSpawnedAssemblies)
{
    const std::string name = SaveBlueprint("Linked");
    ActivityBlueprint& from = Placed(name, {200, 200});
    ActivityBlueprint& to = Placed(name, {240, 200});
    // Before the reset there is nothing live to link.
    ASSERT_TRUE(from.AddTargetAssembly("door", "hinge", "Linked", 1));
    ASSERT_TRUE(from.AddTargetAssembly("gone", "", "Linked", 7));
    from.AddTargetVector("spot", {203, 204});
    ASSERT_EQ(from.mTargetVectors.count, 1);
    const VectorF offset = from.mTargetVectors.data[0]->mOffset;
    TargetValues* values = from.mTargetValues.AddNew();
    ASSERT_NE(values, nullptr);
    *values = TargetValues{"speed", true, 2.5f, "fast"};

    test::Shared<SceneSetUp>().Reset();
    Assembly* a = from.GetAssembly();
    Assembly* b = to.GetAssembly();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The out-of-range target only skips its link.
    ASSERT_EQ(a->mTargets.count, 1);
    const TargetAssembly& link = *a->mTargets.data[0];
    EXPECT_EQ(link.mName, "door");
    EXPECT_EQ(link.mConnector, "hinge");
    EXPECT_EQ(link.mTargetAssemblyId, b->mID);
    ASSERT_EQ(b->mTargetedBy.count, 1);
    EXPECT_EQ(b->mTargetedBy.data[0]->mTargetAssemblyId, a->mID);
    EXPECT_EQ(b->mTargets.count, 0);
    ASSERT_EQ(a->mTargetVectors.count, 1);
    EXPECT_EQ(a->mTargetVectors.data[0]->mName, "spot");
    EXPECT_EQ(a->mTargetVectors.data[0]->mOffset, offset);
    ASSERT_EQ(a->mTargetValues.count, 1);
    const TargetValues& copied = *a->mTargetValues.data[0];
    EXPECT_EQ(copied.mTargetName, "speed");
    EXPECT_TRUE(copied.mBool);
    EXPECT_FLOAT_EQ(copied.mNumber, 2.5f);
    EXPECT_EQ(copied.mString, "fast");
    EXPECT_EQ(b->mTargetVectors.count + b->mTargetValues.count, 0);

    // Now both assemblies live: a new entry link links them at once, once.
    ASSERT_TRUE(to.AddTargetAssembly("back", "", "Linked", 0));
    EXPECT_FALSE(to.AddTargetAssembly("back", "", "Linked", 0));
    ASSERT_EQ(b->mTargets.count, 1);
    EXPECT_EQ(b->mTargets.data[0]->mName, "back");
    EXPECT_EQ(b->mTargets.data[0]->mTargetAssemblyId, a->mID);
    EXPECT_EQ(a->mTargetedBy.count, 1);
    // A link to an entry without a live assembly adds the record only.
    ASSERT_TRUE(to.AddTargetAssembly("far", "", "Linked", 9));
    EXPECT_EQ(b->mTargets.count, 1);
    EXPECT_EQ(to.mTargetAssemblies.count, 2);
}

}  // namespace
}  // namespace SLV
