// Scripts reaching MOs, joints, players and their bars through checked
// handles, on a scene with a real world grid and its own Lua state.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <string>

#include "AssemblySceneFixture.h"
#include "assembly/Assembly.h"
#include "assembly/BlueprintEntries.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerActions.h"
#include "gameplay/SceneContent.h"
#include "gameplay/ScenePlayers.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"
#include "script/handles/Handles.h"
#include "world/PileScene.h"
#include "world/SceneRuntime.h"

namespace SLV {
namespace {

// The fixture clears the scene before and after each test, so objects, ids and script errors of
// one test do not carry into the next. Scripts run through Run, which gives back the returned
// string.
class ScriptHandlesTest : public test::AssemblySceneFixture
{
protected:
    void SetUp() override
    {
        // The scene goes first and the log second, so anything logged while clearing is dropped as
        // well.
        Clear();
        sLogger->errors.Clear();
    }
    void TearDown() override { Clear(); }

    // A world assembly with one box MO.
    static Assembly* NewAssembly(VectorF centre)
    {
        // The null check is an EXPECT because gtest's ASSERT macros cannot be used in a function
        // that returns a value. A failed load is therefore recorded and null returned, while the
        // callers use the result at once.
        Assembly* a = Own<SceneContent>().LoadAssemblyFromLibrary({.mPosition = centre});
        EXPECT_NE(a, nullptr);
        // The box is made only when there is an assembly to take it, so a failed load leaves no MO
        // without an owner in the scene.
        if (MO* mo = a ? test::AddBox(*sCore, centre, 1.0f) : nullptr)
            a->AddMO(mo);
        return a;
    }
    static AssemblyWrap Handle(const Assembly* a) { return HandleOfAssembly(a); }
};

TEST_F(ScriptHandlesTest, ScriptsMountThroughMOAndJointHandles)
{
    Assembly* seat = NewAssembly({300.0f, 300.0f});
    Assembly* rider = NewAssembly({301.0f, 300.0f});
    MO* frame = seat->mMOs.data[0];
    MO* body = rider->mMOs.data[0];
    // The fourth argument makes this a mount joint, and the null second MO leaves its B side open,
    // which is the state MountMO needs to fill.
    Joint* hook = NewJoint(*seat, frame, nullptr, true, "Hook");
    SetGlobal("seat", Handle(seat));
    SetGlobal("rider", Handle(rider));

    // hook is assigned without local, so it becomes a Lua global and the later chunks of this test
    // can go on using it. An open mount joint counts as mountable and not yet as mounted, hence "1
    // 0".
    EXPECT_EQ(Run("hook = seat:GetJointByName('Hook')\n"
                  "return #seat:GetMountableJoints() .. ' ' .. #seat:GetMountJointsMounted()"),
              "1 0");
    EXPECT_EQ(Run("return tostring(seat:MountMO(rider:GetMO(0), VectorF(0.5, 0), hook, false))"), "true");
    EXPECT_EQ(hook->mMOB, body);
    // The flag is checked on the rider, the assembly whose MO was mounted, although the call went
    // through the seat.
    EXPECT_TRUE(rider->mMountChanged);
    // Handles made apart from each other compare equal when they name one object.
    EXPECT_EQ(Run("local f = seat:GetMO(0)\n"
                  "return tostring(hook:GetMOB() == rider:GetMO(0)) .. ' ' .. tostring(hook:GetOtherMO(f) == "
                  "rider:GetMO(0)) .. ' ' .. tostring(hook:GetOtherMO(hook:GetMOB()) == f) .. ' ' .. "
                  "tostring(hook:GetAssemblyLinked() == seat)"),
              "true true true true");
    // The same joint has now changed lists, from "1 0" to "0 1". The joint queries accept a joint
    // handle or the joint's name, and both forms must find the same rider.
    EXPECT_EQ(Run("return #seat:GetMountableJoints() .. ' ' .. #seat:GetMountJointsMounted() .. ' ' .. "
                  "tostring(seat:GetAssemblyMountedToJoint(hook) == rider) .. ' ' .. "
                  "tostring(seat:GetAssemblyMountedToJoint('Hook') == rider) .. ' ' .. "
                  "tostring(seat:GetMountJointIsMountedToMO(hook)) .. ' ' .. "
                  "tostring(seat:GetMountJointIsMountedToWorld('Hook')) .. ' ' .. "
                  "tostring(rider:GetMountedToJoint() == hook)"),
              "0 1 true true true false true");
    // A joint of another assembly is not this one's to ask about.
    EXPECT_EQ(Run("return tostring(rider:GetMountJointIsMounted(hook))"), "false");

    // Mounting left the flag set, so it is cleared here; otherwise the check after the unmount
    // would pass without the unmount doing anything.
    rider->mMountChanged = false;
    // Unmounting empties the B side again, which the still valid joint handle shows as nil.
    EXPECT_EQ(Run("return tostring(seat:UnmountAtJoint(hook)) .. ' ' .. tostring(hook:GetMOB())"), "true nil");
    EXPECT_TRUE(rider->mMountChanged);
}

TEST_F(ScriptHandlesTest, AnMOListsItsJointsByMountState)
{
    Assembly* a = NewAssembly({300.0f, 300.0f});
    Assembly* b = NewAssembly({302.0f, 300.0f});
    MO* hub = a->mMOs.data[0];
    MO* other = b->mMOs.data[0];
    // The four joints share hub as their A side and differ in B side and mount flag. This one is
    // linked at both ends but is no mount joint, so it may appear in the full list only.
    const int32_t plain = NewJoint(*a, hub, other, false)->mID;
    const int32_t free = NewJoint(*a, hub, nullptr, true)->mID;
    const int32_t mounted = NewJoint(*a, hub, other, true)->mID;
    Joint* world = NewJoint(*a, hub, nullptr, true);
    // A world joint has no B MO and still counts as mounted: the flag alone moves it from the not
    // mounted list to the mounted one.
    world->mWorldJoint = true;
    SetGlobal("hub", HandleOfMO(hub));

    // The ids are joined in order of creation, so the comparison covers the order of each list as
    // well as its content.
    const std::string all = std::to_string(plain) + "," + std::to_string(free) + "," + std::to_string(mounted) + "," +
                            std::to_string(world->mID) + ",";
    struct Case
    {
        const char* method;
        std::string ids;
    };
    // With ids 1, 2, 3 and 4 for plain, free, mounted and world, the four methods would give
    // "1,2,3,4,", "2,3,4,", "3,4," and "2,".
    const Case cases[] = {
        {"GetLinkedJoints", all},
        {"GetLinkedMountJoints",
         std::to_string(free) + "," + std::to_string(mounted) + "," + std::to_string(world->mID) + ","},
        {"GetLinkedMountJointsMounted", std::to_string(mounted) + "," + std::to_string(world->mID) + ","},
        {"GetLinkedMountJointsNotMounted", std::to_string(free) + ","},
    };
    // The method name is spliced into the script, so one loop serves the whole table. ipairs stops
    // at the first nil, so a hole in a returned list would shorten the string and fail the
    // comparison.
    for (const Case& c : cases)
        EXPECT_EQ(Run(std::string("local s = '' for i, j in ipairs(hub:") + c.method +
                      "()) do s = s .. j:GetID() .. ',' end return s"),
                  c.ids)
            << c.method;
    SetGlobal("a", Handle(a));
    EXPECT_EQ(Run("return tostring(hub:GetAssemblyLinked() == a) .. ' ' .. hub:type()"), "true MO");

    // Collided PSs by id: a deleted one is left out, on the MO and on its assembly.
    PS* smoke = Own<SceneContent>().AddBlueprintPS("Smoke", nullptr, "", 0, false);
    PS* gone = Own<SceneContent>().AddBlueprintPS("Gone", nullptr, "", 0, false);
    ASSERT_TRUE(smoke && gone);
    // The id of the PS that will be deleted goes in first. Finding Smoke at index 1 then shows
    // that the dead id is skipped and leaves no gap in the list.
    hub->mCollidedPSIDs.Add(gone->mID);
    hub->mCollidedPSIDs.Add(smoke->mID);
    Own<SceneContent>().DeletePS(gone);
    // The MO and the assembly each build their own list, so the last term compares two separately
    // made handles of one PS.
    EXPECT_EQ(Run("local m, s = hub:GetCollidedPSs(), a:GetCollidedPSs()\n"
                  "return #m .. ' ' .. m[1]:GetName() .. ' ' .. #s .. ' ' .. tostring(s[1] == m[1])"),
              "1 Smoke 1 true");
    // The id list is emptied before Smoke is deleted, so hub keeps no id of a PS that is gone.
    hub->mCollidedPSIDs.SetSize(0, hub->mCollidedPSIDs.capacity);
    Own<SceneContent>().DeletePS(smoke);
}

TEST_F(ScriptHandlesTest, JointSettersMarkChangesAndStaleOrWrongCallsStaySafe)
{
    Assembly* a = NewAssembly({300.0f, 300.0f});
    Assembly* b = NewAssembly({301.0f, 300.0f});
    Joint* joint = NewJoint(*a, a->mMOs.data[0], b->mMOs.data[0], false, "Arm1");
    SetGlobal("j", HandleOfJoint(joint));
    // A second handle to the same joint serves both equality checks: equal while the joint lives,
    // unequal once it is deleted.
    SetGlobal("same", HandleOfJoint(joint));
    SetGlobal("a", Handle(a));
    EXPECT_EQ(Run("return tostring(j == same)"), "true");

    // The flag is cleared by hand so that only the setter under test can set it. Writing back the
    // value just read must leave it clear, and writing 7 must set it.
    joint->mChanged = false;
    Run("j:SetAngularFriction(j:GetAngularFriction())");
    EXPECT_FALSE(joint->mChanged) << "the same value is no change";
    Run("j:SetAngularFriction(7)");
    EXPECT_TRUE(joint->mChanged);
    EXPECT_EQ(joint->mAngularFriction, 7.0f);

    // Starting from false makes the two ratios tell apart: 2 leaves the flag as it is, 1 sets it.
    joint->mGearAngleValid = false;
    Run("j:SetGearRatio(2)");
    EXPECT_FALSE(joint->mGearAngleValid) << "only a ratio of exactly 1 resets the gear";
    Run("j:SetGearRatio(1)");
    EXPECT_TRUE(joint->mGearAngleValid);
    // BreakJoint only records a request. The joint still exists after this chunk, which is why its
    // fields can be read below.
    Run("j:BreakJoint() j:DontBreakFor(0.5) j:SolveSoftlyNow()");
    EXPECT_TRUE(joint->mBreakRequested);
    EXPECT_EQ(joint->mDontBreakTime, 0.5f);
    EXPECT_GT(joint->mSolveSoftlyTime, 0.0f);
    EXPECT_EQ(Run("return tostring(j:IsWorldJoint() == j:GetWorldJoint()) .. ' ' .. j:type() .. ' ' .. "
                  "tostring(j:GetNameFirstCharsEqual('Arm'))"),
              "true Joint true");

    // Wrong argument types raise a Lua error and call nothing.
    EXPECT_EQ(Run("j:SetAngularFriction('stiff')").rfind("(error)", 0), 0u);
    EXPECT_EQ(Run("return a:MountMO(1, 2, 3, 4)").rfind("(error)", 0), 0u);
    // The 7 set earlier is still there, so the call with the string changed nothing before it
    // failed.
    EXPECT_EQ(joint->mAngularFriction, 7.0f);

    // A deleted joint: neutral answers and the stale handle reported.
    a->RemoveJoint(joint);
    // The joint has been taken out of its assembly by now. From here on the C++ pointer must not
    // be used, and the checks go through the Lua handles alone.
    Own<SceneContent>().DeleteJoint(joint);
    // The argument errors raised above are dropped first, so the last error read below can only
    // come from the stale handle.
    RuntimeOf(sCore)->mLuaMan->ClearErrors();
    // type() still answers "Joint" because it does not depend on the object. The '|' makes the
    // empty name visible in the result.
    EXPECT_EQ(Run("return tostring(j:GetMOA()) .. ' ' .. tostring(j:IsDead()) .. ' ' .. j:GetName() .. '|' .. "
                  "j:type()"),
              "nil false |Joint");
    EXPECT_EQ(LastError(), "attempt to dereference a nil Joint object");
    EXPECT_EQ(Run("return tostring(j)"), "");
    EXPECT_EQ(Run("return tostring(j == same)"), "false") << "handles of nothing are never equal";
}

TEST_F(ScriptHandlesTest, TagsMirroringAndTheEditorsJointHelpers)
{
    Assembly* a = NewAssembly({310.0f, 300.0f});
    a->mBlueprint.mTags.Add("Robot");
    a->mBlueprint.mTags.Add("Kelvan");
    SetGlobal("a", Handle(a));
    // GetAT gives the first tag added. HasTags wants all of its arguments in any order, so one
    // missing tag is enough for false.
    EXPECT_EQ(Run("return a:GetAT() .. ' ' .. tostring(a:HasTags('Kelvan', 'Robot')) .. ' ' .. "
                  "tostring(a:HasTags('Robot', 'Drone'))"),
              "Robot true false");

    // Mirrored at once about the vertical through x = 300.
    MO* body = a->mMOs.data[0];
    // The MO at 310 lies 10 to the right of the line and lands at 300 - 10 = 290. The second call
    // takes it back to 310, and the flag flips each time.
    Run("a:InstantMirror(VectorF(300, 300), 0)");
    EXPECT_NEAR(body->mPosition.mX, 290.0f, 1e-3f);
    EXPECT_TRUE(a->mMirrored);
    Run("a:InstantMirror(VectorF(300, 300), 0)");
    EXPECT_NEAR(body->mPosition.mX, 310.0f, 1e-3f);
    EXPECT_FALSE(a->mMirrored);

    // The editor copies the live joint's anchors into the selected joint entry.
    Assembly* b = NewAssembly({312.0f, 300.0f});
    Joint* joint = NewJoint(*a, body, b->mMOs.data[0], false);
    joint->mPointA = VectorF(0.25f, 0.0f);
    joint->mPointB = VectorF(-0.5f, 0.0f);
    a->mBlueprint.mJoints.AddNew();
    BlueprintJoint* entry = a->mBlueprint.mJoints.data[0];
    // The entry finds its live joint by the joint's id, and the selected index below makes it the
    // one the helpers work on.
    entry->mJointIndex = joint->mID;
    // Both flags start as true so that the recompute can be seen to clear them.
    entry->mObjAByPic = entry->mObjBByPic = true;
    a->mBlueprint.mJoints.selected = 0;
    EXPECT_EQ(Run("return a:GetMOCount() .. ' ' .. a:GetJointCount() .. ' ' .. a:GetPSCount() .. ' ' .. "
                  "a:GetLightCount()"),
              "1 1 0 0");
    Run("a:RecomputeSelectedJointDefToRelative()");
    EXPECT_EQ(entry->mObjAPos, VectorF(0.25f, 0.0f));
    EXPECT_EQ(entry->mObjBPos, VectorF(-0.5f, 0.0f));
    EXPECT_FALSE(entry->mObjAByPic);
    EXPECT_FALSE(entry->mObjBByPic);

    // B's anchor moves onto A's: 310.25 seen from the MO at 312.
    entry->mAutoMountToWorld = true;
    // The refused case comes first, while B's anchor still holds -0.5, so an unwanted move would
    // show.
    Run("a:AutoAdjustJointPosB()");
    EXPECT_EQ(entry->mObjBPos, VectorF(-0.5f, 0.0f)) << "an entry fixed to the world is left alone";
    entry->mAutoMountToWorld = false;
    Run("a:AutoAdjustJointPosB()");
    EXPECT_NEAR(entry->mObjBPos.mX, -1.75f, 1e-3f);
    EXPECT_NEAR(entry->mObjBPos.mY, 0.0f, 1e-3f);
}

TEST_F(ScriptHandlesTest, PlayersTheirBarsAndTheirScriptedButtons)
{
    Assembly* a = NewAssembly({300.0f, 300.0f});
    Controller* first = Own<ScenePlayers>().AddController(nullptr, false, false);
    Controller* second = Own<ScenePlayers>().AddController(nullptr, false, false);
    ASSERT_TRUE(first && second);
    // The id is copied while the player exists, because second may not be read after
    // DeleteController.
    const int32_t gone = second->mID;
    a->mBuilders.Add(first->mID);
    a->mBuilders.Add(gone);
    Own<ScenePlayers>().DeleteController(second);
    SetGlobal("a", Handle(a));
    SetGlobal("pc", HandleOfController(first));

    // A deleted player is left out of the handles but not of the ids.
    EXPECT_EQ(Run("local c = a:GetControllersThatAssembledThis()\n"
                  "return #c .. ' ' .. tostring(c[1] == pc) .. ' ' .. #a:GetControllerIDsThatAssembledThis()"),
              "1 true 2");

    // hp and ammo are globals, since later chunks use them after their objects are gone. The bars
    // come back in the order they were added.
    EXPECT_EQ(Run("hp = pc:AddUIBar() hp:SetValue(0.25) hp:SetLabel('HP')\n"
                  "ammo = pc:AddUIBar()\n"
                  "local bars = pc:GetAllUIBars()\n"
                  "return #bars .. ' ' .. bars[1]:GetLabel() .. ' ' .. bars[1]:GetValue() .. ' ' .. "
                  "tostring(bars[2]:GetID() == ammo:GetID())"),
              "2 HP 0.25 true");
    // Only the bar is deleted; the script variable hp stays behind as a stale handle for the next
    // checks.
    EXPECT_EQ(Run("return tostring(pc:DeleteUIBar(hp)) .. ' ' .. #pc:GetAllUIBars()"), "true 1");
    RuntimeOf(sCore)->mLuaMan->ClearErrors();
    EXPECT_EQ(Run("return hp:GetValue() .. ' ' .. hp:GetLabel() .. '|'"), "0 |") << "a deleted bar reads as nothing";
    EXPECT_EQ(LastError(), "attempt to dereference a nil UIBar object");

    // The shared bits: EnterExit presses Pickup (Mount), Jetpack is Inventory.
    Run("pc:SimBtn_EnterExit_Press() pc:SimBtn_Jetpack_Press()");
    EXPECT_EQ(first->mSimHeld, ActionBit(Action::Pickup) | ActionBit(Action::Jetpack));
    Run("pc:SimBtn_ReleaseAllPressed() pc:SchedWait(0.5) pc:SchedBtn_Jump_Click()");
    EXPECT_EQ(first->mSimHeld, 0u);
    // The wait was scheduled before the click, so it is entry 0 and the Jump click is entry 1.
    // Both stay queued, as nothing here runs the schedule.
    ASSERT_EQ(first->mSchedule.count, 2);
    EXPECT_EQ(first->mSchedule.data[1].mKind, 3);
    EXPECT_EQ(first->mSchedule.data[1].mBit, int32_t(Action::Jump));
    EXPECT_EQ(Run("return tostring(pc:SchedIsEmpty()) .. ' ' .. pc:type()"), "false Controller");

    // Deleting the player also ends its remaining bar, so ammo goes stale together with pc and
    // both answer with nil or false.
    Own<ScenePlayers>().DeleteController(first);
    EXPECT_EQ(Run("return tostring(pc:GetAssemblyLinked()) .. ' ' .. tostring(pc:Btn_Jump()) .. ' ' .. "
                  "tostring(ammo:GetVisible())"),
              "nil false false");
}

}  // namespace
}  // namespace SLV
