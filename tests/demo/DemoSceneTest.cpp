// The shipped demo scene, exactly as it lies in data/, run end to end and
// headless: its activity becomes live assemblies that step, break, and the
// scene saves and reloads with nothing lost.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "DemoScene.h"
#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "common/SharedOwners.h"
#include "foundation/File.h"
#include "foundation/PackedFile.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneServices.h"
#include "gameplay/SceneUpdate.h"
#include "particles/PS.h"
#include "persistence/SceneFileIO.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/LuaMan.h"
#include "world/Light.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"

namespace SLV {
namespace {

class DemoSceneTest : public test::DemoSceneFixture
{
protected:
    // The scene is shared between cases, so the threshold goes back to the list's own default.
    void TearDown() override { ListsOf(Core()).mMOs.mParallelMinActive = MOList::ParallelMinActive; }
    void SetUp() override
    {
        DemoSceneFixture::SetUp();
        // Set for each case, because the last run of the threaded comparison leaves it off.
        sDemo->mOptions.mParallelismEnabled = true;
        // The demo is small: its threaded runs go to the pool at any size.
        ListsOf(Core()).mMOs.mParallelMinActive = 0;
    }

    // Steps the scene alone; the activity's own step is not called here.
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            Part<SceneUpdate>().Update();
    }
    // Reads a number the demo's scripts keep in a Lua global, or -1 when it is unset or not a
    // number, which no counter expected below can be mistaken for. The pop leaves the Lua stack as
    // it was found.
    double Global(const char* name) const
    {
        lua_State* state = RuntimeOf(Core()).mLuaMan->mLuaState;
        lua_getglobal(state, name);
        const double value = lua_isnumber(state, -1) ? lua_tonumber(state, -1) : -1.0;
        lua_pop(state, 1);
        return value;
    }
    // Every MO's pose, bit for bit.
    uint64_t PoseHash() const
    {
        // Each value is xored in and the result multiplied, so the order counts too: the same
        // poses in another list order give another hash. Velocities are not part of it.
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](float f) {
            uint32_t bits = 0;
            // The raw bits are hashed, with no tolerance: a difference in the last bit shows, and
            // 0.0 and -0.0 count as different.
            std::memcpy(&bits, &f, 4);
            h = (h ^ bits) * 1099511628211ull;
        };
        for (int32_t i = 0; i < ListsOf(Core()).mMOs.count; ++i)
        {
            const MO* mo = ListsOf(Core()).mMOs.data[i];
            mix(mo->mPosition.mX);
            mix(mo->mPosition.mY);
            mix(mo->mOrientation);
        }
        return h;
    }
};

