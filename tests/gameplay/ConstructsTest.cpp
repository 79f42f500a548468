// The Assembler, constructs and holograms on the tools fixture, played
// through the player's buttons as a script would.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <unistd.h>
#include <vector>

#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "common/SharedOwners.h"
#include "foundation/SLVLogger.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerActions.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneHolograms.h"
#include "gameplay/ScenePlayers.h"
#include "gameplay/SceneTools.h"
#include "gameplay/SceneUpdate.h"
#include "gameplay/ToolsFixture.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/LuaMan.h"
#include "script/bind/CurrentScene.h"
#include "script/bind/LuaFields.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneCameras.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"

namespace SLV::test {
namespace {

namespace fs = std::filesystem;

// Where a placed crate rests clear of the ground, 3 units ahead.
const VectorF Ahead{ToolsTest::PlayerX + 3.0f, ToolsTest::GroundY + 0.35f};

// Looks the assembly up afresh from the construct's stored ID, so the construct itself must still
// exist. Once a build has completed, the construct pointer is stale and must not be passed here.
// Callers check the result for null, since a construct may have no assembly yet.
Assembly* BuiltOf(SceneCore& s, const Construct* c)
{
    return c ? ListsOf(s).mAssemblies.GetByID(c->mAssemblyID) : nullptr;
}

// Drives construct tests through the same button presses a player makes. PlaceAt turns a blueprint
// into a placed construct, Steps then lets the Assembler work on it, and BuildUntilDone runs until
// no construct is left. A construct pointer returned by Choose or PlaceAt goes stale once the
// construct is completed, interrupted or deleted, so tests copy the IDs they need beforehand.
class ConstructsTest : public ToolsTest
{
protected:
    // Chooses the blueprint, then holds Tool1 for one step to place the hologram. The release
    // comes without a step of its own, so the game sees it during the caller's next Steps. The
    // checks are EXPECT because gtest's ASSERT macros need a void function; callers therefore
    // assert on the returned pointer themselves.
    Construct* PlaceAt(const std::string& file, VectorF aim)
    {
        Construct* k = Choose(file, aim);
        EXPECT_NE(k, nullptr);
        Press(Action::Tool1);
        Steps(1);
        Release(Action::Tool1);
        EXPECT_EQ(mPlayer->mPlacingConstruct, nullptr);
        return k;
    }
    // Steps until the construct is gone or the limit is reached; the steps taken.
    int32_t BuildUntilDone(int32_t limit)
    {
        // Counts down all constructs in the scene, not one in particular, so another leftover
        // construct would keep it running. A result equal to the limit is treated as a timeout,
        // which is why callers assert that it is less than the limit.
        int32_t n = 0;
        while (ConstructCount() > 0 && n < limit)
        {
            Steps(1);
            ++n;
        }
        return n;
    }
    // The stock tests subtract from this 1000, so a change here must be matched in their expected
    // values.
    void Full()
    {
        mPlayer->mResMetals = mPlayer->mResCarbon = mPlayer->mResWater = mPlayer->mResSilicon = 1000.0f;
    }
};

TEST_F(ConstructsTest, APlacedCrateIsBuiltToCompletionAndPaidForByTheStocks)
{
    Full();
    Construct* k = PlaceAt(mCrate, Ahead);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(mPlayer->mAimingAtConstruct, k);
    EXPECT_TRUE(mBody->mAssemblerActive);
    // Copied now because k is stale after the build; the ID still allows a look at the slot the
    // construct had.
    const int32_t id = k->mID;
    ASSERT_LT(BuildUntilDone(3000), 3000);
    // The construct is gone and nobody points at it.
    EXPECT_EQ(mConstructs->mConstructIds.data[id], nullptr);
    EXPECT_EQ(mPlayer->mAimingAtConstruct, nullptr);
    EXPECT_FALSE(mBody->mAssemblerActive);
    // The construct that knew the assembly's ID is gone, so the result is found by name. Assembly
    // names lack the file's ending, hence the four characters cut off: "Box.png" would be looked
    // up as "Box".
    Assembly* built = nullptr;
    for (int32_t i = 0; i < ListsOf(mCore)->mAssemblies.count; ++i)
        if (ListsOf(mCore)->mAssemblies.data[i]->GetName() == mCrate.substr(0, mCrate.size() - 4))
            built = ListsOf(mCore)->mAssemblies.data[i];
    ASSERT_NE(built, nullptr);
    EXPECT_FALSE(built->mBeingConstructed);
    ASSERT_EQ(built->mMOs.count, 2);
    float mass = 0.0f;
    for (int32_t i = 0; i < built->mMOs.count; ++i)
    {
        const MO* mo = built->mMOs.data[i];
        EXPECT_FALSE(mo->mRemoved);
        EXPECT_FALSE(mo->mHidden);
        EXPECT_EQ(mo->mShape.mTriangles.count, mo->mSavedTriangleCount);
        // Rounding may finish the last triangle up to half a triangle's mass early.
        EXPECT_NEAR(mo->mMass, mo->mSavedMass, 0.5f * mo->mMassPerElement + 1e-3f);
        EXPECT_GT(mo->mInvMass, 0.0f);
        mass += mo->mMass;
    }
    // The crate is pure metals: what it weighs left the metals stock.
    EXPECT_NEAR(1000.0f - mPlayer->mResMetals, mass, 1e-2f * mass);
    // An exact comparison works here because nothing may be taken from carbon at all, while the
    // metals stock is lowered bit by bit and needs a tolerance.
    EXPECT_EQ(mPlayer->mResCarbon, 1000.0f);
    // It simulates: left alone it settles onto the ground.
    const float y = built->mMOs.data[0]->mPosition.mY;
    Steps(200);
    EXPECT_LT(built->mMOs.data[0]->mPosition.mY, y);
}

TEST_F(ConstructsTest, ACompletedPostIsFixedToTheGroundByItsTerrainMount)
{
    Full();
    Construct* k = PlaceAt(mPost, {PlayerX + 3.0f, GroundY + 0.25f});
    ASSERT_NE(k, nullptr);
    ASSERT_LT(BuildUntilDone(3000), 3000);
    // With the construct gone, the post is taken as the last assembly in the list. This relies on
    // no other assembly being added while it is built.
    Assembly* post = ListsOf(mCore)->mAssemblies.data[ListsOf(mCore)->mAssemblies.count - 1];
    ASSERT_EQ(post->mJoints.count, 1);
    EXPECT_TRUE(post->mJoints.data[0]->mWorldJoint);
    // The joint pass that follows keeps it: its point lies inside the ground.
    Steps(5);
    EXPECT_EQ(post->mJoints.count, 1);
}

// A script's AddAssembly connects the open joints the same way.
TEST_F(ConstructsTest, APostAddedByAScriptHoldsToTheGroundOnlyWhereItStandsInIt)
{
    // The only difference between the cases is the height at which the script adds the post; the
    // expected connection follows from it.
    struct Case
    {
        const char* what;
        float height;
        bool held;
    };
    const Case cases[] = {
        {"standing on the ground", 0.0f, true},
        {"in the air", 2.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Assembly* post = mContent->AddAssembly(mPost.substr(0, mPost.size() - 4), {PlayerX + 3.0f, GroundY + c.height},
                                               0.0f, false, VectorF(), 0.0f, nullptr);
        ASSERT_NE(post, nullptr);
        ASSERT_EQ(post->mJoints.count, 1);
        // Checked before any step, so the connecting has to happen inside AddAssembly itself. In
        // the air the joint still exists at this point but is not tied to the world.
        EXPECT_EQ(post->mJoints.data[0]->mWorldJoint, c.held);
        // An open one is broken by the joint pass that follows.
        Steps(1);
        EXPECT_EQ(post->mJoints.count, c.held ? 1 : 0);
        // Both cases use the same spot ahead of the player, so the first post must go before the
        // second is added.
        mContent->DeleteAssembly(post);
    }
}

// A hologram's open joint tells where it will hold: its foot in the ground
// for a terrain mount, in another assembly's body (the player's) for a mount
// to objects; anywhere else it will not.
TEST_F(ConstructsTest, AHologramsOpenJointHoldsInTheGroundOrInAnotherBody)
{
    // Starts in the air so that the foot is clear of the ground; the same hologram is then moved
    // around for every case.
    Construct* k = Choose(mPost, {PlayerX + 3.0f, GroundY + 2.0f});
    ASSERT_NE(k, nullptr);
    Assembly* hologram = mConstructs->GetHologram(*k);
    ASSERT_TRUE(hologram && hologram->mJoints.count == 1);
    Joint& foot = *hologram->mJoints.data[0];
    // Offset from the joint to the point aimed at. Adding it to a wanted foot position gives the
    // aim that puts the foot there: if the foot sits 0.25 below the aim point, a foot at GroundY -
    // 0.2 needs an aim at GroundY + 0.05.
    const VectorF fromFoot = VectorF(PlayerX + 3.0f, GroundY + 2.0f) - foot.GetWorldPositionA();
    const VectorF body = mBody->GetApproxPos();
    struct Case
    {
        const char* what;
        bool toObjects;
        VectorF foot;
        bool held;
    };
    const Case cases[] = {
        {"terrain mount in the ground", false, {PlayerX + 3.0f, GroundY - 0.2f}, true},
        {"terrain mount in the air", false, {PlayerX + 3.0f, GroundY + 2.0f}, false},
        {"object mount in the player", true, body, true},
        {"object mount in the air", true, {PlayerX + 3.0f, GroundY + 2.0f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The mount flags are switched by hand on the one hologram joint, so the post serves for
        // both kinds of mount without a second blueprint.
        foot.mAutoMountToTerrain = !c.toObjects;
        foot.mAutoMountToObjects = foot.mIsMountJoint = c.toObjects;
        Aim(c.foot + fromFoot);
        Steps(1);
        // The hologram must still be the one foot refers to, and its foot must have arrived within
        // 0.05 of the target. Otherwise the answer below would say nothing about the intended
        // place.
        ASSERT_EQ(mPlayer->mPlacingConstruct, k);
        ASSERT_LT((foot.GetWorldPositionA() - c.foot).GetLength(), 0.05f);
        EXPECT_EQ(mConstructs->IsJointConnected(foot, *k), c.held);
    }
}

TEST_F(ConstructsTest, WithoutMetalsTheAssemblerComplainsAtMostOnceASecond)
{
    Construct* k = PlaceAt(mCrate, Ahead);
    ASSERT_NE(k, nullptr);
    // Emptied only after placing, so the construct is already the Assembler's target when the
    // metals are missing.
    mPlayer->mResMetals = 0.0f;
    std::vector<int32_t> complaints;
    for (int32_t step = 0; step < 450; ++step)
    {
        Steps(1);
        // The timer stands at exactly 1.0 only in a step that has just restarted it, so each match
        // marks one complaint. In later steps it has already counted down and no longer compares
        // equal.
        if (mPlayer->mAssembleTimer == 1.0f)
            complaints.push_back(step);
    }
    ASSERT_GE(complaints.size(), 2u);
    // Looks at neighbouring complaints only. Steps 0 and 210 would pass with a gap of 210, while 0
    // and 100 would fail. The 450 steps above leave room for at least two complaints, without
    // which this loop would check nothing.
    for (size_t i = 1; i < complaints.size(); ++i)
        EXPECT_GE(complaints[i] - complaints[i - 1], 209);
    EXPECT_GT(mPlayer->mBlinkEmptyOfMetals, 0.0f);
    const Assembly* built = BuiltOf(*mCore, k);
    ASSERT_NE(built, nullptr);
    // The assembly exists although nothing could be paid for; its first part has simply not
    // received a triangle.
    EXPECT_EQ(built->mMOs.data[0]->mShape.mTriangles.count, 0);
}

TEST_F(ConstructsTest, TheAssemblerDropsAConstructFartherThanTenUnits)
{
    Full();
    // Placing works at this distance; it is the Assembler that lets go afterwards, because 10.5
    // lies just past its reach of 10.
    Construct* k = PlaceAt(mCrate, {PlayerX + 10.5f, GroundY + 0.35f});
    ASSERT_NE(k, nullptr);
    Steps(5);
    EXPECT_EQ(mPlayer->mAimingAtConstruct, nullptr);
    const Assembly* built = BuiltOf(*mCore, k);
    // Having no assembly and having one without triangles both count as nothing built, since the
    // test does not depend on when the assembly is created.
    EXPECT_TRUE(!built || built->mMOs.data[0]->mShape.mTriangles.count == 0);
}

TEST_F(ConstructsTest, OnlyTerrainBlocksTheViewOfAComponent)
{
    // The tag is the one thing that differs between the two blueprints; the wall and the positions
    // stay the same.
    struct Case
    {
        const char* what;
        std::string tag;
        bool builds;
    };
    const Case cases[] = {{"a plain blueprint", "", false}, {"a component", "Component", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Full();
        // The tag and the process ID go into the file name, so the two cases, and test runs going
        // on at the same time, do not overwrite each other's blueprint. Process 1234 gives names
        // built from "Part1234" and "PartComponent1234".
        const std::string file = SaveBlueprint("Part" + c.tag + std::to_string(getpid()), {{0.0f, 0.25f}}, false, c.tag);
        // A wall between the player and the construct.
        MO* wall = Box({PlayerX + 2.0f, GroundY + 1.0f}, 2.0f);
        Construct* k = PlaceAt(file, {PlayerX + 4.0f, GroundY + 0.35f});
        ASSERT_NE(k, nullptr);
        Steps(20);
        const Assembly* built = BuiltOf(*mCore, k);
        const bool grew = built && built->mMOs.data[0]->mShape.mTriangles.count > 0;
        EXPECT_EQ(grew, c.builds);
        // A blocked view also clears the player's target, so this tells a dropped construct from
        // one that is merely slow to grow.
        EXPECT_EQ(mPlayer->mAimingAtConstruct != nullptr, c.builds);
        // The next case places its construct and wall at the same spots, so both have to be
        // removed first.
        mConstructs->DeleteAllConstructs();
        mContent->DeleteMO(wall);
    }
}

TEST_F(ConstructsTest, InterruptingAHalfBuiltCrateLeavesWhatWasStarted)
{
    Full();
    Construct* k = PlaceAt(mCrate, Ahead);
    ASSERT_NE(k, nullptr);
    Assembly* built = nullptr;
    // Stops at the first step where the build index reaches 1. The pointer is fetched again each
    // step because the assembly may not exist at the start.
    for (int32_t n = 0; n < 3000; ++n)
    {
        Steps(1);
        built = BuiltOf(*mCore, k);
        if (built && built->mBuildIndex >= 1)
            break;
    }
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(built->mBuildIndex, 1);
    int32_t started = 0;
    for (int32_t i = 0; i < built->mMOs.count; ++i)
        started += built->mMOs.data[i]->mHidden ? 0 : 1;
    // Of the crate's two parts at least one must still be hidden. If both had started, the count
    // after the interruption would be right even if no part were removed.
    ASSERT_LT(started, 2);
    // InterruptConstruct takes a position in the construct list, not the construct's ID, so the
    // index is looked up right before the call.
    mConstructs->InterruptConstruct(mConstructs->GetConstructIndex(k), false);
    EXPECT_EQ(ConstructCount(), 0);
    EXPECT_EQ(mPlayer->mAimingAtConstruct, nullptr);
    EXPECT_FALSE(built->mBeingConstructed);
    EXPECT_EQ(built->mMOs.count, started);
    for (int32_t i = 0; i < built->mMOs.count; ++i)
        EXPECT_FALSE(built->mMOs.data[i]->mRemoved);
}

TEST_F(ConstructsTest, AScriptInterruptingTheHologramBeingPlacedGetsANewOneNextStep)
{
    Construct* k = Choose(mCrate, Ahead);
    ASSERT_NE(k, nullptr);
    // Removes the construct but leaves the player's chosen blueprint alone. That remaining choice
    // is what makes the next step create a new hologram.
    mConstructs->InterruptConstruct(mConstructs->GetConstructIndex(k), false);
    EXPECT_EQ(mPlayer->mPlacingConstruct, nullptr);
    EXPECT_EQ(mPlayer->GetChosenBlueprint() + ".png", mCrate);
    Steps(1);
    // Tested only for being present, not compared with k, because k is stale and its address could
    // be used again for the new construct.
    ASSERT_NE(mPlayer->mPlacingConstruct, nullptr);
    EXPECT_EQ(ConstructCount(), 1);
}

// Compares addresses without reading through ps, so it can be asked about a PS that has already
// been deleted.
bool HasPS(SceneCore& s, const PS* ps)
{
    for (int32_t i = 0; i < ListsOf(s).mPSs.mPSs.count; ++i)
        if (ListsOf(s).mPSs.mPSs.data[i] == ps)
            return true;
    return false;
}

// Through the script's construct value: the hologram goes with the construct,
// a PS of someone else's on it only when asked, the started parts stay.
TEST_F(ConstructsTest, AScriptInterruptsAConstructThroughItsValue)
{
    CurrentScene current(*NamesOf(mCore)->mScene);
    LuaMan& lua = *RuntimeOf(mCore)->mLuaMan;
    // Puts the Lua stack back to its earlier height after each chunk, so neither results nor error
    // values pile up between calls.
    auto run = [&lua](const std::string& chunk) {
        const int top = lua_gettop(lua.mLuaState);
        EXPECT_TRUE(lua.RunString(chunk, false)) << chunk;
        lua_settop(lua.mLuaState, top);
    };
    // Attaches a PS that the construct did not create to the hologram's first part. A lambda that
    // returns a value cannot use ASSERT, so the condition is tested again before the hologram is
    // used.
    auto foreignOn = [this](const Construct* k) {
        Assembly* hologram = BlueprintEditListsOf(mCore)->mBlueprintEditAssemblies.GetByID(k->mHologramAssemblyID);
        EXPECT_TRUE(hologram && hologram->mMOs.count > 0);
        PS* ps = ListsOf(mCore)->mPSs.AddPS();
        ps->mScene = NamesOf(mCore)->mScene;
        if (hologram && hologram->mMOs.count > 0)
        {
            EXPECT_TRUE(mContent->LinkPSToMO(ps, hologram->mMOs.data[0], VectorF(), 0.0f));
        }
        return ps;
    };
    Full();
    // The first pass interrupts right after placing and leaves out the second argument; the second
    // builds until a part is under way and passes true. Together they cover the default, which
    // keeps foreign PSs, and the request to delete them.
    for (bool withForeign : {false, true})
    {
        SCOPED_TRACE(withForeign ? "with the other PSs" : "without");
        Construct* k = PlaceAt(mCrate, Ahead);
        ASSERT_NE(k, nullptr);
        Assembly* built = BuiltOf(*mCore, k);
        for (int32_t n = 0; withForeign && n < 3000; ++n)
        {
            Steps(1);
            built = BuiltOf(*mCore, k);
            if (built && built->mBuildIndex >= 1)
                break;
        }
        // Counts the visible parts before the interruption. With two parts of which one is hidden
        // this gives 1, and exactly one part must be left afterwards. Without an assembly it stays
        // 0.
        int32_t started = 0;
        for (int32_t i = 0; built && i < built->mMOs.count; ++i)
            started += built->mMOs.data[i]->mHidden ? 0 : 1;
        if (withForeign)
        {
            ASSERT_NE(built, nullptr);
            ASSERT_LT(started, built->mMOs.count) << "a part not started yet";
        }
        // Saved before the interruption, since k cannot be read afterwards to find out whether the
        // hologram went too.
        const int32_t hologramID = k->mHologramAssemblyID;
        PS* foreign = foreignOn(k);
        // Makes the construct the Lua global k. SetLuaField writes into the table on top of the
        // stack, and the pop then removes that table again.
        lua_pushglobaltable(lua.mLuaState);
        SetLuaField(lua.mLuaState, -1, "k", k);
        lua_pop(lua.mLuaState, 1);
        run(withForeign ? "scene:InterruptConstruct(k, true)" : "scene:InterruptConstruct(k)");
        EXPECT_EQ(ConstructCount(), 0);
        EXPECT_EQ(BlueprintEditListsOf(mCore)->mBlueprintEditAssemblies.GetByID(hologramID), nullptr)
            << "the hologram went with it";
        // In the first pass the PS survives and the test has to delete it itself. In the second it
        // is already gone, so only its address may be used.
        EXPECT_EQ(HasPS(*mCore, foreign), !withForeign);
        if (!withForeign)
            mContent->DeletePS(foreign);
        if (built)
        {
            EXPECT_FALSE(built->mBeingConstructed);
            EXPECT_EQ(built->mMOs.count, started) << "only the started parts stay";
            // No master at all is acceptable; a master that is set must be one of the remaining
            // parts, or it would point at a deleted one.
            bool masterKept = !built->mMasterMO;
            for (int32_t m = 0; m < built->mMOs.count; ++m)
                masterKept = masterKept || built->mMOs.data[m] == built->mMasterMO;
            EXPECT_TRUE(masterKept) << "no master MO among the deleted parts";
            for (int32_t i = 0; i < built->mJoints.count; ++i)
            {
                const Joint* j = built->mJoints.data[i];
                for (const MO* end : {j->mMOA, j->mMOB})
                {
                    // An end without an MO counts as kept. Any other end has to be found among the
                    // remaining parts.
                    bool kept = !end;
                    for (int32_t m = 0; m < built->mMOs.count; ++m)
                        kept = kept || built->mMOs.data[m] == end;
                    EXPECT_TRUE(kept) << "no joint to a deleted part";
                }
            }
        }
        // The kept value and nil change nothing.
        const int32_t assemblies = ListsOf(mCore)->mAssemblies.count;
        // The Lua global still holds a value for the construct deleted above, so this first call
        // tests a stale value and the second tests nil. Clearing k at the end keeps it from
        // reaching the next pass.
        run("scene:InterruptConstruct(k, true) scene:InterruptConstruct(nil) k = nil");
        EXPECT_EQ(ListsOf(mCore)->mAssemblies.count, assemblies);
        if (built)
            mContent->DeleteAssembly(built);
    }
    lua.ClearErrors();
}

TEST_F(ConstructsTest, ADeletedPlayerLeavesItsConstructsWithoutAnOwner)
{
    Construct* k = Choose(mCrate, Ahead);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->mController, mPlayer);
    ASSERT_TRUE(mPlayers->DeleteController(mPlayer));
    // The controller is deleted, so the fixture must not go on using its pointer.
    mPlayer = nullptr;
    ASSERT_EQ(ConstructCount(), 1);
    EXPECT_EQ(ConstructAt(0)->mController, nullptr);
}

TEST_F(ConstructsTest, ACancelledHologramIsMarkedAndNoLongerFound)
{
    Construct* k = Choose(mCrate, Ahead);
    ASSERT_NE(k, nullptr);
    Press(Action::Tool2);
    // The input step and the holograms step alone: the constructs step would remove it.
    SceneHolograms& holograms = Shared<SceneHolograms>();
    // The input step has to run first, so that the holograms step already sees the Tool2 press.
    mUpdate->UpdateControllersInput();
    holograms.UpdateHolograms();
    // A cancelled hologram is marked with -2, whereas one that merely ran out of time stands at 0.
    // The difference matters to the segment search below: it passes over a cancelled construct but
    // brings back an expired one.
    EXPECT_EQ(k->mLifetime, -2.0f);
    EXPECT_TRUE(k->mExpired);
    EXPECT_EQ(mPlayer->mPlacingConstruct, nullptr);
    EXPECT_TRUE(mPlayer->GetChosenBlueprint().empty());
    EXPECT_EQ(holograms.FindConstructOnSegment(mBody->GetApproxPos(), Ahead + VectorF(1.0f, 0.0f)), nullptr);
    Release(Action::Tool2);
    Steps(2);
    EXPECT_EQ(ConstructCount(), 0);
}

TEST_F(ConstructsTest, ThePressThatPlacesDoesNotFireTheAtomizerUntilReleased)
{
    Choose(mCrate, Ahead);
    Press(Action::Tool1);
    // Tool1 stays down for 30 steps after the one that places, so a warmup starting late would
    // show as well.
    Steps(30);
    EXPECT_EQ(mPlayer->mPlacingConstruct, nullptr);
    EXPECT_EQ(mBody->mAtomizerWarmup, 0.0f);
    Release(Action::Tool1);
    // The steps let the game notice the release; the next press then counts as a new one and may
    // start the Atomizer.
    Steps(2);
    Press(Action::Tool1);
    Steps(5);
    EXPECT_GT(mBody->mAtomizerWarmup, 0.0f);
    Release(Action::Tool1);
    Steps(1);
}

TEST_F(ConstructsTest, PlacingIsRefusedWhereTheHologramMeetsTerrainOrBodies)
{
    // The crate's centre decides the first case and its outline the others. At GroundY + 0.2 the
    // centre is clear of the ground but the outline is not, while Ahead, at 0.35, clears it and is
    // blocked only by the added body.
    struct Case
    {
        const char* what;
        VectorF aim;
        bool body;
    };
    const Case cases[] = {
        {"a centre inside terrain", {PlayerX + 3.0f, GroundY - 0.1f}, false},
        {"an outline across the ground", {PlayerX + 3.0f, GroundY + 0.2f}, false},
        {"an outline across a body", Ahead, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MO* body = c.body ? Box(c.aim + VectorF(0.55f, 0.0f), 0.4f) : nullptr;
        Construct* k = Choose(mCrate, c.aim);
        ASSERT_NE(k, nullptr);
        Click(Action::Tool1);
        EXPECT_EQ(mPlayer->mPlacingConstruct, k);
        EXPECT_TRUE(k->mHologramInvalid);
        // The choice is cleared before the constructs are deleted, because a blueprint that is
        // still chosen would get a new hologram in the next step.
        mPlayer->SetChosenBlueprint("");
        mConstructs->DeleteAllConstructs();
        if (body)
            mContent->DeleteMO(body);
    }
    // A hologram mounted to the ground only needs to be seen.
    Construct* post = Choose(mPost, {PlayerX + 3.0f, GroundY + 0.1f});
    // At GroundY + 0.1 the post stands even lower than the crate refused for its outline, yet it
    // can be placed because its mount is meant to reach into the ground.
    ASSERT_NE(post, nullptr);
    Click(Action::Tool1);
    EXPECT_EQ(mPlayer->mPlacingConstruct, nullptr);
    EXPECT_EQ(mPlayer->mAimingAtConstruct, post);
}

TEST_F(ConstructsTest, ChoosingAnotherBlueprintLeavesTheOldHologramToExpire)
{
    Construct* first = Choose(mCrate, Ahead);
    ASSERT_NE(first, nullptr);
    const VectorF elsewhere{PlayerX - 3.0f, GroundY + 0.4f};
    Construct* second = Choose(mPost, elsewhere);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(ConstructCount(), 2);
    EXPECT_NEAR(second->mPosition.mX, elsewhere.mX, 1e-3f);
    EXPECT_NEAR(second->mPosition.mY, elsewhere.mY, 1e-3f);
    Steps(10);
    // The abandoned hologram has started to count down, while the one being placed is held at the
    // full 20.
    EXPECT_LT(first->mLifetime, 20.0f);
    EXPECT_EQ(second->mLifetime, 20.0f);
}

TEST_F(ConstructsTest, AnExpiredConstructComesBackWhenAimedAt)
{
    Construct* k = mConstructs->AddConstruct(mCrate, Ahead, 0.0f, mPlayer, true);
    ASSERT_NE(k, nullptr);
    // Shorter than a single step, so one step is enough to expire it. The lifetime then stops at 0
    // instead of going negative.
    k->mLifetime = 0.001f;
    Steps(1);
    EXPECT_TRUE(k->mExpired);
    EXPECT_EQ(k->mLifetime, 0.0f);
    // The search is more than a query: finding an expired construct clears its mark and refills
    // its lifetime to 20, as the next two checks show.
    EXPECT_EQ(Shared<SceneHolograms>().FindConstructOnSegment(mBody->GetApproxPos(), Ahead + VectorF(2.0f, 0.0f)), k);
    EXPECT_FALSE(k->mExpired);
    EXPECT_EQ(k->mLifetime, 20.0f);
}

TEST_F(ConstructsTest, AShortTool2ClickOpensTheMenuUnlessItCancelledAHologram)
{
    mPlayer->mBlueprintMenu.AddBlueprint("Anything", false, 0.0f);
    Aim({PlayerX - 3.0f, GroundY + 2.0f});
    // The 40 steps give the menu time to finish closing before the next click.
    auto closeMenu = [&] {
        mPlayer->mBlueprintMenu.Close();
        Steps(40);
    };
    // Held 0.5 s or longer: nothing.
    Press(Action::Tool2);
    Steps(110);
    Release(Action::Tool2);
    Steps(1);
    EXPECT_FALSE(mPlayer->mBlueprintMenu.mOpen);
    // A short click opens it, for the only local player in the screen's middle.
    Click(Action::Tool2);
    EXPECT_TRUE(mPlayer->mBlueprintMenu.mOpen);
    // The menu opens 100 below the middle of the viewport's height: for a height of 1080 that is
    // 540 + 100 = 640.
    EXPECT_EQ(mPlayer->mBlueprintMenu.mOpenY, Shared<SceneCameras>().mEditCamera.mViewportSize.mY * 0.5f + 100.0f);
    closeMenu();

    // Tool2 cancelling a hologram: its release opens nothing.
    ASSERT_NE(Choose(mCrate, Ahead), nullptr);
    // The press cancels the hologram, and the release that follows within the same click must not
    // be taken for a short click of its own.
    Click(Action::Tool2);
    EXPECT_FALSE(mPlayer->mBlueprintMenu.mOpen);
    // Prone cancelling it: a later click opens the menu.
    ASSERT_NE(Choose(mCrate, Ahead), nullptr);
    Click(Action::Prone);
    EXPECT_EQ(mPlayer->mPlacingConstruct, nullptr);
    // Aims away from the place just used, so the click that follows concerns only the menu.
    Aim({PlayerX - 3.0f, GroundY + 2.0f});
    Click(Action::Tool2);
    EXPECT_TRUE(mPlayer->mBlueprintMenu.mOpen);
    closeMenu();
}

TEST_F(ConstructsTest, ABlueprintThatCannotBeLoadedIsReportedAndTheConstructStays)
{
    Construct* k = mConstructs->AddConstruct(mCrate, Ahead, 0.0f, nullptr, true);
    ASSERT_NE(k, nullptr);
    std::error_code ec;
    // The file is removed after the construct was added, so the failure comes when the assembly is
    // loaded. The error code overload keeps a failed removal from throwing.
    fs::remove(mWritten[0], ec);
    mLogger->errors.Clear();
    mTools->AssembleConstruct(0, nullptr, false, 0.5f);
    // A second attempt must fail and be reported in the same way, which shows that the first
    // neither removed the construct nor silenced later errors.
    mTools->AssembleConstruct(0, nullptr, false, 0.5f);
    ASSERT_EQ(mLogger->errors.count, 2);
    EXPECT_EQ(mLogger->errors.entries[mLogger->errors.index], "assembling the construction Assembly add error");
    EXPECT_EQ(ConstructCount(), 1);

    // A hologram that cannot be loaded makes no construct; the choice stands and is tried again.
    mPlayer->SetChosenBlueprint(mCrate.substr(0, mCrate.size() - 4));
    Steps(2);
    EXPECT_EQ(mPlayer->mPlacingConstruct, nullptr);
    EXPECT_EQ(ConstructCount(), 1);
    EXPECT_FALSE(mPlayer->GetChosenBlueprint().empty());
}

TEST_F(ConstructsTest, BadIndicesAndNamesAreRefusedQuietly)
{
    Construct* k = mConstructs->AddConstruct(mCrate, Ahead, 0.0f, nullptr, true);
    ASSERT_NE(k, nullptr);
    mLogger->errors.Clear();
    // With one construct only index 0 is valid; these are one below the range, one just past its
    // end and one far outside.
    for (int32_t index : {-1, 1, 99})
    {
        mConstructs->InterruptConstruct(index, true);
        mConstructs->DeleteConstruct(index);
        mConstructs->DeleteForeignHologramPSs(index);
        mTools->AssembleConstruct(index, mBody, false, 0.0f);
        mTools->AssembleConstruct(index, nullptr, true, 1.0f);
    }
    EXPECT_EQ(ConstructCount(), 1);
    EXPECT_EQ(mLogger->errors.count, 0);
    // Names from scripts stay plain names inside the blueprint libraries.
    for (const char* name : {"..\\Scenes\\Crate.png", "C:\\Crate.png", "/etc/passwd", "Sub\\Crate.png", ""})
        EXPECT_EQ(mConstructs->AddConstruct(name, Ahead, 0.0f, nullptr, true), nullptr) << name;
    EXPECT_EQ(ConstructCount(), 1);
}

}  // namespace
}  // namespace SLV::test

namespace SLV::test {
namespace {

TEST_F(ConstructsTest, AScriptNamesItsConstructByAPlainBlueprintNameOnly)
{
    const std::string crate = mCrate.substr(0, mCrate.size() - 4);
    const VectorF at{PlayerX - 3.0f, GroundY + 0.5f};
    // The player's AddConstruct takes the name without its file ending and returns the construct's
    // ID. Zero is a valid ID and -1 means refused.
    const int32_t id = mPlayer->AddConstruct(at, crate);
    ASSERT_GE(id, 0);
    const Construct* made = mConstructs->mConstructIds.data[id];
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->mController, mPlayer);
    // Names that would leave the libraries' folders, or carry control characters, reach no path.
    const std::string refused[] = {"",
                                   "../Blueprints/" + crate,
                                   "Blueprints/" + crate,
                                   "Blueprints\\" + crate,
                                   "DATA:Blueprints\\" + crate,
                                   "..",
                                   crate + "\n",
                                   std::string("\x01") + crate,
                                   crate + "\x7f"};
    // Counted after the valid construct was made, so a refused name that still added one would
    // show.
    const int32_t count = ConstructCount();
    for (const std::string& name : refused)
    {
        // Each name is tried on the check itself and through the call a script makes, so a call
        // that skipped the check would be noticed.
        EXPECT_FALSE(IsPlainBlueprintName(name)) << name;
        EXPECT_EQ(mPlayer->AddConstruct(at, name), -1) << name;
    }
    EXPECT_EQ(ConstructCount(), count);
    EXPECT_TRUE(IsPlainBlueprintName(crate));
    // Spaces and single dots inside a name are allowed, although ".." by itself is refused.
    EXPECT_TRUE(IsPlainBlueprintName("Crate v2.1"));
}

}  // namespace
}  // namespace SLV::test
