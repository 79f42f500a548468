/*
 * Runs assemblies through a live scene and checks them from both sides, as C++ objects and as
 * handles in Lua chunks. A case builds box assemblies with NewAssembly, publishes handles with
 * SetGlobal, drives them with Run or SceneUpdate, then reads the fields back. The scene, its Lua
 * state and the config are shared by the cases, so SetUp restores the settings and both SetUp and
 * TearDown empty the scene. Lua globals are not reset, so a case sets the ones it uses.
 */
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "AssemblySceneFixture.h"
#include "assembly/Assembly.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/Controller.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneUpdate.h"
#include "particles/PS.h"
#include "physics/MO.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"
#include "script/handles/Handles.h"
#include "world/PileScene.h"
#include "world/SceneDrawing.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/TO.h"

namespace SLV {
namespace {

// One scene per program with a real world grid, its own Lua
// state and ground at y = 100; emptied between cases.
class AssemblySceneTest : public test::AssemblySceneFixture
{
protected:
    void SetUp() override
    {
        Clear();
        test::AddGround(*sCore, mGround, 80.0f);
        Own<SceneUpdate>().mAllActive = true;
        Own<SceneFields>().mGravity = VectorF(0.0f, -20.0f);
        // The ray cast case turns this on and leaves it on, so each case begins by switching it
        // off.
        sConfig->mShowAllRadars = false;
        sConfig->mParallelismEnabled = false;
    }
    void TearDown() override { Clear(); }

    // An empty world assembly with one box MO.
    static Assembly* NewAssembly(VectorF centre)
    {
        Assembly* a = Own<SceneContent>().LoadAssemblyFromLibrary({.mPosition = centre});
        // ASSERT macros cannot be used in a function that returns a value, so a failed load is
        // only recorded here. The null check below keeps the helper from touching the missing
        // assembly, and the caller gets null back.
        EXPECT_NE(a, nullptr);
        if (MO* mo = a ? test::AddBox(*sCore, centre, 1.0f) : nullptr)
            a->AddMO(mo);
        return a;
    }
    static AssemblyWrap Handle(const Assembly* a) { return HandleOfAssembly(a); }
    static lua_State* State() { return RuntimeOf(sCore)->mLuaMan->mLuaState; }
    template <typename T>
    static void SetGlobal(const char* name, const T& value)
    {
        luabind::globals(State())[name] = value;
    }
    // Runs the chunk and returns the text of its one result.
    static std::string Run(const std::string& chunk)
    {
        // This hides the fixture's Run. The result or error is read from the top of the Lua stack,
        // and luaL_tolstring pushes one more string. The text is copied into a std::string first,
        // then the saved top drops everything the call left, so repeated calls do not grow the
        // stack. An error value that is not a string leaves "(failed)".
        lua_State* state = State();
        const int top = lua_gettop(state);
        std::string text = "(failed)";
        if (RuntimeOf(sCore)->mLuaMan->RunString(chunk, false))
            text = lua_isnil(state, -1) ? "nil" : luaL_tolstring(state, -1, nullptr);
        else if (lua_isstring(state, -1))
            text = std::string("(error) ") + lua_tostring(state, -1);
        lua_settop(state, top);
        return text;
    }
    static float Distance(const MO* a, const MO* b)
    {
        const VectorF d = a->mPosition - b->mPosition;
        return std::sqrt(d.mX * d.mX + d.mY * d.mY);
    }

