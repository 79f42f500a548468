// The Lua class "Assembly" family by family, with the constructs and the
// blueprint records, through real Lua on a scene with a real world grid:
// two assemblies (one with joints, poses and a light) and the values scripts
// keep past their objects.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <cmath>
#include <string>

#include "AssemblySceneFixture.h"
#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "audio/Sound.h"
#include "common/SoundSystem.h"
#include "foundation/Strings.h"
#include "foundation/Timer.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneContent.h"
#include "gameplay/ScenePlayers.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/PhysicsStats.h"
#include "script/bind/ConstructWrap.h"
#include "script/handles/Handles.h"
#include "world/Light.h"
#include "world/PileScene.h"
#include "world/Radar.h"
#include "world/SceneDrawing.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/SceneWorldCalls.h"

namespace SLV {
namespace {

// Runs Lua snippets against the assemblies arm and rider and compares the returned text, or the
// C++ objects that the calls changed. Scripts get handles, not pointers, so a handle may outlive
// its object; the pointers held here do not. A test that deletes one of these assemblies therefore
// sets its pointer to null. Arm has MOs at x 300 and 302, rider has one at 310, all at y 300, and
// several tests rely on these distances.
class LuaAssemblyClassTest : public test::AssemblySceneFixture
{
protected:
    void SetUp() override
    {
        // Each test starts from an empty scene, without debug lines or script errors left from
        // before. Tests that count lines or read the last error depend on this.
        Clear();
        Own<SceneConstructs>().DeleteAllConstructs();
        Own<SceneDrawing>().mDebugWireMesh.ResetLines();
        RuntimeOf(sCore)->mLuaMan->ClearErrors();
        // "arm" with two MOs and joints "Hip" (mount, poses) and "Knee";
        // "rider" with one MO to mount.
        arm = NewAssembly({300.0f, 300.0f}, 2);
        rider = NewAssembly({310.0f, 300.0f}, 1);
        hip = NewJoint(*arm, arm->mMOs.data[0], nullptr, true, "Hip");
        knee = NewJoint(*arm, arm->mMOs.data[0], arm->mMOs.data[1], false, "Knee");
        hip->mPoses.AddNew()->mName = "stand";
        hip->mPoses.data[0]->mAngle = 0.5f;
        // Taken once the assemblies are complete; later changes made through the C++ pointers are
        // visible to the scripts, since the handles lead to the same objects.
        SetGlobal("arm", HandleOfAssembly(arm));
        SetGlobal("rider", HandleOfAssembly(rider));
    }
    void TearDown() override
    {
        Own<SceneConstructs>().DeleteAllConstructs();
        Clear();
    }

    // A world assembly with n box MOs side by side.
    static Assembly* NewAssembly(VectorF centre, int n)
    {
        // EXPECT_NE does not leave the function, and ASSERT_NE cannot be used in one that returns
        // a value. The loop therefore tests the pointer again before it adds any MO, and the
        // caller gets null on failure.
        Assembly* a = Own<SceneContent>().LoadAssemblyFromLibrary({.mPosition = centre});
        EXPECT_NE(a, nullptr);
        for (int i = 0; a && i < n; ++i)
            if (MO* mo = test::AddBox(*sCore, centre + VectorF(2.0f * float(i), 0.0f), 1.0f))
                a->AddMO(mo);
        return a;
    }