// Checks the loaded rover and player first, then the same rover after 600 steps, so that a failure
// tells a bad load from bad stepping.
TEST_F(DemoSceneTest, ActivityBecomesLiveAssembliesThatStepAndRunTheirScripts)
{
    ASSERT_TRUE(Load());
    Scene& holder = *mScene;
    SceneCore& s = test::CoreOf(holder);
    SceneFields& fields = test::OwnerOf<SceneFields>(holder);
    SceneServices& services = test::OwnerOf<SceneServices>(holder);
    // The player, the rover and a body of each material to atomize.
    ASSERT_EQ(RuntimeOf(s).mActivity->GetCount(), 7);
    Assembly* kelvan = Tagged("Kelvan");
    Assembly* rover = Named("Roduriv Rover");
    ASSERT_NE(kelvan, nullptr);
    ASSERT_NE(rover, nullptr);
    // The player's assembly is the selected one and has a controller.
    EXPECT_EQ(services.GetSelectedAssembly(), kelvan);
    EXPECT_NE(kelvan->mController, nullptr);
    // A chassis and two wheels, held by one joint for each wheel; the exhaust and the light must
    // both be linked to the chassis.
    ASSERT_EQ(rover->mMOs.count, 3);
    ASSERT_EQ(rover->mJoints.count, 2);
    ASSERT_EQ(rover->mPSs.count, 1);
    ASSERT_EQ(rover->mLights.count, 1);
    EXPECT_EQ(rover->mPSs.data[0]->mMOLinked, rover->GetMOByName("Chassis"));
    EXPECT_EQ(rover->mLights.data[0]->mLinkedMO, rover->GetMOByName("Chassis"));
    // Checked again after the steps: the build count must stay at 1 while the update counts grow.
    EXPECT_EQ(Global("roduriv_rover_builds"), 1.0);

    const VectorF start = rover->GetMOByName("Chassis")->mPosition;
    // Gravity is radial, so height is the distance from its centre, not a y coordinate.
    const float startHeight = (start - fields.mGravityCenter).GetLength();
    Steps(600);

    // Fallen onto the ground under radial gravity, and still in one piece.
    MO* chassis = rover->GetMOByName("Chassis");
    ASSERT_NE(chassis, nullptr);
    EXPECT_NE(chassis->mPosition, start);
    EXPECT_LT((chassis->mPosition - fields.mGravityCenter).GetLength(), startHeight);
    // The ground has a radius of about 20, so a chassis nearer the centre than that would have
    // sunk into it.
    EXPECT_GT((chassis->mPosition - fields.mGravityCenter).GetLength(), 20.0f);
    // Standing on its wheels.
    for (const char* wheel : {"Wheel L", "Wheel R"})
        EXPECT_LT((rover->GetMOByName(wheel)->mPosition - fields.mGravityCenter).GetLength(),
                  (chassis->mPosition - fields.mGravityCenter).GetLength())
            << wheel;
    // The count is asserted again because the loop below would pass on an empty list, with every
    // axle broken.
    ASSERT_EQ(rover->mJoints.count, 2);
    for (int32_t i = 0; i < rover->mJoints.count; ++i)
    {
        // Both anchors of a sound joint lie at the same place in the world; the gap allowed is
        // 0.05 units.
        const Joint& joint = *rover->mJoints.data[i];
        EXPECT_LT((joint.GetWorldPositionA() - joint.GetWorldPositionB()).GetLength(), 0.05f) << joint.mName;
    }
    // The scene's fountain and the rover's exhaust emit.
    ASSERT_EQ(ListsOf(s).mPSs.mPSs.count >= 2, true);
    // Only systems that belong to the scene itself are summed; the rover's exhaust is checked on
    // its own, so neither can cover for the other.
    int32_t sceneLive = 0;
    for (int32_t i = 0; i < ListsOf(s).mPSs.mPSs.count; ++i)
        if (ListsOf(s).mPSs.mPSs.data[i]->mIncludeInScene)
            sceneLive += ListsOf(s).mPSs.mPSs.data[i]->mLiveCount;
    EXPECT_GT(sceneLive, 0);
    EXPECT_GT(rover->mPSs.data[0]->mLiveCount, 0);
    EXPECT_EQ(Global("roduriv_rover_builds"), 1.0);
    // The bound leaves a slack of 100 of the 600 steps.
    EXPECT_GE(Global("roduriv_rover_updates"), 500.0);
    EXPECT_GE(Global("roduriv_kelvan_updates"), 500.0);
}

// Breaks one axle by hand and expects a new assembly to take the wheel, while the rover keeps the
// chassis and the other wheel.
TEST_F(DemoSceneTest, BreakingAnAxleSplitsOffTheWheel)
{
    ASSERT_TRUE(Load());
    Steps(60);
    Assembly* rover = Named("Roduriv Rover");
    ASSERT_NE(rover, nullptr);
    // Taken after the rover has settled and before the break, so the one extra assembly can only
    // come from what follows.
    const int32_t assemblies = ListsOf(Core()).mAssemblies.count;
    MO* wheel = rover->GetMOByName("Wheel L");
    ASSERT_NE(wheel, nullptr);
    // BreakJointNow is given a place in the scene's joint list, not in the rover's, so the axle is
    // searched for by name there; -1 means it was not found.
    int32_t axle = -1;
    for (int32_t i = 0; i < ListsOf(Core()).mJoints.count; ++i)
        if (ListsOf(Core()).mJoints.data[i]->mName == "Axle L")
            axle = i;
    ASSERT_GE(axle, 0);
    ASSERT_TRUE(Part<SceneContent>().BreakJointNow(axle));
    Steps(60);
    EXPECT_EQ(ListsOf(Core()).mAssemblies.count, assemblies + 1);
    EXPECT_EQ(rover->mMOs.count, 2);
    // The pointer was taken before the break: the wheel must be the same body handed over to
    // another assembly.
    ASSERT_NE(wheel->mAssemblyLinked, nullptr);
    EXPECT_NE(wheel->mAssemblyLinked, rover);
    EXPECT_TRUE(wheel->mAssemblyLinked->mBrokenOff);
}