    // A new ground comes with each test object, while the scene outlives them all. TearDown clears
    // the scene before this member is destroyed.
    TO mGround;
};

// The link lets an overlapping pair drift apart without being pushed, and it must end only when
// they are clear of each other. The case therefore has three stages: drifting while linked, moved
// apart so the link ends, then driven together to show that collisions are back.
TEST_F(AssemblySceneTest, FlyOutLinksLastWhileThePairTouchesThenCollisionsReturn)
{
    // Two boxes spawned inside each other, floating and drifting apart.
    Assembly* a = NewAssembly({500.0f, 300.0f});
    Assembly* b = NewAssembly({500.4f, 300.0f});
    ASSERT_TRUE(a && b);
    MO* ma = a->mMOs.data[0];
    MO* mb = b->mMOs.data[0];
    // With no gravity the pair stays level, so the distance changes through the horizontal drift
    // alone.
    for (MO* mo : {ma, mb})
        mo->mApplyGravity = false;
    a->AddFlyOutAssembly(a->mID);
    a->AddFlyOutAssembly(9999);
    EXPECT_EQ(a->mFlyOutAssemblies.count, 0) << "itself and unknown ids change nothing";
    a->AddFlyOutAssembly(b->mID);
    b->AddFlyOutAssembly(a->mID);
    // The two calls, one from each side, leave exactly one entry on each assembly.
    ASSERT_EQ(a->mFlyOutAssemblies.count, 1);
    ASSERT_EQ(b->mFlyOutAssemblies.count, 1);
    ma->mVelocity = ma->mNewVelocity = VectorF(-3.0f, 0.0f);
    mb->mVelocity = mb->mNewVelocity = VectorF(3.0f, 0.0f);

    int steps = 0;
    // The centres start 0.4 apart and separate at a relative speed of 6. The cap of 200 steps ends
    // the loop even if they never part.
    while (Distance(ma, mb) < 0.95f && steps < 200)
    {
        ASSERT_TRUE(Own<SceneUpdate>().Update());
        ++steps;
        // Update has just moved the boxes, so the distance is measured again. In the step that
        // crosses 0.95 the link is not checked here.
        if (Distance(ma, mb) < 0.95f)
        {
            ASSERT_EQ(a->mFlyOutAssemblies.count, 1) << "still touching after step " << steps;
        }
    }
    EXPECT_LT(Distance(ma, mb), 1.1f) << "they passed through each other without pushing";
    EXPECT_EQ(a->mFlyOutAssemblies.count, 1);
    // Out of reach of each other: the next update ends the link on both sides.
    mb->MoveTo(ma->mPosition + VectorF(3.0f, 0.0f), 0.0f);
    // The old grid entry is removed through mb's current index before mb is added again at its new
    // place. Without this the grid would still hold it where it was.
    ListsOf(sCore)->mWorldGrid.DelMOObject(mb->mGridIndex);  // a move leaves the grid's lines behind
    ListsOf(sCore)->mWorldGrid.AddMOObject(mb);
    // The drift is stopped so that the update starts from a resting pair, 3 apart.
    for (MO* mo : {ma, mb})
        mo->mVelocity = mo->mNewVelocity = VectorF();
    Own<SceneUpdate>().Update();
    EXPECT_EQ(a->mFlyOutAssemblies.count, 0) << "apart, the link ends";
    EXPECT_EQ(b->mFlyOutAssemblies.count, 0);

    // Without the link they collide: driven together they do not pass through.
    ma->mVelocity = ma->mNewVelocity = VectorF(3.0f, 0.0f);
    mb->mVelocity = mb->mNewVelocity = VectorF(-3.0f, 0.0f);
    for (int i = 0; i < 150; ++i)
    {
        Own<SceneUpdate>().Update();
        // Order on the x axis shows that neither box has passed the other, which distance alone
        // would miss once they were out on the far side.
        ASSERT_LT(ma->mPosition.mX, mb->mPosition.mX) << "step " << i;
        // Boxes that just touch have centres about 1 apart, so 0.85 leaves some room for overlap
        // during contact.
        ASSERT_GT(Distance(ma, mb), 0.85f) << "step " << i;
    }
}

// A link can outlive its partner when only one side knows of it. The case builds that state by
// hand and follows the leftover entry through two calls that treat it differently.
TEST_F(AssemblySceneTest, AFlyOutLinkToADeletedAssemblyIsReportedThenDropped)
{
    Assembly* a = NewAssembly({400.0f, 300.0f});
    Assembly* gone = NewAssembly({450.0f, 300.0f});
    a->AddFlyOutAssembly(gone->mID);
    // A partner that kept no link back leaves this side's entry behind.
    gone->mFlyOutAssemblies.SetSize(0, gone->mFlyOutAssemblies.capacity);
    // The partner's own list is already empty here, so clearing its lists finds no link to follow
    // back to a.
    gone->ClearLists();
    ASSERT_TRUE(Own<SceneContent>().DeleteAssembly(gone));
    sLogger->errors.Clear();
    // The id no longer leads to an assembly, so one error is logged and the entry stays. It takes
    // the following Update to bring the count from 1 to 0.
    a->ClearFlyOutPairs();
    ASSERT_EQ(sLogger->errors.count, 1);
    EXPECT_EQ(sLogger->errors.entries[sLogger->errors.index], "fly out assemblies error 6");
    EXPECT_EQ(a->mFlyOutAssemblies.count, 1);
    Own<SceneUpdate>().Update();
    EXPECT_EQ(a->mFlyOutAssemblies.count, 0);
}

// Covers what a ray from a script can hit: nothing, terrain, another assembly, and neither of
// those when both flags are off. The casts share one column at x = 512, so the nearest object on
// the way down decides the result.
TEST_F(AssemblySceneTest, ScriptRayCastsSeeTerrainAndDrawWhenAsked)
{
    Assembly* probe = NewAssembly({512.0f, 110.0f});
    SetGlobal("probe", Handle(probe));
    sConfig->mShowAllRadars = true;
    // Emptying the mesh first means the colours counted below come from the one cast that follows,
    // two for the two ends of its line.
    Own<SceneDrawing>().mDebugWireMesh.ResetLines();
    EXPECT_EQ(Run("return probe:RayCastLine(VectorF(100, 600), VectorF(110, 600))"), "nil");
    ASSERT_EQ(Own<SceneDrawing>().mDebugWireMesh.mColors.count, 2) << "one line";
    EXPECT_EQ(Own<SceneDrawing>().mDebugWireMesh.mColors.data[0], ColorRGBA(255, 255, 200, 255));

    // The ray runs down from y = 108 to y = 90 and meets the ground at y = 100. It starts below
    // the probe's centre at 110.
    EXPECT_EQ(Run("local s = probe:RayCastLine(VectorF(512, 108), VectorF(512, 90))\n"
                  "return tostring(s:GetTO()) .. ' ' .. tostring(s:GetMO()) .. ' ' .. s:GetPoint().mY"),
              "true nil 100");
    // The probe's own MO is not in the way; another assembly's is.
    Assembly* block = NewAssembly({512.0f, 104.0f});
    (void)block;
    // The second argument is an offset, so this ray goes from y = 112 to y = 92. It passes the
    // probe at 110, which is ignored, and reaches the block at 104 before the ground at 100.
    EXPECT_EQ(Run("local s = probe:RayCastVector(VectorF(512, 112), VectorF(0, -20))\n"
                  "return tostring(s:GetTO()) .. ' ' .. tostring(s:GetMO() ~= nil)"),
              "false true");
    // The same ray with both flags false reports neither the block nor the ground, though both lie
    // on its path.
    EXPECT_EQ(Run("return probe:RayCastVector(VectorF(512, 112), VectorF(0, -20), false, false)"), "nil");
}

TEST_F(AssemblySceneTest, ScriptTargetsRandomsHidingAndMirroring)
{
    Assembly* gate = NewAssembly({300.0f, 300.0f});
    Assembly* lever = NewAssembly({310.0f, 300.0f});
    SetGlobal("gate", Handle(gate));
    SetGlobal("lever", Handle(lever));
    // Of the three calls only the second adds a link: the first targets the gate itself and the
    // third repeats the second.
    Run("gate:AddTargetAssembly(gate, 'self', 'c')\n"
        "gate:AddTargetAssembly(lever, 'pull', 'c')\n"
        "gate:AddTargetAssembly(lever, 'pull', 'c')");
    EXPECT_EQ(gate->mTargets.count, 1);
    EXPECT_EQ(lever->mTargetedBy.count, 1);
    EXPECT_EQ(Run("return #gate:GetTargetAssemblies('pull')"), "1");
    EXPECT_EQ(Run("return gate:GetTargetAssembly('pull'):GetID()"), std::to_string(lever->mID));

    // GetRandomFS(1, 2): either sign, magnitude in [1, 2].
    EXPECT_EQ(Run("local pos, neg, bad = 0, 0, 0\n"
                  "for i = 1, 200 do\n"
                  "  local v = gate:GetRandomFS(1, 2)\n"
                  "  if v >= 1 and v <= 2 then pos = pos + 1 elseif v <= -1 and v >= -2 then neg = neg + 1\n"
                  "  else bad = bad + 1 end\n"
                  "end\n"
                  "return (pos > 0 and neg > 0 and bad == 0) and 'ok' or (pos .. ' ' .. neg .. ' ' .. bad)"),
              "ok");

    // Hide twice hides once; UnHide on a visible assembly leaves its MOs alone.
    MO* body = lever->mMOs.data[0];
    Run("lever:Hide() lever:Hide()");
    EXPECT_TRUE(lever->mHidden);
    EXPECT_TRUE(body->mHidden);
    Run("lever:UnHide()");
    EXPECT_FALSE(body->mHidden);
    // Hiding the MO directly leaves the assembly's own flag unset, so the two now disagree and
    // UnHide has nothing to undo.
    body->Hide();
    Run("lever:UnHide()");
    EXPECT_TRUE(body->mHidden) << "the assembly was visible: nothing to do";
    body->UnHide();

    EXPECT_EQ(Run("gate:Mirror() local once = gate:IsMirrored() gate:Mirror() "
                  "return tostring(once) .. ' ' .. tostring(gate:GetMirrored())"),
              "true false");

    // A stale handle gives a neutral value.
    SetGlobal("stale", AssemblyWrap(4000, sScene, false, 0));
    // Old entries are dropped so that the count below belongs to this chunk, where both Mirror and
    // IsMirrored fail on the handle.
    RuntimeOf(sCore)->mLuaMan->ClearErrors();
    EXPECT_EQ(Run("stale:Mirror() return tostring(stale:IsMirrored())"), "false");
    ASSERT_EQ(RuntimeOf(sCore)->mLuaMan->GetErrorCount(), 1) << "one entry for the repeated text";
    EXPECT_EQ(RuntimeOf(sCore)->mLuaMan->GetErrorEntry(0).mText, "attempt to dereference a nil Assembly object");
}

// A negative frame finishes construction without stamping: the creation frame stays 5 after -1 and
// becomes 120 after 120.
TEST_F(AssemblySceneTest, AssemblingStampsTheFrameAndMakesAssembledDue)
{
    Assembly* a = NewAssembly({300.0f, 300.0f});
    a->mCreationFrame = 5;
    a->BeginConstruction();
    EXPECT_TRUE(a->mBeingConstructed);
    EXPECT_TRUE(a->mMOs.data[0]->mHidden);
    EXPECT_EQ(a->GetNextMOToBuild(), a->mMOs.data[0]);
    a->FinishConstruction(-1);
    EXPECT_EQ(a->mCreationFrame, 5);
    // Both flags are cleared by hand so that finding them set afterwards proves the second call
    // set them.
    a->mAssembledPending = false;
    a->mMountChanged = false;
    a->FinishConstruction(120);
    EXPECT_EQ(a->mCreationFrame, 120);
    EXPECT_TRUE(a->mAssembledPending);
    EXPECT_TRUE(a->mMountChanged);
    EXPECT_FALSE(a->mBeingConstructed);
    EXPECT_FALSE(a->mMOs.data[0]->mHidden);
}

// Each row gives the assembly an age and a sudden loss of speed, then checks the shakes on the
// driver's camera. Age 0.4 gives none even for a hard landing. Strength does not grow in
// proportion: 14 gives 0.5, while 200 gives 4 and not about 7.
TEST_F(AssemblySceneTest, HardLandingsShakeTheDriversCamera)
{
    struct Case
    {
        const char* name;
        float age;
        float drop;  // speed lost in the last step
        int shakes;
        float strength;
    };
    const Case cases[] = {
        {"hard landing", 1.0f, 14.0f, 1, 0.5f},
        {"too young", 0.4f, 14.0f, 0, 0.0f},
        {"soft landing", 1.0f, 3.0f, 0, 0.0f},
        {"crash", 1.0f, 200.0f, 1, 4.0f},
    };
    for (const Case& c : cases)
    {
        Controller driver;
        Assembly* a = NewAssembly({300.0f, 300.0f});
        a->mController = &driver;
        a->mAge = c.age;
        MO* mo = a->mMOs.data[0];
        // The box was falling at the row's speed in the previous step and now stands still, so the
        // whole drop counts as lost in one step.
        mo->mPreviousVelocity = VectorF(0.0f, -c.drop);
        mo->mVelocity = VectorF();
        a->UpdateAutoShaking(false, true);
        a->UpdateAutoShaking(false, false);
        ASSERT_EQ(driver.mCamera.mShakes.count, c.shakes) << c.name;
        if (c.shakes)
        {
            EXPECT_EQ(driver.mCamera.mShakes.data[0].mKind, 1) << c.name;
            EXPECT_NEAR(driver.mCamera.mShakes.data[0].mAmplitude, c.strength, 1e-5f) << c.name;
        }
        // A second hit raises the running shake instead of adding one.
        a->UpdateAutoShaking(false, true);
        EXPECT_EQ(driver.mCamera.mShakes.count, c.shakes) << c.name;
        // The driver is a local of this loop pass, so the assembly must let go of it before being
        // deleted and before the driver goes out of scope.
        a->mController = nullptr;
        Clear();
    }
}

// The cached position stays at x = 300 when the box is shifted to 305 and only follows after the
// next update. Code that moves an MO within a step therefore still reads the old place.
TEST_F(AssemblySceneTest, ApproximatePositionIsComputedOncePerStep)
{
    Assembly* a = NewAssembly({300.0f, 300.0f});
    MO* mo = a->mMOs.data[0];
    mo->mApplyGravity = false;
    Own<SceneUpdate>().Update();
    const VectorF first = a->GetApproxPos();
    EXPECT_NEAR(first.mX, mo->mPosition.mX, 1e-4f);
    // Queries within the step reuse the cached value however the MOs move.
    mo->mPosition += VectorF(5.0f, 0.0f);
    EXPECT_EQ(a->GetApproxPos(), first);
    // There are no target vectors, so index 0 gives a zero vector, and asking for it must not
    // refresh the cached position.
    EXPECT_EQ(a->GetTargetVector(0), VectorF());
    EXPECT_EQ(a->GetApproxPos(), first);
    Own<SceneUpdate>().Update();
    EXPECT_NEAR(a->GetApproxPos().mX, mo->mPosition.mX, 1e-4f) << "the next step computes it afresh";
}

TEST_F(AssemblySceneTest, TheEditorReachesTheBlueprintAndItsUndoThroughTheHandle)
{
    Assembly* rover = NewAssembly({300.0f, 300.0f});
    SetGlobal("rover", Handle(rover));
    // The serie is opened before the edits, and bp works on the rover's own blueprint, so the MO
    // and the name show up in mBlueprint without any copying back.
    Run("local bp = rover:GetBlueprint() rover:StartUndoSerie('drag') bp:AddMO() bp:SetName('Rover')");
    EXPECT_EQ(rover->mBlueprint.mMOs.count, 1);
    EXPECT_EQ(rover->mBlueprint.mName, "Rover");
    EXPECT_EQ(Run("return tostring(rover:CanUndo()) .. ' ' .. tostring(rover:CanRedo())"), "true false");
    Run("rover:EndUndoSerie()");
    EXPECT_FALSE(rover->mUndoSerieOpen);
    EXPECT_EQ(Run("return rover:GetExternalScriptFNforEditor()"),
              "Input Blueprint name and save it to enable editing its Lua script!");
    SetGlobal("stale", AssemblyWrap(4000, sScene, false, 0));
    EXPECT_EQ(Run("return stale:GetBlueprint()"), "nil");
}

// The collided ids are put on the root, yet the child is asked, so a child must answer from its
// root's lists. Assemblies are worked out from the MO ids at the time of asking.
TEST_F(AssemblySceneTest, APSListsItsRootsCollidedMOsAndAssemblies)
{
    Assembly* rover = NewAssembly({300.0f, 300.0f});
    Assembly* crate = NewAssembly({400.0f, 300.0f});
    MO* roverWheel = test::AddBox(*sCore, {302.0f, 300.0f}, 1.0f);
    rover->AddMO(roverWheel);
    MO* loose = test::AddBox(*sCore, {500.0f, 300.0f}, 1.0f);
    MO* gone = test::AddBox(*sCore, {600.0f, 300.0f}, 1.0f);
    // The id is saved now because the pointer must not be used once DeleteMO has run.
    const int32_t goneID = gone->mID;
    Own<SceneContent>().DeleteMO(gone);
    ASSERT_EQ(ListsOf(sCore)->mMOs.GetMOByID(goneID), nullptr);

    PS root;
    root.mScene = sScene;
    root.mLinks = ListsOf(sCore)->mPSs.mLinks;
    PS* child = root.AddChildPS();
    EXPECT_TRUE(child->GetCollidedMOs().empty());
    EXPECT_TRUE(child->GetCollidedAssemblies().empty());

    const int32_t collided[] = {crate->mMOs.data[0]->mID, rover->mMOs.data[0]->mID, loose->mID, goneID,
                                roverWheel->mID};
    for (int32_t id : collided)
        root.mCollidedMOs.Add(id);
    root.mCollidedAssemblies.Add(4000);  // left from before: rebuilt away
    EXPECT_EQ(child->GetCollidedMOs(), (std::vector<int32_t>{collided[0], collided[1], collided[2], collided[4]}))
        << "the deleted MO is skipped";
    // Last first, once each; the loose MO has no assembly.
    EXPECT_EQ(child->GetCollidedAssemblies(), (std::vector<int32_t>{rover->mID, crate->mID}));
    EXPECT_EQ(root.mCollidedAssemblies.count, 2);

    // Without a scene the lists are empty.
    child->mScene = nullptr;
    EXPECT_TRUE(child->GetCollidedMOs().empty());
    EXPECT_TRUE(child->GetCollidedAssemblies().empty());
    root.mScene = nullptr;
}

}  // namespace
}  // namespace SLV