    Assembly* arm = nullptr;
    Assembly* rider = nullptr;
    Joint* hip = nullptr;
    Joint* knee = nullptr;
};

// Every family on a handle of a deleted assembly: the neutral value, no Lua error.
TEST_F(LuaAssemblyClassTest, ADeadHandleAnswersNeutrallyInEveryFamily)
{
    // The handle is made while the assembly still exists and is used only after its deletion, so
    // it is a handle gone dead and not one that was empty from the start.
    Assembly* gone = NewAssembly({500.0f, 500.0f}, 1);
    SetGlobal("gone", HandleOfAssembly(gone));
    Own<SceneContent>().DeleteAssembly(gone);
    // Each result passes through tostring, so nil, false and 0 can be compared as plain text and
    // stay distinct from an empty string. Some rows pass live arguments from arm, which must not
    // change the neutral answer.
    const struct
    {
        const char* call;
        const char* neutral;
    } rows[] = {
        {"gone:GetAT()", ""},
        {"gone:AddTag('x')", "false"},
        {"gone:GetTargetAssembly()", "nil"},
        {"gone:GetTargetAssemblies('foe')", "nil"},
        {"gone:GetTargetVector(0).mX", "0"},
        {"gone:GetMOByName('Leg')", "nil"},
        {"gone:GetLightIndex(nil)", "0"},
        {"gone:GetJointSelected_ObjAName()", ""},
        {"gone:JointSet()", "nil"},
        {"gone:GetMassRemainPerc()", "0"},
        {"gone:RotateAngleForGravity(1)", "0"},
        {"gone:GetConstructionStarted()", "false"},
        {"gone:MountMO(arm:GetMO(0), VectorF(0, 0), arm:GetJoint(0), true)", "false"},
        {"gone:GetAllAssembliesInMountPile()", "nil"},
        {"gone:RayCastLine(VectorF(0, 0), VectorF(1, 1))", "nil"},
        {"gone:CreateTimer(1)", "nil"},
        {"gone:AddRadar('r')", "nil"},
        {"gone:GetRandomI(5)", "0"},
        {"gone:StopSoundLoop(nil)", "false"},
        {"gone:GetFileName()", ""},
        {"gone:GetExternalScriptFNforEditor()", ""},
        {"gone:GetFlyOutAssembly(arm)", "false"},
        {"gone:GetDeltaTime()", "0"},
    };
    for (const auto& row : rows)
    {
        // Cleared for every row, otherwise the message of the row before would satisfy the check
        // even if this call reported nothing.
        RuntimeOf(sCore)->mLuaMan->ClearErrors();
        EXPECT_EQ(Run(std::string("return tostring(") + row.call + ")"), row.neutral) << row.call;
        EXPECT_EQ(LastError(), "attempt to dereference a nil Assembly object") << row.call;
    }
}

TEST_F(LuaAssemblyClassTest, MotionClampsPerMOAndMeasuresFractions)
{
    // The counter may already hold clamps from other work, so the test looks at the difference. An
    // angular velocity of 80 is cut to 50 on both MOs, which adds two.
    const int32_t clamps = ReadPhysicsStat(StatAngularVelocityClamps);
    Run("arm:SetVelocity(VectorF(0, 0), 80)");
    for (int32_t i = 0; i < arm->mMOs.count; ++i)
        EXPECT_EQ(arm->mMOs.data[i]->mAngularVelocity, 50.0f);
    EXPECT_EQ(ReadPhysicsStat(StatAngularVelocityClamps) - clamps, arm->mMOs.count) << "one clamp per MO";

    Run("arm:AddVelocity(VectorF(100, 0)) arm:AddVelocity(VectorF(100, 0))");
    // Twice 100 would give 200; the linear velocity stops at 125.
    EXPECT_NEAR(arm->mMOs.data[0]->mVelocity.mX, 125.0f, 1e-3f);

    // Not-a-number values are zeroed on each MO, nothing crashes.
    Run("local nan = 0 / 0 arm:SetVelocity(VectorF(nan, 1), nan) arm:AddAcceleration(VectorF(nan, nan))");
    for (int32_t i = 0; i < arm->mMOs.count; ++i)
    {
        EXPECT_TRUE(std::isfinite(arm->mMOs.data[i]->mVelocity.mX));
        EXPECT_TRUE(std::isfinite(arm->mMOs.data[i]->mAngularVelocity));
    }

    // Fractions, not percentages; the blueprint keeps the mass it was built with.
    arm->mBlueprint.mMass = arm->GetMass();
    EXPECT_EQ(Run("return arm:GetMassRemainPerc() .. ' ' .. arm:GetMassLossPerc()"), "1 0");
    EXPECT_EQ(Run("local c, m = arm:GetMassAndCenterOfMass() return m == arm:GetMass()"), "true");

    // The gravity frame turns an angle and back.
    EXPECT_EQ(Run("local a = arm:UnRotateAngleForGravity(arm:RotateAngleForGravity(1.25)) "
                  "return math.abs(a - 1.25) < 1e-4"),
              "true");
    EXPECT_EQ(Run("return tostring(arm:GetConstructionStarted())"), "true") << "an empty construction order";
}

// An assembly without MOs takes the mean of its PS positions, here (10 + 30) / 2 = 20 and (20 +
// 40) / 2 = 30. With no PSs left either, there is nothing to average and the earlier result is
// returned instead of the origin.
TEST_F(LuaAssemblyClassTest, ApproxPosFallsBackToPSsThenToTheLastValue)
{
    Assembly* cloud = NewAssembly({400.0f, 300.0f}, 0);
    PS* a = Own<SceneContent>().AddBlueprintPS("A", nullptr, "", 0, false);
    PS* b = Own<SceneContent>().AddBlueprintPS("B", nullptr, "", 0, false);
    ASSERT_TRUE(a && b);
    a->mPosition = {10.0f, 20.0f};
    b->mPosition = {30.0f, 40.0f};
    cloud->AddPS(a);
    cloud->AddPS(b);
    SetGlobal("cloud", HandleOfAssembly(cloud));
    cloud->mApproxPosValid = false;  // as every step leaves it
    EXPECT_EQ(Run("local p = cloud:GetApproxPos() return p.mX .. ' ' .. p.mY"), "20 30");
    cloud->RemovePS(a);
    cloud->RemovePS(b);
    // The cached position has to be marked invalid again. Otherwise the call could answer from the
    // cache, and the case without any members would not be tested.
    cloud->mApproxPosValid = false;
    EXPECT_EQ(Run("local p = cloud:GetAssemblyApproxPos() return p.mX .. ' ' .. p.mY"), "20 30")
        << "neither MOs nor PSs: the last position stays";
}

// SetAT appends a tag and does not replace the first one, so GetAT still answers "first" after it.
// A tag of forty characters is accepted but cut to 32, whereas a blank or repeated tag is refused
// with false.
TEST_F(LuaAssemblyClassTest, TagsAppendTrimAndRefuse)
{
    EXPECT_EQ(Run("arm:AddTag('first') arm:SetAT('second') return arm:GetAT() .. ' ' .. #arm:GetTags()"),
              "first 2");
    EXPECT_EQ(Run("return arm:GetTags()[2]"), "second");
    EXPECT_EQ(Run("return tostring(arm:AddTag(string.rep('x', 40))) .. ' ' .. #arm:GetTags()[3]"), "true 32");
    EXPECT_EQ(Run("return tostring(arm:AddTag('   ')) .. ' ' .. tostring(arm:AddTag('first'))"), "false false");
    EXPECT_EQ(Run("return tostring(arm:RemoveTag('first')) .. ' ' .. arm:GetAT()"), "true second");
    // GetAT gives an empty string once no tag is left, so the joined text consists of the count 0
    // alone.
    EXPECT_EQ(Run("arm:RemoveAllTags() return arm:GetAT() .. #arm:GetTags()"), "0");
}

// A target record consists of an assembly, a name and a connector, and the targeted assembly keeps
// a matching back link for each record. The five calls below leave three records: the second
// repeats the first, and the one with nil adds nothing. Two of the three point to rider, hence its
// two back links.
TEST_F(LuaAssemblyClassTest, TargetLinksKeepRecordsOfDeletedAssemblies)
{
    Assembly* third = NewAssembly({320.0f, 300.0f}, 1);
    rider->mBlueprint.mName = "Rider";
    third->mBlueprint.mName = "Third";
    SetGlobal("third", HandleOfAssembly(third));
    Run("arm:AddTargetAssembly(rider, 'foe') arm:AddTargetAssembly(rider, 'foe') "
        "arm:AddTargetAssembly(rider, 'foe', 'left') arm:AddTargetAssembly(third, 'foe', 'right') "
        "arm:AddTargetAssembly(nil, 'foe')");
    EXPECT_EQ(arm->mTargets.count, 3) << "a repeated triple is one record; another connector a second";
    EXPECT_EQ(rider->mTargetedBy.count, 2);

    // A name and an assembly remove the first match whatever its connector.
    EXPECT_EQ(Run("return tostring(arm:DelTargetAssembly('foe', rider))"), "true");
    EXPECT_EQ(arm->mTargets.count, 2);
    // The first match was the record without a connector, so the one with "left" remains.
    EXPECT_EQ(arm->mTargets.data[0]->mConnector, "left");
    EXPECT_EQ(rider->mTargetedBy.count, 1);

    // The deleted target's record stays: marked in the text, skipped by the
    // assembly getters, still named by the name getters.
    Own<SceneContent>().DeleteAssembly(third);
    const std::string list = Run("return arm:GetTargetsListArray()");
    EXPECT_NE(list.find("deleted"), std::string::npos) << list;
    // Two records named "foe" are left, one to rider and one to the deleted assembly. The getter
    // of assemblies can return rider alone, while the getter of names still counts both.
    EXPECT_EQ(Run("return #arm:GetTargetAssemblies('foe') .. ' ' .. #arm:GetTargetAssemblyNames('foe')"), "1 2");
    EXPECT_EQ(Run("return #arm:GetAllTargetAssemblyNames() .. ' ' .. tostring(arm:GetTargetAssembly() == rider)"),
              "2 true");
    // Removing by name takes the record of the deleted assembly along with the live one, and rider
    // loses its last back link.
    EXPECT_EQ(Run("return tostring(arm:DelTargetAssemblies('foe')) .. ' ' .. #arm:GetAllTargetAssemblies()"),
              "true 0");
    EXPECT_EQ(rider->mTargetedBy.count, 0);

    EXPECT_EQ(Run("local v = arm:GetTargetVector(-1) return v.mX .. ' ' .. v.mY"), "0 0");
    EXPECT_EQ(Run("return tostring(arm:GetTargetAssemblyConnectors('foe', nil))"), "nil");
}

TEST_F(LuaAssemblyClassTest, MembersByNameIndexAndSelection)
{
    arm->mMOs.data[0]->mName = "Leg";
    arm->mMOs.data[1]->mName = "Leg";
    // Both joints now begin with "Hi", so the prefix search has to choose between them. It takes
    // the first in order, unlike the search for an MO by name, which takes the last.
    knee->mName = "Hip2";
    EXPECT_EQ(Run("return tostring(arm:GetMOByName('Leg') == arm:GetMO(1))"), "true") << "the later MO";
    EXPECT_EQ(Run("return tostring(arm:GetAnyJointByName('Hi') == arm:GetJoint(0))"), "true") << "the earliest";
    // An empty prefix finds no joint here, although it means every joint in calls that work on a
    // group, such as MirrorPose.
    EXPECT_EQ(Run("return tostring(arm:GetAnyJointByName(''))"), "nil");
    EXPECT_EQ(Run("return tostring(arm:GetTopMO() == arm:GetMO(1)) .. tostring(arm:GetMO(2))"), "truenil");

    Run("arm:SelectMO(1) arm:SelectMO(7)");
    EXPECT_EQ(Run("return arm:GetMOSelectedIndex()"), "1") << "out of range keeps the old index";
    MO* second = arm->mMOs.data[1];
    // RemoveMO only detaches the MO; the pointer stays usable and the MO is added again further
    // down, where it becomes index 1 once more.
    arm->RemoveMO(second);
    // Removing the MO does not correct the stored index, so for the moment 1 points past the
    // single MO left.
    EXPECT_EQ(Run("return arm:GetMOSelectedIndex()"), "1");
    // The order matters: Lua evaluates the left call first, and GetMOSelected is what moves the
    // index back to 0. Asked the other way round, the index would still read 1.
    EXPECT_EQ(Run("return tostring(arm:GetMOSelected() == arm:GetMO(0)) .. ' ' .. arm:GetMOSelectedIndex()"),
              "true 0");
    arm->AddMO(second);

    second->mFrozen = arm->mMOs.data[0]->mFrozen = true;
    EXPECT_EQ(Run("local f = arm:GetFrozenMOs() return #f .. tostring(f[1] == arm:GetMO(1))"), "2true")
        << "last to first";

    // A collision is stored as the ID of the other MO, so rider's MO has to exist for the getter
    // to turn the ID into an MO.
    second->mCollidedMOIDs.Add(rider->mMOs.data[0]->mID);
    second->mReportCollidedMOs = true;
    EXPECT_EQ(Run("return #arm:GetCollidedMOs()"), "1");
    EXPECT_EQ(Run("arm:SetAllMOsReportCollidedMOs(false) return #arm:GetCollidedMOs()"), "0");
}

TEST_F(LuaAssemblyClassTest, LightsUnlinkOnlyFromTheirOwnAssembly)
{
    // The light belongs to the scene's list; an assembly only links to it. Unlinking therefore
    // leaves it in the scene, and the test has to delete it at the end.
    Light* lamp = ListsOf(sCore)->mLights.AddLight(true);
    ASSERT_NE(lamp, nullptr);
    lamp->mName = "Lamp";
    rider->AddLight(lamp);
    // Arm is asked to unlink a light of rider. The refusal must leave both sides of the link
    // intact: rider's list and the light's own pointer.
    EXPECT_EQ(Run("return tostring(arm:UnlinkLightAndFromMO(rider:GetLight(0)))"), "false");
    EXPECT_EQ(rider->mLights.count, 1);
    EXPECT_EQ(lamp->mLinkedAssembly, rider);
    EXPECT_EQ(Run("return rider:GetLightIndex(rider:GetLightByName('Lamp')) .. ' ' .. arm:GetLightIndexByID(-1)"),
              "0 -1");
    EXPECT_EQ(Run("return tostring(rider:UnlinkLightAndFromMO(rider:GetLight(0)))"), "true");
    EXPECT_EQ(lamp->mLinkedAssembly, nullptr);
    // After the unlinking the name finds nothing, so the call receives nil and answers false.
    EXPECT_EQ(Run("return tostring(rider:UnlinkLightAndFromMO(rider:GetLightByName('Lamp')))"), "false");
    // Deletes the last light of the list, which is the one added above as long as nothing adds
    // another after it.
    ListsOf(sCore)->mLights.DeleteAt(ListsOf(sCore)->mLights.GetCount() - 1);
}

// JointSet with a text picks the joints whose names begin with it, and without one it takes all of
// them. The global "kept" holds such a set beyond the life of its assembly. Using it then reports
// an error about the set, not about the assembly, and the script runs on to its next statement.
TEST_F(LuaAssemblyClassTest, SetsAndKeptValuesTakeTheDeadPath)
{
    EXPECT_EQ(Run("arm:JointSet('Hi') arm:JointSet() kept = arm:JointSet() kept:SetAngularSpringPower(3) "
                  "return 'ok'"),
              "ok");
    EXPECT_EQ(hip->mAngularSpringPower, 3.0f);
    // Knee does not begin with "Hi", so its new value shows that the filter from the first call
    // was not carried over.
    EXPECT_EQ(knee->mAngularSpringPower, 3.0f) << "no filter after JointSet()";
    Run("arm:JointSet('Kn'):SetAngularSpringPower(4)");
    EXPECT_EQ(hip->mAngularSpringPower, 3.0f);
    EXPECT_EQ(knee->mAngularSpringPower, 4.0f);

    Own<SceneContent>().DeleteAssembly(arm);
    // The assembly is gone, and hip and knee belonged to it, so none of the three pointers may be
    // used from here on.
    arm = nullptr;
    RuntimeOf(sCore)->mLuaMan->ClearErrors();
    EXPECT_EQ(Run("kept:SetAngularSpringPower(1) return 'survived'"), "survived");
    EXPECT_EQ(LastError(), "attempt to dereference a nil JointsSet object");
}

TEST_F(LuaAssemblyClassTest, MountingThroughScripts)
{
    SetGlobal("knee", HandleOfJoint(knee));
    hip->mVoluntary = false;
    // Frees the second side of Knee by hand. Both the joint's pointer and the MO's own list of
    // joints have to drop the link, otherwise the MO would still count a joint that no longer
    // names it.
    knee->mMOB = nullptr;
    arm->mMOs.data[1]->RemoveJoint(knee);
    // A joint that is not yet a mount joint becomes one; a used mount joint refuses.
    EXPECT_EQ(Run("return tostring(arm:MountMO(rider:GetMO(0), VectorF(0, 0), knee, false))"), "true");
    EXPECT_TRUE(knee->mIsMountJoint);
    // The first call filled the free side of Knee, so the same call repeated finds the joint in
    // use.
    EXPECT_EQ(Run("return tostring(arm:MountMO(rider:GetMO(0), VectorF(0, 0), knee, false))"), "false");
    EXPECT_EQ(Run("return tostring(arm:MountToJoint(arm:GetJointByName('Hip'), rider:GetMO(0), VectorF(0, 0), "
                  "false))"),
              "false")
        << "not on its own joint";
    EXPECT_EQ(Run("return tostring(arm:MountMO(nil, VectorF(0, 0), nil, false))"), "false");

    // The free involuntary Hip is found only without the voluntary filter.
    EXPECT_EQ(Run("return tostring(arm:GetNearestMountableJoint(VectorF(300, 300), false) == "
                  "arm:GetJointByName('Hip')) .. ' ' .. tostring(arm:GetNearestMountableJoint(VectorF(300, 300), "
                  "true))"),
              "true nil");

    // A world-fixed joint only loses its world flag.
    Run("arm:MountToWorld(arm:GetJointByName('Hip'), VectorF(1, 2), false)");
    // The world mount sets a flag on Hip. Unmounting clears that flag and keeps the joint on its
    // first MO, where it was before.
    EXPECT_TRUE(hip->mWorldJoint);
    EXPECT_EQ(Run("return tostring(arm:UnmountAtJoint(arm:GetJointByName('Hip')))"), "true");
    EXPECT_FALSE(hip->mWorldJoint);
    EXPECT_EQ(hip->mMOA, arm->mMOs.data[0]);

    // The pile is the same seen from either end: arm and rider, joined through Knee, with the
    // asking assembly included in the count.
    EXPECT_EQ(Run("return #arm:GetAllAssembliesInMountPile() .. ' ' .. #rider:GetAllAssembliesInMountPile()"),
              "2 2");
    // With Knee released, rider is alone in its pile but is still listed there itself, so the
    // count is 1 and not 0.
    Run("arm:UnmountAtJoint(knee)");
    EXPECT_EQ(Run("local p = rider:GetAllAssembliesInMountPile() return #p .. tostring(p[1] == rider) .. ' ' .. "
                  "#rider:GetAllAssembliesMountedVoluntary()"),
              "1true 0");

    // Poses and springs over a name prefix; an empty prefix takes every joint.
    Run("arm:MirrorPose('', 'stand')");
    // Mirroring changes the sign of the stored angle, 0.5 to -0.5, and a second call restores it.
    // Knee has no pose called "stand", and the empty prefix that includes it does no harm.
    EXPECT_EQ(hip->mPoses.data[0]->mAngle, -0.5f);
    Run("arm:MirrorPose('', 'stand')");
    EXPECT_EQ(hip->mPoses.data[0]->mAngle, 0.5f);
    // A pose name the joint does not have gives the angle 0 rather than an error.
    EXPECT_EQ(Run("return arm:GetAngularSpringAngleByPose('Hip', 'stand') .. ' ' .. "
                  "arm:GetAngularSpringAngleByPose('Hip', 'sit')"),
              "0.5 0");
    Run("arm:SetAngularSpringPowers('', 7)");
    EXPECT_EQ(hip->mAngularSpringPower, 7.0f);
    EXPECT_EQ(knee->mAngularSpringPower, 7.0f);
}

TEST_F(LuaAssemblyClassTest, RayCastsIgnoreAndDrawTheirMisses)
{
    // The option is global and outlives this test, so its value is kept and put back after the
    // drawing check.
    const bool wires = gSLVOptions->mShowAllRadars;
    gSLVOptions->mShowAllRadars = true;
    EXPECT_EQ(Run("return tostring(arm:RayCastLine(VectorF(100, 100), VectorF(110, 100)))"), "nil");
    const Mesh& mesh = Own<SceneDrawing>().mDebugWireMesh;
    // A line has two ends and so two colours. The exact count holds because SetUp emptied the
    // mesh, and because the missed ray drew nothing else.
    ASSERT_EQ(mesh.mColors.count, 2) << "one line";
    EXPECT_EQ(mesh.mColors.data[0], ColorRGBA(255, 255, 200, 255));
    gSLVOptions->mShowAllRadars = wires;

    // Through both of arm's MOs: the first is always skipped; a dead ignored
    // assembly ignores nothing more, the caster itself ignores its own.
    Assembly* gone = NewAssembly({500.0f, 500.0f}, 1);
    SetGlobal("gone", HandleOfAssembly(gone));
    Own<SceneContent>().DeleteAssembly(gone);
    EXPECT_EQ(Run("local s = arm:RayCastLine(VectorF(298, 300), VectorF(306, 300), gone) "
                  "return tostring(s and s:GetMO() == arm:GetMO(1))"),
              "true");
    EXPECT_EQ(Run("local s = arm:RayCastLine(VectorF(298, 300), VectorF(306, 300), true, false) "
                  "return tostring(s)"),
              "nil");
}

TEST_F(LuaAssemblyClassTest, TimersRandomsAndRadars)
{
    EXPECT_EQ(Run("t = arm:CreateTimer(0, 0) return tostring(t ~= nil)"), "true");
    // Arm keeps only the ID of its timer, and the timer itself is in the scene's list. Of the two
    // zeros passed in, at least the timer ends up without a limit.
    Timer* timer = ListsOf(sCore)->mTimers.GetByID(arm->mTimerIds.data[0]);
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->mHasLimit);
    // The timer was made by arm, so rider may not destroy it, and nil is ignored. Only the owner's
    // call below takes the ID out of arm's list.
    Run("rider:DestroyTimer(t) rider:DestroyTimer(nil)");
    EXPECT_EQ(ListsOf(sCore)->mTimers.GetByID(timer->mID), timer) << "another assembly's timer stays";
    Run("arm:DestroyTimer(t)");
    EXPECT_EQ(arm->mTimerIds.count, 0);