// Two round trips. The first saves a scene that has been played and compares counts and settings
// after loading; the second saves a freshly loaded scene twice and compares the bytes.
TEST_F(DemoSceneTest, SavedAndReloadedNothingIsLostAndTheBytesStay)
{
    ASSERT_TRUE(Load());
    Scene& holder = *mScene;
    SceneCore& s = test::CoreOf(holder);
    SceneFields& fields = test::OwnerOf<SceneFields>(holder);
    SceneFileIO& fileIO = test::OwnerOf<SceneFileIO>(holder);
    SceneTerrain& terrain = test::OwnerOf<SceneTerrain>(holder);
    const int32_t tos = terrain.mTOs.count;
    const int32_t layers = ListsOf(s).mLayers.GetCount();
    const int32_t groups = terrain.mGroups.count;
    // The list also holds lights of assemblies, such as the rover's, so only those marked as the
    // scene's are counted. The particle systems below are counted the same way.
    int32_t sceneLights = 0;
    for (int32_t i = 0; i < ListsOf(s).mLights.GetCount(); ++i)
        sceneLights += ListsOf(s).mLights.GetAt(i)->mIncludeInScene ? 1 : 0;
    int32_t scenePSs = 0;
    for (int32_t i = 0; i < ListsOf(s).mPSs.mPSs.count; ++i)
        scenePSs += ListsOf(s).mPSs.mPSs.data[i]->mIncludeInScene ? 1 : 0;
    EXPECT_EQ(tos, 2);
    EXPECT_EQ(sceneLights, 1);
    EXPECT_EQ(scenePSs, 1);
    // Played before saving, so the save has to cope with moved bodies and live particles.
    Steps(600);

    // Saved under its own name, as a player would; the shipped copy comes back after.
    const std::string name = "Roduriv";
    File preview;
    preview.SaveBytes("\x89PNG", 4);
    ASSERT_TRUE(fileIO.SaveScene(preview, false, FileTypeScene));

    // Loaded into the same holder, so the references taken above go on to show the reloaded scene.
    // There is no Reset here, unlike in Load().
    ASSERT_TRUE(fileIO.LoadScene(u"Roduriv", {.mCreateActivityAssemblies = true}));
    EXPECT_EQ(terrain.mTOs.count, tos);
    EXPECT_EQ(ListsOf(s).mLayers.GetCount(), layers);
    EXPECT_EQ(terrain.mGroups.count, groups);
    int32_t lights = 0;
    for (int32_t i = 0; i < ListsOf(s).mLights.GetCount(); ++i)
        lights += ListsOf(s).mLights.GetAt(i)->mIncludeInScene ? 1 : 0;
    EXPECT_EQ(lights, sceneLights);
    int32_t pss = 0;
    for (int32_t i = 0; i < ListsOf(s).mPSs.mPSs.count; ++i)
        pss += ListsOf(s).mPSs.mPSs.data[i]->mIncludeInScene ? 1 : 0;
    EXPECT_EQ(pss, scenePSs);
    ASSERT_EQ(RuntimeOf(s).mActivity->GetCount(), 7);
    // The order of the entries must survive as well, with the player first.
    EXPECT_EQ(RuntimeOf(s).mActivity->GetAt(0)->mName, "Kelvan.png");
    EXPECT_TRUE(RuntimeOf(s).mActivity->GetAt(0)->mIsPlayer);
    EXPECT_EQ(RuntimeOf(s).mActivity->GetAt(1)->mName, "Roduriv Rover.png");
    EXPECT_TRUE(fields.mRadialGravity);
    EXPECT_EQ(fields.mGravityCenter, VectorF(512.0f, 512.0f));
    EXPECT_EQ(fileIO.mEmbeddedBlueprints.mItems.count, 7);
    EXPECT_NE(Tagged("Kelvan"), nullptr);
    EXPECT_NE(Named("Roduriv Rover"), nullptr);

    // Unchanged, a loaded file saves to the same bytes.
    ASSERT_TRUE(fileIO.SaveScene(preview, false, FileTypeScene));
    // Taken from a save made right after a load. No step may run between here and the next save,
    // or the scene would no longer be unchanged.
    const std::string first = sDemo->Bytes(name);
    ASSERT_TRUE(fileIO.LoadScene(u"Roduriv", {.mCreateActivityAssemblies = true}));
    ASSERT_TRUE(fileIO.SaveScene(preview, false, FileTypeScene));
    // Compared inside EXPECT_TRUE, so a failure does not print two whole binary files.
    EXPECT_TRUE(sDemo->Bytes(name) == first) << "the second save differs";
    sDemo->RestoreShippedScene();
}

// The same 600 steps three times, each from a fresh load. Runs 0 and 1 are threaded and must agree
// with each other; run 2 is serial and must agree with run 0. With the threshold at 0 from SetUp,
// even this small scene takes the threaded path.
TEST_F(DemoSceneTest, RunsRepeatAndTheThreadedStepMatchesTheSerialOne)
{
    uint64_t hashes[3] = {};
    for (int run = 0; run < 3; ++run)
    {
        sDemo->mOptions.mParallelismEnabled = run != 2;
        ASSERT_TRUE(Load());
        Steps(600);
        hashes[run] = PoseHash();
    }
    // If this one fails, the threaded step does not repeat itself, and the comparison with the
    // serial run says little.
    EXPECT_EQ(hashes[0], hashes[1]) << "two resets";
    EXPECT_EQ(hashes[0], hashes[2]) << "threaded and serial";
}

}  // namespace
}  // namespace SLV