    // Both generators start from one seed so that their results can be compared pair by pair.
    arm->mRandom.SetSeed(77);
    rider->mRandom.SetSeed(77);
    EXPECT_EQ(Run("return arm:GetRandomFS(0)"), "0");
    EXPECT_EQ(arm->mRandom.GetState(), 77) << "0 takes no step";
    // Both assemblies make this call, so the generators stay level whether or not a range with a
    // single value uses up a step.
    EXPECT_EQ(Run("return arm:GetRandomI(4, 4) .. ' ' .. rider:GetRandomI(4, 4)"), "4 4");
    // Whole numbers and fractions are drawn in turn for twenty rounds, so a mismatch in the steps
    // used by either kind would show up in a later round.
    EXPECT_EQ(Run("local same = true for i = 1, 20 do same = same and arm:GetRandomI(100) == rider:GetRandomI(100) "
                  "and arm:GetRandomF(-1, 1) == rider:GetRandomF(-1, 1) end return tostring(same)"),
              "true") << "one seed, one sequence";

    EXPECT_EQ(Run("r = arm:AddRadar('eye', VectorF(0, 0), 0, -1, 10) return tostring(r ~= nil)"), "true");
    const Radar* radar = arm->mRadarMan.GetRadar("eye");
    ASSERT_NE(radar, nullptr);
    // Neither the cone arc nor the sweep keeps the negative argument; both end at 0.
    EXPECT_EQ(radar->mConeArc, 0.0f);
    EXPECT_EQ(radar->mSweep, 0.0f);
    // The first call removes the radar, so the second finds no radar of that name and answers
    // false.
    EXPECT_EQ(Run("return tostring(arm:DeleteRadar('eye')) .. ' ' .. tostring(arm:DeleteRadar('eye'))"),
              "true false");
}

// The two voices come from different assemblies, because the rule covers the whole sound system
// and not one owner. An unknown set name gives nil.
TEST_F(LuaAssemblyClassTest, AVoiceCutsEveryOtherVoice)
{
    test::SoundSystem sound(true);
    sound.AddWav("speech.wav", 3.0f);
    test::AddSoundSet(arm->mBlueprint.mSoundSets, "Speech", {"speech.wav"});
    test::AddSoundSet(rider->mBlueprint.mSoundSets, "Speech", {"speech.wav"});
    StepOf(sCore)->mFrame = 1;
    EXPECT_EQ(Run("first = rider:PlayVoiceSound('Speech') second = arm:PlayVoiceSound('Speech') "
                  "return tostring(first ~= nil and second ~= nil) .. ' ' .. tostring(arm:PlayVoiceSound('None'))"),
              "true nil");
    // The interrupted voice may still be in the list, so finished sounds are left out of the
    // count.
    int32_t voices = 0;
    for (int32_t i = 0; i < sound.mSounds.mSounds.count; ++i)
        if (const Sound* s = sound.mSounds.mSounds.data[i]; s->mType == SoundTypeVoice && !s->mFinished)
            ++voices;
    EXPECT_EQ(voices, 1) << "the other assembly's voice stopped";
    EXPECT_EQ(Run("return tostring(arm:StopSoundLoop(second))"), "true");
    // The local sound system ends with this test body, before TearDown removes the assemblies. The
    // script's references and the sounds attached to both owners are therefore let go while it
    // still exists.
    Run("first = nil second = nil");
    ReleaseOwnerSounds(arm->mAttachedSounds, true);
    ReleaseOwnerSounds(rider->mAttachedSounds, true);
}

TEST_F(LuaAssemblyClassTest, GunAimClampsBehindTheBase)
{
    // The base MO at angle 0, the gun turned 2.0 from it; the aim is measured
    // from the gun to the target.
    arm->mMOs.data[0]->mName = "Base";
    arm->mMOs.data[1]->mName = "Gun";
    arm->mMOs.data[0]->mOrientation = 0.0f;
    arm->mMOs.data[1]->mOrientation = 2.0f;
    const VectorF gun = arm->mMOs.data[1]->mPosition;
    // The clamped value 2.5415926 is pi - 0.6, so an aim of 2.0 is moved forward to that edge. An
    // aim of pi lies beyond the edge and passes unchanged.
    struct Row
    {
        float aim;     // atan2(-dy, -dx) of the target from the gun
        float target;  // the joint's spring target after the call
    } rows[] = {
        {2.0f, 2.5415926f},       // inside the blind arc: clamped to its top
        {3.1415927f, 3.1415927f},  // straight behind: kept
    };
    for (const Row& row : rows)
    {
        // The target is placed against the direction of the aim: dx = -10 * cos(aim) and dy = -10
        // * sin(aim). So atan2(-dy, -dx) gives back the aim of the row.
        const VectorF target = gun - VectorF(std::cos(row.aim), std::sin(row.aim)) * 10.0f;
        SetGlobal("target", target);
        Run("arm:GunAim1(target, 'Gun', 'Base', 'Knee', 9)");
        EXPECT_NEAR(knee->mAngularSpringAngle, row.target, 1e-4f) << row.aim;
        EXPECT_EQ(knee->mAngularSpringPower, 9.0f);
    }
}

TEST_F(LuaAssemblyClassTest, FilesFlyOutsReportsAndPerfLog)
{
    // An assembly without a file answers both path calls with empty text, and the brackets make
    // that visible.
    EXPECT_EQ(Run("return '[' .. arm:GetCurrentFilePath() .. arm:GetCurrentFilePathShort() .. ']'"), "[]");
    for (const char* stamp : {"bp.1.png", "bp.2.png", "bp.3.png"})
        arm->mBackups.Add(StringToWString(stamp));
    // With three backups the valid indices are 0 to 2, so 100 is clamped to 2 and -5 to 0. The
    // first index is saved in a local before the second call changes it.
    EXPECT_EQ(Run("arm:SelectPrevVersion(100) local a = arm:GetPrevVersionSelectedIndex() "
                  "arm:SelectPrevVersion(-5) return a .. ' ' .. arm:GetPrevVersionSelectedIndex()"),
              "2 0");
    EXPECT_EQ(Run("return arm:GetExternalScriptFNforEditor()"),
              "Input Blueprint name and save it to enable editing its Lua script!");

    // Redo needs a snapshot two after the current one.
    UndoHistory& undo = arm->mUndoHistory;
    for (int i = 0; i < 4; ++i)
        undo.mSnapshots.AddNew();
    // Four snapshots have the indices 0 to 3. From 2 the needed one would be 4, which does not
    // exist; from 1 it is 3, the last one.
    undo.mSnapshots.selected = 2;
    EXPECT_EQ(Run("return tostring(arm:CanRedo())"), "false");
    undo.mSnapshots.selected = 1;
    EXPECT_EQ(Run("return tostring(arm:CanRedo())"), "true");

    Run("arm:AddFlyOutAssembly(rider) arm:AddFlyOutAssembly(rider) arm:AddFlyOutAssembly(nil)");
    // The relation is mutual: one call enters each assembly in the other's list. Repeating it or
    // passing nil adds nothing, so both counts stay at 1.
    EXPECT_EQ(arm->mFlyOutAssemblies.count, 1);
    EXPECT_EQ(rider->mFlyOutAssemblies.count, 1);
    EXPECT_EQ(Run("return tostring(arm:GetFlyOutAssembly(rider)) .. ' ' .. tostring(rider:GetFlyOutAssembly(arm)) "
                  ".. ' ' .. tostring(arm:GetFlyOutAssembly(nil)) .. ' ' .. #arm:GetFlyOutAssemblies()"),
              "true true false 1");
    EXPECT_EQ(Run("return rider:GetFlyOutAssembliesInString()"), std::to_string(arm->mID));

    EXPECT_EQ(Run("arm:AddReport('a') arm:AddReport('b') return arm:GetReport()"), "a\nb\n");
    Run("arm:PerfLogNow('first') arm:PerfLogNow('second') arm:FinishLog()");
    // FinishLog adds no entry of its own, so only the two labelled ones are there, in the order of
    // the calls.
    ASSERT_EQ(arm->mPerfLog.size(), 2u);
    EXPECT_EQ(arm->mPerfLog[1].mLabel, "second");
}

TEST_F(LuaAssemblyClassTest, ConstructsAnswerWithHandlesThatMayBeDead)
{
    SceneConstructs& constructs = Own<SceneConstructs>();
    // The construct is registered by hand. Its ID is its index in mConstructIds, so it has to be
    // added there before the ID can be taken from the count.
    Construct* c = constructs.List().Add();
    ASSERT_NE(c, nullptr);
    constructs.mConstructIds.Add(c);
    c->mID = constructs.mConstructIds.count - 1;
    PutInScene(*c, NamesOf(test::CoreOf(*sScene)));
    c->mPosition = {12.0f, 34.0f};
    // The construct remembers its assembly by ID and not by pointer, which is why deleting rider
    // later leaves no dangling pointer in it.
    c->mAssemblyID = rider->mID;
    // Only the last extension is removed for the name: "Crane.v2.png" becomes "Crane.v2", with the
    // earlier dot kept.
    c->SetBlueprintFile("Crane.v2.png");
    SetGlobal("c", HandleOfConstruct(c));

    EXPECT_EQ(Run("return tostring(c) .. '|' .. c:GetBlueprintName()"), "Construct, BP name: Crane.v2|Crane.v2");
    EXPECT_EQ(Run("return tostring(c:GetAssembly() == rider)"), "true");
    EXPECT_EQ(Run("local p = c:GetApproxPos() return p.mX .. ' ' .. p.mY"), "12 34") << "no hologram";
    EXPECT_EQ(Run("return tostring(c:GetControllerWhoAddedThisConstruct() ~= nil)"), "true");

    Own<SceneContent>().DeleteAssembly(rider);
    rider = nullptr;
    // Scripts cannot use a nil check here to learn that the assembly is gone. The handle is still
    // not nil and still names its type, but it answers with an empty name.
    EXPECT_EQ(Run("local a = c:GetAssembly() return tostring(a ~= nil) .. ' ' .. a:type() .. ' [' .. a:GetName() "
                  ".. ']'"),
              "true Assembly []");

    // The construct is the only one, as SetUp removed all others, so it is at index 0. The handle
    // "c" is now dead and gives 0 and false, with the error naming the Construct class.
    constructs.DeleteConstruct(0);
    RuntimeOf(sCore)->mLuaMan->ClearErrors();
    EXPECT_EQ(Run("return c:GetID() .. ' ' .. tostring(c:IsRed())"), "0 false");
    EXPECT_EQ(LastError(), "attempt to dereference a nil Construct object");
}

}  // namespace
}  // namespace SLV
